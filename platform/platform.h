// The operating-system seam. Everything that touches the OS goes through
// these free functions; platform/posix.cpp and platform/windows.cpp
// implement them and CMake compiles exactly one of the two, beside the
// common files (the call table and its fault injection, path conversion,
// time budgets) that both share.
//
// Contracts shared by both implementations:
//  - every path is UTF-8; a path whose UTF-16 form needs more than 1023
//    units fails every file operation with PREA_LUNG (so both systems
//    behave alike);
//  - file calls return a Stare: true on success, else a kind and the
//    system's code; other results are 1 for success and 0 for failure
//    unless said otherwise;
//  - times are Windows file times: 100 ns ticks since 1601-01-01 UTC.
//
// Order: results, files, the call table and fault injection, sockets,
// process and console, disks, shell and desktop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Folder separator of full paths: '\\' on Windows, '/' elsewhere.
extern const char SEP;

// ---- results ---------------------------------------------------------------

// What went wrong, in words both systems share. Handlers choose their
// reason texts from it; the Windows retry policy retries OCUPAT and INTERZIS.
enum class Fel : uint8_t {
  BINE,       // success
  LIPSA,      // missing: no such file, folder or drive
  EXISTA,     // the target already exists (or another copy already runs)
  OCUPAT,     // busy: another program holds the file or the port
  INTERZIS,   // denied: no right, read-only, or a name the system reserves
  PREA_LUNG,  // the path or a name is too long
  PLIN,       // the disk (or the user's quota) is full
  ALTA,       // anything else
  // A cloud provider could not give a file that lives only in the cloud
  // (OneDrive not running, offline, the download refused or timed out).
  NOR,
  // The network under a network or mapped drive failed (the server or
  // the share gone, a time-out); retried as transient on Windows.
  RETEA,
  NUMAR_FELURI  // not a kind: how many there are
};

// A value of an enum with the name OLVI_DEFECTE and `olvi --apeluri` give
// it. Each enum below has one table of these rows, in the enum's order.
template <class E>
struct Numit {
  E valoare;
  const char* nume;
};

// Whether `t` has one row for each value below `numar`, row i naming value
// i, with names that are not empty and not repeated: a table with a row
// missing, moved or doubled fails its static_assert instead of giving
// one call or kind another's name.
template <class E, size_t N>
constexpr bool randuri_in_ordine(const Numit<E> (&t)[N], E numar) {
  if (N != static_cast<size_t>(numar)) return false;
  for (size_t i = 0; i < N; i++) {
    if (static_cast<size_t>(t[i].valoare) != i || std::string_view(t[i].nume).empty())
      return false;
    for (size_t j = 0; j < i; j++)
      if (std::string_view(t[i].nume) == t[j].nume) return false;
  }
  return true;
}

// The kinds' names, as OLVI_DEFECTE writes them.
inline constexpr Numit<Fel> NUME_FELURI[] = {
    {Fel::BINE, "bine"},           {Fel::LIPSA, "lipsa"},   {Fel::EXISTA, "exista"},
    {Fel::OCUPAT, "ocupat"},       {Fel::INTERZIS, "interzis"},
    {Fel::PREA_LUNG, "prea_lung"}, {Fel::PLIN, "plin"},     {Fel::ALTA, "alta"},
    {Fel::NOR, "nor"},             {Fel::RETEA, "retea"},
};
static_assert(randuri_in_ordine(NUME_FELURI, Fel::NUMAR_FELURI));

// The result of a platform call. `cod` is the system's own number (errno,
// GetLastError or the Winsock error) for the log-minded, 0 when the
// failure was decided by the program itself or injected.
struct Stare {
  Fel fel = Fel::BINE;
  int cod = 0;
  explicit operator bool() const { return fel == Fel::BINE; }
};

// The kind's name in NUME_FELURI ("alta" for a value outside it).
const char* p_nume_fel(Fel f);

// ---- files ---------------------------------------------------------------

