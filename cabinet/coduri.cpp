// Document codes (path <-> dotted positions), the key rule of record cards
// ("C:" code, "A:" fingerprint; Cheie makes and reads every kind), and the
// brought-out lookups.
#include "cabinet/coduri.h"

#include <climits>
#include <cstdio>
#include <iterator>
#include <vector>

#include "cabinet/amprente.h"
#include "cabinet/fs.h"
#include "cabinet/lista.h"
#include "cabinet/sesiune.h"
#include "core/stare.h"

namespace {

constexpr const char* PREFIX_ACTE = "ACTE/";
constexpr const char* PREFIX_ADUSE = "masa/aduse/";
// cod_din_cale looks at no more than this much of the path after "ACTE/".
constexpr size_t MAX_REST_CALE = 1023;
// A path component is read as a listed name of at most this many bytes.
constexpr size_t MAX_COMPONENTA = 255;

bool incepe_cu(const std::string& s, const char* p) {
  return s.rfind(p, 0) == 0;
}

// Leading decimal digits as atoi reads them, clamped instead of overflowing.
int ca_atoi(const std::string& s) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || (s[i] >= '\t' && s[i] <= '\r'))) i++;
  bool minus = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) minus = s[i++] == '-';
  long long v = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; i++) {
    v = v * 10 + (s[i] - '0');
    if (v > INT_MAX) v = INT_MAX;
  }
  return int(minus ? -v : v);
}

// A step of a code is a position number written in digits. Anything else
// ("-1", "x", "+5", " 5") names no folder, though atoi reads a number in
// it: "-1" would reach the unnumbered folders, whose position is -1.
bool cod_din_cifre(const std::string& cod) {
  for (char c : cod)
    if (c != '.' && (c < '0' || c > '9')) return false;
  return true;
}

// The prefixes of the three kinds, in Cheie::Fel's order.
constexpr std::string_view PREFIX_CHEIE[] = {"C:", "A:", "F:"};

}  // namespace

std::optional<Cheie> Cheie::citeste(std::string_view text) {
  for (size_t i = 0; i < std::size(PREFIX_CHEIE); i++)
    if (text.substr(0, 2) == PREFIX_CHEIE[i])
      return Cheie{static_cast<Fel>(i), std::string(text.substr(2))};
  return std::nullopt;
}

std::string Cheie::text() const {
  std::string t(PREFIX_CHEIE[static_cast<size_t>(fel)]);
  t += rest;
  return t;
}

Cheie cheie_cod(std::string cod) { return {Cheie::Fel::COD, std::move(cod)}; }
Cheie cheie_amprenta(std::string amprenta) { return {Cheie::Fel::AMPRENTA, std::move(amprenta)}; }
Cheie cheie_folder(std::string cod) { return {Cheie::Fel::FOLDER, std::move(cod)}; }

namespace {
// Appends the step of position `n`: "%d" for a year, "%02d" otherwise,
// written by hand: a listing makes one step per entry and per level, and
// snprintf was most of its cost.
void scrie_pas(std::string& out, int n, bool an) {
  char pas[12];
  char* p = pas + sizeof pas;
  unsigned v = static_cast<unsigned>(n);
  do *--p = static_cast<char>('0' + v % 10); while ((v /= 10) != 0);
  if (pas + sizeof pas - p < 2 && !an) *--p = '0';
  out.append(p, pas + sizeof pas);
}
}  // namespace

std::string pas_cod(const Intrare& e) {
  int n = numar_intrare(e);
  if (n < 0) return "";
  std::string pas;
  scrie_pas(pas, n, e.e_folder && este_an(e.nume));
  return pas;
}

std::string cod_copil(const std::string& cod, const Intrare& e) {
  std::string pas = pas_cod(e);
  if (pas.empty() || cod.empty()) return pas;
  return cod + "." + pas;
}

