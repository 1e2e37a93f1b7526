// Text helpers and the JSON text buffer.
#include "core/text.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

std::string ultima_componenta(const std::string& rel) {
  size_t i = rel.rfind('/');
  return i == std::string::npos ? rel : rel.substr(i + 1);
}

size_t lungime_taiata(std::string_view s, size_t max) {
  if (s.size() <= max) return s.size();
  // Back from the cut over at most three continuation bytes to the lead
  // byte; when its character runs past the cut, the cut goes before it.
  size_t q = max;
  for (int k = 0; k < 4 && q > 0; k++) {
    unsigned char c = static_cast<unsigned char>(s[--q]);
    if ((c & 0xC0) == 0x80) continue;
    size_t lung = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    return q + lung > max ? q : max;
  }
  return max;
}

bool egal_fara_caz(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); i++) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

std::string utf8_curat(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      out += static_cast<char>(c);
      i++;
      continue;
    }
    // The length the lead byte announces and the range its second byte
    // must fall in (Unicode's table of well-formed sequences).
    size_t n = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) n = 2;
    else if (c >= 0xE0 && c <= 0xEF) {
      n = 3;
      if (c == 0xE0) lo = 0xA0;
      if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      n = 4;
      if (c == 0xF0) lo = 0x90;
      if (c == 0xF4) hi = 0x8F;
    }
    size_t bune = n ? 1 : 0;
    while (bune > 0 && bune < n && i + bune < s.size()) {
      unsigned char d = static_cast<unsigned char>(s[i + bune]);
      if (bune == 1 ? (d < lo || d > hi) : (d < 0x80 || d > 0xBF)) break;
      bune++;
    }
    if (n && bune == n) {
      out.append(s.substr(i, n));
      i += n;
    } else {
      out += "\xEF\xBF\xBD";
      i += bune ? bune : 1;
    }
  }
  return out;
}

void b_add(Buf& b, std::string_view text) { b.append(text); }

namespace {
constexpr uint64_t UNU = 0x0101010101010101ULL;
constexpr uint64_t SUS = 0x8080808080808080ULL;
// True when one of the 8 bytes in `w` is below 0x20, a quotation mark or a
// backslash: the bytes that b_json does not copy as they are. Exact, no
// byte is missed (the usual has-zero and has-less bit tests).
bool de_scapat(uint64_t w) {
  uint64_t mic = (w - UNU * 0x20) & ~w & SUS;
  uint64_t g = w ^ (UNU * '"');
  uint64_t gh = (g - UNU) & ~g & SUS;
  uint64_t bs = w ^ (UNU * '\\');
  uint64_t bb = (bs - UNU) & ~bs & SUS;
  return (mic | gh | bb) != 0;
}
}  // namespace

// Runs of bytes that pass unchanged are appended whole; they are found 8
// bytes at a time. Most texts (names, codes, card values) have none to
// escape and go in with one copy.
void b_json(Buf& b, std::string_view text) {
  size_t i = 0;
  while (i + 8 <= text.size()) {
    uint64_t w;
    std::memcpy(&w, text.data() + i, 8);
    if (de_scapat(w)) break;
    i += 8;
  }
  while (i < text.size()) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == '"' || c == '\\') break;
    i++;
  }
  if (i == text.size()) {
    size_t o = b.size();
    b.resize(o + text.size() + 2);
    char* p = b.data() + o;
    p[0] = '"';
    if (!text.empty()) std::memcpy(p + 1, text.data(), text.size());
    p[text.size() + 1] = '"';
    return;
  }
  b += '"';
  size_t run = 0;
  for (size_t i = 0; i < text.size(); i++) {
    while (i + 8 <= text.size()) {
      uint64_t w;
      std::memcpy(&w, text.data() + i, 8);
      if (de_scapat(w)) break;
      i += 8;
    }
    if (i >= text.size()) break;
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    b.append(text.data() + run, i - run);
    run = i + 1;
    if (c == 0) {
      run = text.size() + 1;
      break;
    }
    if (c == '"' || c == '\\') {
      b += '\\';
      b += static_cast<char>(c);
    } else {
      char u[8];
      std::snprintf(u, sizeof u, "\\u%04x", c);
      b += u;
    }
  }
  if (run < text.size()) b.append(text.data() + run, text.size() - run);
  b += '"';
}
