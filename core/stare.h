// The process state every layer shares, in one place.
//
// Set once by the app at start-up, before the cabinet is touched, and read
// everywhere after that:
//   EXE_DIR  folder of the executable (the page and the help files are there)
//   ROOT     the cabinet folder (first argument, else EXE_DIR)
//   ACTE, MASA, STERS, TEHNIC  ROOT's four folders; ADUSE is MASA's "aduse"
//   LOC      where ROOT lives (cabinet/loc: "" its own disk, "retea", or the
//            sync tool's name), which /api/stare tells the page
// Set by one request (/api/iesire) and read by the connection loop:
//   OPRESTE  the loop ends after the answer in flight
// Set at start-up by the cabinet lock (cabinet/blocare), and once more if
// the lock is lost, read everywhere after that:
//   DOAR_CITIRE  another program holds the cabinet: nothing under ROOT is
//                written, every changing request is refused
//   DETINATOR    who holds it then; PRELUAT  whose left-over lock this
//                program took over at start (calculator empty: none)
//   BLOCARE      the lock this program holds: the OS lock, its line and the
//                thread that refreshes it, and whether it was lost
// Left by one request for the next (cabinet/sesiune hands it over):
//   LASAT        the re-keying journal's entries no saved "date.txt" covers
//                yet, and a fingerprint save that failed
//
// Everything else lives for one request, in its session (cabinet/sesiune:
// the registers it loaded, the journal, the clock), or is a local of its
// own layer.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "core/text.h"
#include "platform/platform.h"

constexpr int VERSIUNE = 32;
constexpr int PORT_IMPLICIT = 8795;

// The longest executable folder and cabinet folder, in bytes, plus one: a
// longer one stops the start (app/main), so the folders below ROOT
// (ACTE, MASA, STERS, TEHNIC, ADUSE) are never longer than ROOT plus
// "/masa/aduse".
constexpr size_t CAP_EXE_DIR = 512;
constexpr size_t CAP_ROOT = 512;
// A new name the cabinet makes (filing, moving, renumbering, generation,
// rename) gives a full path of at most this many bytes, or is refused.
constexpr size_t MAX_CALE = 1023;

extern std::string EXE_DIR, ROOT, ACTE, MASA, STERS, TEHNIC, ADUSE, LOC;
// Atomic: the stop thread of a closing console or session sets it too.
extern std::atomic<int> OPRESTE;

// A cabinet lock's holder, as its file tells it.
struct Detinator {
  std::string calculator, utilizator;
  int pid = 0;
  int64_t pornit = 0;         // the process's start, seconds since 1970 (UTC)
  int64_t deschis = 0;        // when it took the cabinet
  int64_t reimprospatat = 0;  // the holder rewrites this every minute
};
extern int DOAR_CITIRE;
extern Detinator DETINATOR, PRELUAT;

// The holder's side of the cabinet lock (cabinet/blocare): the OS lock, the
// line it keeps, the thread that rewrites it every minute (`m` and `cv`
// between that thread and the stop), and `pierdut`, set by that thread when
// another computer's program took the cabinet over.
struct BlocareTinuta {
  std::mutex m;
  std::condition_variable cv;
  blocare_t h = BLOCARE_NUL;
  Detinator eu;
  bool gata = false;
  std::thread fir;
  std::atomic<bool> pierdut{false};
};
extern BlocareTinuta BLOCARE;

// The planned steps of the re-keying journal, one record per kind;
// cabinet/jurnal.h says when each is noted, cabinet/jurnal.cpp how each is
// written on its line. Paths are relative to ROOT, keys are card keys.
// Once the document (or folder) is at `rel`, the card `veche` takes the key
// `noua` (`veche` empty: the card under `noua` goes; `noua` empty: no card
// changes), and the brought-out copy named `copie` goes with its row.
struct PasMutare {
  std::string veche, noua, rel, copie;
};
// Once nothing is at `rel`, the card `cheie` goes, and so do the
// brought-out copy named `copie` and its row.
struct PasDisparitie {
  std::string cheie, rel, copie;
  std::string gol;  // the column this kind leaves empty, kept as read
};
// Once the renamed folder is at `loc`, the brought-out originals at or
// below `vechi` lie at or below `nou`.
struct PasAduse {
  std::string vechi, nou, loc;
  std::string gol;  // the column this kind leaves empty, kept as read
};
// The document from `rel` is set aside at `deoparte` to be deleted for good,
// and its card `cheie` goes, unless the document is still at `rel`.
struct PasStergere {
  std::string cheie, deoparte, rel;
  std::string gol;  // the column this kind leaves empty, kept as read
};
// Once the document is at `rel`, it takes a copy of the card `veche` (a
// content's card, which a twin keeps) under `noua`; a card there before goes.
struct PasCopiere {
  std::string veche, noua, rel;
  std::string gol;  // the column this kind leaves empty, kept as read
};
using NotaJurnal = std::variant<PasMutare, PasDisparitie, PasAduse, PasStergere, PasCopiere>;
// The journal as one request holds it: its entries no saved "date.txt"
// covers yet, the first `ramase` of them left by earlier requests whose
// save failed, then the request's own; `necitit` the journal on disk could
// not be read (it is read again before the next request).
struct JurnalDeschis {
  std::vector<NotaJurnal> note;
  size_t ramase = 0;
  bool necitit = false;
};
// What a request leaves to the next: the journal, and `amprente_nescrise`,
// a fingerprint save that failed (the next save writes again, even with
// nothing new). A request's session takes it at its start and gives it
// back at its end (cabinet/sesiune).
struct Lasat {
  JurnalDeschis jurnal;
  bool amprente_nescrise = false;
};
extern Lasat LASAT;

// Fills ACTE, MASA, STERS, TEHNIC and ADUSE from ROOT.
void fixeaza_cai();

// "%s<SEP>%s". Never cut: a cut path would name another entry, while one
// too long for the system (over 1023 UTF-16 units) fails every operation.
std::string uneste(const std::string& folder, const std::string& nume);
// True when uneste(folder, nume) fits in MAX_CALE bytes.
bool incape(const std::string& folder, const std::string& nume);
// ROOT joined with a relative path whose "/" become SEP; never cut.
std::string cale_completa(const std::string& rel);
