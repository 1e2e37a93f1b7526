// Path globals and path-joining helpers.
#include "server/globale.h"

std::string EXE_DIR = ".", ROOT, ACTE, MASA, STERS, TEHNIC, ADUSE;
int OPRESTE = 0;

void fixeaza_cai() {
  // CAP_FOLDER counts a terminator, so at most 599 bytes are kept.
  ACTE = taie(ROOT + SEP + "ACTE", CAP_FOLDER - 1);
  MASA = taie(ROOT + SEP + "masa", CAP_FOLDER - 1);
  STERS = taie(ROOT + SEP + "STERS", CAP_FOLDER - 1);
  TEHNIC = taie(ROOT + SEP + "tehnic", CAP_FOLDER - 1);
  // Built from MASA as already cut, so MASA must be set first.
  ADUSE = taie(MASA + SEP + "aduse", CAP_ADUSE - 1);
}

std::string uneste(const std::string& folder, const std::string& nume) {
  return taie(folder + SEP + nume, MAX_CALE);
}

// Only the relative part has its "/" replaced, on a copy; ROOT is joined as it stands.
std::string cale_completa(const std::string& rel) {
  std::string r = rel;
  for (char& c : r) {
    if (c == '/') c = SEP;
  }
  return uneste(ROOT, r);
}

std::string ultima_componenta(const std::string& rel) {
  size_t i = rel.rfind('/');
  return i == std::string::npos ? rel : rel.substr(i + 1);
}

// Only A-Z is folded, so bytes of accented UTF-8 letters must match exactly.
bool egal_fara_caz(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); i++) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}
