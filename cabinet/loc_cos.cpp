// The trash entries' places: see loc_cos.h. Written whole through
// scrie_sigur, like every technical file; the rows are few (one per
// archived document in the trash), so each change rewrites the file.
#include "cabinet/loc_cos.h"

#include "cabinet/coduri.h"
#include "cabinet/fs.h"
#include "core/stare.h"

namespace {

constexpr size_t MAX_LINIE = 1399;     // longer lines come in pieces
constexpr size_t MAX_NUME_COS = 299;   // a trash name, in bytes
constexpr size_t MAX_REL = 1023;       // a relative path, in bytes

std::string fisier_locuri() { return uneste(TEHNIC, "cos_locuri.txt"); }

// A row that can be written and read back as it is.
bool incape_rand(const std::string& nume, const std::string& rel) {
  return !nume.empty() && nume.size() <= MAX_NUME_COS && rel.size() <= MAX_REL &&
         fara_bom(nume).size() == nume.size() &&
         nume.find_first_of("\t\r\n") == std::string::npos &&
         rel.find_first_of("\t\r\n") == std::string::npos;
}

// Writes `v` without the rows `fara` names and those whose entry is no
// longer in the trash (one that is there but cannot be opened stays);
// without `tot`, only when a row went.
bool scrie(const std::vector<LocCos>& v, const std::string& fara, bool tot) {
  std::string t;
  bool scos = false;
  for (const LocCos& l : v) {
    if (l.nume == fara || se_deschide_sau_lipseste(uneste(STERS, l.nume)) == Prezenta::LIPSA) {
      scos = true;
      continue;
    }
    t += l.nume;
    t += '\t';
    t += l.rel;
    t += '\n';
  }
  if (!tot && !scos) return true;
  return static_cast<bool>(scrie_sigur(fisier_locuri(), t));
}

}  // namespace

std::vector<LocCos> locuri_cos_citeste(bool& citit) {
  std::vector<LocCos> v;
  Registru r = deschide_registru(fisier_locuri());
  citit = r.citit;
  Fisier f = std::move(r.f);
  if (!f) return v;
  std::string linie;
  CititorLinii linii(f.get(), MAX_LINIE);
  while (linii.citeste(linie)) {
    size_t tab = linie.find('\t');
    if (tab == std::string::npos || tab == 0) continue;
    v.push_back({linie.substr(0, tab), linie.substr(tab + 1)});
  }
  if (p_ferror(f.get())) {
    citit = false;
    v.clear();
  }
  return v;
}

std::string cod_folder_loc(const std::string& rel) {
  size_t bara = rel.rfind('/');
  if (bara == std::string::npos) return "";
  return cod_din_cale(rel.substr(0, bara), true);
}

std::string loc_din_cos(const std::vector<LocCos>& v, const std::string& nume) {
  // The last row of a name is the latest.
  for (size_t i = v.size(); i-- > 0;)
    if (v[i].nume == nume) return v[i].rel;
  return "";
}

bool loc_cos_noteaza(const std::string& nume, const std::string& rel) {
  if (!incape_rand(nume, rel)) return false;
  bool citit = true;
  std::vector<LocCos> v = locuri_cos_citeste(citit);
  if (!citit) return false;
  std::vector<LocCos> altele;
  for (LocCos& l : v)
    if (l.nume != nume) altele.push_back(std::move(l));
  altele.push_back({nume, rel});
  return scrie(altele, "", true);
}

bool loc_cos_uita(const std::string& nume) {
  bool citit = true;
  std::vector<LocCos> v = locuri_cos_citeste(citit);
  if (!citit) return false;
  return scrie(v, nume, false);
}
