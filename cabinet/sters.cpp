// The trash (entries moved into STERS under a local-time stamp) and the
// tree copy that never overwrites and counts what it copied.
#include "cabinet/sters.h"

#include "cabinet/blocare.h"

#include <cstdio>
#include <vector>

#include "cabinet/fs.h"
#include "cabinet/lista.h"
#include "cabinet/nume.h"
#include "cabinet/sesiune.h"
#include "core/stare.h"

std::string nume_in_sters(Sesiune& s, const std::string& nume) {
  std::tm t{};
  p_ora_locala(s.ceas(), &t);
  char stamp[80];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d ",
                t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min,
                t.tm_sec);
  std::string cale = uneste(STERS, stamp + nume);
  // Another entry of that name went to the trash in the same second: the
  // first free numbered variant, as copies and exports take.
  std::string liber;
  if (se_deschide(cale) && loc_liber(STERS, stamp + nume, liber)) return liber;
  return cale;
}

Stare muta_in_sters(Sesiune& s, const std::string& cale, const std::string& nume) {
  return redenumeste(cale, nume_in_sters(s, nume));
}

// Copies the tree `din` into `in` without overwriting anything: the target
// folder is made, folders recurse, files are copied with fail-if-exists.
// Counts each copied file and its listed size. True when every entry was
// copied; false when anything was not (a folder that cannot be read, a name or
// a path the system refuses, a copy that fails).
bool copiaza_arbore(const std::string& din, const std::string& in, int& fisiere,
                   int64_t& octeti, Stare* prima, std::vector<std::string>* necitite) {
  int rez = 1;
  auto esec = [&](Stare s) {
    if (rez && prima) *prima = s;
    rez = 0;
  };
  if (Stare s = fa_folder(in); !s) {
    esec(s);
    return false;
  }
  std::vector<Intrare> lista;
  bool citit = false;
  lista_intrari(din, lista, CAP_LISTA_COPIE, &citit);
  if (!citit) esec(Stare{Fel::ALTA, 0});
  for (const Intrare& e : lista) {
    // An entry whose name did not fit cannot be addressed: joined, it would
    // name the source folder itself and a folder would recurse forever.
    if (e.nume.empty()) {
      esec(Stare{Fel::PREA_LUNG, 0});
      continue;
    }
    // Paths are never cut, so one too long for the system fails its copy.
    std::string s = uneste(din, e.nume);
    std::string t = uneste(in, e.nume);
    // The lock's line belongs to this run: restored, it would only be
    // taken over.
    if (!e.e_folder && s == uneste(TEHNIC, FISIER_BLOCARE)) continue;
    if (e.e_folder) {
      Stare sub;
      if (!copiaza_arbore(s, t, fisiere, octeti, &sub, necitite)) esec(sub);
    } else if (Stare c = copiaza(s, t)) {
      fisiere++;
      octeti += e.marime;
    } else {
      if (necitite && (c.fel == Fel::NOR || c.fel == Fel::RETEA)) necitite->push_back(s);
      esec(c);
    }
  }
  return rez;
}
