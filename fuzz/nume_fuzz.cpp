// The naming grammar: position numbers, display parts, the sort order,
// cleaning and checking of names. Lines of the input are entry names; the
// first byte of a line chooses folder (odd) or document.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "cabinet/conflicte.h"
#include "cabinet/nume.h"
#include "core/text.h"
#include "fuzz/comun.h"

namespace {

bool interzis(unsigned char c) {
  return c < 0x20 || std::strchr("\\/:*?\"<>|", c) != nullptr;
}

void un_nume(const Intrare& e) {
  size_t rest = 12345;
  int n = numar_intrare(e, &rest);
  VERIFICA(n >= -1 && n <= 9999);
  if (n >= 0) {
    VERIFICA(rest <= e.nume.size());
    VERIFICA(nume_afisat(e) == e.nume.substr(rest));
  } else {
    VERIFICA(nume_afisat(e) == e.nume);
  }
  if (e.e_folder && este_an(e.nume)) VERIFICA(n == std::stoi(e.nume) && rest == 0);
  // fara_numar strips exactly the document form.
  Intrare doc{e.nume, 0, 0, 0};
  size_t r2 = 0;
  int nd = numar_intrare(doc, &r2);
  VERIFICA(fara_numar(e.nume) == (nd >= 0 ? e.nume.substr(r2) : e.nume));

  std::string c = e.nume;
  nume_curat(c);
  for (char ch : c) VERIFICA(!interzis(static_cast<unsigned char>(ch)));
  if (!c.empty()) {
    VERIFICA(c.front() != ' ' && c.back() != ' ' && c.back() != '.');
    if (c.size() <= MAX_NUME_FOLDER) VERIFICA(nume_bun(c));
  }
  std::string c2 = c;
  nume_curat(c2);
  VERIFICA(c2 == c);
  // A name that is already good needs no cleaning.
  if (nume_bun(e.nume)) VERIFICA(c == e.nume);

  // The names the program gives: cleaned, shown, stable.
  std::string v = nume_vizibil(e.nume);
  for (char ch : v) VERIFICA(!interzis(static_cast<unsigned char>(ch)));
  if (!v.empty()) {
    VERIFICA(!nume_ascuns(v) || egal_fara_caz(v, "desktop.ini") || egal_fara_caz(v, "Thumbs.db"));
    VERIFICA(v.front() != ' ' && v.back() != ' ' && v.back() != '.');
  }
  VERIFICA(nume_vizibil(v) == v);

  std::string t = e.nume;
  tai_spatii(t);
  VERIFICA(t.empty() || (t.front() != ' ' && t.back() != ' '));
  VERIFICA(e.nume.find(t) != std::string::npos);

  // A conflict copy is a longer ".txt" name than the register it copies,
  // beginning with the register's name (any case).
  for (const std::string& r : {registru_copiat(e.nume), parte_texte_copiata(e.nume)}) {
    if (r.empty()) continue;
    std::string_view n(e.nume);
    VERIFICA(n.size() > r.size() && egal_fara_caz(n.substr(n.size() - 4), ".txt"));
    VERIFICA(egal_fara_caz(n.substr(0, r.size() - 4), std::string_view(r).substr(0, r.size() - 4)));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string in(reinterpret_cast<const char*>(data), size);
  std::vector<Intrare> v;
  for (size_t i = 0; i <= in.size() && v.size() < 8;) {
    size_t j = in.find('\n', i);
    if (j == std::string::npos) j = in.size();
    std::string l = in.substr(i, j - i);
    i = j + 1;
    if (l.empty()) continue;
    Intrare e;
    e.e_folder = static_cast<unsigned char>(l[0]) & 1;
    e.nume = l.substr(1);
    v.push_back(e);
  }
  for (const Intrare& e : v) un_nume(e);

  // The sort order is a strict weak order, or std::sort may run wild.
  for (const Intrare& a : v) {
    VERIFICA(cmp_intrari(a, a) == 0);
    for (const Intrare& b : v) {
      VERIFICA(cmp_intrari(a, b) == (0 <=> cmp_intrari(b, a)));
      for (const Intrare& c : v)
        if (cmp_intrari(a, b) <= 0 && cmp_intrari(b, c) <= 0)
          VERIFICA(cmp_intrari(a, c) <= 0);
    }
  }
  std::vector<Intrare> s = v;
  sorteaza(s);
  for (size_t i = 1; i < s.size(); i++) VERIFICA(cmp_intrari(s[i - 1], s[i]) <= 0);
  int m = numar_maxim(v);
  VERIFICA(m >= 0 && m <= 9999);
  for (const Intrare& e : v)
    if (!(e.e_folder && este_an(e.nume))) VERIFICA(numar_intrare(e) <= m);
  return 0;
}
