// The process state and the path-joining helpers built on it.
#include "core/stare.h"

std::string EXE_DIR = ".", ROOT, ACTE, MASA, STERS, TEHNIC, ADUSE, LOC;
std::atomic<int> OPRESTE{0};
int DOAR_CITIRE = 0;
Detinator DETINATOR, PRELUAT;
BlocareTinuta BLOCARE;
Lasat LASAT;

// ROOT holds at most CAP_ROOT - 1 bytes (app/main refuses a longer one),
// so these are never long enough to need a cut.
void fixeaza_cai() {
  ACTE = ROOT + SEP + "ACTE";
  MASA = ROOT + SEP + "masa";
  STERS = ROOT + SEP + "STERS";
  TEHNIC = ROOT + SEP + "tehnic";
  ADUSE = MASA + SEP + "aduse";
}

std::string uneste(const std::string& folder, const std::string& nume) {
  return folder + SEP + nume;
}

bool incape(const std::string& folder, const std::string& nume) {
  return folder.size() + 1 + nume.size() <= MAX_CALE;
}

std::string cale_completa(const std::string& rel) {
  std::string r = rel;
  for (char& c : r) {
    if (c == '/') c = SEP;
  }
  return uneste(ROOT, r);
}
