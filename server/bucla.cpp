// The single-threaded connection loop: up to 32 waiting connections, one
// request each, answered and closed.
#include "server/bucla.h"

#include <algorithm>
#include <ctime>
#include <memory>
#include <new>
#include <string>
#include <vector>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "core/stare.h"
#include "desktop/fereastra.h"
#include "server/cerere.h"
#include "server/fiset.h"
#include "server/http.h"
#include "server/rute.h"

namespace {

struct Slot {
  sock_t s;
  std::time_t primit;
};

// The loop's own buffers, made once by bucla and kept from one request to
// the next: the head, the two body blocks of primeste_corp and the drain
// buffer of goleste. One connection is served at a time, each request
// overwrites what it reads, and no handler sees them.
struct Tampoane {
  std::vector<char> cerere = std::vector<char>(CAP_CERERE);
  std::vector<char> bloc[2] = {std::vector<char>(MAX_PRIMIRE_CORP),
                               std::vector<char>(MAX_PRIMIRE_CORP)};
  std::vector<char> gunoi = std::vector<char>(65536);
};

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

// Writes blocks to a file on a thread of its own, one at a time, so that
// the disk write of one block overlaps the receiving of the next (the
// upload then costs little more than its receiving). Lives for one body;
// the thread touches only the file and the block it was handed.
class Scriitor {
 public:
  explicit Scriitor(FILE* f) : f_(f) {
    if (f_) fir_ = std::thread([this] { lucreaza(); });
  }
  ~Scriitor() { termina(); }
  // Hands over a block once the previous one is written; the caller
  // leaves it alone until the next call (or termina) returns.
  void scrie(const char* p, size_t n) {
    if (!f_ || n == 0) return;
    std::unique_lock<std::mutex> l(m_);
    cv_.wait(l, [this] { return !p_; });
    p_ = p;
    n_ = n;
    cv_.notify_all();
  }
  // Waits for the last block; true when every block was written whole.
  bool termina() {
    if (fir_.joinable()) {
      {
        std::unique_lock<std::mutex> l(m_);
        cv_.wait(l, [this] { return !p_; });
        gata_ = true;
        cv_.notify_all();
      }
      fir_.join();
    }
    return bun_;
  }

 private:
  void lucreaza() {
    std::unique_lock<std::mutex> l(m_);
    for (;;) {
      cv_.wait(l, [this] { return p_ || gata_; });
      if (!p_) return;
      const char* p = p_;
      size_t n = n_;
      l.unlock();
      bool scris = !bun_ || p_scrie(f_, p, n);
      l.lock();
      if (!scris) bun_ = false;
      p_ = nullptr;
      cv_.notify_all();
    }
  }

