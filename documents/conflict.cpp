// Taking in the cards of a sync tool's copy of "date.txt": what the copy
// has that "date.txt" lacks or holds otherwise (/api/conflict), and the
// cards the user chose, taken in (/api/conflict/preia). The copy is only
// read: it stays until the user deletes it.
#include <algorithm>

#include "cabinet/conflicte.h"
#include "cabinet/fise.h"
#include "cabinet/lista.h"
#include "core/json.h"
#include "core/param.h"
#include "core/stare.h"
#include "documents/documente.h"

namespace {

constexpr const char* PREFIX_TEHNIC = "tehnic/";
// `chei`: the chosen keys, one tab between them (a key holds no tab: tabs
// part a card's fields in the file). About 800 short keys; the page sends
// longer choices in several requests.
constexpr size_t CAP_CHEI = MAX_VALOARE_BRUTA + 1;

// The first live card of each key, in file order: the one the register's
// lookup gives, so a key written twice is offered once.
std::vector<const Fisa*> fise_vii(RegistruFise& r) {
  std::vector<const Fisa*> v;
  for (Fisa& f : r)
    if (!f.cheie().empty() && r.cauta(f.cheie()) == &f && are_date(&f)) v.push_back(&f);
  return v;
}

// Loads the cards and the copy named by the query's `cale`, which must be a
// name in tehnic/ that the conflict rule takes for a copy of "date.txt" and
// that the folder's listing holds as a file (so no other path is read).
// The refusal otherwise.
Refuz copie_sau_refuza(Sesiune& s, const char* q, RegistruFise& copie) {
  std::string rel = param(q, "cale", CAP_CALE);
  std::string nume = rel.substr(std::min(rel.size(), std::string(PREFIX_TEHNIC).size()));
  if (!incepe_cu(rel, PREFIX_TEHNIC) || nume.find_first_of("/\\:") != std::string::npos ||
      registru_copiat(nume) != "date.txt")
    return Motiv::CALE_NEPERMISA;
  std::vector<Intrare> lista;
  lista_intrari(TEHNIC, lista, CAP_LISTA_COPIE);
  bool este = std::any_of(lista.begin(), lista.end(),
                          [&](const Intrare& e) { return !e.e_folder && e.nume == nume; });
  if (!este) return Motiv::COPIE_LIPSA;
  if (!date_citeste(s)) return Motiv::FISE_NECITITE;
  if (!fise_citeste_copie(uneste(TEHNIC, nume), copie)) return Motiv::COPIE_NECITITA;
  return {};
}

}  // namespace

// /api/conflict?cale=tehnic/<copy of date.txt>:
// {"ok":true,"lipsa":[{"cheie":K,"f":{card}}...],
//  "diferite":[{"cheie":K,"aici":{card in date.txt},"acolo":{card in the copy}}...]}
// in the copy's order. Cards without data are left out. Reads only.
Raspuns api_conflict(Sesiune& s, const Cerere& c) {
  RegistruFise copie;  // s.fise holds the cards of "date.txt"
  if (Refuz r = copie_sau_refuza(s, c.q, copie)) return r.raspuns();
  // The two lists are filled in one pass over the copy: each has its own
  // text and writer, joined into the answer at the end.
  Buf lipsa, diferite;
  JsonScriitor jl(lipsa), jd(diferite);
  jl.lista();
  jd.lista();
  for (const Fisa* f : fise_vii(copie)) {
    const Fisa* aici = fisa_dupa_cheie(s, f->cheie());
    if (aici && aici->valori == f->valori) continue;
    JsonScriitor& j = aici ? jd : jl;
    j.obiect().cheie("cheie").valoare(f->cheie());
    if (aici) {
      fisa_json(j.cheie("aici"), aici);
      j.cheie("acolo");
    } else {
      j.cheie("f");
    }
    fisa_json(j, f);
    j.gata();
  }
  jl.gata();
  jd.gata();
  Buf r;
  JsonScriitor j(r);
  j.obiect().cheie("ok").valoare(true).cheie("lipsa").brut(lipsa).cheie("diferite").brut(diferite).gata();
  return json(std::move(r));
}

// /api/conflict/preia?cale=...&chei=K1<TAB>K2...: each chosen key that the
// copy has a card for gets the copy's values in "date.txt" (a new card
// when "date.txt" has none). A card keyed by a code is taken in whether or
// not a document carries the code now: the card follows the code.
// {"ok":true,"adaugate":N,"schimbate":N,"negasite":N}; "date.txt" is
// rewritten once, through the safe write, when something changed; the
// copy is never changed.
Raspuns api_conflict_preia(Sesiune& s, const Cerere& c) {
  RegistruFise copie;  // s.fise holds the cards of "date.txt"
  if (Refuz r = copie_sau_refuza(s, c.q, copie)) return r.raspuns();
  std::string chei = param(c.q, "chei", CAP_CHEI);
  int adaugate = 0, schimbate = 0, negasite = 0;
  size_t inceput = 0;
  while (inceput < chei.size()) {
    size_t tab = std::min(chei.find('\t', inceput), chei.size());
    std::string cheie = chei.substr(inceput, tab - inceput);
    inceput = tab + 1;
    if (cheie.empty()) continue;
    Fisa* acolo = copie.cauta(cheie);
    if (!are_date(acolo)) {
      negasite++;
      continue;
    }
    Fisa* aici = fisa_dupa_cheie(s, cheie);
    if (!aici) {
      s.fise.adauga(cheie, acolo->valori);
      adaugate++;
    } else if (!(aici->valori == acolo->valori)) {
      aici->valori = acolo->valori;
      schimbate++;
    }
  }
  if ((adaugate || schimbate) && !date_scrie(s)) return refuza(Motiv::FISE_NESCRISE);
  Buf b;
  JsonScriitor j(b);
  j.obiect().cheie("ok").valoare(true).cheie("adaugate").valoare(adaugate);
  j.cheie("schimbate").valoare(schimbate).cheie("negasite").valoare(negasite).gata();
  return json(std::move(b));
}
