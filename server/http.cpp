// Answers: the head, the body, and the JSON text buffer.
#include "server/http.h"

#include <cstdio>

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

void b_json(Buf& b, std::string_view text) {
  b += '"';
  for (char ch : text) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c == 0) break;
    if (c == '"' || c == '\\') {
      b += '\\';
      b += ch;
    } else if (c < 0x20) {
      char u[8];
      std::snprintf(u, sizeof u, "\\u%04x", c);
      b += u;
    } else {
      b += ch;
    }
  }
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

void trimite(sock_t s, int status, const char* tip, const char* corp, size_t lung) {
  std::string cap = cap_raspuns(status, tip, lung);
  p_send(s, cap.data(), static_cast<int>(cap.size()));
  size_t trimis = 0;
  while (trimis < lung) {
    size_t n = lung - trimis;
    if (n > MAX_BUCATA_TRIMISA) n = MAX_BUCATA_TRIMISA;
    int r = p_send(s, corp + trimis, static_cast<int>(n));
    if (r <= 0) break;
    trimis += static_cast<size_t>(r);
  }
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
