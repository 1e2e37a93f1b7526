// The request's session (see sesiune.h): the clock, and the hand-over of
// what one request leaves to the next.
#include "cabinet/sesiune.h"

#include <utility>

std::time_t ceas_sistem() { return std::time(nullptr); }

SesiuneLegata::SesiuneLegata() {
  jurnal = std::move(LASAT.jurnal);
  LASAT.jurnal = JurnalDeschis{};
  amprente_schimbate = LASAT.amprente_nescrise;
}

SesiuneLegata::~SesiuneLegata() {
  LASAT.jurnal = std::move(jurnal);
  LASAT.amprente_nescrise = amprente_schimbate;
}
