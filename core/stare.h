// The process state every layer shares, in one place.
//
// Set once by the app at start-up, before the cabinet is touched, and read
// everywhere after that:
//   EXE_DIR  folder of the executable (the page and the help files are there)
//   ROOT     the cabinet folder (first argument, else EXE_DIR)
//   ACTE, MASA, STERS, TEHNIC  ROOT's four folders; ADUSE is MASA's "aduse"
// Set by one request (/api/iesire) and read by the connection loop:
//   OPRESTE  the loop ends after the answer in flight
// Set at start-up by the cabinet lock (cabinet/blocare), and once more if
// the lock is lost, read everywhere after that:
//   DOAR_CITIRE  another program holds the cabinet: nothing under ROOT is
//                written, every changing request is refused
//   DETINATOR    who holds it then; PRELUAT  whose left-over lock this
//                program took over at start (calculator empty: none)
//
// The registers that live for one request at a time (cards, fingerprints,
// brought-out copies, the tree's mode) are owned by their own files in
// cabinet/ and structure/, not here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/text.h"
#include "platform/platform.h"

constexpr int VERSIUNE = 32;
constexpr int PORT_IMPLICIT = 8795;

// Capacities of the path globals, terminator included: longer values are
// cut to the capacity less one byte.
constexpr size_t CAP_EXE_DIR = 512;
constexpr size_t CAP_ROOT = 512;
constexpr size_t CAP_FOLDER = 600;  // ACTE, MASA, STERS, TEHNIC
constexpr size_t CAP_ADUSE = 620;
// A new name the cabinet makes (filing, moving, renumbering, generation,
// rename) gives a full path of at most this many bytes, or is refused.
constexpr size_t MAX_CALE = 1023;

extern std::string EXE_DIR, ROOT, ACTE, MASA, STERS, TEHNIC, ADUSE;
extern int OPRESTE;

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

// Fills ACTE, MASA, STERS, TEHNIC and ADUSE from ROOT.
void fixeaza_cai();

// "%s<SEP>%s". Never cut: a cut path would name another entry, while one
// too long for the system (over 1023 UTF-16 units) fails every operation.
std::string uneste(const std::string& folder, const std::string& nume);
// 1 when uneste(folder, nume) fits in MAX_CALE bytes.
int incape(const std::string& folder, const std::string& nume);
// ROOT joined with a relative path whose "/" become SEP; never cut.
std::string cale_completa(const std::string& rel);
