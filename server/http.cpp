// Answers: the head, the body, and the JSON text buffer.
#include "server/http.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {
// The answer head never exceeds this (the longest content type fits).
constexpr size_t MAX_CAP_RASPUNS = 255;
// One send call carries at most this much of a body.
constexpr size_t MAX_BUCATA_TRIMISA = 1 << 20;

const char* motiv_status(int status) {
  if (status == 200) return "OK";
  if (status == 403) return "Forbidden";
  return "Not Found";
}
}  // namespace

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

std::string cap_raspuns(int status, const char* tip, size_t lung) {
  char h[MAX_CAP_RASPUNS + 1];
  int n = std::snprintf(h, sizeof h,
                        "HTTP/1.1 %d %s\r\nContent-Type: %s\r\nContent-Length: %lu\r\n"
                        "Cache-Control: no-store\r\nConnection: close\r\n\r\n",
                        status, motiv_status(status), tip,
                        static_cast<unsigned long>(static_cast<uint32_t>(lung)));
  if (n < 0) n = 0;
  if (static_cast<size_t>(n) > MAX_CAP_RASPUNS) n = MAX_CAP_RASPUNS;
  return std::string(h, n);
}

namespace {
// Sends all `lung` bytes; false when a send call gives nothing or fails.
bool trimite_tot(sock_t s, const char* corp, size_t lung) {
  size_t trimis = 0;
  while (trimis < lung) {
    size_t n = lung - trimis;
    if (n > MAX_BUCATA_TRIMISA) n = MAX_BUCATA_TRIMISA;
    int r = p_send(s, corp + trimis, static_cast<int>(n));
    if (r <= 0) return false;
    trimis += static_cast<size_t>(r);
  }
  return true;
}
}  // namespace

void trimite(sock_t s, int status, const char* tip, const char* corp, size_t lung) {
  std::string cap = cap_raspuns(status, tip, lung);
  p_send(s, cap.data(), static_cast<int>(cap.size()));
  trimite_tot(s, corp, lung);
}

void trimite_fisier(sock_t s, const char* tip, FILE* f, int64_t marime) {
  static std::vector<char> bloc(MAX_BUCATA_TRIMISA);
  size_t n = std::fread(bloc.data(), 1, bloc.size(), f);
  if (marime < 0 || static_cast<uint64_t>(marime) <= n) {
    // Whole in one block: the answer is exactly the bytes read.
    std::string rest;
    if (n == bloc.size()) {
      char b[65536];
      size_t k;
      while ((k = std::fread(b, 1, sizeof b, f)) > 0) rest.append(b, k);
    }
    if (rest.empty()) return trimite(s, 200, tip, bloc.data(), n);
    rest.insert(0, bloc.data(), n);
    return trimite(s, 200, tip, rest.data(), rest.size());
  }
  // Larger: the head carries the size, then the bytes follow block by
  // block, never more than that size. A file that shrinks meanwhile ends
  // the answer early (the peer sees it cut short).
  uint64_t ramas = static_cast<uint64_t>(marime);
  std::string cap = cap_raspuns(200, tip, static_cast<size_t>(ramas));
  p_send(s, cap.data(), static_cast<int>(cap.size()));
  while (n > 0) {
    if (n > ramas) n = static_cast<size_t>(ramas);
    if (!trimite_tot(s, bloc.data(), n)) return;
    ramas -= n;
    if (ramas == 0) return;
    n = std::fread(bloc.data(), 1, static_cast<size_t>(std::min<uint64_t>(ramas, bloc.size())), f);
  }
}

void json_bucati(sock_t s, const std::vector<std::string>& bucati) {
  size_t lung = 0;
  for (const std::string& b : bucati) lung += b.size();
  std::string cap = cap_raspuns(200, "application/json; charset=utf-8", lung);
  p_send(s, cap.data(), static_cast<int>(cap.size()));
  for (const std::string& b : bucati)
    if (!trimite_tot(s, b.data(), b.size())) return;
}

void json(sock_t s, const std::string& text) {
  trimite(s, 200, "application/json; charset=utf-8", text.data(), text.size());
}

void refuza(sock_t s, const char* motiv) {
  Buf b = "{\"ok\":false,\"motiv\":";
  b_json(b, motiv);
  b += '}';
  json(s, b);
}

void nu_exista(sock_t s) { trimite(s, 404, "text/plain", "?", 1); }
