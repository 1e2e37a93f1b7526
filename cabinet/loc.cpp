// Where a folder lives: the platform's answer for network drives, then the
// sync tools' own marks, from the folder up to its drive.
#include "cabinet/loc.h"

#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace {

char mica(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The path for comparing: "/" for every separator, ASCII lower case (the
// folders of Windows are compared without case), no separator at the end.
std::string forma(std::string_view p) {
  std::string r;
  for (char c : p) r += c == '\\' ? '/' : mica(c);
  while (r.size() > 1 && r.back() == '/') r.pop_back();
  return r;
}

// `folder` is `baza` or below it.
bool sub(const std::string& folder, const std::string& baza) {
  if (baza.empty()) return false;
  std::string f = forma(folder), b = forma(baza);
  return f == b || (f.size() > b.size() && f.compare(0, b.size(), b) == 0 && f[b.size()] == '/');
}

bool incepe(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }
bool se_termina(std::string_view s, std::string_view p) {
  return s.size() >= p.size() && s.substr(s.size() - p.size()) == p;
}

// The sync tool whose mark lies in `folder`; "" when none does.
std::string semn_in(const std::string& folder) {
  std::string gasit;
  p_listeaza(folder, [&](const IntrareOS& o) {
    std::string n = forma(o.nume);
    if (n == ".dropbox" || n == ".dropbox.cache") gasit = "Dropbox";
    else if (n == ".stfolder") gasit = "Syncthing";
    else if (!o.folder && (incepe(n, "._sync_") || incepe(n, ".sync_")) && se_termina(n, ".db"))
      gasit = "Nextcloud";
    return gasit.empty();
  });
  return gasit;
}

// A name on the way that a sync tool gives its folder.
std::string nume_de_sincronizare(const std::string& folder) {
  std::string f = forma(folder);
  size_t i = 0;
  while (i <= f.size()) {
    size_t j = f.find('/', i);
    if (j == std::string::npos) j = f.size();
    std::string_view n = std::string_view(f).substr(i, j - i);
    if (n == "my drive" || n == "drive-ul meu" || n == "google drive") return "Google Drive";
    if (n == "iclouddrive") return "iCloud";
    i = j + 1;
  }
  return "";
}

}  // namespace

std::string loc_folder(const std::string& folder) {
  if (p_loc_folder(folder) == "retea") return "retea";
  for (const char* v : {"OneDrive", "OneDriveConsumer", "OneDriveCommercial"})
    if (sub(folder, p_env(v))) return "OneDrive";
  std::string n = nume_de_sincronizare(folder);
  if (!n.empty()) return n;
  // From the folder up; a drive's or the system's root is left out.
  std::string f = folder;
  while (!f.empty()) {
    std::string s = semn_in(f);
    if (!s.empty()) return s;
    size_t i = f.find_last_of(SEP);
    if (i == std::string::npos || i == 0) break;
    f.resize(i);
    if (f.size() == 2 && f[1] == ':') break;
  }
  return "";
}
