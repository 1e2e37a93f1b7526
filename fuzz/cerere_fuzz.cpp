// The request head as the connection loop sees it: the request line, the
// POST framing, the gate against other sites and the launch key.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "core/param.h"
#include "fuzz/comun.h"
#include "server/cerere.h"

namespace {

bool incepe_fara_caz(std::string_view l, std::string_view p) {
  if (l.size() < p.size()) return false;
  for (size_t i = 0; i < p.size(); i++)
    if (std::tolower(static_cast<unsigned char>(l[i])) !=
        std::tolower(static_cast<unsigned char>(p[i])))
      return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The loop keeps at most CAP_CERERE - 1 bytes and a terminating zero.
  static char cerere[CAP_CERERE];
  size_t n = size < CAP_CERERE - 1 ? size : CAP_CERERE - 1;
  std::memcpy(cerere, data, n);
  cerere[n] = 0;
  std::string_view cap(cerere, n);

  LiniaCererii l = citeste_linia(cerere);
  VERIFICA(l.metoda.size() <= MAX_METODA);
  VERIFICA(l.tinta.size() <= MAX_TINTA);
  VERIFICA(l.tinta.find('?') == std::string::npos);
  VERIFICA(l.are_query || l.query.empty());
  VERIFICA(l.tinta.size() + l.are_query + l.query.size() <= MAX_TINTA);

  // Framing: a length is only ever given for a head that has its empty
  // line past the start, so the loop's body offset stays inside the head.
  long lung = lungime_corp(cap);
  VERIFICA(lung >= -1 && lung <= MAX_CORP);
  size_t sf = sfarsit_cap(cap);
  if (lung >= 0) {
    VERIFICA(sf != std::string_view::npos && sf > 0 && sf + 4 <= n);
    bool are_cl = false;
    std::string_view h = cap.substr(0, sf + 2);
    for (size_t i = 0; i < h.size();) {
      size_t j = h.find("\r\n", i);
      if (j == std::string_view::npos) j = h.size();
      if (incepe_fara_caz(h.substr(i, j - i), "Content-Length:")) are_cl = true;
      i = j + 2;
    }
    VERIFICA(are_cl);
  }

  // The gate: a head that names no host, origin or fetch site is let
  // through; adding a foreign Host line in front of its headers closes it.
  bool h, o, f;
  antet(cap, "Host", &h);
  antet(cap, "Origin", &o);
  antet(cap, "Sec-Fetch-Site", &f);
  int permis = cerere_permisa(cap, l.tinta, PORT_IMPLICIT);
  VERIFICA(permis == 0 || permis == 1);
  if (!h && !o && !f) VERIFICA(permis == 1);
  size_t eol = cap.find("\r\n");
  if (eol != std::string_view::npos && (sf == std::string_view::npos || eol < sf + 2)) {
    std::string fals(cap.substr(0, eol + 2));
    fals += "Host: evil.example\r\n";
    fals += cap.substr(eol + 2);
    VERIFICA(cerere_permisa(fals, l.tinta, PORT_IMPLICIT) == 0);
  }

  // The launch key: only a head that holds the key gets in, only "/" is
  // answered with the cookie, and the cookie line put after the request
  // line always lets it in. The comparison is the plain one.
  static const std::string K = "k3y";
  const char* q = l.are_query ? l.query.c_str() : nullptr;
  Acces a = acces_cheie(cap, l.tinta, q, K);
  if (a == Acces::INTRA) VERIFICA(cap.find(K) != std::string_view::npos);
  if (a == Acces::PORNIRE)
    VERIFICA(l.tinta == "/" && param(q, PARAM_CHEIE, MAX_CHEIE_PORNIRE + 2) == K);
  VERIFICA(acces_cheie(cap, l.tinta, q, "") == Acces::REFUZ);
  if (eol != std::string_view::npos && (sf == std::string_view::npos || eol < sf + 2)) {
    std::string cu(cap.substr(0, eol + 2));
    cu += "Cookie: olvi=" + K + "\r\n";
    cu += cap.substr(eol + 2);
    VERIFICA(acces_cheie(cu, l.tinta, q, K) != Acces::REFUZ);
  }
  std::string_view jumatate = cap.substr(0, n / 2);
  VERIFICA(chei_egale(jumatate, cap.substr(n / 2)) == (jumatate == cap.substr(n / 2)));
  return 0;
}
