// The relative-path check: whatever it accepts stays inside the cabinet.
#include <cstdint>
#include <filesystem>
#include <string>

#include "core/param.h"
#include "core/text.h"
#include "fuzz/comun.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string cale(reinterpret_cast<const char*>(data), size);
  int bun = cale_relativa_buna(cale);
  VERIFICA(bun == 0 || bun == 1);
  if (!bun) return 0;
  VERIFICA(cale.find('\\') == std::string::npos);
  VERIFICA(cale.find(':') == std::string::npos);
  // No dot segment and no empty name on the way; two dots inside a name
  // are the name's.
  for (size_t i = cale.find('/'); i != std::string::npos;) {
    size_t j = cale.find('/', i + 1);
    std::string n = cale.substr(i + 1, j == std::string::npos ? j : j - i - 1);
    VERIFICA(n != "." && n != "..");
    VERIFICA(!n.empty() || j == std::string::npos);
    i = j;
  }
  // The brought-out folder is named one way only.
  if (cale.rfind("masa/", 0) == 0) {
    std::string n = cale.substr(5, cale.find('/', 5) - 5);
    VERIFICA(n == "aduse" || !egal_fara_caz(n, "aduse"));
  }
  bool ajutor = cale == "GHID.pdf" || cale == "PRIMUL_PAS.txt" ||
                cale == "OLVI_film.mp4" || cale == "OLVI_film.html";
  VERIFICA(ajutor || cale == "ACTE" || cale.rfind("ACTE/", 0) == 0 ||
           cale.rfind("masa/", 0) == 0);

  // As the file system will see it: up to the first zero byte, joined to
  // the cabinet, with every dot segment resolved.
  namespace fs = std::filesystem;
  static const fs::path root = "/cabinet";
  std::string c = cale.substr(0, cale.find('\0'));
  fs::path p = (root / c).lexically_normal();
  fs::path r = p.lexically_relative(root);
  VERIFICA(!r.empty());
  VERIFICA(*r.begin() != "..");
  std::string prim = r.begin()->string();
  VERIFICA(ajutor || prim == "ACTE" || prim == "masa");
  return 0;
}
