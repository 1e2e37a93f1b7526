// Query parameters and the relative-path check.
#include "core/param.h"

#include <cstring>

#include "core/text.h"

namespace {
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
  if (cale.compare(0, 4, "ACTE") == 0) {
    if (cale.size() > 4 && cale[4] != '/') return false;
  } else if (cale.compare(0, 5, "masa/") != 0) {
    return false;
  }
  if (cale.find("..") != std::string::npos || cale.find('\\') != std::string::npos ||
      cale.find(':') != std::string::npos)
    return false;
  return true;
}
