/*
 * Tests the cabinet lock in three parts. The text form of the lock line and the takeover decision
 * are called as plain functions, with the clock, computer name and process start passed in, so no
 * second process or real waiting is needed. The read-only guard is switched on by hand over a test
 * cabinet, after the files it needs are written, and cleared again before teardown.
 */
#include "cabinet/blocare.h"

#include "cabinet/fs.h"
#include "tests/support/test_cabinet.h"

using test_cabinet::Cabinet;

TEST(BlocareText, LineRoundTripsAndMalformedLinesNameNobody) {
  Detinator d;
  d.calculator = "LAPTOP-SUFRAGERIE";
  d.utilizator = "Ana\tMaria";  // a tab would cut the line
  d.pid = 4242;
  d.pornit = 1797849000;
  d.deschis = 1797849100;
  d.reimprospatat = 1797849160;
  Detinator r;
  // The line is cut at tabs, so the tab inside the user name has to come back as a space; kept as
  // it is, it would make seven fields out of six.
  ASSERT_TRUE(blocare_din_text(blocare_text(d), r));
  EXPECT_EQ(r.calculator, "LAPTOP-SUFRAGERIE");
  EXPECT_EQ(r.utilizator, "Ana Maria");
  EXPECT_EQ(r.pid, 4242);
  EXPECT_EQ(r.pornit, 1797849000);
  EXPECT_EQ(r.deschis, 1797849100);
  EXPECT_EQ(r.reimprospatat, 1797849160);
  // Notepad's mark and a CR LF end are read past.
  EXPECT_TRUE(blocare_din_text("\xEF\xBB\xBFPC\tu\t1\t2\t3\t4\r\n", r));
  EXPECT_EQ(r.calculator, "PC");
  // In order: no text, an empty line, five fields, seven fields, no computer name, then a process
  // id that is not a number, is negative, or exceeds 32 bits.
  for (const char* rau : {"", "\n", "PC\tu\t1\t2\t3", "PC\tu\t1\t2\t3\t4\t5", "\tu\t1\t2\t3\t4",
                          "PC\tu\tx\t2\t3\t4", "PC\tu\t-1\t2\t3\t4", "PC\tu\t99999999999\t2\t3\t4"})
    EXPECT_FALSE(blocare_din_text(rau, r)) << rau;
}

TEST(BlocareDecide, WhoWritesTheCabinet) {
  const int64_t acum = 1797849600;
  Detinator aici;  // a line this computer's program left
  aici.calculator = "PC-BIROU";
  aici.pid = 100;
  // The process start tells a live holder from a reused id: a start 1 second off is within the 2
  // second tolerance, while acum - 60 is 3540 seconds off and means another process.
  aici.pornit = acum - 3600;
  aici.reimprospatat = acum - 30;
  Detinator departe = aici;  // another computer's, through a synced folder
  departe.calculator = "LAPTOP";
  Detinator departe_vechi = departe;
  // 301 seconds old, one past the 300 second limit.
  departe_vechi.reimprospatat = acum - BLOCARE_VECHE_SECUNDE - 1;
  Detinator departe_viitor = departe;  // a clock far ahead: not trusted forever
  departe_viitor.reimprospatat = acum + BLOCARE_VECHE_SECUNDE + 1;
  struct Caz {
    const char* ce;
    bool ocupat;
    const Detinator* vechi;
    int64_t pornit_vechi;
    Decizie d;
  } cazuri[] = {
      {"nobody", false, nullptr, -1, Decizie::TIN},
      {"the OS lock is held", true, nullptr, -1, Decizie::CITESC},
      {"held, whatever the line says", true, &departe_vechi, -1, Decizie::CITESC},
      {"this computer, process gone", false, &aici, -1, Decizie::PREIAU},
      {"this computer, its id reused", false, &aici, acum - 60, Decizie::PREIAU},
      {"this computer, the same process", false, &aici, acum - 3600 + 1, Decizie::CITESC},
      {"this computer, another account's", false, &aici, 0, Decizie::CITESC},
      {"another computer, refreshed", false, &departe, -1, Decizie::CITESC},
      {"another computer, asleep", false, &departe_vechi, -1, Decizie::PREIAU},
      {"another computer, clock ahead", false, &departe_viitor, -1, Decizie::PREIAU},
  };
  // The name is passed in lower case against "PC-BIROU" in the line: compared by exact case, the
  // line would count as another computer's, refreshed 30 seconds ago, and the takeover rows would
  // fail.
  for (const Caz& c : cazuri)
    EXPECT_EQ(blocare_decide(c.ocupat, c.vechi, "pc-birou", acum, c.pornit_vechi), c.d) << c.ce;
}

class DoarCitire : public Cabinet {
 protected:
  // The guard outlives a test's body, so it is lifted before the base class tears the cabinet
  // down.
  void TearDown() override {
    p_doar_citire("");
    Cabinet::TearDown();
  }
};

// The guard under a reader: nothing under the cabinet changes, whatever
// slips past the refusals above it; reads and other folders go on.
TEST_F(DoarCitire, GuardRefusesEveryChangeUnderTheCabinetOnly) {
  scrie("masa/a.pdf", "a");
  std::string afara = ROOT + "-afara";
  ASSERT_TRUE(fa_folder(afara));
  p_doar_citire(ROOT);
  std::string a = cale_completa("masa/a.pdf");
  EXPECT_FALSE(fa_folder(cale_completa("masa/nou")));
  EXPECT_EQ(p_fopen(cale_completa("masa/b.pdf"), "wb"), nullptr);
  EXPECT_EQ(p_fopen(a, "ab"), nullptr);
  EXPECT_EQ(p_fopen(a, "r+b"), nullptr);
  EXPECT_FALSE(p_muta(a, cale_completa("masa/c.pdf")));
  // Moving out also removes the source from the cabinet, so it is refused, while copying out only
  // reads.
  EXPECT_FALSE(p_muta(a, uneste(afara, "a.pdf")));
  EXPECT_FALSE(p_copiaza(uneste(afara, "x"), cale_completa("masa/x")));
  EXPECT_FALSE(p_sterge_fisier(a));
  EXPECT_FALSE(p_sterge_folder(cale_completa("STERS")));
  EXPECT_FALSE(scrie_sigur(cale_completa("tehnic/date.txt"), "x"));
  // A sibling whose name only starts like the cabinet's is not under it.
  EXPECT_TRUE(p_copiaza(a, uneste(afara, "a.pdf")));
  Fisier f(p_fopen(a, "rb"));
  EXPECT_TRUE(f);
  EXPECT_EQ(citeste(a), "a");
  EXPECT_FALSE(exista("masa/b.pdf"));
  EXPECT_FALSE(exista("masa/c.pdf"));
  // The delete refused above now succeeds, which shows that the guard was what stopped it.
  p_doar_citire("");
  EXPECT_TRUE(p_sterge_fisier(a));
  test_cabinet::fs::remove_all(test_cabinet::P(afara));
}
