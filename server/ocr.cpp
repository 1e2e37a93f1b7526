// /ocr/...: the files of the text-reading engine (the OCR engine, its
// worker, its language data and the PDF text library), which ship in a
// folder of their own beside the executable. This route serves that folder
// and nothing else: the page itself stays one file that works without it.
#include <cctype>
#include <string>

#include "cabinet/fs.h"
#include "core/api.h"
#include "core/stare.h"
#include "server/rute.h"

namespace {
constexpr size_t MAX_CALE_OCR = 255;  // names in the folder are short
constexpr size_t MAX_EXTENSIE = 11;   // "traineddata"

const char* tip_ocr(const std::string& rel) {
  size_t p = rel.rfind('.');
  size_t s = rel.rfind('/');
  std::string ext = p == std::string::npos || (s != std::string::npos && p < s)
                        ? ""
                        : taie(rel.substr(p + 1), MAX_EXTENSIE);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Scripts and workers must come as JavaScript, and compiling WebAssembly
  // while it streams in needs its own type.
  static const struct { const char* ext; const char* tip; } TIPURI[] = {
      {"js", "text/javascript; charset=utf-8"},
      {"mjs", "text/javascript; charset=utf-8"},
      {"wasm", "application/wasm"},
      {"txt", "text/plain; charset=utf-8"},
  };
  for (const auto& t : TIPURI)
    if (ext == t.ext) return t.tip;
  return "application/octet-stream";
}
}  // namespace

// The path checks of every served file, for a path relative to the folder:
// no "..", no backslash, no colon (a drive or a Windows stream), and
// neither an empty component nor a leading "/".
bool cale_ocr_buna(const std::string& rel) {
  if (rel.empty() || rel.size() > MAX_CALE_OCR || rel[0] == '/' || rel.back() == '/') return false;
  if (rel.find("..") != std::string::npos || rel.find('\\') != std::string::npos ||
      rel.find(':') != std::string::npos || rel.find("//") != std::string::npos)
    return false;
  return true;
}

Raspuns api_ocr(const std::string& rel) {
  if (!cale_ocr_buna(rel)) return nu_exista();
  std::string cale = uneste(EXE_DIR, FOLDER_OCR);
  for (size_t i = 0, j; i <= rel.size(); i = j + 1) {
    j = rel.find('/', i);
    if (j == std::string::npos) j = rel.size();
    cale = uneste(cale, rel.substr(i, j - i));
  }
  if (este_folder(cale)) return nu_exista();
  Fisier f(deschide_fisier(cale, "rb"));
  if (!f) return nu_exista();
  int64_t marime = -1;
  if (!p_info(cale, &marime, nullptr)) marime = -1;
  return fisier(tip_ocr(rel), std::move(f), marime);
}
