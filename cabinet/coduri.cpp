// Document codes (path <-> dotted positions), the key rule of record cards
// ("C:" code, "A:" fingerprint; Cheie makes and reads every kind), and the
// brought-out lookups.
#include "cabinet/coduri.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <optional>
#include <vector>

#include "cabinet/amprente.h"
#include "cabinet/fise.h"
#include "cabinet/fs.h"
#include "cabinet/jurnal.h"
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
// `out`; false when a step matches no folder or is not made of digits (then
// before any folder is listed). Renumbers every folder it lists.
bool cale_din_cod(Sesiune& s, const std::string& cod, std::string& out) {
  out = ACTE;
  std::string c = taie(cod, MAX_COD);
  if (!cod_din_cifre(c)) return false;
  std::vector<Intrare> lista;
  size_t inceput = 0;
  while (inceput <= c.size()) {
    size_t punct = c.find('.', inceput);
    if (punct == std::string::npos) punct = c.size();
    std::string bucata = c.substr(inceput, punct - inceput);
    inceput = punct + 1;
    if (bucata.empty()) continue;
    int dorit = ca_atoi(bucata);
    if (citeste_numerotat(s, out, lista) == 0) return false;
    const Intrare* gasit = nullptr;
    for (const Intrare& e : lista)
      if (e.e_folder && numar_intrare(e) == dorit) {
        gasit = &e;
        break;
      }
    if (!gasit) return false;
    out = uneste(out, gasit->nume);
  }
  return true;
}

// Key of the document at `rel`: a live brought-out copy whose original
// opens stands for the original; a coded archive document has "C:<code>";
// anything else "A:<fingerprint>", through the register, which is loaded
// and saved when it changed. 0 for folders (flag set), unreadable files and
// a copy whose original is there but cannot be opened (the copy's own key
// would name another card).
bool cheie_pentru(Sesiune& s, const std::string& rel, std::string& cheie, bool* e_folder) {
  cheie.clear();
  if (e_folder) *e_folder = false;
  std::string r = rel;
  if (const Adus* a = adus_dupa_rel(s, rel)) {
    Original o = original_adus(s, *a);
    if (o == Original::SCHIMBAT || o == Original::BLOCAT) return false;
    if (o == Original::ACOLO) r = a->orig();
  }
  std::string cale = cale_completa(r);
  if (este_folder(cale)) {
    if (e_folder) *e_folder = true;
    return false;
  }
  std::string cod = cod_din_cale(r, false);
  if (!cod.empty()) {
    cheie = cheie_cod(cod).text();
    return true;
  }
  amprente_citeste(s);
  int64_t marime = 0, modificat = 0;
  std::string v;
  if (!p_info(cale, &marime, &modificat)) {
    // Without size and time the register cannot vouch for a stored value:
    // the content decides.
    if (!calculeaza_amprenta(cale, v)) return false;
  } else if (!amprenta(s, r, cale, marime, modificat, v, true)) {
    return false;
  }
  amprente_scrie(s);
  cheie = cheie_amprenta(v).text();
  return true;
}

Original original_adus(Sesiune& s, const Adus& a) {
  if (a.plecat()) return Original::LIPSA;
  std::string cale = cale_completa(a.orig());
  Prezenta deschis = se_deschide_sau_lipseste(cale);
  if (deschis == Prezenta::LIPSA) return Original::LIPSA;
  if (deschis == Prezenta::NEDESCHIS) return Original::BLOCAT;
  if (este_folder(cale)) return Original::SCHIMBAT;
  amprente_citeste(s);
  int64_t marime = 0, modificat = 0;
  std::string v;
  // A file only in the cloud is not downloaded to be checked: it is taken
  // for the original, as before fingerprints were kept.
  bool are = p_info(cale, &marime, &modificat) && amprenta(s, a.orig(), cale, marime, modificat, v);
  amprente_scrie(s);
  if (!are) return p_doar_in_nor(cale) ? Original::ACOLO : Original::BLOCAT;
  if (a.amp().empty()) {
    s.aduse.pune_amp(a, v);
    return Original::ACOLO;
  }
  return v == a.amp() ? Original::ACOLO : Original::SCHIMBAT;
}

const Adus* adus_dupa_rel(Sesiune& s, const std::string& rel) {
  if (!incepe_cu(rel, PREFIX_ADUSE)) return nullptr;
  std::string nume = rel.substr(std::string_view(PREFIX_ADUSE).size());
  if (const Adus* a = adus_cu_nume(s, nume)) return a;
  // Windows opens "X.PDF" for the copy "x.pdf": the copy's row goes with it.
  for (const Adus& a : s.aduse)
    if (!a.nume().empty() && p_acelasi_nume(a.nume(), nume)) return &a;
  return nullptr;
}

