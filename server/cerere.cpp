// Parsing of the request head, the gate against other web sites and the
// launch key.
#include "server/cerere.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/param.h"
#include "core/stare.h"

namespace {
// The result is a view into the caller's text, valid only as long as that text; a value made only
// of blanks comes back empty.
std::string_view fara_blancuri(std::string_view v) {
  while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
  while (!v.empty() && (v.back() == ' ' || v.back() == '\t')) v.remove_suffix(1);
  return v;
}

// The lines of the head that begin before the empty line (all of the head
// when it has none).
std::vector<std::string_view> linii(std::string_view cap) {
  size_t sf = sfarsit_cap(cap);
  // The cut keeps the line end of the last header. "A\r\nB\r\n\r\n" has its empty line found at 4,
  // so h is the first 6 bytes and yields the lines "A" and "B", with no empty line after them.
  std::string_view h = sf == std::string_view::npos ? cap : cap.substr(0, sf + 2);
  std::vector<std::string_view> v;
  size_t i = 0;
  while (i < h.size()) {
    size_t j = h.find("\r\n", i);
    if (j == std::string_view::npos) j = h.size();
    v.push_back(h.substr(i, j - i));
    i = j + 2;
  }
  return v;
}
}  // namespace

LiniaCererii citeste_linia(const char* cerere) {
  // Zeroed arrays make a missing word read as "". The widths in the format must not exceed
  // MAX_METODA and MAX_TINTA, since the arrays have just one more byte for the final zero.
  char metoda[MAX_METODA + 1] = {}, tinta[MAX_TINTA + 1] = {};
  std::sscanf(cerere, "%7s %23999s", metoda, tinta);
  LiniaCererii l;
  l.metoda = metoda;
  l.tinta = tinta;
  // Only the first "?" splits: "/a?b=1?c" gives "/a" and "b=1?c". The flag tells "/a?" from "/a",
  // which both leave the query empty.
  size_t q = l.tinta.find('?');
  if (q != std::string::npos) {
    l.query = l.tinta.substr(q + 1);
    l.tinta.resize(q);
    l.are_query = true;
  }
  return l;
}

size_t sfarsit_cap(std::string_view cap) { return cap.find("\r\n\r\n"); }

long lungime_corp(std::string_view cap) {
  size_t sf = sfarsit_cap(cap);
  // A head without its empty line is refused here, so serveste can add 4 to sfarsit_cap afterwards
  // and land on the first body byte.
  if (sf == std::string_view::npos || sf == 0) return -1;
  static const char CL[] = "Content-Length:";
  const size_t n = sizeof CL - 1;
  for (std::string_view l : linii(cap)) {
    if (l.size() < n || !egal_fara_caz(l.substr(0, n), CL)) continue;
    std::string_view v = l.substr(n);
    while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
    bool minus = false;
    if (!v.empty() && (v.front() == '-' || v.front() == '+')) {
      minus = v.front() == '-';
      v.remove_prefix(1);
    }
    // The limit is tested after each digit, so x stays below about ten times 0x7FFFFFFF and cannot
    // overflow.
    long long x = 0;
    for (char c : v) {
      if (c < '0' || c > '9') break;
      x = x * 10 + (c - '0');
      // Past the 32-bit range the length is a lie: refuse it.
      if (x > 0x7FFFFFFFLL) return -1;
    }
    if (minus) x = -x;
    if (x < 0 || x > MAX_CORP) return -1;
    return static_cast<long>(x);
  }
  return -1;
}

std::string antet(std::string_view cap, std::string_view nume, bool* gasit) {
  std::vector<std::string_view> v = linii(cap);
  for (size_t i = 1; i < v.size(); i++) {
    size_t c = v[i].find(':');
    if (c == std::string_view::npos) continue;
    if (!egal_fara_caz(fara_blancuri(v[i].substr(0, c)), nume)) continue;
    if (gasit) *gasit = true;
    return std::string(fara_blancuri(v[i].substr(c + 1)));
  }
  if (gasit) *gasit = false;
  return "";
}

// Each check applies only when its header is present. With port 8080, Host "localhost:8080" passes
// and "localhost" does not; Origin must also match in letter case.
bool cerere_permisa(std::string_view cap, const std::string& cale, int port) {
  const std::string p = std::to_string(port);
  // On the default HTTP port a browser writes the host without its port.
  auto gazda = [&](const std::string& h, const std::string& nume, bool caz) {
    auto egal = [&](const std::string& x) { return caz ? x == h : egal_fara_caz(x, h); };
    return egal(nume + ":" + p) || (port == 80 && egal(nume));
  };
  bool are = false;
  std::string host = antet(cap, "Host", &are);
  if (are && !gazda(host, "127.0.0.1", false) && !gazda(host, "localhost", false)) return false;
  std::string origin = antet(cap, "Origin", &are);
  if (are && !gazda(origin, "http://127.0.0.1", true) && !gazda(origin, "http://localhost", true))
    return false;
  std::string site = antet(cap, "Sec-Fetch-Site", &are);
  if (are && site != "same-origin" && site != "none") {
    // A link on another site may still open the two start pages, but its other requests are
    // refused.
    bool nav = antet(cap, "Sec-Fetch-Mode", nullptr) == "navigate";
    if (!(nav && (cale == "/" || cale == "/olvi.html"))) return false;
  }
  return true;
}

bool chei_egale(std::string_view a, std::string_view b) {
  // Every byte of the longer text is looked at, whatever came before.
  size_t n = a.size() > b.size() ? a.size() : b.size();
  // Unequal lengths count as a difference from the start, because the missing bytes are read as 0
  // and could match real zero bytes.
  unsigned diferit = a.size() != b.size();
  for (size_t i = 0; i < n; i++) {
    unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
    unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
    diferit |= static_cast<unsigned>(x ^ y);
  }
  return diferit == 0;
}

Acces acces_cheie(std::string_view cap, const std::string& cale, const char* query,
                  std::string_view cheie) {
  // Two empty texts are equal for chei_egale, so an empty key would otherwise let in an empty
  // cookie value.
  if (cheie.empty()) return Acces::REFUZ;
  if (cale == "/" && query && are_param(query, PARAM_CHEIE)) {
    // A longer value is cut past the longest key, so it still differs.
    if (chei_egale(param(query, PARAM_CHEIE, MAX_CHEIE_PORNIRE + 2), cheie)) return Acces::PORNIRE;
  }
  const std::string_view nume = COOKIE_CHEIE;
  std::vector<std::string_view> v = linii(cap);
  int bun = 0;
  for (size_t i = 1; i < v.size(); i++) {
    size_t c = v[i].find(':');
    if (c == std::string_view::npos || !egal_fara_caz(fara_blancuri(v[i].substr(0, c)), "Cookie"))
      continue;
    // "a=1; olvi=KEY; b=2": pairs separated by ";", names as they were set.
    std::string_view rest = v[i].substr(c + 1);
    while (!rest.empty()) {
      size_t pv = rest.find(';');
      std::string_view pereche = fara_blancuri(rest.substr(0, pv));
      rest = pv == std::string_view::npos ? std::string_view() : rest.substr(pv + 1);
      size_t eg = pereche.find('=');
      if (eg == std::string_view::npos || fara_blancuri(pereche.substr(0, eg)) != nume) continue;
      // The result is gathered without stopping, so one matching pair is enough even when the
      // cookie name occurs several times.
      bun |= chei_egale(fara_blancuri(pereche.substr(eg + 1)), cheie);
    }
  }
  return bun ? Acces::INTRA : Acces::REFUZ;
}
