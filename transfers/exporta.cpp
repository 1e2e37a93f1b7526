// The export copy into a folder picked by the user, and opening a cabinet
// file or folder with its default program.
#include <string>

#include "cabinet/fs.h"
#include "cabinet/nume.h"
#include "core/json.h"
#include "core/api.h"
#include "core/param.h"
#include "core/stare.h"
#include "transfers/transferuri.h"

namespace {

constexpr size_t CAP_NUME = 260;
// The copy's name taken from `cale` holds at most this many bytes.
constexpr size_t MAX_NUME_COPIE = 259;
// The remembered folder is the first line of "export.txt", at most this long.
constexpr size_t MAX_FOLDER_AMINTIT = 1023;
constexpr const char* TITLU_ALEGERE = "Unde pun copia actului?";

std::string fisier_export() { return uneste(TEHNIC, "export.txt"); }

std::string folder_amintit() {
  Fisier f(deschide_fisier(fisier_export(), "rb"));
  std::string linie;
  if (!f || !CititorLinii(f.get(), MAX_FOLDER_AMINTIT).citeste(linie)) return "";
  return linie;
}

// A picked drive root already ends with SEP ("E:\"): join without doubling.
std::string fara_sep_final(std::string folder) {
  if (!folder.empty() && folder.back() == SEP) folder.pop_back();
  return folder;
}

}  // namespace

Raspuns api_exporta(Sesiune&, const Cerere& c) {
  std::string rel = param(c.q, "cale", CAP_CALE);
  std::string nume = nume_vizibil(param(c.q, "nume", CAP_NUME));
  if (!cale_relativa_buna(rel)) {
    return refuza(Motiv::CALE_NEPERMISA);
  }
  std::string sursa = cale_completa(rel);
  if (!se_deschide(sursa) || este_folder(sursa)) {
    return refuza(Motiv::ACT_DISPARUT);
  }
  if (nume.empty()) nume = nume_vizibil(taie(ultima_componenta(rel), MAX_NUME_COPIE));

  std::string ales;
  Alegere a = p_alege_folder(TITLU_ALEGERE, folder_amintit(), ales);
  if (a == Alegere::ANULAT) {
    return json("{\"ok\":false,\"anulat\":true}");
  }
  if (a == Alegere::FARA_CALE) {
    return refuza(Motiv::FOLDER_NU_PE_DISC);
  }
  // Remembered even when the copy then fails; a failed write goes unsaid.
  scrie_sigur(fisier_export(), ales + "\n");

  // The picked folder is the user's: of the names there like a copy in the
  // making, only the one this copy is made under is the program's (copiaza
  // clears it, as a cut export of this name leaves it).
  std::string tinta;
  if (!loc_liber(fara_sep_final(ales), nume, tinta) || !copiaza(sursa, tinta)) {
    return refuza(Motiv::COPIERE_ESUATA);
  }
  Buf b;
  JsonScriitor(b).obiect().cheie("ok").valoare(true).cheie("unde").valoare(tinta).gata();
  return json(std::move(b));
}

Raspuns api_deschide(Sesiune&, const Cerere& c) {
  std::string rel = param(c.q, "cale", CAP_CALE);
  if (!cale_relativa_buna(rel)) {
    return refuza(Motiv::CALE_NEPERMISA);
  }
  // Opening a document never runs a program (the platform refuses too);
  // a folder opens whatever its name.
  if (p_tip_program(cale_completa(rel))) return refuza(Motiv::PROGRAM);
  if (!p_deschide(cale_completa(rel))) {
    return refuza(Motiv::DESCHIDERE_ESUATA);
  }
  Raspuns r = json("{\"ok\":true}");
  r.in_fata = ultima_componenta(rel);
  return r;
}
