// The desk listing: documents whose card is still empty ("completare"),
// desk documents with a card ("noi") and the brought-out copies ("aduse").
// Order: the document object, the archive walk, then the handler. The card
// lookup of an archived document is cabinet/fise's (fisa_act_fiset).
#include <vector>

#include "cabinet/aduse.h"
#include "cabinet/amprente.h"
#include "cabinet/coduri.h"
#include "cabinet/fs.h"
#include "cabinet/lista.h"
#include "core/param.h"
#include "core/stare.h"
#include "documents/documente.h"

void act_json(Buf& b, int& prim, const std::string& cale, const std::string& nume,
              const std::string& cod, const Fisa* f, bool nor) {
  if (!prim) b_add(b, ",");
  prim = 0;
  b_add(b, "{\"cale\":");
  b_json(b, cale);
  b_add(b, ",\"nume\":");
  b_json(b, nume);
  b_add(b, ",\"cod\":");
  b_json(b, cod);
  b_add(b, ",\"den\":");
  b_json(b, f ? f->valori[0] : std::string());
  // Only when true, so that the answers of a cabinet on the disk stay as
  // they were.
  b_add(b, nor ? ",\"nor\":true}" : "}");
}

namespace {

// The list of documents still to fill in, which the desk loop and the
// (recursive) archive walk append to, with its first-item flag.
struct Completare {
  Buf text;
  int prim = 1;
};

// Appends to `completare` every document under the folder that has no card
// with data and is not brought out. May renumber folders on the way.
void colecteaza_acte(Sesiune& s, Completare& completare, const std::string& cale,
                     const std::string& rel, const std::string& cod, int adancime) {
  std::vector<Intrare> lista;
  citeste_numerotat(cale, lista);
  for (const Intrare& e : lista) {
    // A name too long to list cannot be addressed (joined, it would name
    // this folder again).
    if (e.nume.empty()) continue;
    std::string cod_e;
    // Below ACTE an empty folder code means an unnumbered folder on the way:
    // its entries have no code (not the codes of ACTE's own entries).
    if (adancime == 0 || !cod.empty()) cod_e = cod_copil(cod, e);
    std::string cale_e = uneste(cale, e.nume);
    std::string rel_e = rel + "/" + e.nume;
    if (e.e_folder) {
      if (adancime < MAX_ADANCIME)
        colecteaza_acte(s, completare, cale_e, rel_e, cod_e, adancime + 1);
      continue;
    }
    if (adus_dupa_orig(s, rel_e)) continue;
    if (are_date(fisa_act_fiset(s, rel_e, cale_e, e.marime, e.modificat))) continue;
    act_json(completare.text, completare.prim, rel_e, nume_afisat(e), cod_e, nullptr, e.nor);
  }
}

}  // namespace

// /api/masa: {ok,completare,noi,aduse}. Never refuses. May renumber archive
// folders, drop rows of vanished copies and store new fingerprints.
// With `fise` "1" every item of "noi" also carries its whole card as `f`
// (the card object of /api/fisa), so the page has the desk's cards for its
// search and deadlines in one request instead of one per document.
Raspuns api_masa(Sesiune& s, const Cerere& c) {
  const bool cu_fise = param(c.q, "fise", CAP_OPTIUNE) == "1";
  date_citeste(s);
  amprente_citeste(s);
  aduse_citeste(s);
  Completare completare;
  Buf noi, aduse;
  int prim_noi = 1;

  // The desk itself, not renumbered; its sub-folders are not looked into.
  std::vector<Intrare> masa;
  lista_intrari(MASA, masa, CAP_LISTA);
  sorteaza(masa);
  for (const Intrare& e : masa) {
    if (e.e_folder || e.nume.empty()) continue;
    std::string rel = "masa/" + e.nume;
    std::string amp;
    const Fisa* f = nullptr;
    // A document only in the cloud has no fingerprint until it is read
    // (amprenta): its card waits, listed for filling in.
    if (amprenta(s, rel, uneste(MASA, e.nume), e.marime, e.modificat, amp))
      f = fisa_dupa_cheie(s, cheie_amprenta(amp).text());
    if (are_date(f)) {
      act_json(noi, prim_noi, rel, e.nume, "", f, e.nor);
      if (cu_fise) {
        noi.pop_back();  // reopen the object for the card
        b_add(noi, ",\"f\":");
        fisa_json(noi, f);
        b_add(noi, "}");
      }
    } else
      act_json(completare.text, completare.prim, rel, e.nume, "", nullptr, e.nor);
  }

  colecteaza_acte(s, completare, ACTE, "ACTE", "", 0);
  // cheie_pentru below reloads the fingerprint register from its file:
  // store what the walks computed first, so it is not recomputed next time.
  amprente_scrie(s);

  bool aduse_schimbat = false;
  int prim_aduse = 1;
  for (const Adus& a : s.aduse) {
    if (a.nume().empty()) continue;
    std::string rel = "masa/aduse/" + a.nume();
    // A copy held by another program is there all the same.
    int copie = se_deschide_sau_lipseste(uneste(ADUSE, a.nume()));
    if (copie == 0) {
      adus_omoara(s, a);
      aduse_schimbat = true;
      continue;
    }
    std::string cheie;
    const Fisa* f = nullptr;
    if (cheie_pentru(s, rel, cheie, nullptr)) {
      f = fisa_dupa_cheie(s, cheie);
      if (!are_date(f)) f = nullptr;
    }
    act_json(aduse, prim_aduse, rel, a.nume(), cod_din_cale(a.orig(), false), f);
    aduse.pop_back();  // reopen the object for the two members of a copy
    b_add(aduse, ",\"orig\":");
    b_json(aduse, a.orig());
    b_add(aduse, se_deschide(cale_completa(a.orig())) ? ",\"lipsa\":false}" : ",\"lipsa\":true}");
  }
  if (aduse_schimbat) aduse_scrie(s);
  amprente_scrie(s);

  Buf r = "{\"ok\":true,\"completare\":[";
  b_add(r, completare.text);
  b_add(r, "],\"noi\":[");
  b_add(r, noi);
  b_add(r, "],\"aduse\":[");
  b_add(r, aduse);
  b_add(r, "]}");
  return json(std::move(r));
}
