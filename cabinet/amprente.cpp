// The fingerprint register: the FNV-1a hash with its own start value, the
// cached lookup by relative path, size and last-write time, and the file
// "amprente.txt" (path, size, time, fingerprint; one tab between fields).
#include "cabinet/amprente.h"

#include <algorithm>
#include <cinttypes>
#include <climits>
#include <cstdio>
#include <memory>

#include "cabinet/aduse.h"
#include "cabinet/coduri.h"
#include "cabinet/fs.h"
#include "cabinet/lista.h"
#include "cabinet/sesiune.h"
#include "core/stare.h"

namespace {

constexpr size_t BLOC = 64 * 1024;      // hashing streams in blocks
constexpr size_t MAX_LINIE = 1023;      // longer lines come in pieces
constexpr size_t MAX_CALE_AMP = 699;    // a row's path, in bytes
constexpr size_t MAX_VALOARE_AMP = 16;  // 16 hex digits

std::string fisier_amprente() { return uneste(TEHNIC, "amprente.txt"); }

namespace {
// The register is loaded at its first use in a request, not before: a tree
// of numbered documents never needs it (their cards go by code), and at a
// hundred thousand rows it is a large part of a request's memory. Not
// tried again here when it could not be read: the explicit loads do that.
void la_prima_folosire(Sesiune& s) {
  if (!s.amprente_incarcate) amprente_citeste(s);
}
}  // namespace

// Leading decimal number as atoll reads it; saturates instead of
// overflowing; 0 for text that is not a number.
int64_t ca_atoll(const std::string& s) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || (s[i] >= '\t' && s[i] <= '\r'))) i++;
  bool minus = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) minus = s[i++] == '-';
  uint64_t v = 0;
  const uint64_t limita = minus ? uint64_t(INT64_MAX) + 1 : uint64_t(INT64_MAX);
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; i++) {
    uint64_t d = uint64_t(s[i] - '0');
    v = (v > (limita - d) / 10) ? limita : v * 10 + d;
  }
  if (minus) return v == uint64_t(INT64_MAX) + 1 ? INT64_MIN : -int64_t(v);
  return int64_t(v);
}

}  // namespace

uint64_t fnv_adauga(uint64_t h, const unsigned char* p, size_t n) {
  for (size_t i = 0; i < n; i++) {
    h ^= p[i];
    h *= FNV_PRIM;
  }
  return h;
}

std::string amprenta_hex(uint64_t h) {
  char s[17];
  std::snprintf(s, sizeof s, "%016" PRIx64, h);
  return s;
}

bool calculeaza_amprenta(const std::string& cale, std::string& out) {
  Fisier f(p_fopen(cale, "rb"));
  if (!f) return false;
  std::unique_ptr<unsigned char[]> buf(new unsigned char[BLOC]);
  uint64_t h = FNV_START;
  size_t n;
  while ((n = p_citeste(f.get(), buf.get(), BLOC)) > 0) h = fnv_adauga(h, buf.get(), n);
  // A read cut short would give another content's fingerprint, and the
  // register would keep it for the file's size and time.
  if (p_ferror(f.get())) return false;
  out = amprenta_hex(h);
  return true;
}