// 1 when the system names by `nume` (one name, no separator) exactly the
// entry written so. 0 on Windows for a name that Win32 would read as
// another (a trailing dot or space, which it drops), a stream (a colon) or
// a device ("NUL", "COM1.pdf"); always 1 on Linux, where such names are
// names of their own. Text only.
int p_nume_ca_scris(std::string_view nume);
// 1 when the system takes the two names (or two paths, name by name) for
// one entry: on Windows without regard to letter case, by the system's own
// case table; on Linux when they are the same bytes. Text only.
int p_acelasi_nume(std::string_view a, std::string_view b);
// 1 when the path exists and is a folder.
int p_este_folder(const std::string& path);
// Makes one folder level; an existing entry of that name (of any kind)
// counts as success. LIPSA when the parent is missing.
Stare p_fa_folder(const std::string& path);
// Opens a stream ("rb", "wb", "ab"); nullptr on failure, with the reason in
// `stare` when given. Only disk files open: a folder, a device or (on
// Windows) a reserved device name such as "COM1.pdf" fails. The stream's
// handle is not inherited by programs the shell starts.
FILE* p_fopen(const std::string& path, const char* mode, Stare* stare = nullptr);
// Writes all `n` bytes to a stream opened with p_fopen; PLIN on a full disk.
Stare p_scrie(FILE* f, const void* date, size_t n);
// Flushes a stream written with p_fopen all the way to the disk.
Stare p_sync(FILE* f);
// Reads from a stream opened with p_fopen as fread does (fewer than `n`
// bytes at the end), or one line as fgets does into `buf` of `n` bytes
// (false at the end). A read that fails reads nothing and leaves p_ferror
// true for the stream.
size_t p_citeste(FILE* f, void* date, size_t n);
bool p_citeste_linie(FILE* f, char* buf, int n);
// Whether a read from `f` failed (ferror, or a planned failure).
bool p_ferror(FILE* f);
// Renames or moves a file or folder; never replaces an existing entry
// (EXISTA). A change of letter case only (same entry) succeeds.
Stare p_muta(const std::string& from, const std::string& to);
// Copies a file; never overwrites (EXISTA); the copy keeps the source's
// last-write time, as the Windows copy call does, but not a read-only
// attribute. A failed copy leaves no partial target.
Stare p_copiaza(const std::string& from, const std::string& to);
// Replaces `target` by `tmp` in one move (the old target vanishes
// atomically), clearing a read-only attribute of the target first.
// The replacement reaches the disk: the target's folder is flushed after it.
Stare p_inlocuieste(const std::string& tmp, const std::string& target);
// Deletes a file (never a folder), read-only or not.
Stare p_sterge_fisier(const std::string& path);
// Removes an empty folder.
Stare p_sterge_folder(const std::string& path);
// Marks a file as one from the internet, as a browser marks a download
// (Windows: the Zone.Identifier stream with ZoneId=3), so that SmartScreen
// and Office's Protected View treat it so when it is opened; the system's
// copy and every move keep the mark. Nothing elsewhere; a disk without
// streams (FAT, exFAT) takes no mark, which is no failure of the caller's.
Stare p_marcheaza_din_internet(const std::string& path);
// Clears read-only and similar attributes (Windows); nothing elsewhere.
Stare p_atribute_normale(const std::string& path);
// Size and last-write time of a file or folder.
Stare p_info(const std::string& path, int64_t* marime, int64_t* modificat);

struct IntrareOS {
  // UTF-8; empty when the name cannot be converted (a lone surrogate on
  // Windows, bytes that are no UTF-8 on Linux): such an entry is listed
  // as unreadable, with `necitibil` set, never left out.
  std::string nume;
  bool necitibil = false;
  bool folder = false;
  bool ascuns = false;  // hidden attribute; on Linux a name starting with "."
  bool sistem = false;  // system attribute; never set on Linux
  // Only in the cloud: its content is not on this disk and reading it
  // downloads it (p_doar_in_nor).
  bool nor = false;
  // A link to a folder elsewhere (a symbolic link, a junction, a mount
  // point), `folder` set too. Only p_listeaza_cu_legaturi and the call
  // table's listing give such an entry; nothing walks into it.
  bool legatura = false;
  int64_t marime = 0;
  int64_t modificat = 0;
  // Listed by name: the kind came with the name and `marime` and
  // `modificat` were not asked for (0 here; p_info has them).
  bool fara_info = false;
};
// Enumerates a folder ("." and ".." left out) in the system's order; the
// callback returns false to stop. Links to folders (symbolic links,
// junctions, mount points) are left out, so that nothing that walks a
// listing can loop or leave the tree; cloud placeholders (OneDrive files
// on demand) are listed like the files they stand for, with `nor` set.
// A link to a file is listed as the file it opens. Fails when the folder
// cannot be opened. With `doar_nume` only the names and kinds are asked
// for: `marime` and `modificat` may stay 0, and `fara_info` says so (on
// Linux an entry whose kind the listing itself tells is not looked up).
Stare p_listeaza(const std::string& folder,
                 const std::function<bool(const IntrareOS&)>& fiecare, bool doar_nume = false);
