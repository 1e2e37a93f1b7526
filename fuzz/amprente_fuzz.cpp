// The fingerprint register: the input is "amprente.txt"; load, save, load
// and save again must give the same file and the same rows.
#include <cstdint>
#include <string>

#include "cabinet/amprente.h"
#include "fuzz/comun.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::cabinet_temporar();
  const std::string f = fuzz::tehnic("amprente.txt");
  fuzz::scrie(f, std::string(reinterpret_cast<const char*>(data), size));
  amprente_citeste();
  for (const Amp& a : AMP) VERIFICA(a.cale().size() <= 699 && a.valoare.size() <= 16);
  AMP_SCHIMBAT = 1;
  amprente_scrie();
  VERIFICA(AMP_SCHIMBAT == 0);
  std::string unu = fuzz::citeste(f);
  std::vector<Amp> vii;
  for (const Amp& a : AMP)
    if (!a.cale().empty()) vii.push_back(a);

  amprente_citeste();
  VERIFICA(AMP.size() == vii.size());
  for (size_t i = 0; i < vii.size(); i++) {
    VERIFICA(AMP[i].cale() == vii[i].cale() && AMP[i].valoare == vii[i].valoare);
    VERIFICA(AMP[i].marime == vii[i].marime && AMP[i].modificat == vii[i].modificat);
  }
  AMP_SCHIMBAT = 1;
  amprente_scrie();
  VERIFICA(fuzz::citeste(f) == unu);
  return 0;
}
