// The brought-out register "aduse.txt": one line per copy in masa/aduse,
// the copy's name, one tab, the original's relative path. Beside it,
// "aduse_amprente.txt": one line per copy, its name, one tab, the
// fingerprint its original had when it was made (or "-" once the original
// has left), so "aduse.txt" keeps its two fields.
#include "cabinet/aduse.h"

#include <algorithm>
#include <unordered_set>

#include "cabinet/fs.h"
#include "cabinet/lista.h"
#include "cabinet/sesiune.h"
#include "core/stare.h"

namespace {

constexpr size_t MAX_LINIE = 1399;     // longer lines come in pieces
constexpr size_t MAX_NUME_ADUS = 299;  // a copy's name, in bytes
constexpr size_t MAX_ORIG = 1023;      // an original's path, in bytes
constexpr size_t MAX_AMP = 16;         // a fingerprint, 16 hex digits

std::string fisier_aduse() { return uneste(TEHNIC, "aduse.txt"); }
std::string fisier_amprente_aduse() { return uneste(TEHNIC, "aduse_amprente.txt"); }

}  // namespace

const std::string& RegistruAduse::orig_de(const Adus& a) {
  static const std::string GOL;
  return a.nume_.empty() || a.plecat() ? GOL : a.orig_;
}

const Adus* RegistruAduse::cu_nume(std::string_view nume) {
  size_t i = nume_.cauta(nume);
  return i == nume_.NICIUNUL ? nullptr : &v_[i];
}

const Adus* RegistruAduse::cu_orig(std::string_view orig) {
  // An empty original is never indexed, but a live row may record one.
  if (orig.empty()) {
    for (const Adus& a : v_)
      if (!a.nume_.empty() && !a.plecat() && a.orig_.empty()) return &a;
    return nullptr;
  }
  size_t i = orig_.cauta(orig);
  return i == orig_.NICIUNUL ? nullptr : &v_[i];
}

std::span<const std::pair<size_t, size_t>> RegistruAduse::cu_unitati(size_t unitati) {
  if (!unitati_bune_) {
    unitati_.clear();
    unitati_.reserve(v_.size());
    for (size_t i = 0; i < v_.size(); i++) unitati_.emplace_back(v_[i].unitati_orig_, i);
    std::sort(unitati_.begin(), unitati_.end());
    unitati_bune_ = true;
  }
  auto de_la = std::lower_bound(unitati_.begin(), unitati_.end(), std::make_pair(unitati, size_t{0}));
  auto pana = std::lower_bound(de_la, unitati_.end(), std::make_pair(unitati + 1, size_t{0}));
  return {de_la, pana};
}

void RegistruAduse::adauga(std::string_view nume, std::string_view orig, std::string_view amp) {
  unitati_bune_ = false;
  Adus& a = v_.emplace_back();
  a.nume_ = std::string(nume);
  a.orig_ = std::string(orig);
  a.unitati_orig_ = unitati_utf16(a.orig_);
  a.amp_ = std::string(amp);
}

void RegistruAduse::pune_amp(const Adus& c, std::string_view amp) {
  Adus& a = rand(c);
  std::string vechi = orig_de(a);
  a.amp_ = std::string(amp);
  orig_.schimbat(static_cast<size_t>(&a - v_.data()), vechi);
}

void RegistruAduse::desparte(const Adus& a) { pune_amp(a, Adus::ORIGINAL_PLECAT); }

void RegistruAduse::omoara(const Adus& c) {
  Adus& a = rand(c);
  std::string vechi_orig = orig_de(a);
  std::string vechi = std::move(a.nume_);
  a.nume_.clear();
  size_t r = static_cast<size_t>(&a - v_.data());
  nume_.schimbat(r, vechi);
  orig_.schimbat(r, vechi_orig);
}

void RegistruAduse::muta_orig(const Adus& c, std::string_view orig) {
  Adus& a = rand(c);
  std::string vechi = orig_de(a);
  a.orig_ = std::string(orig);
  a.unitati_orig_ = unitati_utf16(a.orig_);
  unitati_bune_ = false;
  orig_.schimbat(static_cast<size_t>(&a - v_.data()), vechi);
}

void RegistruAduse::goleste() {
  v_.clear();
  unitati_bune_ = false;
  nume_.reincarcat();
  orig_.reincarcat();
}

void adus_omoara(Sesiune& s, const Adus& a) { s.aduse.omoara(a); }
const Adus* adus_cu_nume(Sesiune& s, const std::string& nume) { return s.aduse.cu_nume(nume); }
const Adus* adus_cu_orig(Sesiune& s, const std::string& orig) { return s.aduse.cu_orig(orig); }

