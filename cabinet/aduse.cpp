// The brought-out register "aduse.txt": one line per copy in masa/aduse,
// the copy's name, one tab, the original's relative path.
#include "cabinet/aduse.h"

#include <unordered_set>

#include "cabinet/fs.h"
#include "core/stare.h"

std::vector<Adus> AD;

namespace {

constexpr size_t MAX_LINIE = 1399;     // longer lines come in pieces
constexpr size_t MAX_NUME_ADUS = 299;  // `nume` holds 300 bytes
constexpr size_t MAX_ORIG = 1023;      // `orig` holds 1024 bytes

std::string fisier_aduse() { return uneste(TEHNIC, "aduse.txt"); }

const std::string& nume_adus(const Adus& a) { return a.nume; }
// A dead row's original is found by no lookup.
const std::string& orig_adus(const Adus& a) {
  static const std::string GOL;
  return a.nume.empty() ? GOL : a.orig.str();
}

// Copy name -> first live row, and original -> first live row: what the
// linear searches over AD find.
IndexPrim<Adus, RegistruAduse> INDEX_NUME(AD, nume_adus);
IndexPrim<Adus, RegistruAduse> INDEX_ORIG(AD, orig_adus);

Adus* rand_ad(size_t i) { return i == INDEX_NUME.NICIUNUL ? nullptr : &AD[i]; }

}  // namespace

Adus* adus_cu_nume(const std::string& nume) {
  return rand_ad(INDEX_NUME.cauta(nume));
}

Adus* adus_cu_orig(const std::string& orig) {
  // An empty original is never indexed, but a live row may record one.
  if (orig.empty()) {
    for (Adus& a : AD)
      if (!a.nume.empty() && a.orig.empty()) return &a;
    return nullptr;
  }
  return rand_ad(INDEX_ORIG.cauta(orig));
}

void adus_omoara(Adus& a) {
  bool nume = INDEX_NUME.adevarat(), orig = INDEX_ORIG.adevarat();
  std::string vechi = a.nume, vechi_orig = orig_adus(a);
  a.nume.clear();
  size_t r = static_cast<size_t>(&a - AD.data());
  INDEX_NUME.dupa(nume, r, vechi);
  INDEX_ORIG.dupa(orig, r, vechi_orig);
}

bool adus_incape(const std::string& nume, const std::string& orig) {
  // A name led by U+FEFF would be read back without it (fara_bom).
  return nume.size() <= MAX_NUME_ADUS && orig.size() <= MAX_ORIG &&
         fara_bom(nume).size() == nume.size() &&
         nume.find_first_of("\t\r\n") == std::string::npos &&
         orig.find_first_of("\r\n") == std::string::npos;
}

void aduse_citeste() {
  AD.clear();
  INDEX_NUME.reincarcat();
  INDEX_ORIG.reincarcat();
  Fisier f(p_fopen(fisier_aduse(), "rb"));
  if (!f) return;
  std::string linie;
  while (citeste_linie(f.get(), MAX_LINIE, linie)) {
    size_t tab = linie.find('\t');
    if (tab == std::string::npos) continue;
    Adus a;
    a.nume = taie(std::string_view(linie).substr(0, tab), MAX_NUME_ADUS);
    a.orig = taie(std::string_view(linie).substr(tab + 1), MAX_ORIG);
    AD.push_back(std::move(a));
  }
  // One copy name, one original. A name that a later row holds again was
  // reused after its copy had gone: the later row is the copy on disk.
  std::unordered_set<std::string> vazute;
  for (size_t i = AD.size(); i-- > 0;)
    if (!AD[i].nume.empty() && !vazute.insert(AD[i].nume.str()).second) AD[i].nume.clear();
}

void aduse_scrie() {
  std::string s;
  for (const Adus& a : AD) {
    if (a.nume.empty()) continue;
    s += a.nume;
    s += '\t';
    s += a.orig;
    s += '\n';
  }
  scrie_sigur(fisier_aduse(), s);
}
