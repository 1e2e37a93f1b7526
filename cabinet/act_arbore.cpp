#include "cabinet/act_arbore.h"

#include <string_view>

#include "cabinet/coduri.h"
#include "core/stare.h"
#include "core/text.h"

namespace {

// The fields of a card the tree and the deadlines read, by their index in
// CAMPURI.
constexpr int CAMP_DEN = 0;
constexpr int CAMP_EXP = 4;
constexpr int CAMP_CONSTITUIT = 16;
constexpr int CAMP_LUNI = 17;
constexpr int CAMP_SCADENTA = 18;

}  // namespace

std::string cod_in_arbore(const std::string& cod, const Intrare& e) {
  return taie(cod_copil(cod, e), MAX_COD_ARBORE);
}

std::string rel_in_arbore(const std::string& rel, const std::string& nume) {
  return taie(rel + "/" + nume, MAX_CALE);
}

void act_arbore_json(Sesiune& s, JsonScriitor& j, const Intrare& e, const std::string& cod,
                     const std::string& rel, const Fisa* f, bool cu_fisa) {
  size_t rest = 0;
  int numar = numar_intrare(e, &rest);
  j.obiect().cheie("cale").valoare(rel);
  j.cheie("nume").valoare(numar < 0 ? std::string_view(e.nume) : std::string_view(e.nume).substr(rest));
  j.cheie("cod").valoare(numar < 0 ? std::string() : cod_in_arbore(cod, e));
  j.cheie("den").valoare(f ? f->valori.vede(CAMP_DEN) : std::string_view());
  j.cheie("exp").valoare(f ? f->valori.vede(CAMP_EXP) : std::string_view());
  if (cu_fisa) fisa_json(j.cheie("f"), f);
  j.cheie("masa").valoare(adus_scos(s, rel) != nullptr);
  // Only when true, so that the tree of a cabinet on the disk stays as it was.
  if (e.nor) j.cheie("nor").valoare(true);
}

bool poate_avea_termen(const Fisa* f) {
  if (!f) return false;
  const Valori& v = f->valori;
  return !v.vede(CAMP_EXP).empty() || !v.vede(CAMP_SCADENTA).empty() ||
         (!v.vede(CAMP_CONSTITUIT).empty() && !v.vede(CAMP_LUNI).empty());
}
