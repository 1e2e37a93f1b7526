// Conflict copies (see conflicte.h): the register names, the rule that
// tells a sync tool's copy by its name, and the walk over TEHNIC and the
// archive that lists them.
#include "cabinet/conflicte.h"

#include <algorithm>

#include "cabinet/lista.h"
#include "cabinet/nume.h"
#include "core/stare.h"
#include "core/text.h"

// "blocare.txt" is the cabinet lock; "date_inainte_de_v16.txt" the cards
// as they were before the version 16 migration.
const char* const REGISTRE[] = {"date.txt",   "amprente.txt", "aduse.txt",
                                "aduse_amprente.txt", "parametri.txt", "export.txt",
                                "jurnal.txt", "blocare.txt", "date_inainte_de_v16.txt"};
const size_t NREGISTRE = sizeof REGISTRE / sizeof REGISTRE[0];

namespace {

constexpr std::string_view EXTENSIE = ".txt";
constexpr std::string_view SYNCTHING = ".sync-conflict-";
constexpr const char* FOLDER_TEXTE = "texte";
// Archive folders are entered down to this depth, as the tree does.
constexpr int MAX_ADANCIME_CONFLICTE = 12;

bool incepe_fara_caz(std::string_view s, std::string_view p) {
  return s.size() >= p.size() && egal_fara_caz(s.substr(0, p.size()), p);
}

// What a sync tool puts between a file's name and its extension. An
// underscore is not among them: "date_inainte_de_v16" is a name of its own.
bool adaos_de_conflict(std::string_view a) {
  if (incepe_fara_caz(a, SYNCTHING)) return a.size() > SYNCTHING.size();
  if (a.size() >= 2 && a[0] == '-') return true;
  if (!a.empty() && a[0] == ' ') a.remove_prefix(1);
  return a.size() >= 3 && a.front() == '(' && a.back() == ')';
}

// True and the name without its ".txt" (any case) in `rest`.
bool fara_extensie(std::string_view nume, std::string_view& rest) {
  if (nume.size() <= EXTENSIE.size()) return false;
  if (!egal_fara_caz(nume.substr(nume.size() - EXTENSIE.size()), EXTENSIE)) return false;
  rest = nume.substr(0, nume.size() - EXTENSIE.size());
  return true;
}

bool hex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

char mica(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

void tehnic_conflicte(std::vector<std::string>& out) {
  std::vector<Intrare> lista;
  // Every entry: a folder of texts holds up to 256 parts and their copies.
  lista_nume(TEHNIC, lista, CAP_LISTA_COPIE);
  for (const Intrare& e : lista)
    if (!e.e_folder && !registru_copiat(e.nume).empty()) out.push_back("tehnic/" + e.nume);
  lista_nume(uneste(TEHNIC, FOLDER_TEXTE), lista, CAP_LISTA_COPIE);
  for (const Intrare& e : lista)
    if (!e.e_folder && !parte_texte_copiata(e.nume).empty())
      out.push_back(std::string("tehnic/") + FOLDER_TEXTE + "/" + e.nume);
}

// Appends the entries of `cale` (relative `rel`) that share their position
// with another entry of their kind, then does the same in each numbered
// subfolder: only those carry codes, which the shared position makes
// ambiguous.
void acte_conflicte(const std::string& cale, const std::string& rel, int adancime,
                    std::vector<std::string>& out) {
  std::vector<Intrare> lista;
  // Names alone: the walk covers the whole archive at every refresh.
  lista_nume(cale, lista, CAP_LISTA);
  sorteaza(lista);  // entries of one position are next to each other
  for (size_t i = 0; i < lista.size();) {
    int n = numar_intrare(lista[i]);
    size_t j = i + 1;
    while (j < lista.size() && n >= 0 && numar_intrare(lista[j]) == n) j++;
    if (n >= 0) {
      for (int folder = 0; folder < 2; folder++) {
        size_t cate = 0;
        for (size_t k = i; k < j; k++) cate += lista[k].e_folder == folder;
        if (cate < 2) continue;
        for (size_t k = i; k < j; k++)
          if (lista[k].e_folder == folder) out.push_back(rel + "/" + lista[k].nume);
      }
    }
    i = j;
  }
  if (adancime >= MAX_ADANCIME_CONFLICTE) return;
  for (const Intrare& e : lista)
    if (e.e_folder && numar_intrare(e) >= 0)
      acte_conflicte(uneste(cale, e.nume), rel + "/" + e.nume, adancime + 1, out);
}

}  // namespace

std::string registru_copiat(std::string_view nume) {
  std::string_view rest;
  if (!fara_extensie(nume, rest)) return "";
  for (size_t i = 0; i < NREGISTRE; i++) {
    std::string_view r(REGISTRE[i]);
    std::string_view baza = r.substr(0, r.size() - EXTENSIE.size());
    if (incepe_fara_caz(rest, baza) && adaos_de_conflict(rest.substr(baza.size())))
      return REGISTRE[i];
  }
  return "";
}

std::string parte_texte_copiata(std::string_view nume) {
  std::string_view rest;
  if (!fara_extensie(nume, rest) || rest.size() < 2 || !hex(rest[0]) || !hex(rest[1]) ||
      !adaos_de_conflict(rest.substr(2)))
    return "";
  return std::string{mica(rest[0]), mica(rest[1])} + std::string(EXTENSIE);
}

std::vector<std::string> conflicte_gaseste() {
  std::vector<std::string> out;
  tehnic_conflicte(out);
  acte_conflicte(ACTE, "ACTE", 0, out);
  std::sort(out.begin(), out.end());
  return out;
}
