// The single-threaded connection loop: up to 32 waiting connections, one
// request each, answered and closed.
#include "server/bucla.h"

#include <algorithm>
#include <ctime>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "core/stare.h"
#include "desktop/fereastra.h"
#include "server/cerere.h"
#include "server/http.h"
#include "server/rute.h"

namespace {

struct Slot {
  sock_t s;
  std::time_t primit;
};

char cerere[CAP_CERERE];
// At most this much unread input is drained before a close.
constexpr size_t MAX_GOLIRE = 1 << 20;

void refuz_poarta(sock_t s) {
  static const char CORP[] = "Cerere refuzata: nu vine din pagina OLVI.";
  trimite(s, 403, "text/plain; charset=utf-8", CORP, sizeof CORP - 1);
}

// Sends a handler's answer; then brings forward the window of a file the
// shell opened for it.
void trimite_si_aduce(sock_t s, Raspuns r) {
  trimite_raspuns(s, r);
  if (!r.in_fata.empty()) aduce_in_fata_fisierul(r.in_fata);
}

// Reads one request from a readable connection and answers it.
void serveste(sock_t s, int port) {
  size_t primit = 0;
  bool gol = true;
  while (primit < CAP_CERERE - 1) {
    int n = p_recv(s, cerere + primit, static_cast<int>(CAP_CERERE - 1 - primit));
    if (n <= 0) break;
    gol = false;
    primit += static_cast<size_t>(n);
    cerere[primit] = 0;
    if (std::string_view(cerere, primit).find("\r\n\r\n") != std::string_view::npos) break;
    if (primit > CAP_CERERE - 2) break;
  }
  if (gol) return;
  cerere[primit] = 0;
  std::string_view cap(cerere, primit);
  LiniaCererii l = citeste_linia(cerere);
  const char* q = l.are_query ? l.query.c_str() : nullptr;

  if (!cerere_permisa(cap, l.tinta, port)) {
    refuz_poarta(s);
    return;
  }
  Cerere c;
  c.q = q;
  if (l.metoda != "POST") return trimite_si_aduce(s, ruteaza_get(l.tinta, c));
  long lung = lungime_corp(cap);
  if (lung < 0) {
    return trimite_si_aduce(s, refuza("cerere gresita (PDF prea mare?)"));
  }
  // Received straight into its final block, freed after the answer.
  std::unique_ptr<char[]> bloc(new (std::nothrow) char[static_cast<size_t>(lung) + 1]);
  char* corp = bloc.get();
  if (!corp) {
    return trimite_si_aduce(s, refuza("memorie insuficienta"));
  }
  size_t inceput = sfarsit_cap(cap) + 4;
  size_t avem = std::min(primit - inceput, static_cast<size_t>(lung));
  std::copy(cerere + inceput, cerere + inceput + avem, corp);
  while (avem < static_cast<size_t>(lung)) {
    size_t cat = std::min(static_cast<size_t>(lung) - avem, static_cast<size_t>(MAX_PRIMIRE_CORP));
    int n = p_recv(s, corp + avem, static_cast<int>(cat));
    if (n <= 0) {
      return trimite_si_aduce(s, refuza("fisierul nu a ajuns intreg la olvi.exe"));
    }
    avem += static_cast<size_t>(n);
  }
  corp[lung] = 0;
  c.corp = corp;
  c.lung = static_cast<size_t>(lung);
  trimite_si_aduce(s, ruteaza_post(l.tinta, c));
}

// Reads away what the peer sent beyond the head (an oversize head, an
// unread body), so that closing does not reset the answer in flight.
void goleste(sock_t s) {
  static char gunoi[65536];
  std::vector<sock_t> unu{s};
  std::vector<char> gata;
  for (size_t total = 0; total < MAX_GOLIRE && p_asteapta(unu, 0, gata) > 0;) {
    int n = p_recv(s, gunoi, sizeof gunoi);
    if (n <= 0) break;
    total += static_cast<size_t>(n);
  }
}

}  // namespace

void bucla(sock_t asculta, int port) {
  std::vector<Slot> sloturi;
  std::vector<sock_t> urmarite{asculta};
  std::vector<char> gata;
  for (;;) {
    int n = p_asteapta(urmarite, ASTEPTARE_SECUNDE, gata);
    std::time_t acum = std::time(nullptr);
    std::vector<sock_t> citibile;
    for (size_t i = 1; i < urmarite.size(); i++) {
      if (gata[i]) citibile.push_back(urmarite[i]);
    }
    bool acceptat = false;
    if (n > 0 && gata[0]) {
      sock_t c = p_accepta(asculta);
      if (c != SOCK_NUL) {
        acceptat = true;
        if (sloturi.size() == MAX_CONEXIUNI) {
          // The oldest waiting connection makes room for the new one.
          p_inchide(sloturi.front().s);
          sloturi.erase(sloturi.begin());
        }
        p_timeouts(c, TIMEOUT_MS);
        sloturi.push_back({c, acum});
      }
    }
    if (!acceptat && sloturi.empty()) {
      urmarite.assign(1, asculta);
      continue;
    }
    for (size_t i = 0; i < sloturi.size();) {
      sock_t s = sloturi[i].s;
      bool citibil = n > 0 && std::find(citibile.begin(), citibile.end(), s) != citibile.end();
      if (citibil) {
        serveste(s, port);
        goleste(s);
        p_inchide(s);
        sloturi[i] = sloturi.back();
        sloturi.pop_back();
        if (OPRESTE) {
          for (auto& x : sloturi) p_inchide(x.s);
          p_inchide(asculta);
          p_scrie_consola("OLVI oprita din EXIT.\n");
          return;
        }
      } else if (acum - sloturi[i].primit > MAX_SECUNDE_TACERE) {
        p_inchide(s);
        sloturi[i] = sloturi.back();
        sloturi.pop_back();
      } else {
        i++;
      }
    }
    urmarite.assign(1, asculta);
    for (auto& x : sloturi) urmarite.push_back(x.s);
  }
}
