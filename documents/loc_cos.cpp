// Putting a trash entry back where it came from: into the archive folder
// it was sent from (found by its code when it was renamed since), under
// its old position when that is free (else the first free one after it,
// else the first free one), with its card moved from its content's key to
// the code it takes. The steps in the order filing takes them: the
// re-key noted in the journal, the file moved, the cards saved, and only
// then the entry's place forgotten.
#include <cstdio>
#include <string>
#include <vector>

#include "cabinet/aduse.h"
#include "cabinet/coduri.h"
#include "cabinet/fise.h"
#include "cabinet/fs.h"
#include "cabinet/jurnal.h"
#include "cabinet/lista.h"
#include "cabinet/loc_cos.h"
#include "cabinet/nume.h"
#include "cabinet/amprente.h"
#include "core/json.h"
#include "core/param.h"
#include "core/stare.h"
#include "documents/documente.h"

namespace {

constexpr size_t CAP_NUME_COS = 256;  // `nume`: at most 255 bytes
constexpr size_t LUNG_STAMP = 16;     // "YYYYMMDD-HHMMSS " (cabinet/sters)
constexpr int MAX_POZITIE = 99;

// As the other trash routes: a name of STERS itself, nothing else.
bool nume_bun_in_cos(const std::string& nume) {
  if (nume.empty() || nume == "." || nume == "..") return false;
  if (nume.find_first_of("/\\:") != std::string::npos) return false;
  return nume[0] != '.' && nume[0] != '~';
}

// The position to take in a folder whose entries are `lista`: `vechi` when
// no entry holds it, else the first free one after it, else the first free
// one at all; -1 when every position is taken.
int pozitie_libera(const std::vector<Intrare>& lista, int vechi) {
  std::vector<bool> luat(MAX_POZITIE + 1, false);
  for (const Intrare& e : lista) {
    int k = numar_intrare(e);
    if (k >= 1 && k <= MAX_POZITIE) luat[static_cast<size_t>(k)] = true;
  }
  if (vechi >= 1 && vechi <= MAX_POZITIE) {
    for (int k = vechi; k <= MAX_POZITIE; k++)
      if (!luat[static_cast<size_t>(k)]) return k;
  }
  for (int k = 1; k <= MAX_POZITIE; k++)
    if (!luat[static_cast<size_t>(k)]) return k;
  return -1;
}

}  // namespace

// /api/sters/la_loc?nume=...: the trash entry `nume` goes back to the
// place recorded for it. Answers {"ok":true,"cale":"ACTE/...","cod":...};
// nothing has changed after a refusal.
Raspuns api_sters_la_loc(Sesiune& s, const Cerere& c) {
  std::string nume = param(c.q, "nume", CAP_NUME_COS);
  if (!nume_bun_in_cos(nume)) return refuza(Motiv::CALE_NEPERMISA);
  std::string din = uneste(STERS, nume);
  if (este_folder(din) || !se_deschide(din)) return refuza(Motiv::NU_E_IN_COS);
  bool citit = true;
  std::string rel = loc_din_cos(locuri_cos_citeste(citit), nume);
  // The file is the program's, but anyone may edit it: a place outside the
  // archive is no place.
  size_t bara = rel.rfind('/');
  if (rel.empty() || bara == std::string::npos || !cale_relativa_buna(rel) ||
      !incepe_cu(rel, "ACTE/"))
    return refuza(Motiv::LOC_NECUNOSCUT);
  std::string folder = cale_completa(rel.substr(0, bara));
  // Renamed since, a folder keeps its code.
  std::string cod_loc = cod_folder_loc(rel);
  if (!este_folder(folder) && (cod_loc.empty() || !cale_din_cod(s, cod_loc, folder)))
    return refuza(Motiv::LOC_LIPSA);

  std::vector<Intrare> lista;
  bool listat = false;
  citeste_numerotat(s, folder, lista, &listat);
  // Unread, the folder would look empty and a taken position free.
  if (!listat) return refuza(Motiv::MUTARE_ESUATA);
  Intrare vechi;
  vechi.nume = ultima_componenta(rel);
  int n = pozitie_libera(lista, numar_intrare(vechi));
  if (n < 0) return refuza(Motiv::FOLDER_PLIN);

  // The name it had, with the position it takes now.
  std::string fara_stamp = nume.size() > LUNG_STAMP ? nume.substr(LUNG_STAMP) : nume;
  std::string rest = fara_numar(ultima_componenta(rel));
  if (rest.empty()) rest = fara_numar(fara_stamp);
  char pozitie[24];
  std::snprintf(pozitie, sizeof pozitie, "%02d", n);
  std::string nume_fisier = std::string(pozitie) + " - " + rest;
  if (!incape(folder, nume_fisier)) return refuza(Motiv::CALE_PREA_LUNGA);
  std::string cale_noua = uneste(folder, nume_fisier);

  if (!date_citeste(s)) return refuza(Motiv::FISE_NECITITE);
  Intrare pusa;
  pusa.nume = nume_fisier;
  std::string cod = cod_copil(cod_folder(folder), pusa);
  std::string cheie_noua = cheie_cod(cod).text();
  // In the trash its card is keyed by its content; unread, the card would
  // stay behind under that key.
  std::string amp, cheie_veche;
  if (!calculeaza_amprenta(din, amp)) return refuza(Motiv::MUTARE_ESUATA);
  if (fisa_dupa_cheie(s, cheie_amprenta(amp).text())) cheie_veche = cheie_amprenta(amp).text();
  std::string rel_nou = rel_din_acte(cale_noua);
  // A twin elsewhere (the desk, a copy, the trash) keeps the content's
  // card; the document put back takes a copy, noted as one.
  bool geaman = false;
  if (are_date(fisa_dupa_cheie(s, cheie_veche))) {
    aduse_citeste(s);  // unread, every copy keeps its content's card
    geaman = fisa_are_geaman(s, cheie_veche, {"STERS/" + nume, rel_nou});
  }
  if (!cheie_veche.empty() && !(geaman ? jurnal_noteaza_copie(s, cheie_veche, cheie_noua, rel_nou)
                                         : jurnal_noteaza(s, cheie_veche, cheie_noua, rel_nou)))
    return refuza(Motiv::JURNAL_NESCRIS);
  if (!redenumeste(din, cale_noua)) {
    if (!cheie_veche.empty()) jurnal_renunta(s);
    return refuza(Motiv::MUTARE_ESUATA);
  }
  bool salvat = true;
  if (!cheie_veche.empty()) {
    fisa_urmeaza(s, cheie_veche, cheie_noua, geaman);
    salvat = date_scrie(s) != 0;
  }
  // A failed save keeps the journal: the next request re-keys the card.
  jurnal_inchide(s, salvat);
  loc_cos_uita(nume);

  Buf b;
  JsonScriitor j(b);
  j.obiect().cheie("ok").valoare(true).cheie("cale").valoare(rel_nou);
  j.cheie("cod").valoare(cod).gata();
  return json(std::move(b));
}
