#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "platform/platform.h"

namespace {

TEST(Deschidere, ProgramTypesAreKnownByTheirExtension) {
  struct {
    const char* cale;
    int program;
  } const cazuri[] = {
      {"masa/setup.exe", 1},          {"ACTE/01 Casa/01 - x.BAT", 1},
      {"C:\\masa\\script.Ps1", 1},    {"masa/scurtatura.lnk", 1},
      {"masa/adresa.url", 1},         {"masa/pachet.msi", 1},
      {"masa/x.js", 1},               {"masa/x.hta", 1},
      {"masa/x.jar", 1},              {"masa/x.cpl", 1},
      {"masa/x.exe.", 1},             {"masa/x.exe . ", 1},
      {"masa/porneste.desktop", 1},   {"masa/x.sh", 1},
      {"masa/Contract.pdf", 0},       {"masa/poza.jpeg", 0},
      {"masa/exe", 0},                {"masa/x.exe.pdf", 0},
      {"masa/x.json", 0},             {"ACTE", 0},
      {"masa/dosar.exe/act.pdf", 0},  {"http://127.0.0.1:8795/", 0},
  };
  for (const auto& c : cazuri) EXPECT_EQ(p_tip_program(c.cale), c.program) << c.cale;
}

TEST(Deschidere, TheOpenerRefusesProgramsBeforeAnyProgramRuns) {
  Stare s = p_deschide("masa" + std::string(1, SEP) + "nu-exista.exe");
  EXPECT_EQ(s.fel, Fel::INTERZIS);
  EXPECT_EQ(s.cod, 0);
}

TEST(Termen, ACallThatHangsIsLeftBehindInTime) {
  std::atomic<int> gata{0};
  EXPECT_EQ(p_cu_termen(5000, [&gata] { gata = 1; }), 1);
  EXPECT_EQ(gata.load(), 1);

  struct Poarta {
    std::mutex m;
    std::condition_variable cv;
    bool deschisa = false;
    bool trecut = false;
  };
  auto p = std::make_shared<Poarta>();
  auto inceput = std::chrono::steady_clock::now();
  EXPECT_EQ(p_cu_termen(50, [p] {
              std::unique_lock<std::mutex> l(p->m);
              p->cv.wait(l, [&] { return p->deschisa; });
              p->trecut = true;
              p->cv.notify_all();
            }),
            0);
  EXPECT_LT(std::chrono::steady_clock::now() - inceput, std::chrono::seconds(5));
  // The call left behind still ends on its own, owning what it touches.
  std::unique_lock<std::mutex> l(p->m);
  p->deschisa = true;
  p->cv.notify_all();
  EXPECT_TRUE(p->cv.wait_for(l, std::chrono::seconds(10), [&] { return p->trecut; }));
}

}  // namespace
