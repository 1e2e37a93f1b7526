// Platform helpers shared by both systems: the document types the opener
// takes, the short copies of documents too deep for the shell, and the time
// budget for calls that can hang.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <condition_variable>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/intern.h"

namespace {

// The types OLVI opens: the documents and images a family keeps. Anything
// else may run code when the shell opens it (a program, a script, a
// shortcut, an installer package, a disk image that mounts, a library or
// search description, a macro workbook, a web page) and is refused. The
// same list on both systems; README lists it.
constexpr std::string_view TIPURI_DOCUMENT[] = {
    // PDF and page formats
    "pdf", "xps", "oxps",
    // images and scans
    "jpg", "jpeg", "jpe", "jfif", "png", "gif", "bmp", "tif", "tiff", "heic", "heif", "webp",
    // office documents without macros
    "doc", "docx", "odt", "rtf", "xls", "xlsx", "ods", "csv", "ppt", "pptx", "odp",
    // text
    "txt"};

char mica(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

int p_tip_document(const std::string& cale) {
  std::string_view n = cale;
  size_t sep = n.find_last_of("/\\");
  if (sep != std::string_view::npos) n.remove_prefix(sep + 1);
  // Windows drops trailing dots and spaces: "x.exe. " is x.exe, and
  // "x.pdf." is x.pdf.
  while (!n.empty() && (n.back() == '.' || n.back() == ' ')) n.remove_suffix(1);
  size_t punct = n.rfind('.');
  if (punct == std::string_view::npos) return 0;
  std::string ext;
  for (char c : n.substr(punct + 1)) ext += mica(c);
  for (std::string_view t : TIPURI_DOCUMENT) {
    if (ext == t) return 1;
  }
  return 0;
}

int p_tip_program(const std::string& cale) {
  return !p_tip_document(cale) && !p_este_folder(cale);
}

bool utf8_valid(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t n;
    uint32_t cp;
    if (c < 0x80) { i++; continue; }
    if (c >= 0xC2 && c <= 0xDF) { n = 1; cp = c & 0x1F; }
    else if (c >= 0xE0 && c <= 0xEF) { n = 2; cp = c & 0x0F; }
    else if (c >= 0xF0 && c <= 0xF4) { n = 3; cp = c & 0x07; }
    else return false;  // a continuation byte, C0/C1 (overlong) or F5-FF
    if (i + n >= s.size()) return false;  // cut short
    for (size_t k = 1; k <= n; k++) {
      unsigned char d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (d & 0x3F);
    }
    if ((n == 2 && cp < 0x800) || (n == 3 && (cp < 0x10000 || cp > 0x10FFFF))) return false;
    if (cp >= 0xD800 && cp <= 0xDFFF) return false;
    i += n + 1;
  }
  return true;
}

// ---- short copies of deep documents ------------------------------------------

namespace {
// Under the temporary folder, one folder per process and one per copy, so
// that two documents of one name never meet and the next start knows
// which copies are its predecessors'.
constexpr const char* FOLDER_COPII = "OLVI deschise";
std::atomic<int> NUMAR_COPIE{0};

bool continuare(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// UTF-16 units of a UTF-8 text: a four-byte character takes two.
size_t unitati(std::string_view s) {
  size_t n = 0;
  for (char c : s) {
    if (continuare(c)) continue;
    n += static_cast<unsigned char>(c) >= 0xF0 ? 2 : 1;
  }
  return n;
}

// `nume` in at most `max` UTF-16 units: the end of its stem goes, at a
// character's boundary, and its extension stays (it decides what opens
// it). A stem cut to trailing dots or spaces loses them, as Windows would.
std::string nume_taiat(const std::string& nume, size_t max) {
  size_t punct = nume.rfind('.');
  if (punct == std::string::npos || punct == 0) punct = nume.size();
  std::string tulpina = nume.substr(0, punct), ext = nume.substr(punct);
  if (unitati(ext) >= max) return "";
  bool taiat = false;
  while (!tulpina.empty() && unitati(tulpina) + unitati(ext) > max) {
    while (!tulpina.empty() && continuare(tulpina.back())) tulpina.pop_back();
    if (!tulpina.empty()) tulpina.pop_back();
    taiat = true;
  }
  while (taiat && !tulpina.empty() && (tulpina.back() == '.' || tulpina.back() == ' '))
    tulpina.pop_back();
  return tulpina.empty() ? "" : tulpina + ext;
}

// Deletes a folder and what it holds, read-only files included, straight
// through the system's table: the start's clean-up must not shift a fault
// plan's call numbers.
void sterge_tot(const std::string& d) {
  const TabelOS& s = p_tabel_sistem();
  std::vector<IntrareOS> v;
  s.listeaza(d, [&](const IntrareOS& o) { v.push_back(o); return true; }, false);
  for (const IntrareOS& o : v) {
    if (o.nume.empty()) continue;  // joined, it would name this folder
    if (o.legatura) continue;      // what it points to is not ours to delete
    if (o.folder) sterge_tot(d + SEP + o.nume);
    else s.sterge_fisier(d + SEP + o.nume);
  }
  s.sterge_folder(d);
}
}  // namespace

std::string p_copie_de_deschis(const std::string& cale, size_t max_unitati) {
  std::string temp = p_temp();
  if (temp.empty()) return "";
  std::string baza = temp + FOLDER_COPII, proces = baza + SEP + std::to_string(p_pid());
  std::string dir = proces + SEP + std::to_string(++NUMAR_COPIE);
  size_t folosit = unitati(dir) + 1;
  if (folosit >= max_unitati) return "";
  std::string nume = nume_taiat(cale.substr(cale.rfind(SEP) + 1), max_unitati - folosit);
  if (nume.empty()) return "";
  if (!p_fa_folder(baza) || !p_fa_folder(proces) || !p_fa_folder(dir)) return "";
  std::string tinta = dir + SEP + nume;
  // The system's copy keeps the document's streams, its zone mark among them.
  if (!p_copiaza(cale, tinta)) {
    p_sterge_folder(dir);
    return "";
  }
  os_doar_citire(tinta);
  return tinta;
}

void p_sterge_copiile_vechi() {
  std::string temp = p_temp();
  if (temp.empty()) return;
  std::string baza = temp + FOLDER_COPII;
  std::vector<std::string> vechi;
  p_tabel_sistem().listeaza(baza, [&](const IntrareOS& o) {
    if (!o.folder || o.legatura || o.nume.empty() || o.nume.size() > 9) return true;
    int pid = 0;
    for (char c : o.nume) {
      if (c < '0' || c > '9') return true;
      pid = pid * 10 + (c - '0');
    }
    // A viewer of a running program may still show its copies.
    if (pid != p_pid() && p_pornirea_procesului(pid) == -1) vechi.push_back(o.nume);
    return true;
  }, true);
  for (const std::string& n : vechi) sterge_tot(baza + SEP + n);
}

int p_cu_termen(int ms, std::function<void()> f) {
  struct Semnal {
    std::mutex m;
    std::condition_variable cv;
    bool gata = false;
  };
  auto s = std::make_shared<Semnal>();
  try {
    std::thread([s, f = std::move(f)] {
      f();
      std::lock_guard<std::mutex> l(s->m);
      s->gata = true;
      s->cv.notify_all();
    }).detach();
  } catch (const std::system_error&) {
    return 0;
  }
  std::unique_lock<std::mutex> l(s->m);
  return s->cv.wait_for(l, std::chrono::milliseconds(ms), [&] { return s->gata; }) ? 1 : 0;
}
