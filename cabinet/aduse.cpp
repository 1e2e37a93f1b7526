// The brought-out register "aduse.txt": one line per copy in masa/aduse,
// the copy's name, one tab, the original's relative path.
#include "cabinet/aduse.h"

#include "cabinet/fs.h"
#include "server/globale.h"

std::vector<Adus> AD;

namespace {

constexpr size_t MAX_LINIE = 1399;     // longer lines come in pieces
constexpr size_t MAX_NUME_ADUS = 299;  // `nume` holds 300 bytes
constexpr size_t MAX_ORIG = 1023;      // `orig` holds 1024 bytes

std::string fisier_aduse() { return uneste(TEHNIC, "aduse.txt"); }

}  // namespace

void aduse_citeste() {
  AD.clear();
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
