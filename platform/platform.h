// The operating-system seam. Everything that touches the OS goes through
// these free functions; platform/posix.cpp and platform/windows.cpp
// implement them and CMake compiles exactly one of the two.
//
// Contracts shared by both implementations:
//  - every path is UTF-8; a path whose UTF-16 form needs more than 1023
//    units fails every file operation (so both systems behave alike);
//  - results are 1 for success and 0 for failure unless said otherwise;
//  - times are Windows file times: 100 ns ticks since 1601-01-01 UTC.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Folder separator of full paths: '\\' on Windows, '/' elsewhere.
extern const char SEP;

// ---- files ---------------------------------------------------------------

// 1 when the path exists and is a folder.
int p_este_folder(const std::string& path);
// Makes one folder level; an existing entry of that name counts as success.
int p_fa_folder(const std::string& path);
// Opens a stream ("rb", "wb", "ab"); nullptr on failure. A folder cannot be
// opened this way.
FILE* p_fopen(const std::string& path, const char* mode);
// Flushes a stream written with p_fopen all the way to the disk.
int p_sync(FILE* f);
// Renames or moves a file or folder; never replaces an existing entry.
// A change of letter case only (same entry) succeeds.
int p_muta(const std::string& from, const std::string& to);
// Copies a file; never overwrites; the copy keeps the source's last-write
// time, as the Windows copy call does.
int p_copiaza(const std::string& from, const std::string& to);
// Replaces `target` by `tmp` in one move (the old target vanishes atomically).
int p_inlocuieste(const std::string& tmp, const std::string& target);
int p_sterge_fisier(const std::string& path);
// Removes an empty folder.
int p_sterge_folder(const std::string& path);
// Clears read-only and similar attributes (Windows); nothing elsewhere.
void p_atribute_normale(const std::string& path);
// Size and last-write time of a file or folder.
int p_info(const std::string& path, int64_t* marime, int64_t* modificat);

struct IntrareOS {
  std::string nume;     // UTF-8; empty when the name cannot be converted
  bool folder = false;
  bool ascuns = false;  // hidden attribute; on Linux a name starting with "."
  bool sistem = false;  // system attribute; never set on Linux
  int64_t marime = 0;
  int64_t modificat = 0;
};
// Enumerates a folder ("." and ".." left out) in the system's order; the
// callback returns false to stop. 0 when the folder cannot be opened.
int p_listeaza(const std::string& folder,
               const std::function<bool(const IntrareOS&)>& fiecare);

// ---- sockets -------------------------------------------------------------

using sock_t = intptr_t;
constexpr sock_t SOCK_NUL = -1;

void p_net_init();
// TCP listener on 127.0.0.1:port that no other process can share.
sock_t p_asculta(int port, int backlog);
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
// UTF-8 console output, COM apartment on this thread (Windows).
void p_consola_init();
void p_com_init();
// Writes UTF-8 text to the console and flushes it.
void p_scrie_consola(const std::string& text);
// Environment variable as UTF-8; empty when unset.
std::string p_env(const char* nume);
// Local broken-down time.
void p_ora_locala(std::time_t t, std::tm* out);

// ---- disks (backup) --------------------------------------------------------

struct Disc {
  char lit = 0;            // 'C'..'Z'
  std::string tip;         // "USB", "disc", "retea"
  std::string eticheta;    // UTF-8 label, may be empty
  int64_t liber = 0;       // bytes free for the user
};
// The disks a user may back up onto, in letter order from C to Z.
std::vector<Disc> p_discuri();
// The folder at which a disk letter's file system starts ("E:" on Windows,
// its mount point on Linux, "/" for the root file system); empty when the
// letter names no disk. Join names to it without doubling a trailing SEP.
std::string p_radacina_disc(char lit);

// ---- shell and desktop -----------------------------------------------------

// The system's temporary folder, ending with SEP; empty when there is none.
std::string p_temp();
// Opens a file, a folder or an address with its default program.
int p_deschide(const std::string& cale);
enum class Alegere { ALES, ANULAT, FARA_CALE };
// Modal folder picker starting at `start` (empty: the computer's drives).
// `titlu` is shown to the user.
Alegere p_alege_folder(const std::string& titlu, const std::string& start,
                       std::string& ales);
// Opens the page's app window (Edge --app on Windows, a Chromium-family
// browser with --app elsewhere). 0 when no such browser could be started.
int p_deschide_aplicatie(const std::string& url);

using fereastra_t = uintptr_t;  // 0: none
// A visible top-level window of class "Chrome_WidgetWin_1" titled exactly
// `titlu`, not this process's console; 0 when none.
fereastra_t p_cauta_fereastra_exact(const std::string& titlu);
// A visible window whose title contains `fragment`; 0 when none.
fereastra_t p_cauta_fereastra_cu(const std::string& fragment);
void p_maximizeaza(fereastra_t w);
// Restores and brings a window to the front as far as the desktop allows.
void p_in_fata(fereastra_t w);
