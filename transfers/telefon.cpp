// The copy of one document into the phone folder "Pentru telefon".
#include <string>

#include "cabinet/fs.h"
#include "cabinet/nume.h"
#include "core/json.h"
#include "core/api.h"
#include "core/param.h"
#include "core/stare.h"
#include "transfers/transferuri.h"

namespace {

constexpr const char* FOLDER_TELEFON = "Pentru telefon";

// At the root of the cabinet's drive when ROOT has a drive letter, else
// inside ROOT.
std::string folder_telefon() {
  if (ROOT.size() >= 2 && ROOT[1] == ':') {
    return std::string(1, ROOT[0]) + ":" + SEP + FOLDER_TELEFON;
  }
  return uneste(ROOT, FOLDER_TELEFON);
}

}  // namespace

Raspuns api_telefon(Sesiune&, const Cerere& c) {
  std::string rel = param(c.q, "cale", CAP_CALE);
  if (!cale_relativa_buna(rel)) {
    return refuza(Motiv::CALE_NEPERMISA);
  }
  std::string sursa = cale_completa(rel);
  std::string folder = folder_telefon();
  if (!fa_folder(folder)) {
    return refuza(Motiv::TELEFON_NEFACUT);
  }
  // A copy cut by a crash would go over to the phone with the rest.
  sterge_neterminate(folder);
  // Never a name the phone folder's clean-up takes for a copy in the
  // making ("~x.nou"), nor one that names a device.
  std::string nume = nume_vizibil(fara_numar(ultima_componenta(rel)));
  if (nume.empty()) nume = nume_vizibil(ultima_componenta(rel));
  if (nume_rezervat(nume)) nume = varianta(nume, 2);
  std::string tinta = uneste(folder, nume);
  bool exista = static_cast<bool>(p_sterge_fisier(tinta));
  if (!copiaza(sursa, tinta)) {
    return refuza(Motiv::COPIE_NEFACUTA);
  }
  Buf b;
  JsonScriitor j(b);
  j.obiect().cheie("ok").valoare(true).cheie("folder").valoare(folder).cheie("nume").valoare(nume);
  j.cheie("exista").valoare(exista).gata();
  return json(std::move(b));
}
