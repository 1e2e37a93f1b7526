// The record-card store "date.txt": the field table, loading with its two
// conversions of older data (old "tip" values, "F:ACTE/..." folder keys),
// saving through "date.nou", re-keying, and the code-to-fingerprint
// hand-over made before a document goes to the trash.
#include "cabinet/fise.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "cabinet/amprente.h"
#include "cabinet/coduri.h"
#include "cabinet/fs.h"
#include "cabinet/lista.h"
#include "cabinet/sesiune.h"
#include "core/stare.h"

namespace {

// The head of each member of a card's object: `{"den":`, then `,"tip":` and
// on. The tree writes 19 of them for every document: made once here, they
// are appended without measuring or separating the keys.
struct CapCamp {
  char t[16] = {};
  size_t n = 0;
};
constexpr std::array<CapCamp, NCAMPURI> CAPETE_CAMPURI = [] {
  std::array<CapCamp, NCAMPURI> r{};
  for (int i = 0; i < NCAMPURI; i++) {
    CapCamp& c = r[i];
    c.t[c.n++] = i ? ',' : '{';
    c.t[c.n++] = '"';
    for (const char* p = CAMPURI[i]; *p; p++) c.t[c.n++] = *p;
    c.t[c.n++] = '"';
    c.t[c.n++] = ':';
  }
  return r;
}();

constexpr size_t MAX_LINIE = 8191;  // longer lines come in pieces
constexpr int CAMP_TIP = 1;
// An old folder key ("F:ACTE/<path>") has the folder's path where a code
// now is.
constexpr const char* PREFIX_ACTE_VECHI = "ACTE/";

// Old "tip" values and their replacements, applied in this order.
struct Inlocuire {
  const char* vechi;
  const char* nou;
};
constexpr Inlocuire VECHI[] = {
    {"contract", "act fara termen"},
    {"certificat", "act fara termen"},
    {"act identitate", "act cu termen"},
    {"imprumut/credit", "credit"},
    {"altele", ""},
};

std::string fisier_date() { return uneste(TEHNIC, "date.txt"); }

// The file's lines as the line reader (CititorLinii) gives them (pieces of at most `max`
// bytes up to and including a line feed, each cut at its first CR, LF or
// NUL and read past a byte-order mark), taken from the whole file read at
// once instead of line by line.
std::vector<std::string_view> linii(std::string_view text, size_t max) {
  std::vector<std::string_view> v;
  size_t i = 0;
  while (i < text.size()) {
    size_t capat = std::min(text.size(), i + max);
    const void* lf = std::memchr(text.data() + i, '\n', capat - i);
    size_t urm = lf ? static_cast<size_t>(static_cast<const char*>(lf) - text.data()) + 1 : capat;
    // The line ends at its first CR, LF or NUL; the only LF before `urm`
    // is the one that ends the piece.
    size_t n = (lf ? urm - 1 : urm) - i;
    if (const void* cr = std::memchr(text.data() + i, '\r', n))
      n = static_cast<size_t>(static_cast<const char*>(cr) - (text.data() + i));
    if (const void* nul = std::memchr(text.data() + i, 0, n))
      n = static_cast<size_t>(static_cast<const char*>(nul) - (text.data() + i));
    v.push_back(fara_bom(std::string_view(text.data() + i, n)));
    i = urm;
  }
  return v;
}

// A card of `r` from one line: the key up to the first tab, then the values.
void fisa_din_linie(RegistruFise& r, std::string_view linie) {
  size_t tab = linie.find('\t');
  Fisa& f = r.adauga(linie.substr(0, tab));
  std::string_view v[NCAMPURI];
  size_t n = 0;
  size_t inceput = tab;
  for (; n < NCAMPURI && inceput != std::string_view::npos; n++) {
    size_t urm = linie.find('\t', inceput + 1);
    size_t lung = urm == std::string_view::npos ? std::string_view::npos : urm - inceput - 1;
    std::string_view val = linie.substr(inceput + 1, lung);
    v[n] = val.substr(0, lungime_taiata(val, MAX_VALOARE));
    inceput = urm;
  }
  f.valori.seteaza_toate(v, n);
}

}  // namespace