// As p_listeaza, but the links to folders are listed too, with
// `legatura` set: for a walk that must say what it did not follow (the
// backup names them), never for one that walks into them.
Stare p_listeaza_cu_legaturi(const std::string& folder,
                             const std::function<bool(const IntrareOS&)>& fiecare);

// ---- cloud files and network failures ---------------------------------------
//
// A cabinet under OneDrive holds placeholders whose content is downloaded
// when they are read; a cabinet on a share fails when the network does.

// 1 when the file's content is only in the cloud: on Windows the recall
// and offline attributes (FILE_ATTRIBUTE_RECALL_ON_DATA_ACCESS,
// FILE_ATTRIBUTE_RECALL_ON_OPEN, FILE_ATTRIBUTE_OFFLINE); on Linux never,
// but for the paths OLVI_NOR marks (both systems: the test seam). Reads
// only the attributes, never the content. 0 when the path cannot be asked.
int p_doar_in_nor(const std::string& path);
// Sets the cloud marks from OLVI_NOR, once, at start-up: name fragments
// separated by "," or ";". A path (with "/" for every separator) that
// contains one is listed with `nor` set, p_doar_in_nor says 1 for it, and
// every open or copy of it fails with NOR as an offline provider's would;
// each such call is said on stderr ("OLVI_NOR: deschide <path>"), so a
// test knows when the program read what it should not have.
void p_nor_din_mediu();
// The same marks from `fragmente` (tests); "" clears them. Not for use
// while other threads make file calls.
void p_pune_nor(const std::string& fragmente);
// How many calls failed with `f` since the process started (every file
// call, listing, read and folder test counts). A caller notes the number
// before some work and compares after it: a request in which the network
// or a cloud provider failed says so, whatever the handler made of it.
uint64_t p_esecuri(Fel f);

// Where a folder lives, as the system tells: "retea" for a network or
// mapped drive or a UNC path (Windows) or a network file system (Linux:
// nfs, cifs, smb3, sshfs and the like in /proc/mounts); "" otherwise.
std::string p_loc_folder(const std::string& folder);

// ---- the call table and fault injection ------------------------------------

using sock_t = intptr_t;
constexpr sock_t SOCK_NUL = -1;

// Every fallible file call above, and the listener's bind, goes through
// this table: one attempt each, straight to the system. A test swaps in a
// table of its own (keeping the system's for the calls it does not fake),
// as SQLite's test file systems do. On Windows the public calls retry the
// table's busy and denied failures (see windows.cpp), so a fake sees every
// attempt. Every table is written with designated initializers
// (`.muta = o_muta`): the compiler refuses them out of this order, and the
// platform library is built with a missing field as an error.
struct TabelOS {
  Stare (*fa_folder)(const std::string& path);
  Stare (*deschide)(const std::string& path, const char* mode, FILE** f);
  Stare (*scrie)(FILE* f, const void* date, size_t n);
  Stare (*sync)(FILE* f);
  Stare (*muta)(const std::string& from, const std::string& to);
  Stare (*copiaza)(const std::string& from, const std::string& to);
  Stare (*inlocuieste)(const std::string& tmp, const std::string& target);
  Stare (*sterge_fisier)(const std::string& path);
  Stare (*sterge_folder)(const std::string& path);
  Stare (*info)(const std::string& path, int64_t* marime, int64_t* modificat);
  // Lists the links to folders too, marked `legatura`: p_listeaza leaves
  // them out, and a caller of the table itself must not walk into them.
  Stare (*listeaza)(const std::string& folder,
                    const std::function<bool(const IntrareOS&)>& fiecare, bool doar_nume);
  Stare (*asculta)(int port, int backlog, sock_t* s);
  // fread, or fgets when `linie`; `citit`: the bytes read (for a line, 1
  // when one was read).
  Stare (*citeste)(FILE* f, void* date, size_t n, bool linie, size_t* citit);
  // Flushes a folder's entries (names made, moved, deleted) to the disk.
  Stare (*sync_folder)(const std::string& folder);
  // Up to `cat` bytes of the file under `f` from offset `de_la` (the
  // stream's own position is left alone) straight onto socket `s` by the
  // system (sendfile, TransmitFile); `trimis`: the bytes that went out, 0
  // with no failure at the end of the file.
  Stare (*trimite_fisier)(sock_t s, FILE* f, int64_t de_la, size_t cat, size_t* trimis);
};
// The system's own table.
const TabelOS& p_tabel_sistem();
// The table in use.
const TabelOS& p_tabel();
// Puts `t` in use (nullptr: the system's again); returns the one it
// replaces. Not for use while other threads make file calls.
const TabelOS* p_pune_tabel(const TabelOS* t);

