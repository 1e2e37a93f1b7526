// The cabinet as a whole: the writer's start-up work, the read-only
// refusal, /api/stare.
#include "server/fiset.h"

#include <cstdio>
#include <ctime>

#include "cabinet/blocare.h"
#include "cabinet/conflicte.h"
#include "cabinet/fs.h"
#include "cabinet/jurnal.h"
#include "cabinet/sesiune.h"
#include "core/json.h"
#include "core/stare.h"
#include "migration/migrare.h"
#include "server/bucla.h"

namespace {

// "2026-12-21 10:03", local time; "" for no time.
std::string ora(int64_t t) {
  // Zero and negative times count as unknown, so the page gets an empty text instead of a date
  // around 1970.
  if (t <= 0) return "";
  std::tm tm{};
  p_ora_locala(static_cast<std::time_t>(t), &tm);
  char b[64];
  // tm_year counts from 1900 and tm_mon from 0, so 126 and 11 print as 2026-12.
  std::snprintf(b, sizeof b, "%04d-%02d-%02d %02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1,
                tm.tm_mday, tm.tm_hour, tm.tm_min);
  return b;
}

}  // namespace

// Runs before the first request or from api_stare after a takeover; leftovers go first, then the
// journal is resumed, and migration comes last.
void pregateste_fiset(Sesiune& s) {
  p_sterge_fisier(uneste(TEHNIC, FISIER_CORP));  // an upload a crash cut short
  // Copies and uploads a crash cut short in the making, never listed.
  sterge_neterminate(MASA);
  sterge_neterminate(ADUSE);
  jurnal_reia(s);
  migreaza_v16(s);
}

Raspuns refuza_doar_citire() {
  const Detinator& d = DETINATOR;
  std::string pe = d.calculator.empty() ? "in alt program" : "pe " + d.calculator;
  // The user is named only when the holder runs on this same computer, where the computer's name
  // alone would not tell the two apart.
  if (!d.calculator.empty() && egal_fara_caz(d.calculator, p_calculator()) &&
      !d.utilizator.empty())
    pe += " (utilizatorul " + d.utilizator + ")";
  return refuza(Motiv::DOAR_CITIRE, pe);
}

Raspuns api_stare(Sesiune& s, const Cerere&) {
  // This comes before any field is written, so a reader that has just taken the cabinet over
  // prepares it first and the answer shows the state after the attempt.
  if (blocare_reia()) pregateste_fiset(s);
  const Detinator& d = DETINATOR;
  Buf b;
  JsonScriitor j(b);
  j.obiect().cheie("ok").valoare(true).cheie("scriere").valoare(!DOAR_CITIRE);
  j.cheie("deschis_pe").valoare(DOAR_CITIRE ? d.calculator : "");
  j.cheie("utilizator").valoare(DOAR_CITIRE ? d.utilizator : "");
  j.cheie("din").valoare(DOAR_CITIRE ? ora(d.deschis) : "");
  j.cheie("calculator").valoare(p_calculator());
  j.cheie("preluat").valoare(PRELUAT.calculator);
  j.cheie("preluat_din").valoare(PRELUAT.calculator.empty() ? "" : ora(PRELUAT.deschis));
  j.cheie("loc").valoare(LOC);
  j.cheie("conflicte").lista();
  for (const std::string& c : conflicte_gaseste()) j.valoare(c);
  // The first call closes the "conflicte" list, the second the whole object.
  j.gata().gata();
  return json(std::move(b));
}
