// The page's window: opening it at start-up and bringing it (or a document
// window opened through the shell) to the front. The window searches
// themselves belong to the platform; these threads only wait and retry.
#include "desktop/fereastra.h"

#include <chrono>
#include <cstdio>
#include <system_error>
#include <thread>

#include "core/stare.h"
#include "desktop/fereastra.h"

namespace {

// The page's own document title.
constexpr const char* TITLU_MASA = "OLVI";
// Wait for the page's window: 60 attempts, 250 ms apart (about 15 s).
constexpr int INCERCARI_MASA = 60;
// Wait for a document window: 80 attempts, 250 ms apart (about 20 s).
constexpr int INCERCARI_FEREASTRA = 80;
constexpr int PAUZA_MS = 250;
// A refused foreground request is tried once more after this pause.
constexpr int PAUZA_A_DOUA_OARA_MS = 400;
// The title search block holds at most 300 UTF-16 units with the end.
constexpr size_t MAX_FRAGMENT = 299;

void dormi(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Runs `f` on a thread nobody waits for; if no thread can be had, nothing
// happens (the window is simply not brought forward).
template <class F>
void porneste_fir(F f) {
  try {
    std::thread(std::move(f)).detach();
  } catch (const std::system_error&) {
  }
}

}  // namespace

void fereastra_in_fata(fereastra_t w) {
  if (w) p_in_fata(w);
}

void fir_lateste_masa() {
  fereastra_t w = 0;
  for (int i = 0; i < INCERCARI_MASA && !w; i++) {
    dormi(PAUZA_MS);
    w = p_cauta_fereastra_exact(TITLU_MASA);
  }
  if (!w) return;
  p_maximizeaza(w);
  fereastra_in_fata(w);
}

void fir_aduce_in_fata(std::string fragment) {
  fereastra_t w = 0;
  for (int i = 0; i < INCERCARI_FEREASTRA && !w; i++) {
    dormi(PAUZA_MS);
    w = p_cauta_fereastra_cu(fragment);
  }
  if (!w) return;
  fereastra_in_fata(w);
  dormi(PAUZA_A_DOUA_OARA_MS);
  fereastra_in_fata(w);
}

void aduce_in_fata_fisierul(const std::string& nume) {
  std::string fragment = taie(nume, MAX_FRAGMENT);
  size_t punct = fragment.rfind('.');
  if (punct != std::string::npos) fragment.resize(punct);
  if (fragment.empty()) return;
  porneste_fir([fragment] { fir_aduce_in_fata(fragment); });
}

// Opens the page in the app window; when no such browser starts, the
// default browser gets the address and no window is looked for.
void deschide_masa(const std::string& adresa, int asteapta) {
  if (!p_deschide_aplicatie(adresa)) {
    p_deschide(adresa);
    return;
  }
  if (asteapta) {
    fir_lateste_masa();
  } else {
    porneste_fir([] { fir_lateste_masa(); });
  }
}
