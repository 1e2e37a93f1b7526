// Query parameters and the relative-path check.
#include "core/param.h"

#include <cstring>

#include "core/text.h"
#include "platform/platform.h"

namespace {
// The desk's folder of brought-out copies (MASA's "aduse", core/stare).
constexpr std::string_view FOLDER_ADUSE = "aduse";

int hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Start of the raw value of the first matching segment, or nullptr.
const char* gaseste(const char* q, const char* nume) {
  if (!q) return nullptr;
  size_t n = std::strlen(nume);
  for (const char* seg = q;;) {
    if (std::strncmp(seg, nume, n) == 0 && seg[n] == '=') return seg + n + 1;
    const char* amp = std::strchr(seg, '&');
    if (!amp) return nullptr;
    seg = amp + 1;
  }
}
}  // namespace

bool are_param(const char* query, const char* nume) {
  return gaseste(query, nume) != nullptr;
}

std::string param(const char* query, const char* nume, size_t cap) {
  std::string out;
  const char* v = gaseste(query, nume);
  if (!v || cap == 0) return out;
  size_t lung = std::strcspn(v, "&");
  if (lung > MAX_VALOARE_BRUTA) lung = MAX_VALOARE_BRUTA;
  std::string tmp(v, lung);
  // One byte beyond the room tells whether the cut splits a letter.
  for (size_t i = 0; i < tmp.size() && out.size() < cap;) {
    char c = tmp[i];
    if (c == '+') {
      out += ' ';
      i++;
    } else if (c == '%' && i + 2 < tmp.size() && hex(tmp[i + 1]) >= 0 &&
               hex(tmp[i + 2]) >= 0) {
      out += static_cast<char>(hex(tmp[i + 1]) * 16 + hex(tmp[i + 2]));
      i += 3;
    } else {
      out += c;
      i++;
    }
  }
  // A decoded zero byte ends the text for every later use.
  size_t z = out.find('\0');
  if (z != std::string::npos) out.resize(z);
  // At most cap - 1 bytes, whole UTF-8 characters only.
  return taie(out, cap - 1);
}

bool cale_relativa_buna(const std::string& cale) {
  static const char* const AJUTOR[] = {"GHID.pdf", "PRIMUL_PAS.txt", "OLVI_film.mp4",
                                       "OLVI_film.html"};
  for (const char* a : AJUTOR) {
    if (cale == a) return true;
  }
  const bool masa = cale.compare(0, 5, "masa/") == 0;
  if (cale.compare(0, 4, "ACTE") == 0) {
    if (cale.size() > 4 && cale[4] != '/') return false;
  } else if (!masa) {
    return false;
  }
  // The system reads a path up to a zero byte, which would cut a name
  // ("..\0x") down to a dot segment.
  if (cale.find_first_of(std::string_view("\\:\0", 3)) != std::string::npos) return false;
  // Name by name after the first: a name with two dots inside
  // ("Contract... chirie.pdf") is a name like any other; a dot segment, an
  // empty name on the way and a name the system would read as another are
  // not, nor another spelling of the brought-out folder, which would pass
  // for a desk folder without its register.
  size_t i = cale.find('/');
  for (int k = 1; i != std::string::npos; k++) {
    size_t j = cale.find('/', i + 1);
    std::string_view n = std::string_view(cale).substr(i + 1, j == std::string::npos ? j : j - i - 1);
    i = j;
    if (n == "." || n == "..") return false;
    if (n.empty()) {
      if (j != std::string::npos) return false;
      continue;
    }
    if (!p_nume_ca_scris(n)) return false;
    if (k == 1 && masa && n != FOLDER_ADUSE &&
        (egal_fara_caz(n, FOLDER_ADUSE) || p_acelasi_nume(n, FOLDER_ADUSE)))
      return false;
  }
  return true;
}
