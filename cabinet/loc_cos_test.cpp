/*
 * Checks the record of where trash entries came from, by writing cos_locuri.txt directly or
 * through loc_cos_noteaza and loc_cos_uita, then comparing returned values and the file's exact
 * bytes. Trash files are created first where a row must survive, since a write drops rows whose
 * entry is absent from STERS.
 */
#include "cabinet/loc_cos.h"

#include "tests/support/test_cabinet.h"

namespace {

using test_cabinet::Cabinet;

class LocCosTest : public Cabinet {
 protected:
  std::vector<LocCos> citite() {
    bool citit = false;
    std::vector<LocCos> v = locuri_cos_citeste(citit);
    EXPECT_TRUE(citit);
    return v;
  }
};

TEST_F(LocCosTest, ReadsRowsAsTheyStandAndTheLatestRowOfANameWins) {
  scrie_tehnic("cos_locuri.txt",
               "a.pdf\tACTE/01 A/01 - a.pdf\n"
               "fara tab\n"
               "\tACTE/fara nume.pdf\n"
               "b.pdf\tACTE/02 B/03 - b.pdf\r\n"
               "a.pdf\tACTE/03 C/05 - a.pdf\n");
  std::vector<LocCos> v = citite();
  // Five lines give three rows: the one without a tab and the one with an empty name are skipped,
  // while both a.pdf rows stay, since loc_din_cos picks the last.
  ASSERT_EQ(v.size(), 3u);
  EXPECT_EQ(loc_din_cos(v, "a.pdf"), "ACTE/03 C/05 - a.pdf");
  EXPECT_EQ(loc_din_cos(v, "b.pdf"), "ACTE/02 B/03 - b.pdf");
  EXPECT_EQ(loc_din_cos(v, "c.pdf"), "");
  EXPECT_EQ(cod_folder_loc("ACTE/02 B/2024/03 - b.pdf"), "02.2024");
  EXPECT_EQ(cod_folder_loc("ACTE/Fara numar/03 - b.pdf"), "");
}

TEST_F(LocCosTest, NotingReplacesItsRowAndRowsOfEntriesGoneGoWithAnyWrite) {
  scrie("STERS/a.pdf", "A");
  scrie("STERS/b.pdf", "B");
  scrie_tehnic("cos_locuri.txt", "golit.pdf\tACTE/01 A/01 - g.pdf\na.pdf\tACTE/vechi.pdf\n");
  EXPECT_EQ(loc_cos_noteaza("a.pdf", "ACTE/01 A/02 - a.pdf"), 1);
  // golit.pdf has no file in STERS, so its row goes too.
  EXPECT_EQ(tehnic("cos_locuri.txt"), "a.pdf\tACTE/01 A/02 - a.pdf\n");
  EXPECT_EQ(loc_cos_noteaza("b.pdf", "ACTE/01 A/03 - b.pdf"), 1);
  EXPECT_EQ(loc_cos_uita("a.pdf"), 1);
  EXPECT_EQ(tehnic("cos_locuri.txt"), "b.pdf\tACTE/01 A/03 - b.pdf\n");
  // Nothing to drop: nothing written (a write that fails would say 0).
  test_cabinet::defecte("inlocuieste:1:plin");
  EXPECT_EQ(loc_cos_uita("nu e.pdf"), 1);
  // Here a row does match, so the write is tried; its failure leaves the old rows in place.
  EXPECT_EQ(loc_cos_uita("b.pdf"), 0);
  EXPECT_EQ(tehnic("cos_locuri.txt"), "b.pdf\tACTE/01 A/03 - b.pdf\n");
}

TEST_F(LocCosTest, ARowThatWouldNotReadBackIsNotNoted) {
  scrie("STERS/a.pdf", "A");
  for (const auto& [nume, rel] : std::vector<std::pair<std::string, std::string>>{
           {"", "ACTE/x.pdf"},
           {"a\tb.pdf", "ACTE/x.pdf"},
           {"a.pdf", "ACTE/x\n.pdf"},
           {"a.pdf", "ACTE/x\t.pdf"},
           {"\xEF\xBB\xBF" "a.pdf", "ACTE/x.pdf"},
           {std::string(300, 'a'), "ACTE/x.pdf"},
       }) {
    // incape_rand refuses these before the file is read; 300 bytes is one over MAX_NUME_COS.
    EXPECT_EQ(loc_cos_noteaza(nume, rel), 0) << nume << " " << rel;
  }
  EXPECT_FALSE(exista("tehnic/cos_locuri.txt"));
}

TEST_F(LocCosTest, AFileThatCannotBeReadIsNeverWrittenOver) {
  scrie("STERS/a.pdf", "A");
  const std::string randuri = "a.pdf\tACTE/01 A/01 - a.pdf\n";
  scrie_tehnic("cos_locuri.txt", randuri);
  test_cabinet::defecte("deschide:1:alta");
  // The failed open clears `citit`, and loc_cos_noteaza returns before scrie.
  EXPECT_EQ(loc_cos_noteaza("b.pdf", "ACTE/01 A/02 - b.pdf"), 0);
  EXPECT_EQ(tehnic("cos_locuri.txt"), randuri);
}

}  // namespace
