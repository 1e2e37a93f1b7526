// The record-card store "date.txt": the field table, loading with its two
// conversions of older data (old "tip" values, "F:ACTE/..." folder keys),
// saving through "date.nou", re-keying, and the code-to-fingerprint
// hand-over made before a document goes to the trash.
#include "cabinet/fise.h"

#include "cabinet/amprente.h"
#include "cabinet/coduri.h"
#include "cabinet/fs.h"
#include "server/globale.h"

const char* const CAMPURI[NCAMPURI] = {
    "den",     "tip",        "emit",    "data",      "exp",
    "suma",    "moneda",     "prima",   "per",       "rate",
    "cu",      "obs",        "titular", "principal", "procent",
    "impozit", "constituit", "luni",    "scadenta"};

std::vector<Fisa> FIS;

namespace {

constexpr size_t MAX_LINIE = 8191;  // longer lines come in pieces
constexpr int CAMP_TIP = 1;
constexpr const char* PREFIX_FOLDER_VECHI = "F:ACTE/";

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

Fisa fisa_din_linie(const std::string& linie) {
  Fisa f;
  size_t tab = linie.find('\t');
  f.cheie = taie(std::string_view(linie).substr(0, tab), MAX_CHEIE);
  size_t inceput = tab;
  for (int i = 0; i < NCAMPURI && inceput != std::string::npos; i++) {
    size_t urm = linie.find('\t', inceput + 1);
    size_t lung =
        urm == std::string::npos ? std::string::npos : urm - inceput - 1;
    f.valori[i] =
        taie(std::string_view(linie).substr(inceput + 1, lung), MAX_VALOARE);
    inceput = urm;
  }
  return f;
}

Fisa* fisa_vie(const std::string& cheie) {
  if (cheie.empty()) return nullptr;
  for (Fisa& f : FIS)
    if (f.cheie == cheie) return &f;
  return nullptr;
}

}  // namespace

Fisa* fisa_dupa_cheie(const std::string& cheie) { return fisa_vie(cheie); }

bool are_date(const Fisa* f) {
  if (!f) return false;
  for (const std::string& v : f->valori)
    if (!v.empty()) return true;
  return false;
}

// Loads "date.txt" into FIS (missing file: empty store), converts old
// "tip" values and "F:ACTE/..." folder keys, and saves at once when a
// conversion changed a card, so the file is rewritten at most once.
void date_citeste() {
  FIS.clear();
  Fisier fis(p_fopen(fisier_date(), "rb"));
  if (!fis) return;
  std::string linie;
  while (citeste_linie(fis.get(), MAX_LINIE, linie))
    if (!linie.empty()) FIS.push_back(fisa_din_linie(linie));
  fis.reset();

  bool schimbat = false;
  for (Fisa& f : FIS) {
    for (const Inlocuire& v : VECHI)
      if (f.valori[CAMP_TIP] == v.vechi) {
        f.valori[CAMP_TIP] = v.nou;
        schimbat = true;
      }
    if (f.cheie.rfind(PREFIX_FOLDER_VECHI, 0) == 0) {
      std::string cod = cod_din_cale(f.cheie.substr(2), true);
      if (!cod.empty()) {
        f.cheie = taie("F:" + cod, MAX_CHEIE);
        schimbat = true;
      }
    }
  }
  if (schimbat) date_scrie();
}

int date_scrie() {
  std::string s;
  for (const Fisa& f : FIS) {
    if (f.cheie.empty()) continue;
    s += f.cheie;
    for (const std::string& v : f.valori) {
      s += '\t';
      s += v;
    }
    s += '\n';
  }
  // scrie_sigur writes "date.nou" beside "date.txt" and moves it over.
  return scrie_sigur(fisier_date(), s);
}

void fisa_muta(const std::string& veche, const std::string& noua) {
  if (veche == noua) return;
  if (Fisa* f = fisa_vie(noua)) f->cheie.clear();
  if (Fisa* f = fisa_vie(veche)) f->cheie = taie(noua, MAX_CHEIE);
}

int elibereaza_pregateste(const std::string& rel, const std::string& cale,
                          std::string& cheie_cod, std::string& cheie_amp) {
  std::string cod = cod_din_cale(rel, false);
  if (cod.empty()) return 0;
  cheie_cod = "C:" + cod;
  if (!fisa_vie(cheie_cod)) return 0;
  std::string v;
  if (!calculeaza_amprenta(cale, v)) return 0;
  cheie_amp = "A:" + v;
  return 1;
}
