// The record-card store: the input is "date.txt"; load, save, load and
// save again must give the same file and the same cards.
#include <cstdint>
#include <string>

#include "cabinet/fise.h"
#include "cabinet/sesiune.h"
#include "fuzz/comun.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::cabinet_temporar();
  Sesiune s;  // fresh for each input
  const std::string f = fuzz::tehnic("date.txt");
  fuzz::scrie(f, std::string(reinterpret_cast<const char*>(data), size));
  date_citeste(s);
  for (const Fisa& c : s.fise) {
    VERIFICA(c.cheie().size() <= MAX_CHEIE);
    for (const std::string& v : c.valori) VERIFICA(v.size() <= MAX_VALOARE);
  }
  VERIFICA(date_scrie(s));
  std::string unu = fuzz::citeste(f);
  std::vector<Fisa> vii;
  for (const Fisa& c : s.fise)
    if (!c.cheie().empty()) vii.push_back(c);

  date_citeste(s);
  VERIFICA(s.fise.size() == vii.size());
  for (size_t i = 0; i < vii.size(); i++) {
    VERIFICA(s.fise[i].cheie() == vii[i].cheie());
    for (int k = 0; k < NCAMPURI; k++) VERIFICA(s.fise[i].valori[k] == vii[i].valori[k]);
  }
  VERIFICA(date_scrie(s));
  VERIFICA(fuzz::citeste(f) == unu);
  return 0;
}