// Cached fingerprint of `rel`: the stored value when the first row for the
// path has the same size and time; else computed from `cale` and stored
// (row updated or appended, s.amprente_schimbate set). False when it must be computed
// and the file cannot be read, or is only in the cloud and `din_nor` is
// not set (reading it would download it: a listing would download the
// whole cabinet); the rows are then unchanged. A path a row cannot hold
// (a tab or a line break in a name, more than 699 bytes) is never stored:
// it would come back as another path, never found again.
bool amprenta(Sesiune& s, const std::string& rel, const std::string& cale, int64_t marime,
             int64_t modificat, std::string& out, bool din_nor) {
  la_prima_folosire(s);
  Amp* r = s.amprente.cauta(rel);
  if (r && r->marime == marime && r->modificat == modificat) {
    out = r->valoare;
    return true;
  }
  // Only the attributes are asked, and only for a file that must be read.
  if (!din_nor && p_doar_in_nor(cale)) return false;
  if (rel.size() > MAX_CALE_AMP || rel.find_first_of("\t\r\n") != std::string::npos)
    return calculeaza_amprenta(cale, out);
  if (r) {
    Amp& a = *r;
    std::string v;
    if (!calculeaza_amprenta(cale, v)) return false;
    a.marime = marime;
    a.modificat = modificat;
    a.valoare = v;
    s.amprente_schimbate = true;
    out = v;
    return true;
  }
  std::string v;
  if (!calculeaza_amprenta(cale, v)) return false;
  s.amprente.adauga(taie(rel, MAX_CALE_AMP), marime, modificat, v);
  s.amprente_schimbate = true;
  out = v;
  return true;
}

bool amprenta_stiuta(Sesiune& s, const std::string& rel, int64_t marime, int64_t modificat,
                    std::string& out) {
  la_prima_folosire(s);
  const Amp* a = s.amprente.cauta(rel);
  if (!a || a->marime != marime || a->modificat != modificat) return false;
  out = a->valoare;
  return true;
}

void amprenta_pune(Sesiune& s, const std::string& rel, int64_t marime, int64_t modificat,
                   const std::string& valoare) {
  la_prima_folosire(s);
  if (rel.empty() || rel.size() > MAX_CALE_AMP || rel.find_first_of("\t\r\n") != std::string::npos)
    return;
  if (Amp* a = s.amprente.cauta(rel)) {
    if (a->marime == marime && a->modificat == modificat && a->valoare == valoare) return;
    a->marime = marime;
    a->modificat = modificat;
    a->valoare = valoare;
  } else {
    s.amprente.adauga(rel, marime, modificat, valoare);
  }
  s.amprente_schimbate = true;
}

void amprenta_urmeaza(Sesiune& s, const std::string& din, const std::string& la,
                      const std::string& cale_la, const std::string& stiuta, bool incarca) {
  if (incarca) amprente_citeste(s);
  int64_t marime = 0, modificat = 0;
  if (!p_info(cale_la, &marime, &modificat)) return;
  std::string v = stiuta;
  if (v.empty()) {
    const Amp* a = s.amprente.cauta(din);
    if (a && a->marime == marime && a->modificat == modificat) v = a->valoare;
  }
  if (v.empty()) {
    if (!amprenta(s, la, cale_la, marime, modificat, v)) return;
  } else {
    amprenta_pune(s, la, marime, modificat, v);
  }
  if (incarca) amprente_scrie(s);
}

void amprente_urmeaza_folderul(Sesiune& s, const std::string& vechi, const std::string& nou) {
  amprente_citeste(s);
  const std::string sub = vechi + "/";
  std::vector<std::pair<std::string, size_t>> mutate;  // new path, row
  for (size_t i = 0; i < s.amprente.size(); i++) {
    const std::string& c = s.amprente[i].cale();
    if (c.compare(0, sub.size(), sub) == 0) mutate.emplace_back(nou + c.substr(vechi.size()), i);
  }
  for (const auto& [cale, i] : mutate) {
    const Amp a = s.amprente[i];  // copied: the append below may move the rows
    amprenta_pune(s, cale, a.marime, a.modificat, a.valoare);
  }
  amprente_scrie(s);
}