const Adus* adus_dupa_orig(Sesiune& s, const std::string& rel) {
  if (const Adus* a = adus_cu_orig(s, rel)) return a;
  // Windows reaches the original by any letter case of its path: the row
  // still holds it. Asked for every document of the tree, so only rows of
  // the same length are compared.
  for (const auto& [unitati, i] : s.aduse.cu_unitati(unitati_utf16(rel))) {
    const Adus& a = s.aduse[i];
    if (!a.nume().empty() && !a.plecat() && p_acelasi_nume(a.orig(), rel)) return &a;
  }
  return nullptr;
}

const Adus* adus_scos(Sesiune& s, const std::string& rel) {
  const Adus* a = adus_dupa_orig(s, rel);
  if (!a || original_adus(s, *a) != Original::SCHIMBAT) return a;
  // A later copy of the document now there has a row of its own. The rows
  // are taken first: checking an original may change the register.
  std::vector<size_t> randuri;
  for (const auto& [unitati, i] : s.aduse.cu_unitati(unitati_utf16(rel))) randuri.push_back(i);
  for (size_t i : randuri) {
    const Adus& b = s.aduse[i];
    if (&b != a && !b.nume().empty() && !b.plecat() && p_acelasi_nume(b.orig(), rel) &&
        original_adus(s, b) != Original::SCHIMBAT)
      return &b;
  }
  return nullptr;
}

namespace {

// The relative path ("ACTE/...") of a full path below ACTE.
std::string rel_sub_acte(const std::string& cale) {
  std::string rel = "ACTE" + cale.substr(std::min(cale.size(), ACTE.size()));
  for (char& c : rel)
    if (c == SEP) c = '/';
  return rel;
}

// Levels below a folder that the walk of its documents goes down.
constexpr int ADANCIME_RECHEIERE = 12;

// A card that follows a document the listing numbers: from `veche` to
// `noua`, the document's key before (at `din`) and after. A `geaman`'s
// card stays under `veche` for another file of that content, and the
// document takes a copy. `nota`: its entry in the journal, once noted.
struct Recheiere {
  std::string veche, noua, din;
  bool geaman = false;
  size_t nota = SIZE_MAX;
};

// The re-key of the document at `din` that will lie at `in` (relative
// paths), when it has a card with data and `in` gives it a code. False
// when its key cannot be told (it could not be read).
bool recheiere_act(Sesiune& s, const std::string& din, const std::string& in,
                   std::vector<Recheiere>& chei) {
  std::string cod = cod_din_cale(in, false);
  if (cod.empty()) return true;
  std::string veche;
  if (!cheie_pentru(s, din, veche, nullptr)) return false;
  std::string noua = cheie_cod(cod).text();
  if (veche != noua && are_date(fisa_dupa_cheie(s, veche))) chei.push_back({veche, noua, din});
  return true;
}

// The re-keys of the numbered documents below the folder `cale` (relative
// path `din`) once it lies at `in`.
bool recheieri_folder(Sesiune& s, const std::string& cale, const std::string& din,
                      const std::string& in, int adancime, std::vector<Recheiere>& chei) {
  std::vector<Intrare> lista;
  bool citit = false;
  lista_intrari(cale, lista, CAP_LISTA, &citit);
  if (!citit) return false;
  for (const Intrare& e : lista) {
    if (e.nume.empty() || numar_intrare(e) < 0) continue;
    std::string d = din + "/" + e.nume, i = in + "/" + e.nume;
    bool bun = e.e_folder ? adancime >= ADANCIME_RECHEIERE ||
                                recheieri_folder(s, uneste(cale, e.nume), d, i, adancime + 1, chei)
                          : recheiere_act(s, d, i, chei);
    if (!bun) return false;
  }
  return true;
}

// Marks the re-keys of one renamed entry whose fingerprint card another
// file keeps: a later document of the entry with the same key (the last
// one takes the card), or a file outside the entry's documents (the desk,
// the copies, the trash, the archive, and the listed folder `folder`, whose
// other new files this listing numbers next). Only a fingerprint card with
// data gets here, so the search is rare.
void marcheaza_gemeni(Sesiune& s, std::vector<Recheiere>& chei, const std::string& rel_din,
                      const std::string& folder) {
  std::vector<std::string> afara{rel_din};
  for (const Recheiere& r : chei) afara.push_back(r.din);
  std::vector<std::pair<std::string, bool>> stiute;  // one search per key
  for (size_t i = 0; i < chei.size(); i++) {
    Recheiere& r = chei[i];
    std::optional<Cheie> k = Cheie::citeste(r.veche);
    if (!k || k->fel != Cheie::Fel::AMPRENTA) continue;
    for (size_t j = i + 1; j < chei.size() && !r.geaman; j++) r.geaman = chei[j].veche == r.veche;
    if (r.geaman) continue;
    auto gasit = std::find_if(stiute.begin(), stiute.end(),
                              [&](const auto& p) { return p.first == r.veche; });
    if (gasit == stiute.end()) {
      stiute.emplace_back(r.veche, fisa_are_geaman(s, r.veche, afara, folder));
      gasit = std::prev(stiute.end());
    }
    r.geaman = gasit->second;
  }
}

}  // namespace

