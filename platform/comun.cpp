// Platform helpers shared by both systems: the document types the opener
// takes and the time budget for calls that can hang.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>

#include "platform/platform.h"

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
