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

namespace {

// The program's own temporary files, which a copy of the tree leaves out:
// a copy in the making ("~name.nou") anywhere, and in the technical folder
// every "*.nou" (a register's next content, an upload being received, a
// document set aside to be deleted) and the lock's line, which belongs to
// this run.
bool temporar_al_programului(const std::string& din, const std::string& nume) {
  auto nou = [&] { return nume.size() > 4 && nume.compare(nume.size() - 4, 4, ".nou") == 0; };
  if (nume.size() > 5 && nume[0] == '~' && nou()) return true;
  bool in_tehnic = din == TEHNIC || din.compare(0, TEHNIC.size() + 1, TEHNIC + SEP) == 0;
  return in_tehnic && (nou() || (din == TEHNIC && nume == FISIER_BLOCARE));
}

// A name longer than 255 UTF-16 units cannot be addressed on NTFS, and the
// listings count it so on both systems.
constexpr size_t MAX_NUME = 255;

}  // namespace

// Copies the tree `din` into `in` without overwriting anything: the target
// folder is made, folders recurse, files are copied with fail-if-exists.
// Every entry is copied, hidden and system ones and names the desk does
// not show included, but the program's own temporary files. Counts each
// copied file and its listed size. True when every entry was copied; false when
// anything was not (a folder that cannot be read, a name or a path the
// system refuses, a copy that fails, a link to a folder), each named in
// `necopiate` (or in `necitite`, for the cloud's or the network's failures).
bool copiaza_arbore(const std::string& din, const std::string& in, int& fisiere,
                   int64_t& octeti, Stare* prima, std::vector<std::string>* necitite,
                   std::vector<std::string>* necopiate) {
  int rez = 1;
  auto esec = [&](Stare s, const std::string& cale) {
    if (prima && *prima) *prima = s;
    rez = 0;
    if (necitite && (s.fel == Fel::NOR || s.fel == Fel::RETEA)) necitite->push_back(cale);
    else if (necopiate) necopiate->push_back(cale);
  };
  if (Stare s = fa_folder(in); !s) {
    esec(s, din);
    return false;
  }
  std::vector<IntrareOS> lista;
  // A pattern that does not fit would enumerate some other folder.
  Stare citit = din.size() + 2 > MAX_CALE ? Stare{Fel::PREA_LUNG, 0}
                                          : p_listeaza_cu_legaturi(din, [&](const IntrareOS& o) {
                                              lista.push_back(o);
                                              return true;
                                            });
  if (!citit) esec(Stare{Fel::ALTA, 0}, din);
  for (const IntrareOS& e : lista) {
    // An entry whose name cannot be had cannot be addressed: joined, it
    // would name the source folder itself and a folder would recurse
    // forever. It is named by its folder.
    if (e.nume.empty() || e.necitibil || unitati_utf16(e.nume) > MAX_NUME) {
      esec(Stare{Fel::PREA_LUNG, 0}, uneste(din, "?"));
      continue;
    }
    if (temporar_al_programului(din, e.nume)) continue;
    // Paths are never cut, so one too long for the system fails its copy.
    std::string s = uneste(din, e.nume);
    std::string t = uneste(in, e.nume);
    if (e.legatura) {
      // A link to a folder elsewhere could hold a whole disk, or this
      // tree again: not followed, but named. It is no failure of a call,
      // so the first failure's kind stays that of one.
      rez = 0;
      if (necopiate) necopiate->push_back(s);
    } else if (e.folder) {
      if (!copiaza_arbore(s, t, fisiere, octeti, prima, necitite, necopiate)) rez = 0;
    } else if (Stare c = copiaza(s, t)) {
      fisiere++;
      octeti += e.marime;
    } else {
      esec(c, s);
    }
  }
  return rez;
}
