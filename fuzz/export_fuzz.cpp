// The remembered export folder, "export.txt". Its loader is a private
// helper of api_exporta (reached only after the folder picker), so the
// target runs the same read: the first line through the line reader with
// its 1023-byte limit, and the write of api_exporta (folder + LF through
// scrie_sigur); reading that back must give the same folder.
#include <cstdint>
#include <cstdio>
#include <string>

#include "cabinet/fs.h"
#include "fuzz/comun.h"

namespace {

constexpr size_t MAX_FOLDER_AMINTIT = 1023;

std::string folder_amintit(const std::string& f) {
  Fisier fis(deschide_fisier(f, "rb"));
  std::string linie;
  if (!fis || !CititorLinii(fis.get(), MAX_FOLDER_AMINTIT).citeste(linie)) return "";
  return linie;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::cabinet_temporar();
  const std::string f = fuzz::tehnic("export.txt");
  std::string in(reinterpret_cast<const char*>(data), size);
  fuzz::scrie(f, in);
  std::string folder = folder_amintit(f);
  VERIFICA(folder.size() <= MAX_FOLDER_AMINTIT);
  VERIFICA(folder.find_first_of(std::string("\r\n\0", 3)) == std::string::npos);
  // The first line, read past a byte-order mark.
  VERIFICA(fara_bom(in).compare(0, folder.size(), folder) == 0);
  VERIFICA(scrie_sigur(f, folder + "\n"));
  VERIFICA(fuzz::citeste(f) == folder + "\n");
  VERIFICA(folder_amintit(f) == folder);
  return 0;
}
