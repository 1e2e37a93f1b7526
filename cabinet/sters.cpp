// The trash (entries moved into STERS under a local-time stamp) and the
// tree copy that never overwrites and counts what it copied.
#include "cabinet/sters.h"

#include <cstdio>
#include <vector>

#include "cabinet/fs.h"
#include "cabinet/lista.h"
#include "core/stare.h"

namespace {
std::time_t ceas_sistem() { return std::time(nullptr); }
}  // namespace

std::time_t (*CEAS)() = ceas_sistem;

std::string nume_in_sters(const std::string& nume) {
  std::tm t{};
  p_ora_locala(CEAS(), &t);
  char stamp[80];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d ",
                t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min,
                t.tm_sec);
  return uneste(STERS, stamp + nume);
}

int muta_in_sters(const std::string& cale, const std::string& nume) {
  return redenumeste(cale, nume_in_sters(nume));
}

// Copies the tree `din` into `in` without overwriting anything: the target
// folder is made, folders recurse, files are copied with fail-if-exists.
// Counts each copied file and its listed size. 1 when every copy worked.
int copiaza_arbore(const std::string& din, const std::string& in, int& fisiere,
                   int64_t& octeti) {
  if (!fa_folder(in)) return 0;
  std::vector<Intrare> lista;
  lista.reserve(CAP_LISTA_COPIE);
  lista_intrari(din, lista, CAP_LISTA_COPIE);
  int rez = 1;
  for (const Intrare& e : lista) {
    // An entry whose name did not fit cannot be addressed: joined, it would
    // name the source folder itself and a folder would recurse forever.
    if (e.nume.empty()) {
      rez = 0;
      continue;
    }
    // A path that does not fit would be cut: the copy would land under
    // another name. Counted as a failure instead.
    if (din.size() + 1 + e.nume.size() > MAX_CALE ||
        in.size() + 1 + e.nume.size() > MAX_CALE) {
      rez = 0;
      continue;
    }
    std::string s = uneste(din, e.nume);
    std::string t = uneste(in, e.nume);
    if (e.e_folder) {
      if (!copiaza_arbore(s, t, fisiere, octeti)) rez = 0;
    } else if (copiaza(s, t)) {
      fisiere++;
      octeti += e.marime;
    } else {
      rez = 0;
    }
  }
  return rez;
}