size_t citeste_numerotat(Sesiune& s, const std::string& folder, std::vector<Intrare>& out,
                         bool* citit, bool* neredenumit, Urmeaza ce, Info info) {
  const bool cu_fise = ce == Urmeaza::FISE_SI_ADUSE;
  const size_t inainte = s.jurnal.note.size();
  std::vector<Recheiere> facute;
  bool randuri = false, amprente_puse = false;
  auto redenumeste_intrare = [&](const std::string& din, const std::string& in, bool e_folder) {
    if (cu_fise && !s.fise_incarcate) date_citeste(s);
    if (!s.aduse_incarcate) aduse_citeste(s);
    // Cards or rows that could not be read cannot be followed.
    if ((cu_fise && !s.fise_citite) || !s.aduse_citite) return false;
    std::string rel_din = rel_sub_acte(din), rel_in = rel_sub_acte(in);
    std::vector<Recheiere> chei;
    if (cu_fise) {
      bool stiut = e_folder ? recheieri_folder(s, din, rel_din, rel_in, 0, chei)
                            : recheiere_act(s, rel_din, rel_in, chei);
      if (!stiut) return false;
      marcheaza_gemeni(s, chei, rel_din, rel_sub_acte(folder));
      // A document numbered before in this listing whose card this one
      // shares (its twin was not found then: in a folder dropped in)
      // takes a copy instead, the last one the card.
      for (Recheiere& f : facute)
        if (!f.geaman && std::any_of(chei.begin(), chei.end(),
                                     [&](const Recheiere& r) { return r.veche == f.veche; })) {
          f.geaman = true;
          jurnal_fa_copie(s, f.nota);
        }
    }
    // A copied card is noted as a copy: replayed as a move, it would take
    // the twin's card.
    std::vector<std::pair<std::string, std::string>> note;
    std::vector<bool> copii;
    for (const Recheiere& r : chei) {
      note.emplace_back(r.veche, r.noua);
      copii.push_back(r.geaman);
    }
    // A brought-out copy of the document (or of one below the folder)
    // keeps standing for it under its new name.
    bool cu_randuri = aduse_urmeaza_locul(s, rel_din, rel_in, false);
    size_t notate = s.jurnal.note.size();
    if ((cu_randuri && !jurnal_noteaza_aduse(s, rel_din, rel_in)) ||
        !jurnal_noteaza(s, note, rel_in, copii)) {
      jurnal_renunta(s, s.jurnal.note.size() - notate);
      return false;
    }
    for (size_t i = 0; i < chei.size(); i++) chei[i].nota = s.jurnal.note.size() - chei.size() + i;
    if (!redenumeste(din, in)) {
      jurnal_renunta(s, s.jurnal.note.size() - notate);
      return false;
    }
    if (cu_randuri) {
      aduse_urmeaza_locul(s, rel_din, rel_in, true);
      randuri = true;
    }
    // Its content is found at its new name before any listing asks (a
    // twin's search goes by the register), when the register knew it; the
    // file is not read for it.
    if (e_folder) {
      amprente_urmeaza_folderul(s, rel_din, rel_in);
    } else if (int64_t marime = 0, modificat = 0; p_info(in, &marime, &modificat)) {
      std::string v;
      if (amprenta_stiuta(s, rel_din, marime, modificat, v)) {
        amprenta_pune(s, rel_in, marime, modificat, v);
        amprente_puse = true;
      }
    }
    facute.insert(facute.end(), chei.begin(), chei.end());
    return true;
  };
  size_t n = citeste_numerotat(folder, out, citit, neredenumit, redenumeste_intrare, info);
  if (amprente_puse) amprente_scrie(s);
  if (s.jurnal.note.size() == inainte) return n;
  for (const Recheiere& r : facute) fisa_urmeaza(s, r.veche, r.noua, r.geaman);
  // A failed save keeps the journal: the next request re-keys the cards and
  // moves the rows.
  bool salvat = facute.empty() || date_scrie(s);
  if (randuri && !aduse_scrie(s)) salvat = false;
  jurnal_inchide_de_la(s, inainte, salvat);
  return n;
}