Fisa* fisa_dupa_cheie(Sesiune& s, const std::string& cheie) { return s.fise.cauta(cheie); }

void fisa_recheie(Sesiune& s, Fisa* f, const std::string& cheie) { s.fise.recheie(*f, cheie); }

bool are_date(const Fisa* f) {
  if (!f) return false;
  for (size_t i = 0; i < NCAMPURI; i++)
    if (!f->valori.vede(i).empty()) return true;
  return false;
}

namespace {

// Loads a file of cards into `r` (a missing file: none). False when the
// file is there but cannot be read whole; `r` is then empty.
bool incarca_fise(const std::string& cale, RegistruFise& r) {
  r.goleste();
  auto [fis, citit] = deschide_registru(cale);
  if (!fis) return citit;
  std::string text;
  {
    char b[65536];
    size_t n;
    while ((n = p_citeste(fis.get(), b, sizeof b)) > 0) text.append(b, n);
  }
  if (p_ferror(fis.get())) {
    r.goleste();
    return false;
  }
  fis.reset();
  std::vector<std::string_view> randuri = linii(text, MAX_LINIE);
  // Room for every card at once: growing by doubling would hold the old
  // and the new array together, twice the cards' memory at the peak.
  r.goleste(randuri.size());
  for (std::string_view l : randuri)
    if (!l.empty()) fisa_din_linie(r, l);
  return true;
}

// Converts old "tip" values and "F:ACTE/..." folder keys; true when a
// card changed.
bool converteste_vechi(RegistruFise& r) {
  bool schimbat = false;
  for (Fisa& f : r) {
    for (const Inlocuire& v : VECHI)
      if (f.valori[CAMP_TIP] == v.vechi) {
        f.valori[CAMP_TIP] = v.nou;
        schimbat = true;
      }
    std::optional<Cheie> k = Cheie::citeste(f.cheie());
    if (k && k->fel == Cheie::Fel::FOLDER && k->rest.rfind(PREFIX_ACTE_VECHI, 0) == 0) {
      std::string cod = cod_din_cale(k->rest, true);
      if (!cod.empty()) {
        r.recheie(f, cheie_folder(cod).text());
        schimbat = true;
      }
    }
  }
  return schimbat;
}

}  // namespace

// Loads "date.txt" into s.fise (missing file: empty store), converts old
// "tip" values and "F:ACTE/..." folder keys, and saves at once when a
// conversion changed a card, so the file is rewritten at most once. Only
// a load that read the whole file (or found none) lets the store be
// written back (s.fise_citite): the cards it could not read would be lost.
bool date_citeste(Sesiune& s) {
  s.fise_citite = incarca_fise(fisier_date(), s.fise);
  s.fise_incarcate = true;
  if (!s.fise_citite) return 0;
  if (converteste_vechi(s.fise)) date_scrie(s);
  return true;
}

bool fise_citeste_copie(const std::string& cale, RegistruFise& r) {
  if (!incarca_fise(cale, r)) return false;
  converteste_vechi(r);
  return true;
}

bool date_scrie(Sesiune& s) {
  if (!s.fise_citite) return false;
  std::string t;
  for (const Fisa& f : s.fise) {
    if (f.cheie().empty()) continue;
    t += f.cheie();
    for (const std::string& v : f.valori) {
      t += '\t';
      t += v;
    }
    t += '\n';
  }
  // scrie_sigur writes "date.nou" beside "date.txt" and moves it over.
  return static_cast<bool>(scrie_sigur(fisier_date(), t));
}

bool fise_unite(const Valori& ramane, const Valori& vine, Valori& out) {
  bool incap = true;
  std::string_view v[NCAMPURI];
  std::string unite[NCAMPURI];
  for (size_t i = 0; i < NCAMPURI; i++) {
    std::string_view a = ramane.vede(i), b = vine.vede(i);
    if (b.empty() || a == b) {
      v[i] = a;
    } else if (a.empty()) {
      v[i] = b;
    } else {
      unite[i] = std::string(a) + SEPARATOR_UNIRE + std::string(b);
      if (unite[i].size() > MAX_VALOARE) {
        incap = false;
        unite[i].resize(MAX_VALOARE);
      }
      v[i] = unite[i];
    }
  }
  out.seteaza_toate(v, NCAMPURI);
  return incap;
}

