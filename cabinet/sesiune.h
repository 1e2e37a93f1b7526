// One request's session: what the request loaded and changed, handed by
// the route table to its handler and by each layer to the cabinet's
// loaders and savers, as a database hands each command its client. Nothing
// in it is trusted from one request to the next: a fresh session has empty
// registers, and each handler loads what it needs.
//
//   fise, amprente, aduse  the three registers (cabinet/fise, amprente,
//                          aduse), each with whether its last load read the
//                          whole file (else it is not written over)
//   amprente_schimbate     fingerprints computed since the last save
//   texte                  the parts of the text register loaded so far
//   jurnal                 the re-keying journal (cabinet/jurnal)
//   ceas                   the clock of the trash names; tests set it
//
// A session bound to the process (SesiuneLegata) starts with what the
// previous request left (the journal's unsaved entries, a failed
// fingerprint save: LASAT in core/stare) and leaves the same for the next.
#pragma once

#include <ctime>

#include "cabinet/aduse.h"
#include "cabinet/amprente.h"
#include "cabinet/fise.h"
#include "cabinet/texte.h"
#include "core/stare.h"

// The system's calendar seconds.
std::time_t ceas_sistem();

struct Sesiune {
  Sesiune() = default;
  Sesiune(const Sesiune&) = delete;
  Sesiune& operator=(const Sesiune&) = delete;

  RegistruFise fise;
  bool fise_citite = true;
  // date_citeste ran for this session: its cards are in `fise`.
  bool fise_incarcate = false;
  RegistruAmprente amprente;
  bool amprente_citite = true;
  bool amprente_schimbate = false;
  // amprente_citeste read the register whole for this session.
  bool amprente_incarcate = false;
  RegistruAduse aduse;
  bool aduse_citite = true;
  // aduse_citeste ran for this session: its rows are in `aduse`.
  bool aduse_incarcate = false;
  RegistruTexte texte;
  JurnalDeschis jurnal;
  std::time_t (*ceas)() = ceas_sistem;
};

// The session of one request served (and of the start-up work): takes
// LASAT when it begins and gives it back when it ends. One at a time.
struct SesiuneLegata : Sesiune {
  SesiuneLegata();
  ~SesiuneLegata();
};
