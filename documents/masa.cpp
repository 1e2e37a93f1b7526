// The desk listing: documents whose card is still empty ("completare"),
// desk documents with a card ("noi") and the brought-out copies ("aduse").
// Order: the document object, the archive walk, then the handler. The card
// lookup of an archived document is cabinet/fise's (fisa_act_fiset).
#include <optional>
#include <vector>

#include "cabinet/act_arbore.h"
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

// The desk's answer as it is written: its text and the writer that keeps
// its nesting. With the deadlines it goes out in pieces as it is made
// (`varsa`), so that tens of megabytes of them are never held whole;
// `rupt` once the answer can no longer reach the peer.
struct Scris {
  Buf b;
  JsonScriitor j{b};
  const Varsa* varsa = nullptr;
  bool rupt = false;
  Scris() = default;
  Scris(const Scris&) = delete;  // the writer points at `b`
};

// The pieces are handed on at about this size; the server gathers them
// into its own chunks (256 KiB), so small pieces cost no sends, only less
// memory held twice.
constexpr size_t MARIME_BUCATA = 64 * 1024;

// Hands the text written so far on; the writer keeps its place.
void varsa(Scris& w) {
  if (!w.rupt && !(*w.varsa)(w.b)) w.rupt = true;
  w.b.clear();
}

void poate_varsa(Scris& w) {
  if (w.varsa && w.b.size() >= MARIME_BUCATA) varsa(w);
}

// The member `cheie` with `lista`, a finished list, as its value: copied
// into the text, or, when the answer goes out as it is made, handed on by
// itself and freed, so that it is never held twice.
void membru(Scris& w, const char* cheie, Buf& lista) {
  w.j.cheie(cheie).valoare_in_text();
  if (!w.varsa) {
    w.b += lista;
    return;
  }
  varsa(w);
  if (!w.rupt && !(*w.varsa)(lista)) w.rupt = true;
  Buf().swap(lista);
}

// The tree's view of a folder the walk lists, for the deadlines: the
// folder's path and code as the tree cuts them, its level below ACTE (-1
// for ACTE itself, whose own documents the tree does not show), and the
// answer the deadlines are written into, open in the list "termene".
struct InArbore {
  std::string rel, cod;
  int nivel = -1;
  Scris* scris = nullptr;
  InArbore copil(const Intrare& e) const {
    return {rel_in_arbore(rel, e.nume), cod_in_arbore(cod, e), nivel + 1, scris};
  }
};

// The desk walks numbered listings down to the tree's deepest level at
// least, so the tree's numbered folders are all listed on the way.
static_assert(MAX_ADANCIME >= MAX_ADANCIME_ARBORE);

// The document `e` of the tree folder `t` (full path `cale`) into the
// answer when its card may hold a deadline: the tree's object with its
// folder's code. `rel`, `f`: the desk's path and card, the tree's too
// unless the tree cuts the path.
void termen_act(Sesiune& s, const InArbore& t, Intrare& e, const std::string& cale,
                const std::string& rel, const Fisa* f) {
  std::string r = rel_in_arbore(t.rel, e.nume);
  if (r != rel) f = fisa_act_fiset(s, r, cale, e);
  if (!are_date(f) || !poate_avea_termen(f)) return;
  JsonScriitor& j = t.scris->j;
  act_arbore_json(s, j, e, t.cod, r, f, true);
  j.cheie("cod_folder").valoare(t.cod).gata();
  poate_varsa(*t.scris);
}

// The tree's deepest folders are not renumbered and their folders not
// shown: their documents come from a plain listing.
void termene_jos(Sesiune& s, const InArbore& t, const std::string& cale) {
  std::vector<Intrare> lista;
  lista_intrari(cale, lista, CAP_LISTA, nullptr, Info::LA_CERERE);
  sorteaza(lista);
  for (Intrare& e : lista) {
    if (e.e_folder || e.nume.empty()) continue;
    std::string cale_e = uneste(cale, e.nume);
    std::string r = rel_in_arbore(t.rel, e.nume);
    termen_act(s, t, e, cale_e, r, fisa_act_fiset(s, r, cale_e, e));
  }
}

