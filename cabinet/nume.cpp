// The naming grammar of archive entries: year folders, numbered folders
// ("NN rest"), numbered documents ("NN - rest"); the sort order of one
// folder; the highest position; and the cleaning, checking and
// de-duplicating of names.
#include "cabinet/nume.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "cabinet/fs.h"
#include "core/stare.h"

namespace {

// A position is written with 2 to 4 digits; a fifth makes the name plain.
constexpr size_t MIN_CIFRE = 2;
constexpr size_t MAX_CIFRE = 4;
// loc_liber works on the name cut to this many bytes.
constexpr size_t MAX_NUME_LOC = 299;
// Longest extension (dot included) that loc_liber keeps at the end.
constexpr size_t MAX_EXTENSIE = 39;

bool cifra(char c) { return c >= '0' && c <= '9'; }

bool interzis(unsigned char c) {
  return c < 0x20 || std::strchr("\\/:*?\"<>|", c) != nullptr;
}

}  // namespace

int este_an(std::string_view nume) {
  return nume.size() == 4 && std::all_of(nume.begin(), nume.end(), cifra);
}

int numar_intrare(const Intrare& e, size_t* rest) { return numar_nume(e.nume, e.e_folder, rest); }

int numar_nume(std::string_view n, bool folder, size_t* rest) {
  if (folder && este_an(n)) {
    if (rest) *rest = 0;
    return ((n[0] - '0') * 10 + (n[1] - '0')) * 100 + (n[2] - '0') * 10 + (n[3] - '0');
  }
  if (n.size() < MIN_CIFRE || !cifra(n[0]) || !cifra(n[1])) return -1;
  size_t k = 0;
  int v = 0;
  while (k < n.size() && k < MAX_CIFRE && cifra(n[k]))
    v = v * 10 + (n[k++] - '0');
  if (k < n.size() && cifra(n[k])) return -1;
  size_t inceput;
  if (folder) {
    if (k >= n.size() || n[k] != ' ') return -1;
    inceput = k + 1;
  } else {
    if (n.substr(k, 3) != " - ") return -1;
    inceput = k + 3;
  }
  if (rest) *rest = inceput;
  return v;
}

std::string nume_afisat(const Intrare& e) {
  size_t rest = 0;
  if (numar_intrare(e, &rest) < 0) return e.nume;
  return e.nume.substr(rest);
}

int cmp_intrari(const Intrare& a, const Intrare& b) {
  int na = numar_intrare(a);
  int nb = numar_intrare(b);
  if ((na >= 0) != (nb >= 0)) return na >= 0 ? -1 : 1;
  if (na >= 0 && na != nb) return na < nb ? -1 : 1;
  // Byte order: std::string compares as unsigned bytes, like memcmp.
  int c = a.nume.compare(b.nume);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

void sorteaza(std::vector<Intrare>& v) {
  // cmp_intrari's order with each position read once instead of at every
  // comparison. Names in one listing differ, so no two entries compare
  // equal and the order is the same whatever the sort.
  struct Loc {
    int numar;
    uint32_t i;
  };
  std::vector<Loc> loc(v.size());
  for (size_t i = 0; i < v.size(); i++) loc[i] = {numar_intrare(v[i]), static_cast<uint32_t>(i)};
  std::sort(loc.begin(), loc.end(), [&v](const Loc& a, const Loc& b) {
    if ((a.numar >= 0) != (b.numar >= 0)) return a.numar >= 0;
    if (a.numar >= 0 && a.numar != b.numar) return a.numar < b.numar;
    return v[a.i].nume.compare(v[b.i].nume) < 0;
  });
  std::vector<Intrare> sortat;
  sortat.reserve(v.size());
  for (const Loc& l : loc) sortat.push_back(std::move(v[l.i]));
  v = std::move(sortat);
}

int numar_maxim(const std::vector<Intrare>& v) {
  int m = 0;
  for (const Intrare& e : v) {
    if (e.e_folder && este_an(e.nume)) continue;
    m = std::max(m, numar_intrare(e));
  }
  return m;
}

std::string fara_numar(const std::string& nume) {
  Intrare e;
  e.nume = nume;
  size_t rest = 0;
  if (numar_intrare(e, &rest) < 0) return nume;
  return nume.substr(rest);
}

void tai_spatii(std::string& s) {
  size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) {
    s.clear();
    return;
  }
  size_t b = s.find_last_not_of(' ');
  s = s.substr(a, b - a + 1);
}

void nume_curat(std::string& s) {
  for (char& c : s)
    if (interzis(static_cast<unsigned char>(c))) c = '-';
  tai_spatii(s);
  while (!s.empty() && (s.back() == '.' || s.back() == ' ')) s.pop_back();
}

int nume_bun(const std::string& s) {
  if (s.empty() || s.size() > MAX_NUME_FOLDER) return 0;
  if (s.back() == '.' || s.back() == ' ' || s.front() == ' ') return 0;
  for (char c : s)
    if (interzis(static_cast<unsigned char>(c))) return 0;
  return 1;
}

// Free full path for `nume` under `folder`: the name itself, else
// "stem (N).ext" for N = 2..999; a candidate is taken when it opens for
// reading. 1 and `out` set; 0 and `out` empty when all are taken. Reads only.
int loc_liber(const std::string& folder, const std::string& nume,
              std::string& out) {
  std::string n = taie(nume, MAX_NUME_LOC);
  std::string stem = n, ext;
  size_t punct = n.rfind('.');
  if (punct != std::string::npos && n.size() - punct <= MAX_EXTENSIE) {
    stem = n.substr(0, punct);
    ext = n.substr(punct);
  }
  std::string c = uneste(folder, stem + ext);
  if (!se_deschide(c)) {
    out = c;
    return 1;
  }
  for (int i = 2; i <= MAX_VARIANTA; i++) {
    char nr[16];
    std::snprintf(nr, sizeof nr, " (%d)", i);
    c = uneste(folder, stem + nr + ext);
    if (!se_deschide(c)) {
      out = c;
      return 1;
    }
  }
  // Every candidate is taken: report it rather than hand out a taken name.
  out.clear();
  return 0;
}
