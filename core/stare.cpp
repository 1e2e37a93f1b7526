// The process state and the path-joining helpers built on it.
#include "core/stare.h"

std::string EXE_DIR = ".", ROOT, ACTE, MASA, STERS, TEHNIC, ADUSE;
int OPRESTE = 0;
int DOAR_CITIRE = 0;
Detinator DETINATOR, PRELUAT;

void fixeaza_cai() {
  ACTE = taie(ROOT + SEP + "ACTE", CAP_FOLDER - 1);
  MASA = taie(ROOT + SEP + "masa", CAP_FOLDER - 1);
  STERS = taie(ROOT + SEP + "STERS", CAP_FOLDER - 1);
  TEHNIC = taie(ROOT + SEP + "tehnic", CAP_FOLDER - 1);
  ADUSE = taie(MASA + SEP + "aduse", CAP_ADUSE - 1);
}

std::string uneste(const std::string& folder, const std::string& nume) {
  return folder + SEP + nume;
}

int incape(const std::string& folder, const std::string& nume) {
  return folder.size() + 1 + nume.size() <= MAX_CALE;
}

std::string cale_completa(const std::string& rel) {
  std::string r = rel;
  for (char& c : r) {
    if (c == '/') c = SEP;
  }
  return uneste(ROOT, r);
}
