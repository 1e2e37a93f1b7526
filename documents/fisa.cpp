// Reading and saving the record card of one document, found through the
// document's key (a brought-out copy edits its original's card).
#include "cabinet/aduse.h"
#include "cabinet/coduri.h"
#include "cabinet/fise.h"
#include "cabinet/nume.h"
#include "core/json.h"
#include "core/param.h"
#include "core/stare.h"
#include "documents/documente.h"

namespace {

constexpr size_t CAP_VALOARE = MAX_VALOARE + 1;

// Loads the cards and the register and finds the key of `cale`; the
// refusal when the path is unsafe or names no document.
Refuz cheie_sau_refuza(Sesiune& s, const char* q, std::string& cheie) {
  std::string rel = param(q, "cale", CAP_CALE);
  if (!cale_relativa_buna(rel)) return Motiv::CALE_NEPERMISA;
  if (!date_citeste(s)) return Motiv::FISE_NECITITE;
  if (!aduse_citeste(s)) return Motiv::ADUSE_NECITITE;
  // The card of whatever took the original's place is not the copy's.
  if (const Adus* a = adus_dupa_rel(s, rel); a && original_adus(s, *a) == Original::SCHIMBAT)
    return Motiv::ORIGINAL_SCHIMBAT;
  if (!cheie_pentru(s, rel, cheie, nullptr)) return Motiv::ACT_LIPSA;
  return {};
}

}  // namespace

// /api/fisa?cale=...: {ok,folder,date,mostenit,de_la} with the card object.
Raspuns api_fisa(Sesiune& s, const Cerere& c) {
  std::string cheie;
  if (Refuz r = cheie_sau_refuza(s, c.q, cheie)) return r.raspuns();
  Buf r;
  JsonScriitor j(r);
  fisa_json(j.obiect().cheie("ok").valoare(true).cheie("folder").valoare(false).cheie("date"),
            fisa_dupa_cheie(s, cheie));
  j.cheie("mostenit").nul().cheie("de_la").valoare("").gata();
  return json(std::move(r));
}

// /api/fisa/salveaza?cale=...&den=...: replaces the document's card with
// the given fields (cleaned, cut to 299 bytes); all empty deletes it.
// Rewrites date.txt; answers {ok} or "nu pot scrie tehnic\date.txt".
Raspuns api_fisa_salveaza(Sesiune& s, const Cerere& c) {
  std::string cheie;
  if (Refuz r = cheie_sau_refuza(s, c.q, cheie)) return r.raspuns();
  Valori nou;
  bool gol = true;
  for (int i = 0; i < NCAMPURI; i++) {
    std::string v = param(c.q, CAMPURI[i], CAP_VALOARE);
    for (char& c : v)
      if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    tai_spatii(v);
    if (!v.empty()) gol = false;
    nou[i] = v;
  }
  std::string k = taie(cheie, MAX_CHEIE);
  Fisa* f = fisa_dupa_cheie(s, k);
  if (f)
    f->valori = nou;
  else
    f = &s.fise.adauga(k, nou);
  if (gol) s.fise.recheie(*f, "");  // an empty form deletes the card
  if (!date_scrie(s)) return refuza(Motiv::FISE_NESCRISE);
  return json("{\"ok\":true}");
}
