// Deleting one document, to the trash or for good, with its record card;
// for a brought-out copy, `pastrez` also decides the original's fate.
// To the trash: the file moves first, then its card is re-keyed from its
// code to its content. For good: the file moves aside into the technical
// folder, then the cards are saved, then the set-aside file is deleted;
// the journal holds each step, so a crash leaves the document with its card
// or neither. When the cards cannot be saved the file goes back and nothing
// is deleted (the card would stay to pass to the next document at that
// code), so a refusal changes nothing. A copy's register row goes once the
// copy is gone, through the journal as well. The document's text goes after
// its file, with the last file of that content. A copy that outlives the
// original it was dropped with keeps its card and text.
#include <string>
#include <vector>

#include "cabinet/aduse.h"
#include "cabinet/amprente.h"
#include "cabinet/coduri.h"
#include "cabinet/fise.h"
#include "cabinet/fs.h"
#include "cabinet/jurnal.h"
#include "cabinet/loc_cos.h"
#include "cabinet/sters.h"
#include "core/json.h"
#include "core/param.h"
#include "core/stare.h"
#include "documents/documente.h"
#include "documents/texte.h"

namespace {

// Where a document waits between leaving its place and being deleted.
constexpr const char* DEOPARTE = "tehnic/de_sters.nou";

// Cards removed by a deletion for good, kept to be put back on failure.
struct FiseScoase {
  explicit FiseScoase(Sesiune& s) : s(s) {}
  Sesiune& s;
  std::vector<std::pair<Fisa*, std::string>> scoase;
  // Removes the card of `rel`, unless another document outside `afara` has
  // its content. False when no key can be formed for the document (its card
  // would stay without it).
  bool scoate(const std::string& rel, const std::vector<std::string>& afara) {
    std::string cheie;
    if (!cheie_pentru(s, rel, cheie, nullptr)) return false;
    if (Fisa* f = sterge_fisa(s, cheie, afara)) scoase.emplace_back(f, cheie);
    return true;
  }
  std::vector<std::string> chei() const {
    std::vector<std::string> v;
    for (const auto& [f, cheie] : scoase) v.push_back(cheie);
    return v;
  }
  // True when the cards are saved (or none was removed).
  bool scrie() { return scoase.empty() || date_scrie(s); }
  void pune_inapoi() {
    for (auto& [f, cheie] : scoase) s.fise.recheie(*f, cheie);
  }
  void scoate_iar() {
    for (auto& [f, cheie] : scoase) s.fise.recheie(*f, "");
  }
  // The first removed card with data goes to the file `cale` that stays
  // (its content's key, or `amp` when it cannot be read now), joined with
  // a card already there (fisa_muta's rule), and the cards are saved.
  // Should the save fail, the card goes as it went before.
  void lasa_copiei(const std::string& cale, std::string amp) {
    const Fisa* dus = nullptr;
    for (const auto& [f, cheie] : scoase)
      if (are_date(f)) {
        dus = f;
        break;
      }
    std::string citita;
    if (calculeaza_amprenta(cale, citita)) amp = citita;
    if (!dus || amp.empty()) return;
    Valori v = dus->valori;  // copied before the append may move the cards
    std::string cheie = cheie_amprenta(amp).text();
    if (Fisa* acolo = fisa_dupa_cheie(s, cheie); are_date(acolo)) {
      Valori unite;
      fise_unite(acolo->valori, v, unite);
      acolo->valori = unite;
    } else {
      if (acolo) s.fise.recheie(*acolo, "");
      s.fise.adauga(cheie, v);
    }
    date_scrie(s);
  }
};

// What a deletion step gives back: its refusal (empty when it was done)
// and whether it left a step to the journal (`salvat` false), which the
// caller says when it closes the journal.
struct [[nodiscard]] Sters {
  Refuz refuz;
  bool salvat = true;
};

// Deletes the document `rel` (full path `cale`) for good with the cards in
// `fise`, which are out of the store in memory. Refused when the file
// cannot be moved aside (`motiv`) or deleted, or the journal or the cards
// cannot be written; the document and its cards are then as they were.
// Once its cards are saved without it and cannot be saved back, the
// document is gone for good, the journal finishing what a failure left.
Sters sterge_de_tot(Sesiune& s, const std::string& rel, const std::string& cale,
                    FiseScoase& fise, Motiv motiv) {
  std::string deoparte = cale_completa(DEOPARTE);
  p_sterge_fisier(deoparte);  // one whose deletion failed earlier
  std::vector<std::string> chei = fise.chei();
  if (!jurnal_noteaza_stergere(s, chei, DEOPARTE, rel)) {
    fise.pune_inapoi();
    return {Motiv::JURNAL_NESCRIS};
  }
  size_t notate = chei.empty() ? 1 : chei.size();
  if (!redenumeste(cale, deoparte)) {
    jurnal_renunta(s, notate);
    fise.pune_inapoi();
    return {motiv};
  }
  bool salvate = fise.scrie();
  if (salvate && p_sterge_fisier(deoparte)) return {};
  Motiv esec = salvate ? motiv : Motiv::FISE_NESCRISE;
  fise.pune_inapoi();
  // Its card is saved back before the document goes back, so that it never
  // lies in place without its card on the disk. When it cannot be, the
  // deletion goes on, the journal finishing it.
  if (salvate && !fise.scrie()) {
    fise.scoate_iar();
    return {{}, false};
  }
  // Undone: the document back in its place. Should the way back fail, the
  // journal finishes the deletion instead.
  if (!redenumeste(deoparte, cale)) {
    fise.scoate_iar();
    return {{}, false};
  }
  jurnal_renunta(s, notate);
  return {esec};
}

// To the trash under its time-stamped name, re-keying a coded document's
// card to its fingerprint; a card a file of the same content has there is
// joined with it (fisa_muta). Refused (`motiv`, Motiv::JURNAL_NESCRIS when
// that re-key cannot be noted, Motiv::FISE_GEMENE when the two cards do
// not fit in one) when nothing changed: the move failed, or the
// document has a card under its code and its fingerprint cannot be
// computed (the card would stay to pass to the next document at that
// code). `salvat` false when the card save failed (the journal re-keys
// it then); the caller closes the journal.
Sters in_sters(Sesiune& s, const std::string& rel, const std::string& cale, Motiv motiv) {
  std::string cheie_cod, cheie_amp;
  bool pregatit = false;
  if (incepe_cu(rel, "ACTE/")) {
    pregatit = elibereaza_pregateste(s, rel, cale, cheie_cod, cheie_amp);
    if (!pregatit && !cheie_cod.empty() && fisa_dupa_cheie(s, cheie_cod)) return {motiv};
    // A twin's card under its content is joined, never replaced: refused
    // when the two do not fit in one.
    if (pregatit && !fise_se_unesc(s, cheie_cod, cheie_amp)) return {Motiv::FISE_GEMENE};
  }
  std::string tinta = nume_in_sters(s, ultima_componenta(rel));
  if (pregatit &&
      !jurnal_noteaza(s, cheie_cod, cheie_amp, "STERS/" + tinta.substr(STERS.size() + 1)))
    return {Motiv::JURNAL_NESCRIS};
  if (!redenumeste(cale, tinta)) {
    if (pregatit) jurnal_renunta(s);
    return {motiv};
  }
  // In the trash it is found by its content at once: a twin deleted for
  // good or emptied later leaves it its card and text.
  amprenta_urmeaza(s, rel, "STERS/" + tinta.substr(STERS.size() + 1), tinta,
                   pregatit ? Cheie::citeste(cheie_amp)->rest : "");
  if (pregatit) {
    fisa_muta(s, cheie_cod, cheie_amp);
    if (!date_scrie(s)) return {{}, false};
  }
  // Where it came from, so it can go back there; lost, it goes to the desk.
  if (incepe_cu(rel, "ACTE/")) loc_cos_noteaza(tinta.substr(STERS.size() + 1), rel);
  return {};
}

}  // namespace