std::string cod_din_cale(const std::string& rel, bool folder) {
  if (!incepe_cu(rel, PREFIX_ACTE)) return "";
  std::string_view tot = std::string_view(rel).substr(5);
  std::string_view rest = tot.substr(0, lungime_taiata(tot, MAX_REST_CALE));
  std::string cod;
  size_t inceput = 0;
  // Every document of a listing comes here: the components are read in
  // place, with no copy of the path or of a name.
  for (;;) {
    size_t bara = rest.find('/', inceput);
    bool ultima = bara == std::string_view::npos;
    std::string_view nume =
        rest.substr(inceput, ultima ? std::string_view::npos : bara - inceput).substr(0, MAX_COMPONENTA);
    bool e_folder = !ultima || folder;
    int n = numar_nume(nume, e_folder);
    if (n < 0) return "";
    if (!cod.empty()) cod += '.';
    scrie_pas(cod, n, e_folder && este_an(nume));
    if (ultima) break;
    inceput = bara + 1;
  }
  return taie(cod, MAX_COD);
}

// Walks the code's steps from ACTE, matching the first folder of each
// numbered listing whose position equals the step. 1 and the full path in
// `out`; 0 when a step matches no folder or is not made of digits (then
// before any folder is listed). Renumbers every folder it lists.
int cale_din_cod(const std::string& cod, std::string& out) {
  out = ACTE;
  std::string c = taie(cod, MAX_COD);
  if (!cod_din_cifre(c)) return 0;
  std::vector<Intrare> lista;
  size_t inceput = 0;
  while (inceput <= c.size()) {
    size_t punct = c.find('.', inceput);
    if (punct == std::string::npos) punct = c.size();
    std::string bucata = c.substr(inceput, punct - inceput);
    inceput = punct + 1;
    if (bucata.empty()) continue;
    int dorit = ca_atoi(bucata);
    if (citeste_numerotat(out, lista) == 0) return 0;
    const Intrare* gasit = nullptr;
    for (const Intrare& e : lista)
      if (e.e_folder && numar_intrare(e) == dorit) {
        gasit = &e;
        break;
      }
    if (!gasit) return 0;
    out = uneste(out, gasit->nume);
  }
  return 1;
}

// Key of the document at `rel`: a live brought-out copy whose original
// opens stands for the original; a coded archive document has "C:<code>";
// anything else "A:<fingerprint>", through the register, which is loaded
// and saved when it changed. 0 for folders (flag set), unreadable files and
// a copy whose original is there but cannot be opened (the copy's own key
// would name another card).
int cheie_pentru(Sesiune& s, const std::string& rel, std::string& cheie, int* e_folder) {
  cheie.clear();
  if (e_folder) *e_folder = 0;
  std::string r = rel;
  if (const Adus* a = adus_dupa_rel(s, rel)) {
    int original = se_deschide_sau_lipseste(cale_completa(a->orig()));
    if (original < 0) return 0;
    if (original) r = a->orig();
  }
  std::string cale = cale_completa(r);
  if (este_folder(cale)) {
    if (e_folder) *e_folder = 1;
    return 0;
  }
  std::string cod = cod_din_cale(r, false);
  if (!cod.empty()) {
    cheie = cheie_cod(cod).text();
    return 1;
  }
  amprente_citeste(s);
  int64_t marime = 0, modificat = 0;
  std::string v;
  if (!p_info(cale, &marime, &modificat)) {
    // Without size and time the register cannot vouch for a stored value:
    // the content decides.
    if (!calculeaza_amprenta(cale, v)) return 0;
  } else if (!amprenta(s, r, cale, marime, modificat, v, true)) {
    return 0;
  }
  amprente_scrie(s);
  cheie = cheie_amprenta(v).text();
  return 1;
}

const Adus* adus_dupa_rel(Sesiune& s, const std::string& rel) {
  if (!incepe_cu(rel, PREFIX_ADUSE)) return nullptr;
  return adus_cu_nume(s, rel.substr(11));
}

const Adus* adus_dupa_orig(Sesiune& s, const std::string& rel) { return adus_cu_orig(s, rel); }
