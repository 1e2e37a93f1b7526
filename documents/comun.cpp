// Helpers the document handlers share: the lines of a `cai` list, paths
// and codes of archive folders, and the card removal of a deletion for
// good.

#include "cabinet/amprente.h"
#include "cabinet/coduri.h"
#include "cabinet/fs.h"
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

Fisa* sterge_fisa(Sesiune& s, const std::string& cheie, const std::vector<std::string>& afara) {
  Fisa* f = fisa_dupa_cheie(s, cheie);
  if (!f) return nullptr;
  std::optional<Cheie> k = Cheie::citeste(cheie);
  if (k && k->fel == Cheie::Fel::AMPRENTA && amprenta_folosita(s, k->rest, afara, true))
    return nullptr;
  s.fise.recheie(*f, "");
  return f;
}
