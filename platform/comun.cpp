// Platform helpers that need no system call, shared by both systems: the
// program types the opener refuses and the time budget for calls that can
// hang.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>

#include "platform/platform.h"

namespace {

// Types that run code when the shell or the desktop opens them: Windows's
// programs, scripts, installers, shortcuts and the like, and the Linux
// desktop's launchers and scripts.
constexpr std::string_view TIPURI_PROGRAM[] = {
    "exe", "com", "bat", "cmd", "ps1", "psm1", "vbs", "vbe", "vb",  "js",
    "jse", "wsf", "wsh", "ws",  "wsc", "scr",  "lnk", "url", "msi", "msp",
    "hta", "pif", "reg", "cpl", "jar", "msc",  "chm", "scf", "application",
    "appref-ms", "settingcontent-ms", "desktop", "sh", "appimage"};

char mica(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

int p_tip_program(const std::string& cale) {
  std::string_view n = cale;
  size_t sep = n.find_last_of("/\\");
  if (sep != std::string_view::npos) n.remove_prefix(sep + 1);
  // Windows drops trailing dots and spaces: "x.exe. " is x.exe.
  while (!n.empty() && (n.back() == '.' || n.back() == ' ')) n.remove_suffix(1);
  size_t punct = n.rfind('.');
  if (punct == std::string_view::npos) return 0;
  std::string ext;
  for (char c : n.substr(punct + 1)) ext += mica(c);
  for (std::string_view t : TIPURI_PROGRAM) {
    if (ext == t) return 1;
  }
  return 0;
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
