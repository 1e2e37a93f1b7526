// The fingerprint register: the input is "amprente.txt"; load, save, load
// (by the next request: a session reads it once) and save again must give
// the same file and the same rows.
#include <cstdint>
#include <string>

#include "cabinet/amprente.h"
#include "cabinet/sesiune.h"
#include "fuzz/comun.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::cabinet_temporar();
  Sesiune s;  // fresh for each input
  const std::string f = fuzz::tehnic("amprente.txt");
  fuzz::scrie(f, std::string(reinterpret_cast<const char*>(data), size));
  amprente_citeste(s);
  for (const Amp& a : s.amprente) VERIFICA(a.cale().size() <= 699 && a.valoare.size() <= 16);
  s.amprente_schimbate = true;
  amprente_scrie(s);
  VERIFICA(!s.amprente_schimbate);
  std::string unu = fuzz::citeste(f);
  std::vector<Amp> vii;
  for (const Amp& a : s.amprente)
    if (!a.cale().empty()) vii.push_back(a);

  Sesiune t;
  amprente_citeste(t);
  VERIFICA(t.amprente.size() == vii.size());
  for (size_t i = 0; i < vii.size(); i++) {
    VERIFICA(t.amprente[i].cale() == vii[i].cale() && t.amprente[i].valoare == vii[i].valoare);
    VERIFICA(t.amprente[i].marime == vii[i].marime && t.amprente[i].modificat == vii[i].modificat);
  }
  t.amprente_schimbate = true;
  amprente_scrie(t);
  VERIFICA(fuzz::citeste(f) == unu);
  return 0;
}
