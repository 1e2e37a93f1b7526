// Folder rename ("/api/structura/redenumeste"): a new display name behind
// the folder's number prefix, so the codes below it stay; the brought-out
// register follows the new path. A year folder given another year, or
// another name (it then takes the next position), changes its code, and its
// record cards follow it.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "cabinet/aduse.h"
#include "cabinet/amprente.h"
#include "cabinet/coduri.h"
#include "cabinet/fise.h"
#include "cabinet/fs.h"
#include "cabinet/jurnal.h"
#include "cabinet/lista.h"
#include "cabinet/nume.h"
#include "core/api.h"
#include "core/param.h"
#include "core/stare.h"
#include "structure/structura.h"

namespace {

constexpr size_t CAP_COD = 256;   // `cod`, the folder's code
constexpr size_t CAP_NUME = 200;  // `nume`, the new display name
// The number prefix kept by a rename: 1 to 9 digits and a space.
constexpr size_t MAX_CIFRE_PREFIX = 9;
// A recorded original path holds at most this many bytes.
constexpr size_t MAX_ORIG = 1023;

std::string prefix_numar(const std::string& nume) {
  size_t k = 0;
  while (k < nume.size() && nume[k] >= '0' && nume[k] <= '9') k++;
  if (k < 1 || k > MAX_CIFRE_PREFIX || k >= nume.size() || nume[k] != ' ')
    return "";
  return nume.substr(0, k + 1);
}

// "ACTE/..." for a full path inside ACTE.
std::string relativa(const std::string& cale) {
  std::string r = "ACTE" + cale.substr(ACTE.size());
  for (char& c : r)
    if (c == SEP) c = '/';
  return r;
}

// The re-keys that make cards keyed by the folder's old code or a code
// below it ("C:" documents, "F:" folders) take the new code. A card never
// replaces another: when the new key is taken, the card stays under its
// old key. Expects the cards loaded.
std::vector<std::pair<std::string, std::string>> chei_dupa_cod_nou(Sesiune& s,
                                                                   const std::string& vechi,
                                                                   const std::string& nou) {
  std::vector<std::pair<std::string, std::string>> chei;
  for (const Fisa& f : s.fise) {
    const std::string& k = f.cheie();
    std::optional<Cheie> c = Cheie::citeste(k);
    bool cod_jos = c && c->are_cod() && c->rest.compare(0, vechi.size(), vechi) == 0 &&
                   (c->rest.size() == vechi.size() ||
                    (c->rest.size() > vechi.size() && c->rest[vechi.size()] == '.'));
    if (!cod_jos || fisa_dupa_cheie(s, k) != &f) continue;
    std::string noua =
        taie(Cheie{c->fel, nou + c->rest.substr(vechi.size())}.text(), MAX_CHEIE);
    if (fisa_dupa_cheie(s, noua)) continue;
    chei.emplace_back(k, noua);
  }
  return chei;
}

}  // namespace

Raspuns api_redenumeste(Sesiune& s, const Cerere& c) {
  std::string cod = param(c.q, "cod", CAP_COD);
  std::string nume = param(c.q, "nume", CAP_NUME);
  tai_spatii(nume);
  if (!nume_bun(nume)) {
    return refuza(Motiv::NUME_NEPERMIS);
  }
  std::string vechi;
  if (Refuz r = folder_din_cod_sau_refuza(s, cod, vechi)) return r.raspuns();
  size_t sep = vechi.rfind(SEP);
  std::string parinte = vechi.substr(0, sep);
  std::string nume_nou = prefix_numar(vechi.substr(sep + 1)) + nume;
  // A year folder given a name that is no year would lose its position
  // (the next listing would give it another one, and every code below it
  // would change without its card): it takes the next position now, and
  // the cards follow.
  Intrare an{vechi.substr(sep + 1), 1}, dupa{nume_nou, 1};
  if (este_an(an.nume) && numar_intrare(dupa) < 0) {
    std::vector<Intrare> frati;
    bool citit = false;
    citeste_numerotat(s, parinte, frati, &citit);
    // Unread, the parent would look empty and a position be taken twice.
    if (!citit) return refuza(Motiv::REDENUMIRE_ESUATA);
    int m = numar_maxim(frati);
    if (m > MAX_POZITIE_LIBERA) return refuza(Motiv::PARINTE_PLIN);
    char pozitie[16];
    std::snprintf(pozitie, sizeof pozitie, "%02d ", m + 1);
    nume_nou = pozitie + nume_nou;
  }
  std::string nou = parinte + SEP + nume_nou;
  if (nou == vechi) {
    return json("{\"ok\":true,\"neschimbat\":true}");
  }
  // A case-only change names the folder itself, which is not in the way.
  if (!egal_fara_caz(nou, vechi) && (este_folder(nou) || se_deschide(nou))) {
    return refuza(Motiv::FOLDER_EXISTA);
  }
  std::string rel_vechi = relativa(vechi), rel_nou = relativa(nou);
  // Only a year folder changes its code (given another year, or a name with
  // a position); its documents would otherwise lose their cards, which the
  // journal keeps through a crash or a failed save.
  std::vector<std::pair<std::string, std::string>> chei;
  std::string cod_vechi = cod_din_cale(rel_vechi, true);
  std::string cod_nou = cod_din_cale(rel_nou, true);
  if (!cod_vechi.empty() && !cod_nou.empty() && cod_vechi != cod_nou) {
    if (!date_citeste(s)) return refuza(Motiv::FISE_NECITITE);
    chei = chei_dupa_cod_nou(s, cod_vechi, cod_nou);
  }
  // So do the brought-out rows whose originals lie below: renamed without
  // them, the folder would leave rows naming the old one.
  if (!aduse_citeste(s)) return refuza(Motiv::ADUSE_NECITITE);
  bool randuri = aduse_urmeaza_locul(s, rel_vechi, rel_nou, false);
  if ((randuri && !jurnal_noteaza_aduse(s, rel_vechi, rel_nou)) || !jurnal_noteaza(s, chei, rel_nou)) {
    jurnal_inchide(s);
    return refuza(Motiv::JURNAL_NESCRIS);
  }
  // A path cut to fit would rename the folder to a shortened name.
  if (nou.size() > MAX_CALE || !redenumeste(vechi, nou)) {
    jurnal_inchide(s);
    return refuza(Motiv::REDENUMIRE_ESUATA);
  }
  // Its documents are found by their content at once, before any listing.
  amprente_urmeaza_folderul(s, rel_vechi, rel_nou);
  bool salvat = true;
  if (randuri) {
    aduse_urmeaza_locul(s, rel_vechi, rel_nou, true);
    salvat = aduse_scrie(s) != 0;
  }
  if (!chei.empty()) {
    for (const auto& [veche, noua] : chei) fisa_muta(s, veche, noua);
    if (!date_scrie(s)) salvat = false;
  }
  // A failed save keeps the journal: the next request finishes the step.
  jurnal_inchide(s, salvat);
  return json("{\"ok\":true}");
}