bool adus_incape(const std::string& nume, const std::string& orig) {
  // A name led by U+FEFF would be read back without it (fara_bom).
  return nume.size() <= MAX_NUME_ADUS && orig.size() <= MAX_ORIG &&
         fara_bom(nume).size() == nume.size() &&
         nume.find_first_of("\t\r\n") == std::string::npos &&
         orig.find_first_of("\r\n") == std::string::npos;
}

// The fingerprints of the live rows, by copy name. Unreadable or missing,
// they stay unknown: the rows are then trusted as older versions did.
static void citeste_amprente(Sesiune& s) {
  RegistruAduse& ad = s.aduse;
  Fisier f = deschide_registru(fisier_amprente_aduse()).f;
  if (!f) return;
  std::string linie;
  CititorLinii linii(f.get(), MAX_LINIE);
  std::vector<std::pair<std::string, std::string>> v;
  while (linii.citeste(linie)) {
    size_t tab = linie.find('\t');
    if (tab == std::string::npos) continue;
    v.emplace_back(linie.substr(0, tab), taie(std::string_view(linie).substr(tab + 1), MAX_AMP));
  }
  if (p_ferror(f.get())) return;
  for (const auto& [nume, amp] : v)
    if (const Adus* a = ad.cu_nume(nume)) ad.pune_amp(*a, amp);
}

// As for the cards: a register that could not be read is not written over
// (s.aduse_citite).
bool aduse_citeste(Sesiune& s) {
  RegistruAduse& ad = s.aduse;
  ad.goleste();
  s.aduse_incarcate = true;
  Registru r = deschide_registru(fisier_aduse());
  s.aduse_citite = r.citit;
  Fisier f = std::move(r.f);
  if (!f) return s.aduse_citite;
  std::string linie;
  CititorLinii linii(f.get(), MAX_LINIE);
  while (linii.citeste(linie)) {
    size_t tab = linie.find('\t');
    if (tab == std::string::npos) continue;
    ad.adauga(taie(std::string_view(linie).substr(0, tab), MAX_NUME_ADUS),
              taie(std::string_view(linie).substr(tab + 1), MAX_ORIG));
  }
  if (p_ferror(f.get())) {
    s.aduse_citite = false;
    ad.goleste();
    return false;
  }
  // One copy name, one original. A name that a later row holds again was
  // reused after its copy had gone: the later row is the copy on disk.
  std::unordered_set<std::string> vazute;
  for (size_t i = ad.size(); i-- > 0;)
    if (!ad[i].nume().empty() && !vazute.insert(ad[i].nume()).second) ad.omoara(ad[i]);
  citeste_amprente(s);
  return true;
}

bool aduse_scrie(Sesiune& s) {
  if (!s.aduse_citite) return false;
  std::string t, amp;
  for (const Adus& a : s.aduse) {
    if (a.nume().empty()) continue;
    t += a.nume();
    t += '\t';
    t += a.orig();
    t += '\n';
    if (a.amp().empty()) continue;
    amp += a.nume();
    amp += '\t';
    amp += a.amp();
    amp += '\n';
  }
  if (!scrie_sigur(fisier_amprente_aduse(), amp)) return false;
  return static_cast<bool>(scrie_sigur(fisier_aduse(), t));
}

bool aduse_desparte(Sesiune& s, const std::string& orig,
                    std::vector<std::pair<size_t, std::string>>& parti) {
  parti.clear();
  while (const Adus* a = s.aduse.cu_orig(orig)) {
    parti.emplace_back(static_cast<size_t>(a - &s.aduse[0]), a->amp());
    s.aduse.desparte(*a);
  }
  if (parti.empty() || aduse_scrie(s)) return true;
  for (const auto& [i, amp] : parti) s.aduse.pune_amp(s.aduse[i], amp);
  parti.clear();
  return false;
}

void aduse_leaga_iar(Sesiune& s, const std::vector<std::pair<size_t, std::string>>& parti) {
  if (parti.empty()) return;
  for (const auto& [i, amp] : parti) s.aduse.pune_amp(s.aduse[i], amp);
  aduse_scrie(s);
}

bool aduse_urmeaza_locul(Sesiune& s, const std::string& vechi, const std::string& nou, bool muta) {
  bool gasit = false;
  for (const Adus& a : s.aduse) {
    const std::string& o = a.orig();
    if (a.nume().empty() || o.compare(0, vechi.size(), vechi) != 0 ||
        (o.size() > vechi.size() && o[vechi.size()] != '/'))
      continue;
    if (muta) s.aduse.muta_orig(a, taie(nou + o.substr(vechi.size()), MAX_ORIG));
    gasit = true;
  }
  return gasit;
}
