// Deleting one document, to the trash or for good, with its record card;
// for a brought-out copy, `pastrez` also decides the original's fate.
// To the trash: the file moves first, then its card is re-keyed from its
// code to its content. For good: the card goes first, then the file; when
// the cards cannot be saved nothing is deleted (the card would stay to
// pass to the next document at that code), and when the file cannot be
// deleted its card is put back, so a refusal changes nothing. The
// document's text goes after its file, with the last file of that content.
#include <vector>

#include "cabinet/aduse.h"
#include "cabinet/coduri.h"
#include "cabinet/fise.h"
#include "cabinet/fs.h"
#include "cabinet/jurnal.h"
#include "cabinet/sters.h"
#include "core/param.h"
#include "core/stare.h"
#include "documents/documente.h"
#include "documents/texte.h"

namespace {

// Cards removed by a deletion for good, kept to be put back on failure.
struct FiseScoase {
  std::vector<std::pair<Fisa*, std::string>> scoase;
  void scoate(const std::string& rel, const std::vector<std::string>& afara) {
    std::string cheie;
    if (!cheie_pentru(rel, cheie, nullptr)) return;
    if (Fisa* f = sterge_fisa(cheie, afara)) scoase.emplace_back(f, cheie);
  }
  // 1 when the cards are saved (or none was removed); else the removed
  // cards are back in memory and nothing was written.
  int scrie() {
    if (scoase.empty() || date_scrie()) return 1;
    for (auto& [f, cheie] : scoase) FIS.recheie(*f, cheie);
    return 0;
  }
  void pune_inapoi() {
    for (auto& [f, cheie] : scoase) FIS.recheie(*f, cheie);
    scrie();
  }
};

constexpr const char* MOTIV_FISE = "nu pot scrie tehnic\\date.txt";

// To the trash under its time-stamped name, re-keying a coded document's
// card to its fingerprint. Fails with the move's kind (nothing changed).
Stare in_sters(const std::string& rel, const std::string& cale) {
  std::string cheie_cod, cheie_amp;
  int pregatit = 0;
  if (incepe_cu(rel, "ACTE/")) {
    date_citeste();
    pregatit = elibereaza_pregateste(rel, cale, cheie_cod, cheie_amp);
  }
  std::string tinta = nume_in_sters(ultima_componenta(rel));
  if (pregatit) jurnal_noteaza(cheie_cod, cheie_amp, "STERS/" + tinta.substr(STERS.size() + 1));
  if (Stare s = redenumeste(cale, tinta); !s) {
    jurnal_inchide();
    return s;
  }
  bool salvat = true;
  if (pregatit) {
    fisa_muta(cheie_cod, cheie_amp);
    salvat = date_scrie();
  }
  // A failed save keeps the journal: the next request re-keys the card.
  jurnal_inchide(salvat);
  return Stare{};
}

}  // namespace

// /api/sterge?cale=...&pastrez=...: see the file comment. Answers {ok} or a
// refusal; the brought-out row of a copy is cleared and the register written.
Raspuns api_sterge(const Cerere& c) {
  std::string rel = param(c.q, "cale", CAP_CALE);
  char pastrez = param(c.q, "pastrez", CAP_OPTIUNE).c_str()[0];
  // Help files pass the path check but are not documents.
  if (!cale_relativa_buna(rel) || rel == "ACTE" ||
      !(incepe_cu(rel, "ACTE/") || incepe_cu(rel, "masa/")))
    return refuza("cale nepermisa");
  std::string cale = cale_completa(rel);
  if (este_folder(cale)) return refuza("folderele nu se sterg din aplicatie");
  if (!se_deschide(cale)) return refuza("actul nu mai exista");

  aduse_citeste();
  const Adus* rand = adus_dupa_rel(rel);

  if (!rand) {
    if (pastrez == '2') return refuza("actul nu e adus din arhiva");
    if (pastrez == '1') {
      if (!in_sters(rel, cale))
        return refuza("nu am putut muta actul (e deschis in alt program?)");
      return json("{\"ok\":true}");
    }
    std::string amp = amprenta_actului(rel, cale);
    date_citeste();
    FiseScoase fise;
    fise.scoate(rel, {rel});
    if (!fise.scrie()) return refuza(MOTIV_FISE);
    if (!p_sterge_fisier(cale)) {
      fise.pune_inapoi();
      return refuza("nu am putut sterge actul (e deschis in alt program?)");
    }
    uita_textul(amp, {rel});
    return json("{\"ok\":true}");
  }

  std::string orig = rand->orig();
  std::string cale_orig = cale_completa(orig);
  std::string amp_sters;  // content deleted for good with this request
  if (se_deschide(cale_orig)) {
    if (pastrez == '1') {
      if (!in_sters(orig, cale_orig))
        return refuza("originalul e deschis in alt program");
    } else if (pastrez == '0') {
      std::string amp = amprenta_actului(orig, cale_orig);
      date_citeste();
      FiseScoase fise;
      fise.scoate(orig, {orig, rel});
      fise.scoate(rel, {orig, rel});
      if (!fise.scrie()) return refuza(MOTIV_FISE);
      if (!p_sterge_fisier(cale_orig)) {
        fise.pune_inapoi();
        return refuza("originalul e deschis in alt program");
      }
      amp_sters = amp;
    }
  } else if (pastrez == '0') {
    amp_sters = amprenta_actului(rel, cale);
    date_citeste();
    FiseScoase fise;
    fise.scoate(rel, {rel});
    if (!fise.scrie()) return refuza(MOTIV_FISE);
  }

  p_sterge_fisier(cale);  // a copy left behind is no longer listed
  AD.omoara(*rand);
  aduse_scrie();
  uita_textul(amp_sters, {orig, rel});
  return json("{\"ok\":true}");
}
