// Card keys read and written back, and document codes both ways:
// cod_din_cale on any relative path, and the code parsing of cale_din_cod
// against a small numbered archive whose folders it must find, and never
// leave.
#include <cstdint>
#include <filesystem>
#include <string>

#include "cabinet/coduri.h"
#include "cabinet/sesiune.h"
#include "fuzz/comun.h"

namespace {

namespace fs = std::filesystem;

// Every folder numbered already, so listing it renames nothing.
const char* const ARHIVA[] = {"01 Acte", "01 Acte/2023", "01 Acte/2023/03 Casa",
                              "05 Casa", "2024"};

std::string rel_din_cale(const std::string& cale) {
  std::string r = "ACTE" + cale.substr(ACTE.size());
  for (char& c : r)
    if (c == SEP) c = '/';
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool gata = [] {
    fuzz::cabinet_temporar();
    for (const char* a : ARHIVA) fs::create_directories(fs::path(ACTE) / a);
    return true;
  }();
  (void)gata;
  std::string in(reinterpret_cast<const char*>(data), size);

  // A card key reads back as the text it was read from.
  if (std::optional<Cheie> k = Cheie::citeste(in)) VERIFICA(k->text() == in);

  for (bool folder : {false, true}) {
    std::string cod = cod_din_cale(in, folder);
    VERIFICA(cod.size() <= MAX_COD);
    if (in.rfind("ACTE/", 0) != 0) VERIFICA(cod.empty());
    VERIFICA(cod.find_first_not_of("0123456789.") == std::string::npos);
    if (!cod.empty()) {
      VERIFICA(cod.front() != '.' && cod.find("..") == std::string::npos);
      if (cod.size() < MAX_COD) VERIFICA(cod.back() != '.');
    }
    VERIFICA(cod_din_cale(in, folder) == cod);
  }

  // The input read as a code, by a request of its own.
  Sesiune s;
  std::string cale;
  int gasit = cale_din_cod(s, in, cale);
  VERIFICA(gasit == 0 || gasit == 1);
  if (gasit) {
    VERIFICA(cale.rfind(ACTE, 0) == 0);
    VERIFICA(fs::is_directory(cale));
    // The folder's own code names the same folder again.
    std::string rel = rel_din_cale(cale);
    std::string propriu = rel == "ACTE" ? "" : cod_din_cale(rel, true);
    std::string inapoi;
    VERIFICA(rel == "ACTE" || !propriu.empty());
    VERIFICA(cale_din_cod(s, propriu, inapoi) && inapoi == cale);
  }
  return 0;
}
