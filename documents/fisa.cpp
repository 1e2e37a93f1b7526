// Reading and saving the record card of one document, found through the
// document's key (a brought-out copy edits its original's card).
#include "cabinet/aduse.h"
#include "cabinet/coduri.h"
#include "cabinet/fise.h"
#include "cabinet/nume.h"
#include "documents/documente.h"
#include "server/globale.h"
#include "server/handlers.h"
#include "server/param.h"

namespace {

constexpr size_t CAP_VALOARE = MAX_VALOARE + 1;

// Loads the cards and the register and finds the key of `cale`; refuses
// and answers 0 when the path is unsafe or names no document.
int cheie_sau_refuza(sock_t s, const char* q, std::string& cheie) {
  std::string rel = param(q, "cale", CAP_CALE);
  if (!cale_relativa_buna(rel)) {
    refuza(s, "cale nepermisa");
    return 0;
  }
  date_citeste();
  aduse_citeste();
  if (!cheie_pentru(rel, cheie, nullptr)) {
    refuza(s, "actul nu mai exista");
    return 0;
  }
  return 1;
}

}  // namespace

// /api/fisa?cale=...: {ok,folder,date,mostenit,de_la} with the card object.
void api_fisa(sock_t s, const char* q) {
  std::string cheie;
  if (!cheie_sau_refuza(s, q, cheie)) return;
  Buf r = "{\"ok\":true,\"folder\":false,\"date\":";
  fisa_json(r, fisa_dupa_cheie(cheie));
  b_add(r, ",\"mostenit\":null,\"de_la\":\"\"}");
  json(s, r);
}

// /api/fisa/salveaza?cale=...&den=...: replaces the document's card with
// the given fields (cleaned, cut to 299 bytes); all empty deletes it.
// Rewrites date.txt; answers {ok} or "nu pot scrie tehnic\date.txt".
void api_fisa_salveaza(sock_t s, const char* q) {
  std::string cheie;
  if (!cheie_sau_refuza(s, q, cheie)) return;
  Fisa nou;
  nou.cheie = taie(cheie, MAX_CHEIE);
  bool gol = true;
  for (int i = 0; i < NCAMPURI; i++) {
    std::string v = param(q, CAMPURI[i], CAP_VALOARE);
    for (char& c : v)
      if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    tai_spatii(v);
    if (!v.empty()) gol = false;
    nou.valori[i] = v;
  }
  Fisa* f = fisa_dupa_cheie(nou.cheie);
  if (f)
    *f = nou;
  else
    f = &FIS.emplace_back(nou);
  if (gol) f->cheie.clear();  // an empty form deletes the card
  if (!date_scrie()) return refuza(s, "nu pot scrie tehnic\\date.txt");
  json(s, "{\"ok\":true}");
}
