// The three user parameters of the page, kept in "parametri.txt".
#include <cstdio>
#include <string>

#include "cabinet/fs.h"
#include "cabinet/nume.h"
#include "core/json.h"
#include "core/api.h"
#include "core/param.h"
#include "core/stare.h"
#include "transfers/transferuri.h"

namespace {

constexpr int NPARAMETRI = 3;
// Table order fixes the order of the file's lines and the answer's members.
constexpr const char* PARAMETRI[NPARAMETRI] = {"curs", "impozit", "rapid"};
// Values hold at most this many bytes.
constexpr size_t MAX_VALOARE_PARAMETRU = 255;
// Capacity handed to param(): at most 255 decoded bytes.
constexpr size_t CAP_PARAMETRU = MAX_VALOARE_PARAMETRU + 1;
// One read of the file takes at most this many bytes of a line.
constexpr size_t MAX_LINIE_PARAMETRI = 287;

std::string fisier_parametri() { return uneste(TEHNIC, "parametri.txt"); }

// Values from the file; a missing file leaves them empty. False when the file
// is there but cannot be read.
bool citeste_parametri(std::string (&val)[NPARAMETRI]) {
  auto [f, citit] = deschide_registru(fisier_parametri());
  if (!f) return citit;
  std::string linie;
  CititorLinii linii(f.get(), MAX_LINIE_PARAMETRI);
  while (linii.citeste(linie)) {
    size_t egal = linie.find('=');
    if (egal == std::string::npos) continue;
    std::string nume = linie.substr(0, egal);
    for (int i = 0; i < NPARAMETRI; i++) {
      if (nume == PARAMETRI[i]) val[i] = taie(linie.substr(egal + 1), MAX_VALOARE_PARAMETRU);
    }
  }
  return !p_ferror(f.get());
}

// A stored value stays on one line and never holds the separator.
std::string valoare_curata(std::string v) {
  for (char& c : v) {
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  }
  tai_spatii(v);
  for (char& c : v) {
    if (c == '=') c = ' ';
  }
  return v;
}

// {"ok":true,"curs":...,"impozit":...,"rapid":...}
Raspuns parametri_json(const std::string (&val)[NPARAMETRI]) {
  Buf b;
  JsonScriitor j(b);
  j.obiect().cheie("ok").valoare(true);
  for (int i = 0; i < NPARAMETRI; i++) j.cheie(PARAMETRI[i]).valoare(val[i]);
  j.gata();
  return json(std::move(b));
}

}  // namespace

// The values as the file has them ("" each when it cannot be read).
Raspuns api_parametri(Sesiune&, const Cerere&) {
  std::string val[NPARAMETRI];
  citeste_parametri(val);
  return parametri_json(val);
}

Raspuns api_parametri_salveaza(Sesiune&, const Cerere& c) {
  std::string val[NPARAMETRI];
  // Unread, the values not in the request would be saved empty.
  if (!citeste_parametri(val)) return refuza(Motiv::PARAMETRI_NESCRISI);
  std::string text;
  for (int i = 0; i < NPARAMETRI; i++) {
    if (are_param(c.q, PARAMETRI[i])) val[i] = valoare_curata(param(c.q, PARAMETRI[i], CAP_PARAMETRU));
    text += std::string(PARAMETRI[i]) + "=" + val[i] + "\n";
  }
  // The safe write keeps the old file whole when the new one fails.
  if (!scrie_sigur(fisier_parametri(), text)) return refuza(Motiv::PARAMETRI_NESCRISI);
  return parametri_json(val);
}
