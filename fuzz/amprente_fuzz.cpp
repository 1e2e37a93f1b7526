// The fingerprint register: the input is "amprente.txt"; load, save, load
// and save again must give the same file and the same rows.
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

  amprente_citeste(s);
  VERIFICA(s.amprente.size() == vii.size());
  for (size_t i = 0; i < vii.size(); i++) {
    VERIFICA(s.amprente[i].cale() == vii[i].cale() && s.amprente[i].valoare == vii[i].valoare);
    VERIFICA(s.amprente[i].marime == vii[i].marime && s.amprente[i].modificat == vii[i].modificat);
  }
  s.amprente_schimbate = true;
  amprente_scrie(s);
  VERIFICA(fuzz::citeste(f) == unu);
  return 0;
}