// The calls a fault can be planned for.
enum class Apel : uint8_t {
  FA_FOLDER,
  DESCHIDE,  // p_fopen
  SCRIE,
  SYNC,
  MUTA,
  COPIAZA,
  INLOCUIESTE,
  STERGE_FISIER,
  STERGE_FOLDER,
  INFO,
  LISTEAZA,
  ASCULTA,  // the listener's bind
  CITESTE,  // p_citeste and p_citeste_linie
  TRIMITE_FISIER,  // p_trimite_fisier
  NUMAR_APELURI
};
// Their OLVI_DEFECTE names; `olvi --apeluri` lists them and the kinds, so
// that a test reads them from the program instead of copying them.
inline constexpr Numit<Apel> NUME_APELURI[] = {
    {Apel::FA_FOLDER, "fa_folder"},
    {Apel::DESCHIDE, "deschide"},
    {Apel::SCRIE, "scrie"},
    {Apel::SYNC, "sync"},
    {Apel::MUTA, "muta"},
    {Apel::COPIAZA, "copiaza"},
    {Apel::INLOCUIESTE, "inlocuieste"},
    {Apel::STERGE_FISIER, "sterge"},
    {Apel::STERGE_FOLDER, "sterge_folder"},
    {Apel::INFO, "info"},
    {Apel::LISTEAZA, "listeaza"},
    {Apel::ASCULTA, "asculta"},
    {Apel::CITESTE, "citeste"},
    {Apel::TRIMITE_FISIER, "trimite_fisier"},
};
static_assert(randuri_in_ordine(NUME_APELURI, Apel::NUMAR_APELURI));
// The call's name in NUME_APELURI.
const char* p_nume_apel(Apel a);
// Calls number `de_la` to `pana_la` (1-based, counted per call since the
// plan was set; pana_la 0: every later one) of `apel` fail with `fel`; with
// `fel` BINE they only count. Each call an item names is said on stderr as
// "OLVI_DEFECTE: <call> <number> <kind> <path>" (the source of a move or a
// copy, the target of a replacement, no path for a stream); the first item
// naming a call decides it.
struct Defect {
  Apel apel = Apel::DESCHIDE;
  int de_la = 1;
  int pana_la = 1;
  Fel fel = Fel::ALTA;
};
// Reads a plan written as OLVI_DEFECTE takes it: items separated by "," or
// ";", each "call:N:kind" (the Nth call), "call:N-M:kind" (the Nth to the
// Mth) or "call:N+:kind" (the Nth and every later one), for example
// "muta:2:ocupat,scrie:1+:plin". 0 and `eroare` set on a malformed plan.
int p_citeste_defecte(const std::string& text, std::vector<Defect>& plan,
                      std::string& eroare);
// Puts the fault table in use over the system's, with fresh counters; an
// empty plan puts the system's table back.
void p_defecte(const std::vector<Defect>& plan);
// Sets the plan from OLVI_DEFECTE, once, at start-up. 0 and `eroare` set
// when the variable is malformed (nothing is then injected).
int p_defecte_din_mediu(std::string& eroare);

