// The launch key's form, its drawing and the page's address with it.
#include "core/cheie.h"

#include "platform/platform.h"

bool cheie_buna(const std::string& cheie) {
  if (cheie.empty() || cheie.size() > MAX_CHEIE_PORNIRE) return false;
  for (char c : cheie) {
    // Explicit ranges keep the test independent of the locale, and bytes above 0x7F fail all of
    // them.
    bool bun = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
               c == '-' || c == '.' || c == '_' || c == '~';
    if (!bun) return false;
  }
  return true;
}

std::string hex_octeti(const unsigned char* date, size_t n) {
  static const char CIFRE[] = "0123456789abcdef";
  std::string s;
  s.reserve(2 * n);
  for (size_t i = 0; i < n; i++) {
    // High half first: 0xa5 gives "a", then "5".
    s += CIFRE[date[i] >> 4];
    s += CIFRE[date[i] & 15];
  }
  return s;
}

std::string cheie_de_pornire(std::string& eroare) {
  std::string data = p_env("OLVI_CHEIE");
  if (!data.empty()) {
    // A bad given key ends in an error instead of falling back to a drawn one.
    if (cheie_buna(data)) return data;
    // Never echoed: the text may be a secret put in the wrong variable.
    eroare = "OLVI_CHEIE nu e buna: cel mult " + std::to_string(MAX_CHEIE_PORNIRE) +
             " litere, cifre sau - . _ ~\n";
    return "";
  }
  unsigned char b[OCTETI_CHEIE_PORNIRE];
  if (!p_aleator(b, sizeof b)) {
    eroare = "Sistemul nu da numere aleatoare pentru cheia de pornire: OLVI nu porneste fara ea.\n";
    return "";
  }
  return hex_octeti(b, sizeof b);
}

namespace {
// Building and checking share this prefix, so they cannot drift apart.
std::string inceput_adresa(int port) {
  return "http://127.0.0.1:" + std::to_string(port) + "/?" + PARAM_CHEIE + "=";
}
}  // namespace

std::string adresa_masa(int port, const std::string& cheie) {
  return inceput_adresa(port) + cheie;
}

bool adresa_buna(const std::string& adresa, int port) {
  std::string inceput = inceput_adresa(port);
  // The prefix test must come first: substr throws when the address is shorter than `inceput`. All
  // that follows the prefix is taken as the key, so an extra parameter fails on its "&".
  return adresa.rfind(inceput, 0) == 0 && cheie_buna(adresa.substr(inceput.size()));
}
