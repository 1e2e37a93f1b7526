// Filing a desk document into an archive folder under the folder's next
// position and a name from its card; a brought-out copy puts its original
// back instead. Effects in this order: the file, the brought-out register,
// the record cards, so a refusal leaves all three as they were.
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

constexpr size_t MAX_DEN_IN_NUME = 150;  // bytes of `den` that make the name
constexpr size_t MAX_NUME_NOU = 299;     // the name after "NN - "

// The name a card's `den` gives, or "" when it gives none: no separator,
// no control byte, no trailing dot or space (nume_curat), which Windows
// would drop and so file the document where no path reaches it.
std::string nume_din_den(const std::string& den) {
  std::string n = taie(den, MAX_DEN_IN_NUME);
  nume_curat(n);
  return n;
}

std::string extensie(const std::string& nume) {
  size_t p = nume.rfind('.');
  return p == std::string::npos ? std::string() : nume.substr(p);
}

}  // namespace

// /api/salveaza?cale=masa/...&sub=<folder code>: moves the desk document
// (or the original of a brought-out copy) to "NN - <name>" in the folder,
// clears the copy's register row and re-keys the card to "C:<code>.NN".
// Answers {ok,cod,suprascris,mutat} or a refusal that changed nothing.
Raspuns api_salveaza(Sesiune& s, const Cerere& c) {
  std::string rel = param(c.q, "cale", CAP_CALE);
  std::string sub = param(c.q, "sub", CAP_SUB);
  if (!cale_relativa_buna(rel) || !incepe_cu(rel, "masa/")) return refuza(Motiv::SALVARE_DOAR_MASA);
  if (sub.empty()) return refuza(Motiv::FARA_FOLDER);
  std::string folder;
  if (!cale_din_cod(s, sub, folder)) return refuza(Motiv::FOLDER_ALES_LIPSA);
  // The folder's own code, whatever form of it the page sent.
  std::string cod_sub = cod_folder(folder);
  std::string cale = cale_completa(rel);
  if (!se_deschide(cale)) return refuza(Motiv::ACT_NU_PE_MASA);

  std::vector<Intrare> lista;
  bool citit = false;
  citeste_numerotat(s, folder, lista, &citit);
  // Unread, the folder would look empty and its first position taken twice.
  if (!citit) return refuza(Motiv::MUTARE_ESUATA);
  int m = numar_maxim(lista);

  if (!aduse_citeste(s)) return refuza(Motiv::ADUSE_NECITITE);
  if (!date_citeste(s)) return refuza(Motiv::FISE_NECITITE);
  const Adus* rand = adus_dupa_rel(s, rel);

  // Outcome: desk filing, or putting the original back (in place or not).
  bool inapoi = false, in_loc = false;
  std::string cale_orig, sursa = ultima_componenta(rel);
  int n = m + 1;
  if (rand) {
    cale_orig = cale_completa(rand->orig());
    // An original held by another program is there all the same: filing the
    // copy instead would leave the document twice in the archive. Another
    // document at the original's path is not put back in its stead.
    Original original = original_adus(s, *rand);
    if (original == Original::BLOCAT) return refuza(Motiv::ACT_FISET_DESCHIS);
    if (original == Original::SCHIMBAT) return refuza(Motiv::ORIGINAL_SCHIMBAT);
    if (original == Original::ACOLO) {
      inapoi = true;
      sursa = ultima_componenta(rand->orig());
      size_t bara = rand->orig().rfind('/');
      std::string folder_orig = rand->orig().substr(0, bara == std::string::npos ? 0 : bara);
      Intrare e;
      e.nume = sursa;
      int k = numar_intrare(e);
      // The same folder, not only the same code: an unnumbered folder has
      // no code, and two folders may share a position.
      if (cale_completa(folder_orig) == folder && k >= 0) {
        in_loc = true;
        n = k;
      }
    }
  }
  if (n - 1 > MAX_POZITIE_LIBERA) return refuza(Motiv::FOLDER_PLIN);

  std::string nume_nou = fara_numar(sursa);
  std::string cheie_veche;
  // The document opened, so a key that cannot be formed means it could not
  // be read: filed, it would leave its card behind.
  if (!cheie_pentru(s, rel, cheie_veche, nullptr))
    return refuza(Motiv::MUTARE_ESUATA);
  if (const Fisa* f = fisa_dupa_cheie(s, cheie_veche); f && !f->valori[0].empty()) {
    std::string d = nume_din_den(f->valori[0]);
    if (!d.empty()) {
      nume_nou = d + extensie(sursa);
      // The extension of a name Linux allows ("scan.") must not end it so;
      // `d` itself ends in neither.
      while (nume_nou.back() == '.' || nume_nou.back() == ' ') nume_nou.pop_back();
    }
  }
  char pozitie[24];
  std::snprintf(pozitie, sizeof pozitie, "%02d", n);
  std::string nume_fisier = std::string(pozitie) + " - " + nume_nou;
  std::string cale_noua = uneste(folder, nume_fisier);
  // A cut name or path would file the document under a shortened name
  // (without its extension, say).
  if (cale_noua != cale_orig && (nume_nou.size() > MAX_NUME_NOU || !incape(folder, nume_fisier)))
    return refuza(Motiv::CALE_PREA_LUNGA);

  // The code of the name the document takes, by the one step rule.
  Intrare pusa;
  pusa.nume = nume_fisier;
  std::string cod = cod_copil(cod_sub, pusa);
  std::string cheie_noua = cheie_cod(cod).text();
  bool rekey = !cheie_veche.empty() && cheie_veche != cheie_noua;
  bool repune = inapoi && cale_orig != cale_noua;
  std::string rel_nou = rel_din_acte(cale_noua);
  // A twin that keeps the content keeps the card: the filed document takes
  // a copy of it, noted as one (a copy put back goes by a note of its own).
  bool geaman = rekey && fisa_are_geaman(s, cheie_veche,
                                         {rel, rel_nou, inapoi ? rand->orig() : rel});
  bool notat = true;
  if (geaman)
    notat = jurnal_noteaza_copie(s, cheie_veche, cheie_noua, rel_nou) &&
            (!repune || jurnal_noteaza(s, "", "", rel_nou, rand->nume()));
  else if (rekey || repune)
    notat = jurnal_noteaza(s, rekey ? cheie_veche : "", rekey ? cheie_noua : "", rel_nou,
                           repune ? rand->nume() : "");
  if (!notat) {
    jurnal_inchide(s);
    return refuza(Motiv::JURNAL_NESCRIS);
  }
  // The copy's row goes once the copy has left masa/aduse, should its save
  // fail.
  if (rand && !jurnal_noteaza_disparitie(s, "", rel, rand->nume())) {
    jurnal_inchide(s);
    return refuza(Motiv::JURNAL_NESCRIS);
  }
  if (inapoi) {
    if (cale_orig != cale_noua && !redenumeste(cale_orig, cale_noua)) {
      jurnal_inchide(s);
      return refuza(Motiv::ACT_FISET_DESCHIS);
    }
    p_sterge_fisier(cale);  // a copy left behind is no longer listed
  } else if (!redenumeste(cale, cale_noua)) {
    jurnal_inchide(s);
    return refuza(Motiv::MUTARE_ESUATA);
  }
  // Found by its content at its new place before any listing.
  amprenta_urmeaza(s, inapoi ? rand->orig() : rel, rel_nou, cale_noua);

  bool salvat = true;
  if (rand) {
    s.aduse.omoara(*rand);
    salvat = aduse_scrie(s) != 0;
  }
  if (!cheie_veche.empty()) {
    fisa_urmeaza(s, cheie_veche, cheie_noua, geaman);
    if (!date_scrie(s)) salvat = false;
  }
  // A failed save keeps the journal: the next request re-keys the card and
  // drops the row.
  jurnal_inchide(s, salvat);

  Buf r;
  JsonScriitor j(r);
  j.obiect().cheie("ok").valoare(true).cheie("cod").valoare(cod);
  j.cheie("suprascris").valoare(in_loc).cheie("mutat").valoare(inapoi && !in_loc).gata();
  return json(std::move(r));
}