// The recorder: with OLVI_INREGISTRARE=<file> every file call that changes
// the disk is appended to <file> as it succeeds, one tab-separated line
// each, so that a test can rebuild what the disk may hold after a power
// cut at any point: "fa_folder P", "deschide ID MODE P" (a stream opened
// for writing), "scrie ID HEX", "sync ID", "muta A B", "copiaza A B",
// "inlocuieste TMP TINTA", "sterge P", "sterge_folder P", "sync_folder P".
// Each line is flushed before the call returns, so that a client holding
// an answer knows the record holds every call made before it. Put over the
// table in use (the fault table too), after p_defecte_din_mediu. 0 and
// `eroare` set when the file cannot be opened.
int p_inregistrare_din_mediu(std::string& eroare);

// ---- sockets -------------------------------------------------------------

void p_net_init();
// TCP listener on 127.0.0.1:port that no other process can share;
// SOCK_NUL on failure, with the reason in `stare` when given (OCUPAT: the
// port is taken; INTERZIS: the system refuses it, as Windows does for the
// port ranges Hyper-V and WSL reserve). Call it after p_singura_copie.
sock_t p_asculta(int port, int backlog, Stare* stare = nullptr);
// The command that lists the port ranges the system reserves (Windows:
// netsh's excluded port ranges, which Hyper-V, WSL and Docker take in
// blocks); nullptr where no such ranges refuse a bind.
const char* p_comanda_porturi_rezervate();
sock_t p_accepta(sock_t l);
// Waits up to `secunde` for readability; `gata[i]` tells which of `s[i]`.
// Returns how many are readable (0 on time-out or failure).
int p_asteapta(const std::vector<sock_t>& s, int secunde,
               std::vector<char>& gata);
void p_timeouts(sock_t s, int ms);
// Asks for a socket receive buffer of `octeti` bytes (an upload's body
// then arrives in fewer, larger pieces); the system may give less.
void p_buffer_primire(sock_t s, int octeti);
// Bytes received (>0), 0 when the peer closed, <0 on error or time-out.
int p_recv(sock_t s, char* buf, int len);
int p_send(sock_t s, const char* buf, int len);
// Sends up to `cat` bytes of the file under `f`, from offset `de_la`, onto
// `s` without passing them through the program (see TabelOS). A failure
// with nothing sent may only mean that the system cannot do it for this
// file or socket: the caller then reads and sends the bytes itself.
Stare p_trimite_fisier(sock_t s, FILE* f, int64_t de_la, size_t cat, size_t* trimis);
void p_inchide(sock_t s);

// Move-only owner of a socket.
class Socket {
 public:
  Socket() = default;
  explicit Socket(sock_t s) : s_(s) {}
  Socket(Socket&& o) noexcept : s_(o.release()) {}
  Socket& operator=(Socket&& o) noexcept {
    if (this != &o) { reset(); s_ = o.release(); }
    return *this;
  }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  ~Socket() { reset(); }
  sock_t get() const { return s_; }
  sock_t release() { sock_t s = s_; s_ = SOCK_NUL; return s; }
  void reset() { if (s_ != SOCK_NUL) p_inchide(s_); s_ = SOCK_NUL; }
 private:
  sock_t s_ = SOCK_NUL;
};

// Closes a FILE* at scope exit.
struct InchideFisier {
  void operator()(FILE* f) const { if (f) std::fclose(f); }
};
using Fisier = std::unique_ptr<FILE, InchideFisier>;

// ---- process, console, time ----------------------------------------------

