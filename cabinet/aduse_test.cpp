#include "cabinet/aduse.h"

#include "tests/support/test_cabinet.h"

namespace {

using test_cabinet::Cabinet;

class Aduse : public Cabinet {};

TEST_F(Aduse, LoadsRowsAsTheyStand) {
  const std::string lung = std::string(10, 'n') + "\t" + std::string(1500, 'o');
  scrie_tehnic("aduse.txt",
               "a.pdf\tACTE/05 Casa/03 - a.pdf\n"
               "fara tab\n"
               "\n"
               "\tACTE/mort.pdf\n"
               "Față.pdf\tACTE/06 Țară/01 - b\tcu tab\r\n" +
                   lung + "\n" + std::string(400, 'x') + "\tACTE/y\n");
  aduse_citeste(s);
  struct Rand {
    std::string nume, orig;
  };
  const Rand asteptat[] = {
      {"a.pdf", "ACTE/05 Casa/03 - a.pdf"},
      {"", "ACTE/mort.pdf"},
      {"Față.pdf", "ACTE/06 Țară/01 - b\tcu tab"},
      // The first 1399-byte piece; the rest of that line has no tab.
      {std::string(10, 'n'), std::string(1023, 'o')},
      {std::string(299, 'x'), "ACTE/y"},
  };
  ASSERT_EQ(s.aduse.size(), std::size(asteptat));
  for (size_t i = 0; i < s.aduse.size(); i++) {
    EXPECT_EQ(s.aduse[i].nume(), asteptat[i].nume) << i;
    EXPECT_EQ(s.aduse[i].orig(), asteptat[i].orig) << i;
  }
}

TEST_F(Aduse, SaveDropsDeadRowsAndKeepsOrder) {
  scrie_tehnic("aduse.txt",
               "a.pdf\tACTE/01 A/01 - a.pdf\n"
               "b.pdf\tACTE/01 A/02 - b.pdf\n"
               "\tACTE/mort\n"
               "c.pdf\tACTE/01 A/03 - c.pdf\n");
  aduse_citeste(s);
  ASSERT_EQ(s.aduse.size(), 4u);
  s.aduse.omoara(s.aduse[1]);
  aduse_scrie(s);
  EXPECT_EQ(tehnic("aduse.txt"),
            "a.pdf\tACTE/01 A/01 - a.pdf\n"
            "c.pdf\tACTE/01 A/03 - c.pdf\n");
  EXPECT_FALSE(exista("tehnic/aduse.nou"));
  aduse_citeste(s);
  EXPECT_EQ(s.aduse.size(), 2u);
}

TEST_F(Aduse, ARegisterThatCannotBeReadIsNeverWrittenOver) {
  std::string randuri = "a.pdf\tACTE/01 A/01 - a.pdf\n";
  scrie_tehnic("aduse.txt", randuri);
  test_cabinet::defecte("deschide:1:alta");
  EXPECT_EQ(aduse_citeste(s), 0);
  EXPECT_TRUE(s.aduse.empty());
  EXPECT_EQ(aduse_scrie(s), 0);
  EXPECT_EQ(tehnic("aduse.txt"), randuri);
  EXPECT_EQ(aduse_citeste(s), 1);
  EXPECT_EQ(s.aduse.size(), 1u);
  EXPECT_EQ(aduse_scrie(s), 1);
}

TEST_F(Aduse, MissingFileIsEmptyAndFailedSaveKeepsTheOld) {
  s.aduse.adauga("x", "y");
  aduse_citeste(s);
  EXPECT_TRUE(s.aduse.empty());
  aduse_scrie(s);  // the first save creates the file, empty
  EXPECT_TRUE(exista("tehnic/aduse.txt"));
  EXPECT_EQ(tehnic("aduse.txt"), "");

  scrie_tehnic("aduse.txt", "a.pdf\tACTE/01 A/01 - a.pdf\n");
  folder("tehnic/aduse.nou");
  s.aduse.goleste();
  aduse_scrie(s);
  EXPECT_EQ(tehnic("aduse.txt"), "a.pdf\tACTE/01 A/01 - a.pdf\n");
}

// The fingerprints of the originals lie beside "aduse.txt", by copy name,
// so that file keeps its two fields.
TEST_F(Aduse, OriginalsFingerprintsStandBesideTheRows) {
  const std::string randuri =
      "a.pdf\tACTE/01 A/01 - a.pdf\n"
      "b.pdf\tACTE/01 A/02 - b.pdf\n"
      "c.pdf\tACTE/01 A/03 - c.pdf\n";
  scrie_tehnic("aduse.txt", randuri);
  scrie_tehnic("aduse_amprente.txt",
               "a.pdf\t0123456789abcdef\n"
               "b.pdf\t-\n"
               "fara tab\n"
               "gone.pdf\tfedcba9876543210\n");
  ASSERT_EQ(aduse_citeste(s), 1);
  ASSERT_EQ(s.aduse.size(), 3u);
  EXPECT_EQ(s.aduse[0].amp(), "0123456789abcdef");
  EXPECT_TRUE(s.aduse[1].plecat());
  EXPECT_EQ(s.aduse[2].amp(), "");  // not known: an older version's row
  // A row parted from its original does not make the document at that path
  // brought out; its copy is still found.
  EXPECT_EQ(s.aduse.cu_orig("ACTE/01 A/02 - b.pdf"), nullptr);
  EXPECT_NE(s.aduse.cu_nume("b.pdf"), nullptr);
  EXPECT_NE(s.aduse.cu_orig("ACTE/01 A/01 - a.pdf"), nullptr);

  // The original of a is to leave: its row is parted and both files saved;
  // the line of a copy that is gone is not written again.
  std::vector<std::pair<size_t, std::string>> parti;
  EXPECT_EQ(aduse_desparte(s, "ACTE/01 A/01 - a.pdf", parti), 1);
  EXPECT_EQ(s.aduse.cu_orig("ACTE/01 A/01 - a.pdf"), nullptr);
  EXPECT_EQ(tehnic("aduse.txt"), randuri);
  EXPECT_EQ(tehnic("aduse_amprente.txt"), "a.pdf\t-\nb.pdf\t-\n");
  // It stayed after all: tied again with its fingerprint.
  aduse_leaga_iar(s, parti);
  EXPECT_EQ(tehnic("aduse_amprente.txt"), "a.pdf\t0123456789abcdef\nb.pdf\t-\n");
  EXPECT_NE(s.aduse.cu_orig("ACTE/01 A/01 - a.pdf"), nullptr);
  // Nothing of it: nothing written.
  scrie_tehnic("aduse_amprente.txt", "x");
  EXPECT_EQ(aduse_desparte(s, "ACTE/01 A/09 - z.pdf", parti), 1);
  EXPECT_EQ(tehnic("aduse_amprente.txt"), "x");
  // A save that fails parts nothing.
  folder("tehnic/aduse_amprente.nou");
  EXPECT_EQ(aduse_desparte(s, "ACTE/01 A/03 - c.pdf", parti), 0);
  EXPECT_NE(s.aduse.cu_orig("ACTE/01 A/03 - c.pdf"), nullptr);
  EXPECT_EQ(s.aduse[2].amp(), "");
  std::filesystem::remove(test_cabinet::P(uneste(TEHNIC, "aduse_amprente.nou")));

  // Killed, a row takes its fingerprint along; a new row has its own.
  aduse_citeste(s);
  s.aduse.omoara(*s.aduse.cu_nume("a.pdf"));
  s.aduse.adauga("a.pdf", "ACTE/01 A/04 - a.pdf", "1111111111111111");
  ASSERT_EQ(aduse_scrie(s), 1);
  aduse_citeste(s);
  EXPECT_EQ(s.aduse.cu_nume("a.pdf")->amp(), "1111111111111111");
  EXPECT_EQ(s.aduse.cu_nume("a.pdf")->orig(), "ACTE/01 A/04 - a.pdf");
}

}  // namespace
