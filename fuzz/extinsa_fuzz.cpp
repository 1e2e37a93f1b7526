// The \\?\ form of Windows paths: whatever comes out names a disk path
// Windows would not read differently, has no device name, and is kept as
// it is when converted again.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/comun.h"
#include "platform/cale_lunga.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const char* const CURENTE[] = {"C:\\Users\\Ana", "\\\\nas\\acte\\x", "relativ", ""};
  std::string curent = CURENTE[data[0] % 4];
  // As the Windows file calls hand it over: up to the first zero byte.
  std::string cale(reinterpret_cast<const char*>(data) + 1, size - 1);
  cale = cale.substr(0, cale.find('\0'));
  std::string e = cale_extinsa(cale, curent);
  if (e.empty()) return 0;
  VERIFICA(e.rfind("\\\\?\\", 0) == 0);
  VERIFICA(cale_extinsa(e, "") == e);
  if (cale.rfind("\\\\?\\", 0) == 0) {
    VERIFICA(e == cale);
    return 0;
  }
  // Past the prefix (and "UNC\server\share"): names without separators,
  // dot names or devices.
  std::string_view rest(e);
  rest.remove_prefix(4);
  VERIFICA(rest.find('/') == std::string_view::npos);
  size_t i = 0;
  int parte = 0;
  bool unc = rest.rfind("UNC\\", 0) == 0;
  while (i < rest.size()) {
    size_t j = rest.find('\\', i);
    if (j == std::string_view::npos) j = rest.size();
    std::string_view n = rest.substr(i, j - i);
    if (parte > (unc ? 2 : 0)) {
      VERIFICA(!n.empty() && n != "." && n != "..");
      VERIFICA(!nume_dispozitiv(n));
    }
    parte++;
    i = j + 1;
  }
  return 0;
}
