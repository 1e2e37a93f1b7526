// The fingerprint register: the FNV-1a hash with its own start value, the
// cached lookup by relative path, size and last-write time, and the file
// "amprente.txt" (path, size, time, fingerprint; one tab between fields).
#include "cabinet/amprente.h"

#include <algorithm>
#include <cassert>
#include <cinttypes>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>

#include "cabinet/aduse.h"
#include "cabinet/coduri.h"
#include "cabinet/fs.h"
#include "cabinet/lista.h"
#include "cabinet/sesiune.h"
#include "core/stare.h"
#include "core/text.h"

namespace {

constexpr size_t BLOC = 64 * 1024;      // hashing streams in blocks
constexpr size_t MAX_LINIE = 1023;      // longer lines come in pieces
constexpr size_t MAX_CALE_AMP = 699;    // a row's path, in bytes
constexpr size_t MAX_VALOARE_AMP = 16;  // 16 hex digits

std::string fisier_amprente() { return uneste(TEHNIC, "amprente.txt"); }

// Leading decimal number as atoll reads it; saturates instead of
// overflowing; 0 for text that is not a number.
int64_t ca_atoll(std::string_view s) {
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

namespace {
// 16 lowercase hex digits, as the program writes a fingerprint: the only
// text a row keeps as a number (any other is written back as it was read).
bool valoare_numar(std::string_view t, uint64_t& v) {
  if (t.size() != 16) return false;
  v = 0;
  for (char c : t) {
    if (c >= '0' && c <= '9') v = v << 4 | uint64_t(c - '0');
    else if (c >= 'a' && c <= 'f') v = v << 4 | uint64_t(c - 'a' + 10);
    else return false;
  }
  return true;
}
}  // namespace

std::string RegistruAmprente::valoare(const Amp& a) const {
  if (a.text_ == Amp::NUMAR) return amprenta_hex(a.v_);
  if (a.text_ == 0) return std::string();
  return std::string(la(a.loc_) + a.lung_, a.text_);
}

void RegistruAmprente::scrie_valoarea(const Amp& a, std::string& t) const {
  if (a.text_ == Amp::NUMAR) {
    char h[17];
    std::snprintf(h, sizeof h, "%016" PRIx64, a.v_);
    t.append(h, 16);
  } else if (a.text_) {
    t.append(la(a.loc_) + a.lung_, a.text_);
  }
}

bool RegistruAmprente::are_valoarea(const Amp& a, std::string_view v) const {
  if (a.text_ == 0) return v.empty();
  if (a.text_ != Amp::NUMAR) return std::string_view(la(a.loc_) + a.lung_, a.text_) == v;
  uint64_t n;
  return valoare_numar(v, n) && n == a.v_;
}

void RegistruAmprente::pune_valoarea(Amp& a, std::string_view v) {
  assert(v.size() <= MAX_VALOARE_AMP);
  if (valoare_numar(v, a.v_)) {
    a.text_ = Amp::NUMAR;
    return;
  }
  // The path again with the text behind it; the old bytes stay unused
  // until the register is emptied (a value not of the program's making is
  // rare: a file edited by hand).
  a.loc_ = pune_in_arena(cale(a), v);
  a.text_ = static_cast<uint8_t>(v.size());
}

uint32_t RegistruAmprente::pune_in_arena(std::string_view cale, std::string_view text) {
  size_t n = cale.size() + text.size();
  assert(n <= BUCATA);
  if (n == 0) return 0;
  if (BUCATA - folosit_ < n) {
    assert(bucati_.size() < MAX_BUCATI);
    bucati_.emplace_back(new char[BUCATA]);
    folosit_ = 0;
  }
  char* p = bucati_.back().get() + folosit_;
  // An empty view may carry no pointer, which memcpy must not be given.
  if (!cale.empty()) std::memcpy(p, cale.data(), cale.size());
  if (!text.empty()) std::memcpy(p + cale.size(), text.data(), text.size());
  uint32_t loc = static_cast<uint32_t>((bucati_.size() - 1) * BUCATA + folosit_);
  folosit_ += n;
  return loc;
}

Amp& RegistruAmprente::adauga(std::string_view cale, int64_t marime, int64_t modificat,
                              std::string_view valoare) {
  assert(cale.size() <= MAX_CALE_ARENA && valoare.size() <= MAX_VALOARE_AMP);
  Amp a;
  a.marime = marime;
  a.modificat = modificat;
  a.lung_ = static_cast<uint16_t>(cale.size());
  if (valoare_numar(valoare, a.v_)) {
    a.loc_ = pune_in_arena(cale, "");
  } else {
    a.loc_ = pune_in_arena(cale, valoare);
    a.text_ = static_cast<uint8_t>(valoare.size());
  }
  return v_.emplace_back(a);
}

void RegistruAmprente::goleste() {
  v_.clear();
  bucati_.clear();
  folosit_ = BUCATA;
  index_.reincarcat();
}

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
  amprente_citeste(s);
  Amp* r = s.amprente.cauta(rel);
  if (r && r->marime == marime && r->modificat == modificat) {
    out = s.amprente.valoare(*r);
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
    s.amprente.pune_valoarea(a, v);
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
  amprente_citeste(s);
  const Amp* a = s.amprente.cauta(rel);
  if (!a || a->marime != marime || a->modificat != modificat) return false;
  out = s.amprente.valoare(*a);
  return true;
}

void amprenta_pune(Sesiune& s, const std::string& rel, int64_t marime, int64_t modificat,
                   const std::string& valoare) {
  amprente_citeste(s);
  if (rel.empty() || rel.size() > MAX_CALE_AMP || rel.find_first_of("\t\r\n") != std::string::npos)
    return;
  if (Amp* a = s.amprente.cauta(rel)) {
    if (a->marime == marime && a->modificat == modificat && s.amprente.are_valoarea(*a, valoare))
      return;
    a->marime = marime;
    a->modificat = modificat;
    s.amprente.pune_valoarea(*a, valoare);
  } else {
    s.amprente.adauga(rel, marime, modificat, valoare);
  }
  s.amprente_schimbate = true;
}

void amprenta_urmeaza(Sesiune& s, const std::string& din, const std::string& la,
                      const std::string& cale_la, const std::string& stiuta, bool incarca) {
  amprente_citeste(s);
  int64_t marime = 0, modificat = 0;
  if (!p_info(cale_la, &marime, &modificat)) return;
  std::string v = stiuta;
  if (v.empty()) {
    const Amp* a = s.amprente.cauta(din);
    if (a && a->marime == marime && a->modificat == modificat) v = s.amprente.valoare(*a);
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
    std::string_view c = s.amprente.cale(s.amprente[i]);
    if (c.substr(0, sub.size()) == sub)
      mutate.emplace_back(nou + std::string(c.substr(vechi.size())), i);
  }
  for (const auto& [cale, i] : mutate) {
    // Copied: the append below may move the rows.
    const Amp a = s.amprente[i];
    amprenta_pune(s, cale, a.marime, a.modificat, s.amprente.valoare(a));
  }
  amprente_scrie(s);
}

// The register is loaded at its first use in a request, not before: a tree
// of numbered documents never needs it (their cards go by code), and at a
// hundred thousand rows it is a large part of a request's memory. A cache
// that could not be read is not written over (s.amprente_citite): its rows
// would go.
void amprente_citeste(Sesiune& s) {
  // Read once a request: the session's rows are the register from then on
  // (its only writer here), and reading it again for every brought-out row
  // or desk document cost a whole register each at 100,000 documents. One
  // that could not be read (held by another program) is not tried again in
  // the request either: it would be opened again for every brought-out
  // copy, and a request goes by one register throughout.
  if (s.amprente_incarcate) return;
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
    // Views into the line: the row copies them into the arena.
    std::string_view l(linie), cale = l.substr(0, t1), val = l.substr(t3 + 1);
    s.amprente.adauga(cale.substr(0, lungime_taiata(cale, MAX_CALE_AMP)),
                      ca_atoll(l.substr(t1 + 1, t2 - t1 - 1)),
                      ca_atoll(l.substr(t2 + 1, t3 - t2 - 1)),
                      val.substr(0, lungime_taiata(val, MAX_VALOARE_AMP)));
  }
  if (p_ferror(f.get())) s.amprente_citite = false;
}

void amprente_scrie(Sesiune& s) {
  // Not loaded in this request: its rows are not the file's (a failed save
  // of an earlier request leaves the flag set, not its rows), and writing
  // them would empty the register.
  if (!s.amprente_schimbate || !s.amprente_citite || !s.amprente_incarcate) return;
  std::string t;
  char nr[64];
  for (const Amp& a : s.amprente) {
    std::string_view cale = s.amprente.cale(a);
    if (cale.empty()) continue;
    std::snprintf(nr, sizeof nr, "\t%" PRId64 "\t%" PRId64 "\t", a.marime,
                  a.modificat);
    t += cale;
    t += nr;
    s.amprente.scrie_valoarea(a, t);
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
  amprente_citeste(s);
  bool gasit = false;
  for (size_t i = 0; i < s.amprente.size() && !gasit; i++) {
    const Amp& a = s.amprente[i];
    if (!s.amprente.are_valoarea(a, amp)) continue;
    std::string rel(s.amprente.cale(a));  // copy: amprenta may update the row
    if (rel.empty() || in_afara(rel)) continue;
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
