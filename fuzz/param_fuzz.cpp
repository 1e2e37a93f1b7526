// Query parameters: the input is a capacity byte, a name up to the first
// zero byte, and the query.
#include <cstdint>
#include <string>

#include "core/param.h"
#include "fuzz/comun.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // Callers pass capacities from 4 to 32768 bytes.
  static const size_t CAPACITATI[] = {4, 8, 24, 256, 300, 1024, 16384, 32768};
  size_t cap = CAPACITATI[data[0] % 8];
  std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  size_t z = rest.find('\0');
  std::string nume = z == std::string::npos ? "cale" : rest.substr(0, z);
  std::string query = z == std::string::npos ? rest : rest.substr(z + 1);
  // The query comes from a zero-terminated buffer.
  query = query.substr(0, query.find('\0'));
  if (nume.empty()) return 0;

  bool fara_query = data[0] & 0x80;
  const char* q = fara_query ? nullptr : query.c_str();
  std::string v = param(q, nume.c_str(), cap);
  VERIFICA(v.size() <= cap - 1);
  VERIFICA(v.find('\0') == std::string::npos);
  VERIFICA(v.size() <= MAX_VALOARE_BRUTA);
  if (!are_param(q, nume.c_str())) VERIFICA(v.empty());
  if (fara_query) VERIFICA(v.empty());
  // Decoding never lengthens: each output byte consumes one to three.
  if (q) VERIFICA(v.size() <= query.size());
  // A smaller capacity gives a prefix of the larger one's value.
  std::string kurz = param(q, nume.c_str(), 4);
  VERIFICA(v.compare(0, kurz.size(), kurz) == 0);
  // What a handler then checks never leaves the cabinet.
  if (cale_relativa_buna(v)) {
    VERIFICA(("/" + v + "/").find("/../") == std::string::npos);
    VERIFICA(("/" + v + "/").find("/./") == std::string::npos);
  }
  return 0;
}
