// Helpers the document handlers share: the lines of a `cai` list, paths
// and codes of archive folders, and the card removal of a deletion for
// good.
#include <algorithm>

#include "cabinet/aduse.h"
#include "cabinet/amprente.h"
#include "cabinet/coduri.h"
#include "cabinet/fs.h"
#include "cabinet/lista.h"
#include "core/stare.h"
#include "documents/documente.h"

std::vector<std::string> linii_cai(const std::string& cai) {
  std::vector<std::string> v;
  size_t inceput = 0;
  while (inceput < cai.size()) {
    size_t lf = cai.find('\n', inceput);
    if (lf == std::string::npos) lf = cai.size();
    if (lf == inceput) break;  // an empty line ends the list
    v.push_back(cai.substr(inceput, lf - inceput));
    inceput = lf + 1;
  }
  return v;
}

std::string rel_din_acte(const std::string& cale) {
  std::string rel = "ACTE" + cale.substr(ACTE.size());
  for (char& c : rel)
    if (c == SEP) c = '/';
  return rel;
}

std::string cod_folder(const std::string& cale) { return cod_din_cale(rel_din_acte(cale), true); }

// Re-checks each candidate row against the file, so a stale row of a
// changed or vanished file does not count. The archive is known by its
// rows, which every listing and every move through the program keeps; the
// flat folders where files also arrive from outside (the desk, the
// brought-out copies, the trash) are looked at themselves, through the
// cache.
bool amprenta_folosita(Sesiune& s, const std::string& amp, const std::vector<std::string>& afara,
                       bool cheie_amprenta) {
  auto in_afara = [&](const std::string& rel) {
    if (std::find(afara.begin(), afara.end(), rel) != afara.end()) return true;
    if (!cheie_amprenta) return false;
    // A place whose card is under its code: the fingerprint card is not its.
    if (!cod_din_cale(rel, false).empty()) return true;
    const Adus* a = adus_dupa_rel(s, rel);
    return a && !a->plecat() && !cod_din_cale(a->orig(), false).empty() &&
           se_deschide(cale_completa(a->orig()));
  };
  bool gasit = false;
  for (size_t i = 0; i < s.amprente.size() && !gasit; i++) {
    std::string rel = s.amprente[i].cale();  // copy: amprenta may update the row
    if (rel.empty() || s.amprente[i].valoare != amp || in_afara(rel)) continue;
    std::string cale = cale_completa(rel);
    int64_t marime = 0, modificat = 0;
    if (este_folder(cale) || !p_info(cale, &marime, &modificat)) continue;
    std::string v;
    if (amprenta(s, rel, cale, marime, modificat, v) && v == amp) gasit = true;
  }
  const std::pair<const std::string*, const char*> plate[] = {
      {&MASA, "masa/"}, {&ADUSE, "masa/aduse/"}, {&STERS, "STERS/"}};
  for (const auto& [folder, prefix] : plate) {
    if (gasit) break;
    std::vector<Intrare> lista;
    lista_intrari(*folder, lista, CAP_LISTA_COPIE);
    for (const Intrare& e : lista) {
      if (e.e_folder || e.nume.empty()) continue;
      std::string rel = prefix + e.nume, v;
      if (in_afara(rel)) continue;
      if (amprenta(s, rel, uneste(*folder, e.nume), e.marime, e.modificat, v) && v == amp) {
        gasit = true;
        break;
      }
    }
  }
  amprente_scrie(s);
  return gasit;
}

Fisa* sterge_fisa(Sesiune& s, const std::string& cheie, const std::vector<std::string>& afara) {
  Fisa* f = fisa_dupa_cheie(s, cheie);
  if (!f) return nullptr;
  std::optional<Cheie> k = Cheie::citeste(cheie);
  if (k && k->fel == Cheie::Fel::AMPRENTA && amprenta_folosita(s, k->rest, afara, true))
    return nullptr;
  s.fise.recheie(*f, "");
  return f;
}

bool fisa_are_geaman(Sesiune& s, const std::string& veche, const std::vector<std::string>& afara) {
  std::optional<Cheie> k = Cheie::citeste(veche);
  if (!k || k->fel != Cheie::Fel::AMPRENTA || !fisa_dupa_cheie(s, veche)) return false;
  amprente_scrie(s);  // what a batch noted so far, before the register is read again
  amprente_citeste(s);
  return amprenta_folosita(s, k->rest, afara, true);
}

void fisa_urmeaza(Sesiune& s, const std::string& veche, const std::string& noua, bool geaman) {
  if (!geaman || veche == noua) {
    fisa_muta(s, veche, noua);
    return;
  }
  const Fisa* f = fisa_dupa_cheie(s, veche);
  if (!f) return;
  Valori v = f->valori;  // copied before the append may move the cards
  if (Fisa* vechea = fisa_dupa_cheie(s, noua)) s.fise.recheie(*vechea, "");
  s.fise.adauga(noua, v);
}
