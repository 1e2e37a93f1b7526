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
#include "core/json.h"
#include "core/param.h"
#include "core/stare.h"
#include "documents/documente.h"

void act_json(JsonScriitor& j, const std::string& cale, const std::string& nume,
              const std::string& cod, const Fisa* f, bool nor) {
  j.obiect().cheie("cale").valoare(cale).cheie("nume").valoare(nume);
  j.cheie("cod").valoare(cod).cheie("den").valoare(f ? f->valori.vede(0) : std::string_view());
  // Only when true, so that the answers of a cabinet on the disk stay as
  // they were.
  if (nor) j.cheie("nor").valoare(true);
}

namespace {

// The list of documents still to fill in, which the desk loop and the
// (recursive) archive walk append to: its text and the writer that keeps
// its commas, the list open from the start.
struct Completare {
  Buf text;
  JsonScriitor j{text};
  Completare() { j.lista(); }
  Completare(const Completare&) = delete;  // the writer points at `text`
};

// Appends to `completare` every document under the folder that has no card
// with data and is not brought out. May renumber folders on the way.
void colecteaza_acte(Sesiune& s, Completare& completare, const std::string& cale,
                     const std::string& rel, const std::string& cod, int adancime) {
  std::vector<Intrare> lista;
  // Sizes and times only for the documents whose cards need them.
  citeste_numerotat(s, cale, lista, nullptr, nullptr, Urmeaza::FISE_SI_ADUSE, Info::LA_CERERE);
  for (Intrare& e : lista) {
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
    if (adus_scos(s, rel_e)) continue;
    if (are_date(fisa_act_fiset(s, rel_e, cale_e, e))) continue;
    act_json(completare.j, rel_e, nume_afisat(e), cod_e, nullptr, e.nor);
    completare.j.gata();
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
  aduse_citeste(s);
  // The three lists are filled in turn by different loops: each has its
  // own text and writer, joined into the answer at the end.
  Completare completare;
  Buf noi, aduse;
  JsonScriitor jn(noi), ja(aduse);
  jn.lista();
  ja.lista();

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
      act_json(jn, rel, e.nume, "", f, e.nor);
      if (cu_fise) fisa_json(jn.cheie("f"), f);
      jn.gata();
    } else {
      act_json(completare.j, rel, e.nume, "", nullptr, e.nor);
      completare.j.gata();
    }
  }

  colecteaza_acte(s, completare, ACTE, "ACTE", "", 0);
  // What the walks computed is stored before the brought-out copies are
  // checked (each may read its original), so a failure there loses none.
  amprente_scrie(s);

  bool aduse_schimbat = false;
  for (const Adus& a : s.aduse) {
    if (a.nume().empty()) continue;
    std::string rel = "masa/aduse/" + a.nume();
    // A copy held by another program is there all the same.
    if (se_deschide_sau_lipseste(uneste(ADUSE, a.nume())) == Prezenta::LIPSA) {
      adus_omoara(s, a);
      aduse_schimbat = true;
      continue;
    }
    // A row of an older version takes its original's fingerprint here.
    bool stiut = !a.amp().empty();
    Original original = original_adus(s, a);
    if (!stiut && !a.amp().empty()) aduse_schimbat = true;
    std::string cheie;
    const Fisa* f = nullptr;
    if (cheie_pentru(s, rel, cheie, nullptr)) {
      f = fisa_dupa_cheie(s, cheie);
      if (!are_date(f)) f = nullptr;
    }
    act_json(ja, rel, a.nume(), cod_din_cale(a.orig(), false), f);
    ja.cheie("orig").valoare(a.orig());
    ja.cheie("lipsa").valoare(original != Original::ACOLO).gata();
  }
  if (aduse_schimbat) aduse_scrie(s);
  amprente_scrie(s);

  completare.j.gata();
  jn.gata();
  ja.gata();
  Buf r;
  JsonScriitor j(r);
  j.obiect().cheie("ok").valoare(true);
  j.cheie("completare").brut(completare.text).cheie("noi").brut(noi).cheie("aduse").brut(aduse);
  j.gata();
  return json(std::move(r));
}
