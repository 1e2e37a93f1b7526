// The brought-out register: the input is "aduse.txt"; load, save, load and
// save again must give the same file and the same rows.
#include <cstdint>
#include <string>

#include "cabinet/aduse.h"
#include "cabinet/coduri.h"
#include "cabinet/sesiune.h"
#include "fuzz/comun.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::cabinet_temporar();
  Sesiune s;  // fresh for each input
  const std::string f = fuzz::tehnic("aduse.txt");
  fuzz::scrie(f, std::string(reinterpret_cast<const char*>(data), size));
  aduse_citeste(s);
  for (const Adus& a : s.aduse) VERIFICA(a.nume().size() <= 299 && a.orig().size() <= 1023);
  // Lookups over whatever was loaded.
  for (const Adus& a : s.aduse) {
    if (a.nume().empty()) continue;
    const Adus* r = adus_dupa_rel(s, "masa/aduse/" + a.nume());
    VERIFICA(r && r->nume() == a.nume());
    const Adus* o = adus_dupa_orig(s, a.orig());
    VERIFICA(o && o->orig() == a.orig());
  }
  aduse_scrie(s);
  std::string unu = fuzz::citeste(f);
  std::vector<Adus> vii;
  for (const Adus& a : s.aduse)
    if (!a.nume().empty()) vii.push_back(a);

  aduse_citeste(s);
  VERIFICA(s.aduse.size() == vii.size());
  for (size_t i = 0; i < vii.size(); i++)
    VERIFICA(s.aduse[i].nume() == vii[i].nume() && s.aduse[i].orig() == vii[i].orig());
  aduse_scrie(s);
  VERIFICA(fuzz::citeste(f) == unu);
  return 0;
}
