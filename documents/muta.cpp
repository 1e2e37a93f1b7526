// Moving a batch of archived documents, into one folder's next positions or
// back to the paths given line by line (`inapoi`); each card follows its
// document from the old code key to the new one. A refused line is only
// counted and moves nothing.
#include <cstdio>
#include <vector>

#include "cabinet/aduse.h"
#include "cabinet/coduri.h"
#include "cabinet/fise.h"
#include "cabinet/fs.h"
#include "cabinet/jurnal.h"
#include "cabinet/lista.h"
#include "cabinet/nume.h"
#include "core/param.h"
#include "core/stare.h"
#include "documents/documente.h"

namespace {

// Destination of one line, or "" when the line is refused. `sari` is set
// when the document already lies in the target folder.
std::string destinatie_in_folder(const std::string& rel, const std::string& cod_tinta,
                                 const std::string& folder, bool& sari) {
  size_t bara = rel.rfind('/');
  if (cod_din_cale(rel.substr(0, bara), true) == cod_tinta) {
    sari = true;
    return "";
  }
  std::vector<Intrare> lista;
  citeste_numerotat(folder, lista);
  int m = numar_maxim(lista);
  if (m > MAX_POZITIE_LIBERA) return "";
  char pozitie[24];
  std::snprintf(pozitie, sizeof pozitie, "%02d - ", m + 1);
  return uneste(folder, pozitie + fara_numar(ultima_componenta(rel)));
}

std::string destinatie_inapoi(const std::string& nou) {
  if (!incepe_cu(nou, "ACTE/") || !cale_relativa_buna(nou)) return "";
  std::string cale = cale_completa(nou);
  if (se_deschide(cale)) return "";
  size_t sep = cale.rfind(SEP);
  if (sep == std::string::npos || !este_folder(cale.substr(0, sep))) return "";
  return cale;
}

}  // namespace

// /api/muta?cai=...&sub=...&inapoi=...: moves each listed archived document
// (into `sub`'s next positions, or back to the path after its tab) and
// re-keys its card; writes the cards once. Answers {ok,mutate,rele}.
Raspuns api_muta(const Cerere& c) {
  std::string cai = param(c.q, "cai", CAP_CAI_MUTA);
  std::string sub = param(c.q, "sub", CAP_SUB);
  bool inapoi = param(c.q, "inapoi", CAP_OPTIUNE).rfind('1', 0) == 0;
  std::string folder = ACTE;
  if (!inapoi && !sub.empty() && !cale_din_cod(sub, folder))
    return refuza("folderul ales nu mai exista - reimprospateaza");
  std::string cod_tinta = cod_folder(folder);

  date_citeste();
  aduse_citeste();
  Buf r = "{\"ok\":true,\"mutate\":[";
  int rele = 0;
  bool fise_schimbate = false, prim = true;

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
    if (!incepe_cu(rel, "ACTE/") || !cale_relativa_buna(rel) || adus_dupa_orig(rel) ||
        !se_deschide(cale) || este_folder(cale)) {
      rele++;
      continue;
    }
    bool sari = false;
    std::string tinta =
        inapoi ? destinatie_inapoi(nou) : destinatie_in_folder(rel, cod_tinta, folder, sari);
    if (sari) continue;
    if (tinta.empty()) {
      rele++;
      continue;
    }
    std::string cod_vechi = cod_din_cale(rel, false);
    std::string rel_nou = rel_din_acte(tinta);
    std::string cod_nou = cod_din_cale(rel_nou, false);
    bool notat = !cod_nou.empty() && cod_vechi != cod_nou;
    if (notat) jurnal_noteaza(cod_vechi.empty() ? "" : "C:" + cod_vechi, "C:" + cod_nou, rel_nou);
    if (!redenumeste(cale, tinta)) {
      if (notat) jurnal_renunta();
      rele++;
      continue;
    }
    if (!cod_nou.empty()) {
      if (!cod_vechi.empty()) {
        fisa_muta("C:" + cod_vechi, "C:" + cod_nou);
      } else if (Fisa* f = fisa_dupa_cheie("C:" + cod_nou)) {
        f->cheie.clear();  // a stale card of the position must not pass on
      }
      fise_schimbate = true;
    }

    if (!prim) b_add(r, ",");
    prim = false;
    b_add(r, "{\"din\":");
    b_json(r, rel);
    b_add(r, ",\"la\":");
    b_json(r, rel_nou);
    b_add(r, "}");
  }
  if (fise_schimbate) date_scrie();
  jurnal_inchide();

  char coada[48];
  std::snprintf(coada, sizeof coada, "],\"rele\":%d}", rele);
  b_add(r, coada);
  return json(r);
}
