// The note of the page's address for a second start.
#include "desktop/nota.h"

#include <chrono>
#include <thread>

#include "core/cheie.h"
#include "core/stare.h"

namespace {
// A note is one address: far less than this.
constexpr size_t MAX_NOTA = 512;
// A first copy writes its note right after it binds the port: 40 looks,
// 50 ms apart.
constexpr int INCERCARI_NOTA = 40;
constexpr int PAUZA_NOTA_MS = 50;

std::string citeste_nota(const std::string& cale, int port) {
  std::string t;
  if (!p_citeste_privat(cale, t, MAX_NOTA)) return "";
  return adresa_buna(t, port) ? t : "";
}
}  // namespace

std::string cale_nota(int port) {
  std::string d = p_folder_privat();
  if (d.empty()) return "";
  return uneste(d, "olvi-" + std::to_string(port) + ".adresa");
}

bool noteaza_adresa(int port, const std::string& adresa) {
  std::string cale = cale_nota(port);
  return !cale.empty() && p_scrie_privat(cale, adresa);
}

std::string adresa_notata(int port) {
  std::string cale = cale_nota(port);
  if (cale.empty()) return "";
  for (int i = 1;; i++) {
    std::string a = citeste_nota(cale, port);
    if (!a.empty() || i == INCERCARI_NOTA) return a;
    std::this_thread::sleep_for(std::chrono::milliseconds(PAUZA_NOTA_MS));
  }
}

void sterge_nota(int port, const std::string& adresa) {
  std::string cale = cale_nota(port);
  if (!cale.empty() && citeste_nota(cale, port) == adresa) p_sterge_privat(cale);
}
