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
#include "core/text.h"
#include "platform/cale_lunga.h"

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

bool este_an(std::string_view nume) {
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

std::strong_ordering cmp_intrari(const Intrare& a, const Intrare& b) {
  int na = numar_intrare(a);
  int nb = numar_intrare(b);
  // Numbered entries first, by number.
  if ((na >= 0) != (nb >= 0))
    return na >= 0 ? std::strong_ordering::less : std::strong_ordering::greater;
  if (na >= 0 && na != nb) return na <=> nb;
  // Byte order: std::string compares as unsigned bytes, like memcmp.
  return a.nume.compare(b.nume) <=> 0;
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

bool nume_bun(const std::string& s) {
  if (s.empty() || s.size() > MAX_NUME_FOLDER) return false;
  if (s.back() == '.' || s.back() == ' ' || s.front() == ' ') return false;
  for (char c : s)
    if (interzis(static_cast<unsigned char>(c))) return false;
  return true;
}

bool nume_ascuns(const std::string& nume) {
  if (nume.empty()) return false;
  return nume[0] == '.' || nume[0] == '~' || egal_fara_caz(nume, "desktop.ini") ||
         egal_fara_caz(nume, "Thumbs.db");
}

bool nume_rezervat(const std::string& nume) {
  return nume.empty() || nume_ascuns(nume) || nume_dispozitiv(nume);
}

std::string nume_vizibil(std::string nume) {
  nume_curat(nume);
  size_t a = nume.find_first_not_of(".~ ");
  return a == std::string::npos ? std::string() : nume.substr(a);
}

std::string varianta(const std::string& nume, int n) {
  std::string t = taie(nume, MAX_NUME_LOC);
  std::string stem = t, ext;
  size_t punct = t.rfind('.');
  if (punct != std::string::npos && t.size() - punct <= MAX_EXTENSIE) {
    stem = t.substr(0, punct);
    ext = t.substr(punct);
  }
  char nr[16];
  std::snprintf(nr, sizeof nr, " (%d)", n);
  return stem + nr + ext;
}

bool loc_ocupat(const std::string& folder, const std::string& nume) {
  if (nume_rezervat(nume)) return true;
  // A folder does not open for reading and is no free name all the same. A
  // file that is there but does not open (another program holds it) is
  // met by the move or copy that never replaces it.
  std::string c = uneste(folder, nume);
  return se_deschide(c) || este_folder(c);
}

// Free full path for `nume` under `folder`: the name itself, else
// "stem (N).ext" for N = 2..999. 1 and `out` set; 0 and `out` empty when
// all are taken. Reads only.
bool loc_liber(const std::string& folder, const std::string& nume,
              std::string& out) {
  std::string n = taie(nume, MAX_NUME_LOC);
  for (int i = 1; i <= MAX_VARIANTA; i++) {
    std::string c = i == 1 ? n : varianta(n, i);
    if (!loc_ocupat(folder, c)) {
      out = uneste(folder, c);
      return true;
    }
  }
  // Every candidate is taken: report it rather than hand out a taken name.
  out.clear();
  return false;
}
