// Moving a batch of archived documents, into one folder's next positions or
// back to the paths given line by line (`inapoi`); each card follows its
// document from the old code key to the new one. A refused line is only
// counted and moves nothing.
#include <cstdio>
#include <vector>

#include "cabinet/aduse.h"
#include "cabinet/amprente.h"
#include "cabinet/coduri.h"
#include "cabinet/fise.h"
#include "cabinet/fs.h"
#include "cabinet/jurnal.h"
#include "cabinet/lista.h"
#include "cabinet/nume.h"
#include "core/json.h"
#include "core/param.h"
#include "core/stare.h"
#include "documents/documente.h"

namespace {

// Destination of one line, or "" when the line is refused. `sari` is set
// when the document already lies in the target folder.
std::string destinatie_in_folder(Sesiune& s, const std::string& rel, const std::string& folder,
                                 bool& sari) {
  // The folders are compared, not their codes: every unnumbered folder has
  // the code "", as ACTE itself has.
  size_t bara = rel.rfind('/');
  if (cale_completa(rel.substr(0, bara)) == folder) {
    sari = true;
    return "";
  }
  std::vector<Intrare> lista;
  bool citit = false;
  citeste_numerotat(s, folder, lista, &citit);
  // Unread, the folder would look empty and a position be taken twice.
  if (!citit) return "";
  int m = numar_maxim(lista);
  if (m > MAX_POZITIE_LIBERA) return "";
  char pozitie[24];
  std::snprintf(pozitie, sizeof pozitie, "%02d - ", m + 1);
  std::string nume = pozitie + fara_numar(ultima_componenta(rel));
  // A cut path would move the document under a shortened name.
  if (!incape(folder, nume)) return "";
  return uneste(folder, nume);
}

std::string destinatie_inapoi(const std::string& nou) {
  if (!incepe_cu(nou, "ACTE/") || !cale_relativa_buna(nou)) return "";
  std::string cale = cale_completa(nou);
  if (cale.size() > MAX_CALE || se_deschide(cale)) return "";
  size_t sep = cale.rfind(SEP);
  if (sep == std::string::npos || !este_folder(cale.substr(0, sep))) return "";
  // The position the document comes back to may have been taken meanwhile,
  // under another name: two documents of one code would share one card.
  Intrare e;
  e.nume = cale.substr(sep + 1);
  // A name no listing shows ("~x.pdf", "desktop.ini") would hide the
  // document where nobody finds it again.
  if (nume_rezervat(e.nume)) return "";
  int n = numar_intrare(e);
  if (n >= 0) {
    std::vector<Intrare> lista;
    bool citit = false;
    lista_intrari(cale.substr(0, sep), lista, CAP_LISTA, &citit);
    if (!citit) return "";
    for (const Intrare& x : lista)
      if (numar_intrare(x) == n) return "";
  }
  return cale;
}

// The card keys of the document `cale` at its place `rel` and at `rel_nou`:
// each place's code key, else the fingerprint key of the content ("" when
// it cannot be read), which is read only when a place has no code.
void chei_mutare(const std::string& rel, const std::string& rel_nou, const std::string& cale,
                 std::string& veche, std::string& noua) {
  std::string cod = cod_din_cale(rel, false), cod_nou = cod_din_cale(rel_nou, false);
  std::string amp;
  if ((cod.empty() || cod_nou.empty()) && calculeaza_amprenta(cale, amp)) amp = cheie_amprenta(amp).text();
  veche = cod.empty() ? amp : cheie_cod(cod).text();
  noua = cod_nou.empty() ? amp : cheie_cod(cod_nou).text();
}

}  // namespace

// /api/muta?cai=...&sub=...&inapoi=...: moves each listed archived document
// (into `sub`'s next positions, or back to the path after its tab) and
// re-keys its card; writes the cards once. Answers {ok,mutate,rele}.
Raspuns api_muta(Sesiune& s, const Cerere& c) {
  std::string cai = param(c.q, "cai", CAP_CAI_MUTA);
  std::string sub = param(c.q, "sub", CAP_SUB);
  bool inapoi = param(c.q, "inapoi", CAP_OPTIUNE).rfind('1', 0) == 0;
  std::string folder = ACTE;
  if (!inapoi && !sub.empty() && !cale_din_cod(s, sub, folder)) return refuza(Motiv::DESTINATIE_LIPSA);

  if (!date_citeste(s)) return refuza(Motiv::FISE_NECITITE);
  if (!aduse_citeste(s)) return refuza(Motiv::ADUSE_NECITITE);
  Buf r;
  JsonScriitor j(r);
  j.obiect().cheie("ok").valoare(true).cheie("mutate").lista();
  int rele = 0;
  bool fise_schimbate = false;
  amprente_citeste(s);  // the moved documents' rows follow them, saved once

  for (const std::string& linie : linii_cai(cai)) {
    std::string rel = linie, nou;
    if (inapoi) {
      size_t tab = linie.find('\t');
      if (tab == std::string::npos) {
        rele++;
        continue;
      }
      rel = linie.substr(0, tab);
      nou = linie.substr(tab + 1);
    }
    std::string cale = cale_completa(rel);
    if (!incepe_cu(rel, "ACTE/") || !cale_relativa_buna(rel) || adus_scos(s, rel) ||
        !se_deschide(cale) || este_folder(cale)) {
      rele++;
      continue;
    }
    bool sari = false;
    std::string tinta =
        inapoi ? destinatie_inapoi(nou) : destinatie_in_folder(s, rel, folder, sari);
    if (sari) continue;
    if (tinta.empty()) {
      rele++;
      continue;
    }
    std::string rel_nou = rel_din_acte(tinta);
    // The card follows the document: from the key of its old place to the
    // key of its new one, each its code key, or its content's fingerprint
    // key where the place has no code. A stale card under the new key goes.
    std::string veche, noua;
    chei_mutare(rel, rel_nou, cale, veche, noua);
    bool notat = !noua.empty() && veche != noua;
    // Coming to its content's key, its card joins a twin's there, and must
    // fit in it (fisa_muta).
    if (notat && !fise_se_unesc(s, veche, noua)) {
      rele++;
      continue;
    }
    // A twin elsewhere keeps a shared card; the moved document takes a copy.
    bool geaman = notat && fisa_are_geaman(s, veche, {rel, rel_nou});
    // Copies of what was here before it (it replaced their original) stand
    // alone from now on, saved before it moves.
    std::vector<std::pair<size_t, std::string>> parti;
    if (adus_dupa_orig(s, rel) && !aduse_desparte(s, rel, parti)) {
      rele++;
      continue;
    }
    // A line whose step cannot be noted is not moved.
    if (notat && !(geaman ? jurnal_noteaza_copie(s, veche, noua, rel_nou)
                          : jurnal_noteaza(s, veche, noua, rel_nou))) {
      aduse_leaga_iar(s, parti);
      rele++;
      continue;
    }
    if (!redenumeste(cale, tinta)) {
      if (notat) jurnal_renunta(s);
      aduse_leaga_iar(s, parti);
      rele++;
      continue;
    }
    amprenta_urmeaza(s, rel, rel_nou, tinta, "", false);
    if (notat) {
      fisa_urmeaza(s, veche, noua, geaman);
      fise_schimbate = true;
    }

    j.obiect().cheie("din").valoare(rel).cheie("la").valoare(rel_nou).gata();
  }
  // A failed save keeps the journal: the next request re-keys the cards.
  jurnal_inchide(s, !fise_schimbate || date_scrie(s));
  amprente_scrie(s);

  j.gata().cheie("rele").valoare(rele).gata();
  return json(std::move(r));
}
