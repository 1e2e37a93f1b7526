// Sending answers: the head, then the body in blocks.
#include "server/http.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {
// The answer head never exceeds this (the longest content type fits).
constexpr size_t MAX_CAP_RASPUNS = 255;
// One send call carries at most this much of a body.
constexpr size_t MAX_BUCATA_TRIMISA = BLOC_FISIER;
// A body made while it is sent goes out in chunks of at least this much
// (the last excepted), and whole with its length when it is no longer.
constexpr size_t MARIME_BUCATA_TRIMISA = 256 * 1024;
// One call that sends a file's bytes straight from it carries at most
// one block, as a send from memory does: the send time-out then gives up
// on the same slow peer as before (a block in one time-out), not on one
// four times faster.
constexpr size_t MAX_TRIMIS_DIRECT = BLOC_FISIER;

const char* motiv_status(int status) {
  if (status == 200) return "OK";
  if (status == 303) return "See Other";
  if (status == 403) return "Forbidden";
  return "Not Found";
}
}  // namespace

std::string cap_raspuns(int status, const char* tip, size_t lung, const std::string& antete,
                        bool in_bucati) {
  char l[32];
  if (in_bucati) std::snprintf(l, sizeof l, "Transfer-Encoding: chunked");
  else std::snprintf(l, sizeof l, "Content-Length: %lu",
                     static_cast<unsigned long>(static_cast<uint32_t>(lung)));
  char h[MAX_CAP_RASPUNS + 1];
  int n = std::snprintf(h, sizeof h,
                        "HTTP/1.1 %d %s\r\nContent-Type: %s\r\n%s\r\n"
                        "Cache-Control: no-store\r\nConnection: close\r\n\r\n",
                        status, motiv_status(status), tip, l);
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

namespace {
// Reads the next block of a served file through the platform's read;
// false when the read failed (nothing of it is to be sent).
bool citeste_bloc(FILE* f, std::string& bloc, size_t cat) {
  bloc.resize(cat);
  bloc.resize(p_citeste(f, bloc.data(), cat));
  return !p_ferror(f);
}

// The file answer: `r.bucati[0]` holds the first block, read by fisier().
// A read that fails later cuts the connection short (the caller closes it
// after this): a head that is out already announced the whole size, so
// the peer sees fewer bytes than it and a failed download, never a short
// file taken for whole; before the head, nothing is sent at all.
void trimite_fisier(sock_t s, Raspuns& r) {
  FILE* f = r.fisier.get();
  std::string& bloc = r.bucati[0];
  size_t n = bloc.size();
  if (r.marime < 0 || static_cast<uint64_t>(r.marime) <= n) {
    // Whole in one block: the answer is exactly the bytes read. A block
    // read full may have more behind it (a file that grew): all of it.
    if (n == primul_bloc(r.marime)) {
      std::string rest;
      while (citeste_bloc(f, rest, BLOC_FISIER) && !rest.empty()) bloc += rest;
      if (p_ferror(f)) return;
    }
    return trimite(s, 200, r.tip, bloc.data(), bloc.size(), r.antete);
  }
  // Larger: the head carries the size, then the first block, then the
  // rest straight from the file by the system, never more than that size.
  // When the system cannot send this file at its first try, the rest is
  // read and sent block by block from where the stream stands. A file that
  // shrinks meanwhile ends the answer early (the peer sees it cut short).
  uint64_t ramas = static_cast<uint64_t>(r.marime);
  std::string cap = cap_raspuns(200, r.tip, static_cast<size_t>(ramas), r.antete);
  p_send(s, cap.data(), static_cast<int>(cap.size()));
  if (!trimite_tot(s, bloc.data(), n)) return;
  ramas -= n;
  int64_t poz = static_cast<int64_t>(n);
  while (ramas > 0) {
    size_t trimis = 0;
    size_t cat = static_cast<size_t>(std::min<uint64_t>(ramas, MAX_TRIMIS_DIRECT));
    if (!p_trimite_fisier(s, f, poz, cat, &trimis)) {
      if (poz == static_cast<int64_t>(n)) break;
      return;  // failed mid-way: cut short
    }
    if (trimis == 0) return;
    poz += static_cast<int64_t>(trimis);
    ramas -= trimis;
  }
  while (ramas > 0) {
    if (!citeste_bloc(f, bloc, static_cast<size_t>(std::min<uint64_t>(ramas, BLOC_FISIER))))
      return;
    n = bloc.size();
    if (n == 0) return;
    if (!trimite_tot(s, bloc.data(), n)) return;
    ramas -= n;
  }
}
}  // namespace

namespace {
// Room kept before the text of a chunk for its size line ("%zx\r\n").
constexpr size_t LOC_MARIME = 18;

// A body made while it is sent (Raspuns::flux). The pieces gather in one
// buffer; once it holds a chunk's worth and another piece comes, it goes
// out as one chunk of "Transfer-Encoding: chunked", its size line and end
// in the same send (a small send behind a large one can wait for the
// peer's delayed acknowledgement). A body that ends within the first chunk
// goes out whole with its length, as any other answer: small answers stay
// byte for byte as they were. A send that fails ends the answer there: the
// peer sees a chunked body without its last chunk, never a whole one.
struct TrimitereInBucati {
  sock_t s;
  const Raspuns& r;
  std::string t = std::string(LOC_MARIME, '\0');
  bool inceput = false, rupt = false;

  size_t strans() const { return t.size() - LOC_MARIME; }
  // Sends what is gathered as one chunk, `coada` after it; false when the
  // connection failed.
  bool trimite_bucata(const char* coada) {
    if (!inceput) {
      std::string cap = cap_raspuns(r.status, r.tip, 0, r.antete, true);
      if (p_send(s, cap.data(), static_cast<int>(cap.size())) != static_cast<int>(cap.size()))
        return false;
      inceput = true;
    }
    char linie[LOC_MARIME + 1];
    int n = std::snprintf(linie, sizeof linie, "%zx\r\n", strans());
    size_t start = LOC_MARIME - static_cast<size_t>(n);
    std::memcpy(t.data() + start, linie, static_cast<size_t>(n));
    t += "\r\n";
    t += coada;
    bool bun = trimite_tot(s, t.data() + start, t.size() - start);
    t.resize(LOC_MARIME);
    return bun;
  }
  bool pune(std::string& b) {
    if (rupt) return false;
    if (b.empty()) return true;
    if (strans() >= MARIME_BUCATA_TRIMISA && !trimite_bucata("")) {
      rupt = true;
      return false;
    }
    t += b;
    return true;
  }
  void termina() {
    if (rupt) return;
    if (!inceput) {
      return trimite(s, r.status, r.tip, t.data() + LOC_MARIME, strans(), r.antete);
    }
    // The last chunk and the empty one that ends the body, in one send.
    if (strans() > 0) trimite_bucata("0\r\n\r\n");
    else trimite_tot(s, "0\r\n\r\n", 5);
  }
};
}  // namespace

void trimite_raspuns(sock_t s, Raspuns& r) {
  if (r.fisier) return trimite_fisier(s, r);
  if (r.flux) {
    TrimitereInBucati t{s, r};
    for (std::string& b : r.bucati) t.pune(b);
    r.flux([&t](std::string& b) { return t.pune(b); });
    return t.termina();
  }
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