  FILE* f_;
  std::thread fir_;
  std::mutex m_;
  std::condition_variable cv_;
  const char* p_ = nullptr;
  size_t n_ = 0;
  bool gata_ = false;
  bool bun_ = true;
};

// Receives a POST body of `lung` bytes, whose first bytes (`avem`) came
// with the head, into the body file (see Cerere), block by block through
// one reused buffer. False when the peer stops sending before the end.
// A body file that cannot be made or written leaves `corp_intreg` false
// (and `corp` "" when it could not be made): the rest is still received,
// so the handler can give its own reason.
bool primeste_corp(Tampoane& t, sock_t s, std::string_view avem, size_t lung, Cerere& c) {
  // Two blocks: one is written while the next is received.
  std::vector<char>(&bloc)[2] = t.bloc;
  if (lung > avem.size()) p_buffer_primire(s, BUFFER_PRIMIRE_CORP);
  c.lung = lung;
  // A reader writes nothing into a cabinet another program holds: its
  // printable lists come through the temporary folder instead.
  std::string temp = DOAR_CITIRE ? p_temp() : "";
  c.corp = !DOAR_CITIRE ? uneste(TEHNIC, FISIER_CORP)
           : temp.empty() ? ""
                          : temp + "olvi-" + std::to_string(p_pid()) + "-" + FISIER_CORP;
  Fisier f(c.corp.empty() ? nullptr : p_fopen(c.corp, "wb"));
  if (!f) c.corp.clear();
  Scriitor scriitor(f.get());
  auto inceput = [&](const char* p, size_t n) {
    if (c.inceput.size() < MAX_INCEPUT)
      c.inceput.append(p, std::min(n, MAX_INCEPUT - c.inceput.size()));
  };
  inceput(avem.data(), avem.size());
  std::copy(avem.begin(), avem.end(), bloc[0].begin());
  size_t primit = avem.size();
  scriitor.scrie(bloc[0].data(), avem.size());
  for (int k = 1; primit < lung; k ^= 1) {
    size_t cat = std::min(lung - primit, bloc[k].size());
    int n = p_recv(s, bloc[k].data(), static_cast<int>(cat));
    if (n <= 0) {
      scriitor.termina();
      return false;
    }
    inceput(bloc[k].data(), static_cast<size_t>(n));
    primit += static_cast<size_t>(n);
    scriitor.scrie(bloc[k].data(), static_cast<size_t>(n));
  }
  bool bun = scriitor.termina() && f;
  // On the disk before it is moved into place: a power cut then leaves the
  // whole file or none.
  if (bun && !p_sync(f.get())) bun = false;
  if (f && std::fclose(f.release()) != 0) bun = false;
  c.corp_intreg = bun;
  return true;
}

// Reads one request from a readable connection and answers it.
void serveste(Tampoane& t, sock_t s, int port, const std::string& cheie) {
  char* cerere = t.cerere.data();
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
  // Before any route: a request without the key changes nothing (not even
  // the journal's completion) and gets no byte of the cabinet.
  switch (acces_cheie(cap, l.tinta, q, cheie)) {
    case Acces::INTRA:
      break;
    case Acces::PORNIRE:
      return trimite_si_aduce(s, intrare_cu_cheie(cheie));
    case Acces::REFUZ:
      return trimite_si_aduce(s, fara_cheie(l.tinta));
  }
  Cerere c;
  c.q = q;
  if (l.metoda != "POST") return trimite_si_aduce(s, ruteaza_get(l.tinta, c));
  // Refused before its body is received, which would go into the cabinet.
  if (DOAR_CITIRE && ruta_schimba(l.metoda, l.tinta)) {
    return trimite_si_aduce(s, refuza_doar_citire());
  }
  long lung = lungime_corp(cap);
  if (lung < 0) {
    return trimite_si_aduce(s, refuza(Motiv::CERERE_GRESITA));
  }
  size_t inceput = sfarsit_cap(cap) + 4;
  size_t avem = std::min(primit - inceput, static_cast<size_t>(lung));
  if (!primeste_corp(t, s, std::string_view(cerere + inceput, avem), static_cast<size_t>(lung), c)) {
    p_sterge_fisier(c.corp);
    return trimite_si_aduce(s, refuza(Motiv::FISIER_INCOMPLET));
  }
  trimite_si_aduce(s, ruteaza_post(l.tinta, c));
  if (!c.corp.empty()) p_sterge_fisier(c.corp);  // a handler that moved it left nothing
}

// Reads away what the peer sent beyond the head (an oversize head, an
// unread body), so that closing does not reset the answer in flight.
void goleste(Tampoane& t, sock_t s) {
  std::vector<char>& gunoi = t.gunoi;
  std::vector<sock_t> unu{s};
  std::vector<char> gata;
  for (size_t total = 0; total < MAX_GOLIRE && p_asteapta(unu, 0, gata) > 0;) {
    int n = p_recv(s, gunoi.data(), static_cast<int>(gunoi.size()));
    if (n <= 0) break;
    total += static_cast<size_t>(n);
  }
}

}  // namespace

void bucla(sock_t asculta, int port, const std::string& cheie) {
  Tampoane tampoane;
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
        serveste(tampoane, s, port, cheie);
        goleste(tampoane, s);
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