// Full path of the running executable, UTF-8.
std::string p_exe();
// Command-line arguments after the program's name, UTF-8.
std::vector<std::string> p_argumente(int argc, char** argv);
// The console for a server: UTF-8 output; on Windows also QuickEdit off (a
// click in the window would freeze every write), no system error boxes
// (a card reader without a card), and the code page and input mode given
// back when the program ends, however it ends.
void p_consola_init();
// What to do when the system asks the program to end: on Windows the
// console window closed, Ctrl+C or Ctrl+Break, and the session's logoff or
// shutdown (WM_QUERYENDSESSION and WM_ENDSESSION, taken by a hidden window
// of the program's own, since a process that loads user32 gets no console
// event for them). `f` runs on another thread and should only ask the
// loop to stop; the loop is woken at once, the request in progress
// finishes, and the process ends as it ends after "Iesire", within about
// 4.5 s (Windows gives about 5), or is ended then. Elsewhere the signals
// end it as before (p_consola_init), and `f` is kept unused.
void p_la_oprire(std::function<void()> f);
// COM and OLE on this thread, as a single-threaded apartment (Windows).
void p_com_init();
// Writes UTF-8 text to the console and flushes it.
void p_scrie_consola(const std::string& text);
// Keeps a console window that only this program uses open for a while, so
// that a last line can be read before the window closes (Windows, when
// started by a double-click); nothing elsewhere.
void p_lasa_de_citit();
// Environment variable as UTF-8; empty when unset.
std::string p_env(const char* nume);
// Local broken-down time.
void p_ora_locala(std::time_t t, std::tm* out);
// Fills `n` bytes from the system's cryptographic generator (getrandom on
// Linux, BCryptGenRandom on Windows). 0 when the system gives none: the
// caller must then not make up bytes of its own.
int p_aleator(void* date, size_t n);
// The user's own private folder, made when missing: on Windows
// LocalAppData\OLVI (the user's profile, which other accounts cannot
// read); on Linux $XDG_RUNTIME_DIR when it is an absolute folder of this
// user that nobody else may enter, else $XDG_CACHE_HOME/olvi or
// ~/.cache/olvi, made with mode 0700. Empty when there is none.
std::string p_folder_privat();
// Small files in that folder, outside the call table (they are not the
// cabinet's, and a fault plan counts the cabinet's calls only). Writing
// makes the file readable by this user only (mode 0600 on Linux) and
// replaces an older one in one move; reading takes at most `cap` bytes.
Stare p_scrie_privat(const std::string& cale, const std::string& text);
Stare p_citeste_privat(const std::string& cale, std::string& text, size_t cap);
Stare p_sterge_privat(const std::string& cale);
// Takes this port's single-instance lock for the rest of the process.
// Success when no other copy of the program holds it (a copy that is just
// ending is waited for up to a second); EXISTA when one does; another kind
// when the lock cannot be made at all.
Stare p_singura_copie(int port);

// ---- the cabinet lock: one writer per cabinet --------------------------------

// An OS lock on a file that ends with the process (a byte-range lock taken
// with LockFileEx on Windows, an open-file-description lock on Linux), so a
// program that dies lets it go. The locked range lies far past the file's
// end: the text the holder writes there stays readable by others. These
// calls bypass the call table (the holder refreshes its text from a thread
// of its own, which must not shift a fault plan's call numbers).
using blocare_t = intptr_t;
constexpr blocare_t BLOCARE_NUL = -1;
// Opens `cale` (made when missing) and takes its lock without waiting.
// While held, the file is emptied when the console window is closed or
// the program is interrupted (Ctrl+C, SIGTERM, a closed terminal), so
// that an ordinary end leaves no line to take over from; a kill or a
// crash leaves it.
// Success: `h` holds it until p_blocare_elibereaza or the end of the
// process. OCUPAT: another process holds it. ALTA with cod -1: the file
// system takes no locks (the file is open all the same, in `h`). Another
// kind: the file cannot be opened (`h` stays BLOCARE_NUL).
Stare p_blocheaza(const std::string& cale, blocare_t* h);
// Replaces the locked file's text in place (the lock stays on this file)
// and flushes it to the disk.
Stare p_blocare_scrie(blocare_t h, const std::string& text);
// Empties the file when `goleste`, lets the lock go and closes it.
void p_blocare_elibereaza(blocare_t h, bool goleste);
// Reads at most `max` bytes of a small file that another process may hold
// locked (the lock file), without the call table. LIPSA when it is missing.
Stare p_citeste_scurt(const std::string& cale, size_t max, std::string& out);
// This process's id, and this computer's and this user's names (UTF-8;
// never empty: "?" when the system does not say).
int p_pid();
std::string p_calculator();
std::string p_utilizator();
// When the process `pid` of this computer started, in seconds since 1970
// (UTC); 0 when it runs but its start cannot be read; -1 when no such
// process runs.
int64_t p_pornirea_procesului(int pid);
// From now on, every call of the table that would change something under
// `radacina` (making a folder, opening to write, moving, copying into,
// replacing, deleting) fails with ALTA and is said on stderr as
// "OLVI doar citire: <call> <path>", so a program that only reads a cabinet
// someone else writes cannot change it by a slip. Reads go on. An empty
// `radacina` takes the guard away again. Not while other threads make
// file calls.
void p_doar_citire(const std::string& radacina);

