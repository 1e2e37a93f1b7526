// The re-keying journal's line codec: every line the reader takes is
// written back byte for byte, and read again as the same kind.
#include <cstdint>
#include <string>
#include <string_view>

#include "cabinet/jurnal.h"
#include "fuzz/comun.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view in(reinterpret_cast<const char*>(data), size);
  size_t inceput = 0;
  while (inceput <= in.size()) {
    size_t nl = in.find('\n', inceput);
    if (nl == std::string_view::npos) nl = in.size();
    std::string_view linie = in.substr(inceput, nl - inceput);
    inceput = nl + 1;
    std::optional<NotaJurnal> n = nota_din_linie(linie);
    if (!n) continue;
    std::string scrisa = linie_jurnal(*n);
    VERIFICA(scrisa == linie);
    std::optional<NotaJurnal> din_nou = nota_din_linie(scrisa);
    VERIFICA(din_nou && din_nou->index() == n->index());
  }
  return 0;
}