namespace {

// The card already under `noua` that a card re-keyed there is joined to
// instead of replacing it: a fingerprint key's card with data, which
// belongs to every file of that content.
Fisa* fisa_de_unit(Sesiune& s, const std::string& noua) {
  std::optional<Cheie> k = Cheie::citeste(noua);
  if (!k || k->fel != Cheie::Fel::AMPRENTA) return nullptr;
  Fisa* f = s.fise.cauta(noua);
  return are_date(f) ? f : nullptr;
}

}  // namespace

bool fise_se_unesc(Sesiune& s, const std::string& veche, const std::string& noua) {
  if (veche == noua) return true;
  Fisa* acolo = fisa_de_unit(s, noua);
  Fisa* f = s.fise.cauta(veche);
  if (!acolo || !f) return true;
  Valori v;
  return fise_unite(acolo->valori, f->valori, v);
}

void fisa_muta(Sesiune& s, const std::string& veche, const std::string& noua) {
  if (veche == noua) return;
  // A document coming to its content's key (the trash, an unnumbered
  // place) finds there the card of a file of the same content: the two
  // become one card, which stays where it is, so that what was typed on
  // either is kept (fise_unite).
  if (Fisa* acolo = fisa_de_unit(s, noua)) {
    if (Fisa* f = s.fise.cauta(veche)) {
      Valori v;
      fise_unite(acolo->valori, f->valori, v);
      acolo->valori = v;
      fisa_recheie(s, f, "");
    }
    return;
  }
  if (Fisa* f = s.fise.cauta(noua)) fisa_recheie(s, f, "");
  if (Fisa* f = s.fise.cauta(veche)) fisa_recheie(s, f, noua);
}

bool elibereaza_pregateste(Sesiune& s, const std::string& rel, const std::string& cale,
                          std::string& cheie_cod, std::string& cheie_amp) {
  std::string cod = cod_din_cale(rel, false);
  if (cod.empty()) return false;
  cheie_cod = ::cheie_cod(cod).text();
  if (!s.fise.cauta(cheie_cod)) return false;
  std::string v;
  if (!calculeaza_amprenta(cale, v)) return false;
  cheie_amp = cheie_amprenta(v).text();
  return true;
}

Fisa* fisa_act_fiset(Sesiune& s, const std::string& rel, const std::string& cale, Intrare& e) {
  std::string cod = cod_din_cale(rel, false);
  if (!cod.empty()) return fisa_dupa_cheie(s, cheie_cod(cod).text());
  // Only a document without a code needs its size and time.
  intrare_info(cale, e);
  std::string amp;
  if (!amprenta(s, rel, cale, e.marime, e.modificat, amp)) return nullptr;
  return fisa_dupa_cheie(s, cheie_amprenta(amp).text());
}

// The object the writer would make member by member, written straight
// into its text.
void fisa_json(JsonScriitor& j, const Fisa* f) {
  Buf& b = j.valoare_in_text();
  for (int i = 0; i < NCAMPURI; i++) {
    b.append(CAPETE_CAMPURI[i].t, CAPETE_CAMPURI[i].n);
    b_json(b, f ? f->valori.vede(i) : std::string_view());
  }
  b += '}';
}

bool fisa_are_geaman(Sesiune& s, const std::string& veche, const std::vector<std::string>& afara,
                     const std::string& inca) {
  std::optional<Cheie> k = Cheie::citeste(veche);
  if (!k || k->fel != Cheie::Fel::AMPRENTA || !fisa_dupa_cheie(s, veche)) return false;
  amprente_citeste(s);
  return amprenta_folosita(s, k->rest, afara, true, inca);
}

void fisa_urmeaza(Sesiune& s, const std::string& veche, const std::string& noua, bool geaman) {
  if (!geaman || veche == noua) {
    fisa_muta(s, veche, noua);
    return;
  }
  const Fisa* f = fisa_dupa_cheie(s, veche);
  if (!f) return;
  Valori v = f->valori;  // copied before the append may move the cards
  if (Fisa* vechea = fisa_dupa_cheie(s, noua)) s.fise.recheie(*vechea, "");
  s.fise.adauga(noua, v);
}