// Runs `f` on a thread of its own and waits up to `ms` for it. 1 when it
// finished in time; 0 otherwise, and the thread is left to finish alone
// (`f` must own whatever it touches). For system calls that can hang.
int p_cu_termen(int ms, std::function<void()> f);

// ---- disks (backup) --------------------------------------------------------

struct Disc {
  char lit = 0;            // 'C'..'Z'
  std::string tip;         // "USB", "disc", "retea"
  std::string eticheta;    // UTF-8 label, may be empty
  int64_t liber = 0;       // bytes free for the user
};
// The disks a user may back up onto, in letter order from C to Z. A
// network drive that does not answer within a short time is left out.
std::vector<Disc> p_discuri();
// The folder at which a disk letter's file system starts ("E:" on Windows,
// its mount point on Linux, "/" for the root file system); empty when the
// letter names no disk. Join names to it without doubling a trailing SEP.
std::string p_radacina_disc(char lit);

// ---- shell and desktop -----------------------------------------------------

// The system's temporary folder, ending with SEP; empty when there is none.
std::string p_temp();
// 1 when the name's type is one OLVI opens: the documents and images a
// family keeps (PDF and XPS; JPEG, PNG, GIF, BMP, TIFF, HEIC, WebP; Word,
// Excel and PowerPoint without macros, OpenDocument, RTF, CSV; text), in
// any letter case, trailing dots and spaces ignored as Windows ignores
// them. Names only; the same list on both systems.
int p_tip_document(const std::string& nume);
// 1 when opening the path would be refused as a program: its type is not a
// document type (p_tip_document) and it is not a folder. A folder opens
// whatever its name ("Facturi orange.com").
int p_tip_program(const std::string& cale);
// Opens a document, a folder or an http(s) address with its default
// program. Never runs a program: a file whose type is no document type,
// by the name asked for or by the name on disk (a short name such as
// "X~1.PDF" stands for its long one), is refused with INTERZIS and code 0.
// The shell gets the long name with its own extension; a path too deep for
// the shell goes through a shorter form (see windows.cpp). Error and "Open
// with" dialogs come to the front.
Stare p_deschide(const std::string& cale);
// A read-only copy of the document `cale` under the temporary folder
// ("<temp>OLVI deschise<SEP><pid><SEP><n><SEP><name>"), its name cut in
// the middle of its stem where the whole would need more than `max_unitati`
// UTF-16 units, its extension kept; "" when none could be made. For a
// document too deep for the shell where the disk keeps no short names
// (exFAT, a volume with 8.3 names off). Read-only, so that an edit made in
// it is not lost unnoticed: the program saving it asks for another name.
std::string p_copie_de_deschis(const std::string& cale, size_t max_unitati);
// Deletes the copies p_copie_de_deschis made for processes that no longer
// run (the start of the next run; this process's own stay).
void p_sterge_copiile_vechi();
enum class Alegere { ALES, ANULAT, FARA_CALE };
// Modal folder picker starting at `start` (empty: the computer's drives),
// owned by a window of the program's own. `titlu` is shown to the user.
Alegere p_alege_folder(const std::string& titlu, const std::string& start,
                       std::string& ales);
// Opens the page's app window (Edge --app on Windows, a Chromium-family
// browser with --app elsewhere), allowed to take the foreground. 0 when no
// such browser could be started.
int p_deschide_aplicatie(const std::string& url);

using fereastra_t = uintptr_t;  // 0: none
// A visible top-level window of class "Chrome_WidgetWin_1" titled exactly
// `titlu`, not this process's console; 0 when none.
fereastra_t p_cauta_fereastra_exact(const std::string& titlu);
// A visible window of a process that p_deschide or p_deschide_aplicatie
// started (through the shell) whose title contains `fragment`; 0 when
// none. Never another program's window, whatever its title.
fereastra_t p_cauta_fereastra_cu(const std::string& fragment);
void p_maximizeaza(fereastra_t w);
// Restores and brings a window to the front as far as the desktop allows.
void p_in_fata(fereastra_t w);