// A cache that could not be read is not written over (s.amprente_citite):
// its rows would go.
void amprente_citeste(Sesiune& s) {
  // Read once a request: the session's rows are the register from then on
  // (its only writer here), and reading it again for every brought-out row
  // or desk document cost a whole register each at 100,000 documents. One
  // that could not be read is tried again.
  if (s.amprente_incarcate && s.amprente_citite) return;
  s.amprente.goleste();
  Registru r = deschide_registru(fisier_amprente());
  s.amprente_citite = r.citit;
  s.amprente_incarcate = true;
  Fisier f = std::move(r.f);
  if (!f) return;
  std::string linie;
  CititorLinii linii(f.get(), MAX_LINIE);
  while (linii.citeste(linie)) {
    size_t t1 = linie.find('\t');
    if (t1 == std::string::npos) continue;
    size_t t2 = linie.find('\t', t1 + 1);
    if (t2 == std::string::npos) continue;
    size_t t3 = linie.find('\t', t2 + 1);
    if (t3 == std::string::npos) continue;
    s.amprente.adauga(taie(std::string_view(linie).substr(0, t1), MAX_CALE_AMP),
               ca_atoll(linie.substr(t1 + 1, t2 - t1 - 1)),
               ca_atoll(linie.substr(t2 + 1, t3 - t2 - 1)),
               taie(std::string_view(linie).substr(t3 + 1), MAX_VALOARE_AMP));
  }
  if (p_ferror(f.get())) s.amprente_citite = false;
}

void amprente_scrie(Sesiune& s) {
  if (!s.amprente_schimbate || !s.amprente_citite) return;
  std::string t;
  char nr[64];
  for (const Amp& a : s.amprente) {
    if (a.cale().empty()) continue;
    std::snprintf(nr, sizeof nr, "\t%" PRId64 "\t%" PRId64 "\t", a.marime,
                  a.modificat);
    t += a.cale();
    t += nr;
    t += a.valoare;
    t += '\n';
  }
  // On failure the flag stays set, so the next save tries again (in a
  // later request too: the session leaves it in LASAT).
  if (scrie_sigur(fisier_amprente(), t)) s.amprente_schimbate = false;
}

// Re-checks each candidate row against the file, so a stale row of a
// changed or vanished file does not count. The archive is known by its
// rows, which every listing and every move through the program keeps; the
// flat folders where files also arrive from outside (the desk, the
// brought-out copies, the trash) are looked at themselves, through the
// cache.
bool amprenta_folosita(Sesiune& s, const std::string& amp, const std::vector<std::string>& afara,
                       bool cheie_amprenta, const std::string& inca) {
  auto in_afara = [&](const std::string& rel) {
    if (std::find(afara.begin(), afara.end(), rel) != afara.end()) return true;
    if (!cheie_amprenta) return false;
    // A place whose card is under its code: the fingerprint card is not its.
    if (!cod_din_cale(rel, false).empty()) return true;
    const Adus* a = adus_dupa_rel(s, rel);
    return a && !a->plecat() && !cod_din_cale(a->orig(), false).empty() &&
           se_deschide(cale_completa(a->orig()));
  };
  la_prima_folosire(s);
  bool gasit = false;
  for (size_t i = 0; i < s.amprente.size() && !gasit; i++) {
    std::string rel = s.amprente[i].cale();  // copy: amprenta may update the row
    if (rel.empty() || s.amprente[i].valoare != amp || in_afara(rel)) continue;
    std::string cale = cale_completa(rel);
    int64_t marime = 0, modificat = 0;
    if (este_folder(cale) || !p_info(cale, &marime, &modificat)) continue;
    std::string v;
    if (amprenta(s, rel, cale, marime, modificat, v) && v == amp) gasit = true;
  }
  std::vector<std::pair<std::string, std::string>> plate = {
      {MASA, "masa/"}, {ADUSE, "masa/aduse/"}, {STERS, "STERS/"}};
  if (!inca.empty()) plate.emplace_back(cale_completa(inca), inca + "/");
  for (const auto& [folder, prefix] : plate) {
    if (gasit) break;
    std::vector<Intrare> lista;
    lista_intrari(folder, lista, CAP_LISTA_COPIE);
    for (const Intrare& e : lista) {
      if (e.e_folder || e.nume.empty()) continue;
      std::string rel = prefix + e.nume, v;
      if (in_afara(rel)) continue;
      if (amprenta(s, rel, uneste(folder, e.nume), e.marime, e.modificat, v) && v == amp) {
        gasit = true;
        break;
      }
    }
  }
  amprente_scrie(s);
  return gasit;
}
