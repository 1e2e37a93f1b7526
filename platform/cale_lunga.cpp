// Windows path rules as pure text work: device names and the \\?\ form.
#include "platform/cale_lunga.h"

#include <vector>

namespace {

constexpr std::string_view PREFIX = "\\\\?\\";
constexpr std::string_view PREFIX_UNC = "\\\\?\\UNC\\";

bool sep(char c) { return c == '\\' || c == '/'; }

bool litera(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

char mare(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool egal_mare(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); i++)
    if (mare(a[i]) != mare(b[i])) return false;
  return true;
}

// "C:\..." or "C:/...".
bool cu_disc(std::string_view p) { return p.size() >= 3 && litera(p[0]) && p[1] == ':' && sep(p[2]); }

// Two separators at the start: UNC, or a device path.
bool dubla(std::string_view p) { return p.size() >= 2 && sep(p[0]) && sep(p[1]); }

// Server and share of a path that starts with two separators; returns
// where the share's name ends.
size_t unc(std::string_view p, std::string_view& server, std::string_view& share) {
  size_t i = 2;
  while (i < p.size() && sep(p[i])) i++;
  size_t j = i;
  while (j < p.size() && !sep(p[j])) j++;
  server = p.substr(i, j - i);
  while (j < p.size() && sep(p[j])) j++;
  size_t k = j;
  while (k < p.size() && !sep(p[k])) k++;
  share = p.substr(j, k - j);
  return k;
}

// Splits `rest` into names and resolves "." and ".." as Win32 does; false
// when a name is one Win32 would read as another (nume_rescris), which is
// refused rather than rewritten: "x.pdf. ." would reach x.pdf, another
// document when both are there.
bool nume_rezolvate(std::string_view rest, std::vector<std::string>& out) {
  size_t i = 0;
  while (i <= rest.size()) {
    size_t j = i;
    while (j < rest.size() && !sep(rest[j])) j++;
    std::string n(rest.substr(i, j - i));
    i = j + 1;
    if (n.empty() || n == ".") continue;
    if (n == "..") {
      if (!out.empty()) out.pop_back();
      continue;
    }
    if (nume_rescris(n)) return false;
    out.push_back(std::move(n));
  }
  return true;
}

std::string uneste(std::string radacina, const std::vector<std::string>& nume) {
  for (size_t i = 0; i < nume.size(); i++) {
    if (i) radacina += '\\';
    radacina += nume[i];
  }
  return radacina;
}

}  // namespace

int legatura_de_folder(uint32_t atribute, uint32_t eticheta) {
  constexpr uint32_t FOLDER = 0x10, REPARSE = 0x400;  // FILE_ATTRIBUTE_*
  constexpr uint32_t SUROGAT = 0x20000000;             // the tag's name-surrogate bit
  return (atribute & FOLDER) && (atribute & REPARSE) && (eticheta & SUROGAT) ? 1 : 0;
}

int nume_dispozitiv(std::string_view nume) {
  // The device is the part before the first dot (or a stream's colon),
  // trailing spaces dropped.
  size_t capat = nume.find_first_of(".:");
  std::string_view baza = nume.substr(0, capat);
  while (!baza.empty() && baza.back() == ' ') baza.remove_suffix(1);
  for (std::string_view d : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"}) {
    if (egal_mare(baza, d)) return 1;
  }
  if (baza.size() < 4) return 0;
  std::string_view cap = baza.substr(0, 3);
  if (!egal_mare(cap, "COM") && !egal_mare(cap, "LPT")) return 0;
  std::string_view cifra = baza.substr(3);
  if (cifra.size() == 1 && cifra[0] >= '0' && cifra[0] <= '9') return 1;
  // Superscript one, two and three (U+00B9, U+00B2, U+00B3) in UTF-8.
  return cifra == "\xC2\xB9" || cifra == "\xC2\xB2" || cifra == "\xC2\xB3";
}

int nume_rescris(std::string_view nume) {
  if (nume.empty()) return 0;
  if (nume.back() == '.' || nume.back() == ' ') return 1;
  return nume.find(':') != std::string_view::npos || nume_dispozitiv(nume);
}

int cale_nevoie_de_curent(const std::string& cale) {
  return !cu_disc(cale) && !dubla(cale);
}

std::string cale_extinsa(const std::string& cale, const std::string& curent) {
  std::string_view p = cale;
  std::vector<std::string> nume;
  if (p.empty()) return "";
  if (p.substr(0, PREFIX.size()) == PREFIX) {
    // Kept as given; its names are still checked for devices.
    std::string_view rest = p.substr(PREFIX.size());
    for (size_t i = 0; i <= rest.size();) {
      size_t j = rest.find('\\', i);
      if (j == std::string_view::npos) j = rest.size();
      if (nume_dispozitiv(rest.substr(i, j - i))) return "";
      i = j + 1;
    }
    return cale;
  }
  if (dubla(p)) {
    // "\\.\" and "\\?/" are device paths; anything else is \\server\share.
    if (p.size() >= 3 && (p[2] == '.' || p[2] == '?') && (p.size() == 3 || sep(p[3])))
      return "";
    std::string_view server, share;
    size_t capat = unc(p, server, share);
    if (server.empty() || share.empty() || nume_dispozitiv(server) || nume_dispozitiv(share))
      return "";
    if (!nume_rezolvate(p.substr(capat), nume)) return "";
    std::string rad = std::string(PREFIX_UNC) + std::string(server) + "\\" + std::string(share) + "\\";
    return uneste(rad, nume);
  }
  if (cu_disc(p)) {
    if (!nume_rezolvate(p.substr(3), nume)) return "";
    std::string rad = std::string(PREFIX) + p[0] + ":\\";
    return uneste(rad, nume);
  }
  // The rest needs the current folder, which must itself be absolute.
  if (!cu_disc(curent) && !dubla(curent)) return "";
  if (p.size() >= 2 && litera(p[0]) && p[1] == ':') {
    // "C:x": relative to the current folder when that is on the same
    // drive, else to the drive's root.
    std::string_view rest = p.substr(2);
    if (cu_disc(curent) && mare(curent[0]) == mare(p[0]))
      return cale_extinsa(curent + "\\" + std::string(rest), "");
    return cale_extinsa(std::string(1, p[0]) + ":\\" + std::string(rest), "");
  }
  if (!p.empty() && sep(p[0])) {
    // Rooted: on the current folder's drive or share.
    if (cu_disc(curent)) return cale_extinsa(curent.substr(0, 2) + std::string(p), "");
    std::string_view server, share;
    size_t capat = unc(curent, server, share);
    return cale_extinsa(curent.substr(0, capat) + std::string(p), "");
  }
  return cale_extinsa(curent + "\\" + std::string(p), "");
}