// Appends to `completare` every document under the folder that has no card
// with data and is not brought out. May renumber folders on the way. With
// `t` (the folder is one the tree shows), also writes the deadlines of the
// tree's documents below it, in the order the page holds the tree's: the
// folder's own documents first, then each folder's in turn, so that each
// goes out as soon as it is found.
void colecteaza_acte(Sesiune& s, Completare& completare, const std::string& cale,
                     const std::string& rel, const std::string& cod, int adancime,
                     const InArbore* t) {
  std::vector<Intrare> lista;
  // Sizes and times only for the documents whose cards need them.
  citeste_numerotat(s, cale, lista, nullptr, nullptr, Urmeaza::FISE_SI_ADUSE, Info::LA_CERERE);
  const bool cu_termene = t && t->nivel >= 0;
  // Whether each document has a card with data, read once for both lists.
  std::vector<char> cu_date;
  if (cu_termene) {
    cu_date.resize(lista.size());
    for (size_t i = 0; i < lista.size(); i++) {
      Intrare& e = lista[i];
      if (e.e_folder || e.nume.empty()) continue;
      std::string cale_e = uneste(cale, e.nume);
      std::string rel_e = rel + "/" + e.nume;
      const Fisa* f = fisa_act_fiset(s, rel_e, cale_e, e);
      cu_date[i] = are_date(f);
      // A brought-out original keeps its place among the deadlines.
      termen_act(s, *t, e, cale_e, rel_e, f);
    }
  }
  for (size_t i = 0; i < lista.size(); i++) {
    // Nobody reads the rest: the walk stops, what it computed is kept.
    if (t && t->scris->rupt) return;
    Intrare& e = lista[i];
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
      // The tree shows its numbered folders only.
      std::optional<InArbore> copil;
      if (t && numar_intrare(e) >= 0) copil = t->copil(e);
      if (adancime < MAX_ADANCIME)
        colecteaza_acte(s, completare, cale_e, rel_e, cod_e, adancime + 1,
                        copil && copil->nivel < MAX_ADANCIME_ARBORE ? &*copil : nullptr);
      if (copil && copil->nivel == MAX_ADANCIME_ARBORE) termene_jos(s, *copil, cale_e);
      continue;
    }
    if (adus_scos(s, rel_e)) continue;
    if (cu_termene ? cu_date[i] != 0 : are_date(fisa_act_fiset(s, rel_e, cale_e, e))) continue;
    act_json(completare.j, rel_e, nume_afisat(e), cod_e, nullptr, e.nor);
    completare.j.gata();
  }
}

// The desk's answer into `w`, with the deadlines when `w` goes out as it
// is made. The session's registers are read already.
void masa_json(Sesiune& s, bool cu_fise, Scris& w) {
  JsonScriitor& j = w.j;
  j.obiect().cheie("ok").valoare(true);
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

  if (w.varsa) {
    // The deadlines come first: they are written as the walk finds them.
    j.cheie("termene").lista();
    InArbore acte{"ACTE", "", -1, &w};
    colecteaza_acte(s, completare, ACTE, "ACTE", "", 0, &acte);
    j.gata();
  } else {
    colecteaza_acte(s, completare, ACTE, "ACTE", "", 0, nullptr);
  }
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
  membru(w, "completare", completare.text);
  membru(w, "noi", noi);
  membru(w, "aduse", aduse);
  j.gata();
}

}  // namespace

// /api/masa: {ok,completare,noi,aduse}. Never refuses. May renumber archive
// folders, drop rows of vanished copies and store new fingerprints.
// With `fise` "1" every item of "noi" also carries its whole card as `f`
// (the card object of /api/fisa), so the page has the desk's cards for its
// search and deadlines in one request instead of one per document.
// With `termene` "1" the answer starts, after "ok", with "termene": the
// archived documents the tree shows whose card may hold a deadline, each
// as the tree writes it (with its cards) plus its folder's code
// ("cod_folder"), in the order the page holds the tree's documents: the
// page's deadlines before the whole tree has come, gathered in this same
// walk. That answer is written as it is sent, as the tree's, and the
// registers the walk changed are saved at its end.
Raspuns api_masa(Sesiune& s, const Cerere& c) {
  const bool cu_fise = param(c.q, "fise", CAP_OPTIUNE) == "1";
  const bool cu_termene = param(c.q, "termene", CAP_OPTIUNE) == "1";
  date_citeste(s);
  aduse_citeste(s);
  if (!cu_termene) {
    Scris w;
    masa_json(s, cu_fise, w);
    return json(std::move(w.b));
  }
  Sesiune* sesiune = &s;
  return json_flux([sesiune, cu_fise](const Varsa& v) {
    Scris w;
    w.varsa = &v;
    w.b.reserve(MARIME_BUCATA + MARIME_BUCATA / 2);
    masa_json(*sesiune, cu_fise, w);
    varsa(w);
  });
}
