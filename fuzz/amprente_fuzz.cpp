// The fingerprint register: the input is "amprente.txt"; load, save, load
// (by the next request: a session reads it once) and save again must give
// the same file and the same rows.
#include <cstdint>
#include <string>
#include <vector>

#include "cabinet/amprente.h"
#include "cabinet/sesiune.h"
#include "fuzz/comun.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::cabinet_temporar();
  Sesiune s;  // fresh for each input
  const std::string f = fuzz::tehnic("amprente.txt");
  fuzz::scrie(f, std::string(reinterpret_cast<const char*>(data), size));
  amprente_citeste(s);
  for (const Amp& a : s.amprente)
    VERIFICA(s.amprente.cale(a).size() <= 699 && s.amprente.valoare(a).size() <= 16);
  s.amprente_schimbate = true;
  amprente_scrie(s);
  VERIFICA(!s.amprente_schimbate);
  std::string unu = fuzz::citeste(f);
  struct Rand {
    std::string cale, valoare;
    int64_t marime, modificat;
  };
  std::vector<Rand> vii;
  for (const Amp& a : s.amprente)
    if (!s.amprente.cale(a).empty())
      vii.push_back({std::string(s.amprente.cale(a)), s.amprente.valoare(a), a.marime, a.modificat});

  Sesiune t;
  amprente_citeste(t);
  VERIFICA(t.amprente.size() == vii.size());
  for (size_t i = 0; i < vii.size(); i++) {
    const Amp& a = t.amprente[i];
    VERIFICA(t.amprente.cale(a) == vii[i].cale && t.amprente.valoare(a) == vii[i].valoare);
    VERIFICA(t.amprente.are_valoarea(a, vii[i].valoare));
    VERIFICA(a.marime == vii[i].marime && a.modificat == vii[i].modificat);
  }
  t.amprente_schimbate = true;
  amprente_scrie(t);
  VERIFICA(fuzz::citeste(f) == unu);
  return 0;
}
