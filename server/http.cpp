// Sending answers: the head, then the body in blocks.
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
  if (status == 303) return "See Other";
  if (status == 403) return "Forbidden";
  return "Not Found";
}
}  // namespace

std::string cap_raspuns(int status, const char* tip, size_t lung, const std::string& antete) {
  char h[MAX_CAP_RASPUNS + 1];
  int n = std::snprintf(h, sizeof h,
                        "HTTP/1.1 %d %s\r\nContent-Type: %s\r\nContent-Length: %lu\r\n"
                        "Cache-Control: no-store\r\nConnection: close\r\n\r\n",
                        status, motiv_status(status), tip,
                        static_cast<unsigned long>(static_cast<uint32_t>(lung)));
  if (n < 0) n = 0;
  if (static_cast<size_t>(n) > MAX_CAP_RASPUNS) n = MAX_CAP_RASPUNS;
  std::string cap(h, n);
  // Before the empty line that ends the head.
  if (cap.size() >= 2) cap.insert(cap.size() - 2, antete);
  return cap;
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

void trimite(sock_t s, int status, const char* tip, const char* corp, size_t lung,
             const std::string& antete) {
  std::string cap = cap_raspuns(status, tip, lung, antete);
  p_send(s, cap.data(), static_cast<int>(cap.size()));
  trimite_tot(s, corp, lung);
}

void trimite_fisier(sock_t s, const char* tip, FILE* f, int64_t marime,
                    const std::string& antete) {
  std::vector<char> bloc(MAX_BUCATA_TRIMISA);
  size_t n = std::fread(bloc.data(), 1, bloc.size(), f);
  if (marime < 0 || static_cast<uint64_t>(marime) <= n) {
    // Whole in one block: the answer is exactly the bytes read.
    std::string rest;
    if (n == bloc.size()) {
      char b[65536];
      size_t k;
      while ((k = std::fread(b, 1, sizeof b, f)) > 0) rest.append(b, k);
    }
    if (rest.empty()) return trimite(s, 200, tip, bloc.data(), n, antete);
    rest.insert(0, bloc.data(), n);
    return trimite(s, 200, tip, rest.data(), rest.size(), antete);
  }
  // Larger: the head carries the size, then the bytes follow block by
  // block, never more than that size. A file that shrinks meanwhile ends
  // the answer early (the peer sees it cut short).
  uint64_t ramas = static_cast<uint64_t>(marime);
  std::string cap = cap_raspuns(200, tip, static_cast<size_t>(ramas), antete);
  p_send(s, cap.data(), static_cast<int>(cap.size()));
  while (n > 0) {
    if (n > ramas) n = static_cast<size_t>(ramas);
    if (!trimite_tot(s, bloc.data(), n)) return;
    ramas -= n;
    if (ramas == 0) return;
    n = std::fread(bloc.data(), 1, static_cast<size_t>(std::min<uint64_t>(ramas, bloc.size())), f);
  }
}

void trimite_raspuns(sock_t s, Raspuns& r) {
  if (r.fisier) return trimite_fisier(s, r.tip, r.fisier.get(), r.marime, r.antete);
  if (r.bucati.size() == 1) {
    const std::string& b = r.bucati[0];
    return trimite(s, r.status, r.tip, b.data(), b.size(), r.antete);
  }
  size_t lung = 0;
  for (const std::string& b : r.bucati) lung += b.size();
  std::string cap = cap_raspuns(r.status, r.tip, lung, r.antete);
  p_send(s, cap.data(), static_cast<int>(cap.size()));
  for (const std::string& b : r.bucati)
    if (!trimite_tot(s, b.data(), b.size())) return;
}