Pastrez pastrez_din(std::string_view optiune) {
  switch (optiune.empty() ? '\0' : optiune[0]) {
    case '0': return Pastrez::NIMIC;
    case '1': return Pastrez::IN_COS;
    case '2': return Pastrez::ORIGINALUL;
    default: return Pastrez::NESPUS;
  }
}

// /api/sterge?cale=...&pastrez=...: see the file comment. Answers {ok} or a
// refusal; the brought-out row of a copy is cleared and the register written.
// A copy that outlives its original (which went) is answered partial, with
// "ramasa" naming it.
Raspuns api_sterge(Sesiune& s, const Cerere& c) {
  std::string rel = param(c.q, "cale", CAP_CALE);
  const Pastrez pastrez = pastrez_din(param(c.q, "pastrez", CAP_OPTIUNE));
  // Help files pass the path check but are not documents.
  if (!cale_relativa_buna(rel) || rel == "ACTE" ||
      !(incepe_cu(rel, "ACTE/") || incepe_cu(rel, "masa/")))
    return refuza(Motiv::CALE_NEPERMISA);
  std::string cale = cale_completa(rel);
  if (este_folder(cale)) return refuza(Motiv::FOLDERELE_NU_SE_STERG);
  if (!se_deschide(cale)) return refuza(Motiv::ACT_LIPSA);

  if (!aduse_citeste(s)) return refuza(Motiv::ADUSE_NECITITE);
  const Adus* rand = adus_dupa_rel(s, rel);
  if (!rand && pastrez == Pastrez::ORIGINALUL) return refuza(Motiv::NU_E_ADUS);
  // Every way below may change a card.
  if (!date_citeste(s)) return refuza(Motiv::FISE_NECITITE);

  if (!rand) {
    // A copy of it stands alone from now on: the next document at this
    // path is not its original.
    std::vector<std::pair<size_t, std::string>> parti;
    if (!aduse_desparte(s, rel, parti)) return refuza(Motiv::ADUSE_NESCRISE);
    if (pastrez == Pastrez::IN_COS) {
      Sters f = in_sters(s, rel, cale, Motiv::MUTARE_ESUATA);
      if (f.refuz) {
        aduse_leaga_iar(s, parti);
        return f.refuz.raspuns();
      }
      jurnal_inchide(s, f.salvat);
      return json("{\"ok\":true}");
    }
    std::string amp = amprenta_actului(s, rel, cale);
    FiseScoase fise(s);
    if (!fise.scoate(rel, {rel})) {
      aduse_leaga_iar(s, parti);
      return refuza(Motiv::STERGERE_ESUATA);
    }
    Sters f = sterge_de_tot(s, rel, cale, fise, Motiv::STERGERE_ESUATA);
    jurnal_inchide(s, f.salvat);
    if (f.refuz) {
      aduse_leaga_iar(s, parti);
      return f.refuz.raspuns();
    }
    uita_textul(s, amp, {rel});
    return json("{\"ok\":true}");
  }

  std::string orig = rand->orig();
  std::string cale_orig = cale_completa(orig);
  const bool si_originalul = pastrez == Pastrez::IN_COS || pastrez == Pastrez::NIMIC;
  // An original that is there but cannot be opened is not a missing one;
  // another document at its path is not the original, and is never dealt
  // with through the copy.
  const Original stare = original_adus(s, *rand);
  if (stare == Original::SCHIMBAT && si_originalul) return refuza(Motiv::ORIGINAL_SCHIMBAT);
  if (stare == Original::BLOCAT && si_originalul) return refuza(Motiv::ORIGINAL_DESCHIS);
  const bool original = stare != Original::LIPSA;  // one that cannot be opened stays anyway
  bool cu_originalul = original && si_originalul;
  // The content deleted for good, whose text goes too.
  std::string amp_sters;
  if (pastrez == Pastrez::NIMIC)
    amp_sters = original ? amprenta_actului(s, orig, cale_orig) : amprenta_actului(s, rel, cale);
  FiseScoase fise(s);
  if (pastrez == Pastrez::NIMIC &&
      (original ? !fise.scoate(orig, {orig, rel}) || !fise.scoate(rel, {orig, rel})
                : !fise.scoate(rel, {rel})))
    return refuza(original ? Motiv::ORIGINAL_DESCHIS : Motiv::STERGERE_ESUATA);
  // The copy and its row go once the original has left its place (or, when
  // the original stays, once the copy is gone), should a crash or a failed
  // save come first.
  if (!jurnal_noteaza_disparitie(s, "", cu_originalul ? orig : rel, rand->nume())) {
    fise.pune_inapoi();
    return refuza(Motiv::JURNAL_NESCRIS);
  }
  Sters facut;
  if (cu_originalul && pastrez == Pastrez::IN_COS) {
    facut = in_sters(s, orig, cale_orig, Motiv::ORIGINAL_DESCHIS);
  } else if (cu_originalul) {
    facut = sterge_de_tot(s, orig, cale_orig, fise, Motiv::ORIGINAL_DESCHIS);
  } else if (pastrez == Pastrez::NIMIC) {
    // The copy stands for the document now: it goes for good with its own
    // card.
    facut = sterge_de_tot(s, rel, cale, fise, Motiv::STERGERE_ESUATA);
  }
  bool salvat = facut.salvat;
  if (facut.refuz) {
    jurnal_inchide(s, salvat);  // with the copy's step, unless the journal must finish
    return facut.refuz.raspuns();
  }

  Stare copia = p_sterge_fisier(cale);  // a copy left behind is no longer listed
  if (!copia && copia.fel != Fel::LIPSA && !cu_originalul && pastrez != Pastrez::NIMIC) {
    // Dropping the copy was all there was to do: nothing changed.
    jurnal_inchide(s, salvat);
    return refuza(Motiv::STERGERE_ESUATA);
  }
  // The original went but its copy stayed: the copy stands alone, listed,
  // and the answer says so. Its row no longer names the original's place.
  const bool ramasa = !copia && copia.fel != Fel::LIPSA;
  // Dropped for good with its original, the copy that stays is a desk
  // document now: it keeps the card that went with the original, under its
  // own content's key, as it keeps the text.
  if (ramasa && cu_originalul && pastrez == Pastrez::NIMIC)
    fise.lasa_copiei(cale, amp_sters);
  if (ramasa) s.aduse.desparte(*rand);
  else s.aduse.omoara(*rand);
  if (!aduse_scrie(s)) salvat = false;
  jurnal_inchide(s, salvat);
  std::vector<std::string> locuri{orig};
  if (!ramasa) locuri.push_back(rel);
  uita_textul(s, amp_sters, locuri);
  if (!ramasa) return json("{\"ok\":true}");
  Buf b;
  JsonScriitor j(b);
  j.obiect().cheie("ok").valoare(false);
  j.cheie("partial").valoare(true);
  b_motiv(j, Motiv::COPIA_RAMASA);
  j.cheie("ramasa").valoare(rel);
  j.gata();
  return json(std::move(b));
}
