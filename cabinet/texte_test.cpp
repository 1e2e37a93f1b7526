/*
 * Exercises the text register end to end: rows are put in the session, saved into part files, then
 * read back from disk or compared byte for byte. The fixture supplies the session `s` and a
 * temporary cabinet, and its two helpers read and write part files directly, so a test can look at
 * either side of the register alone. A save touches just the parts marked changed, so tests that
 * check stored bytes call texte_scrie first, and those that must read from disk call texte_goleste
 * before the next lookup.
 */
#include "cabinet/texte.h"

#include <string>
#include <vector>

#include "tests/support/test_cabinet.h"

namespace {

using test_cabinet::Cabinet;

// A and B share a part so that a change to one row can be checked against its neighbour; C shows
// what happens to a different part.
const std::string A = "ab00000000000001";  // part ab
const std::string B = "ab00000000000002";  // part ab
const std::string C = "0f00000000000003";  // part 0f

class Texte : public Cabinet {
 protected:
  static std::string parte(const std::string& nume) { return citeste(uneste(folder_texte(), nume)); }
  // Goes round text_pune and its cleaning, so a part can hold rows the register itself would not
  // write. Binary mode keeps the line ends exactly as given.
  static void scrie_parte(const std::string& nume, const std::string& text) {
    folder("tehnic/texte");
    std::ofstream o(test_cabinet::P(uneste(folder_texte(), nume)), std::ios::binary);
    o << text;
  }
};

TEST_F(Texte, RowsGoToThePartOfTheirFingerprintAndComeBack) {
  // The tab becomes one space, and CR and LF one each, hence the two spaces expected below.
  text_pune(s, A, "ocr", "Sănătate\tşi\r\nasigurare");
  text_pune(s, C, "strat", "Contract");
  ASSERT_EQ(texte_scrie(s), 1);
  EXPECT_EQ(parte("ab.txt"), A + "\tocr\tSănătate și  asigurare\n");
  EXPECT_EQ(parte("0f.txt"), C + "\tstrat\tContract\n");
  EXPECT_EQ(nume_din(folder_texte()), (std::vector<std::string>{"0f.txt", "ab.txt"}));

  texte_goleste(s);
  Text* t = text_dupa_amprenta(s, A);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->fel, "ocr");
  EXPECT_EQ(t->text, "Sănătate și  asigurare");
  EXPECT_EQ(text_dupa_amprenta(s, "AB00000000000001"), nullptr);  // keys are lower case
}

TEST(TexteVirgula, CedillaLettersAreKeptWithTheCommaBelow) {
  const struct { const char* din; const char* vrut; } cazuri[] = {
      {"Aşezământ Ţara şi ţie Ş", "Așezământ Țara și ție Ș"},
      {"Așa e deja", "Așa e deja"},
      {"Ş", "Ș"},
      {"\xC5", "\xC5"},          // a letter cut short stays as it is
      {"Ş\xC5\x9F", "Șș"},
      {"Ő ő Œ", "Ő ő Œ"},      // other letters of the same block stay
  };
  for (const auto& c : cazuri) EXPECT_EQ(cu_virgula(c.din), c.vrut) << c.din;
}

TEST_F(Texte, SavingOneTextKeepsTheOtherRowsOfItsPartAndLeavesOtherPartsAlone) {
  scrie_parte("ab.txt", A + "\tocr\tunu\n");
  scrie_parte("0f.txt", C + "\tocr\ttrei\n");
  imbatraneste(uneste(folder_texte(), "0f.txt"));
  auto inainte = ora(uneste(folder_texte(), "0f.txt"));
  // Putting B loads the whole of part ab first, so A's row is in memory when the file is
  // rewritten. Part 0f is neither loaded nor marked.
  text_pune(s, B, "gol", "");
  ASSERT_EQ(texte_scrie(s), 1);
  EXPECT_EQ(parte("ab.txt"), A + "\tocr\tunu\n" + B + "\tgol\t\n");
  EXPECT_EQ(ora(uneste(folder_texte(), "0f.txt")), inainte);

  // A new text of a key replaces the old one in place.
  texte_goleste(s);
  text_pune(s, A, "strat", "doi");
  ASSERT_EQ(texte_scrie(s), 1);
  EXPECT_EQ(parte("ab.txt"), A + "\tstrat\tdoi\n" + B + "\tgol\t\n");
}

TEST_F(Texte, ForgottenRowsVanishFromTheirPart) {
  scrie_parte("ab.txt", A + "\tocr\tunu\n" + B + "\tocr\tdoi\n");
  EXPECT_EQ(text_uita(s, A), 1);
  // The first call emptied the row's key, so the second finds nothing although the part is still
  // loaded. C's part has no file and counts as empty, and a failed forget marks nothing changed.
  EXPECT_EQ(text_uita(s, A), 0);
  EXPECT_EQ(text_uita(s, C), 0);
  ASSERT_EQ(texte_scrie(s), 1);
  EXPECT_EQ(parte("ab.txt"), B + "\tocr\tdoi\n");
  EXPECT_FALSE(exista("tehnic/texte/0f.txt"));
}

TEST_F(Texte, TheLoaderKeepsOnlyRowsItCanWriteBack) {
  // Each bad row breaks one rule: no tabs, a repeated key, 15 digits, capitals, a non-hex digit, a
  // key of part 0f, an unknown kind. The last row is good, and its CR must not reach the text.
  scrie_parte("ab.txt",
              "fara taburi\n" +
              A + "\tocr\tbun\n" +
              A + "\tstrat\tal doilea cu aceeasi cheie\n" +
              "ab0000000000000\tocr\tcheie scurta\n" +
              "AB00000000000009\tocr\tmajuscule\n" +
              "ab0000000000000x\tocr\tnu e hex\n" +
              C + "\tocr\talta parte\n" +
              B + "\tcitit\tfel necunoscut\n" +
              B + "\tgol\t\r\n");
  std::vector<std::string> gasite;
  // The callback is a plain function pointer, so the lambda cannot capture; the result vector
  // travels through `ctx`.
  texte_fiecare_parte(s, 
      [](const std::vector<Text>& r, void* ctx) {
        for (const Text& t : r)
          static_cast<std::vector<std::string>*>(ctx)->push_back(t.amprenta + " " + t.fel + " " + t.text);
      },
      &gasite);
  EXPECT_EQ(gasite, (std::vector<std::string>{A + " ocr bun", B + " gol "}));
}

TEST_F(Texte, PartsAreVisitedInOrderOneAtATime) {
  scrie_parte("ab.txt", A + "\tocr\tx\n" + B + "\tocr\ty\n");
  scrie_parte("0f.txt", C + "\tocr\tz\n");
  std::vector<size_t> marimi;
  texte_fiecare_parte(s, [](const std::vector<Text>& r, void* ctx) {
    static_cast<std::vector<size_t>*>(ctx)->push_back(r.size());
  }, &marimi);
  // Part 0f comes first although it was written second, and the 254 empty parts make no call.
  EXPECT_EQ(marimi, (std::vector<size_t>{1, 2}));
  EXPECT_TRUE(s.texte.randuri.empty());
}

TEST_F(Texte, LongTextsAreCutWithoutSplittingALetter) {
  struct Caz {
    std::string text;
    size_t lung;
  } cazuri[] = {
      {std::string(MAX_TEXT + 10, 'a'), MAX_TEXT},
      {std::string(MAX_TEXT, 'a'), MAX_TEXT},
      // "ă" is two bytes; the limit falls between them.
      {std::string(MAX_TEXT - 1, 'a') + "ăb", MAX_TEXT - 1},
      // "ș" ends exactly at the limit.
      {std::string(MAX_TEXT - 2, 'a') + "șb", MAX_TEXT},
  };
  for (const Caz& c : cazuri) {
    std::string s = text_curat(c.text);
    EXPECT_EQ(s.size(), c.lung);
    EXPECT_EQ(s, c.text.substr(0, c.lung));
  }
  // Bytes 0x01 and 0x1f are below 0x20 and become spaces; 0x7f is above the limit and stays.
  EXPECT_EQ(text_curat(std::string("a\x01\x1f\x7f b", 6)), "a  \x7f b");
}

TEST_F(Texte, APartThatCannotBeWrittenIsWrittenAtTheNextSave) {
  folder("tehnic/texte/ab.nou");  // the temporary file cannot be made
  text_pune(s, A, "ocr", "unu");
  text_pune(s, C, "ocr", "trei");
  // One part's failure does not stop the loop: 0f is written and its mark cleared, while ab stays
  // marked, so the second save needs no new text_pune.
  EXPECT_EQ(texte_scrie(s), 0);
  EXPECT_FALSE(exista("tehnic/texte/ab.txt"));
  EXPECT_EQ(parte("0f.txt"), C + "\tocr\ttrei\n");
  std::filesystem::remove(test_cabinet::P(cale("tehnic/texte/ab.nou")));
  EXPECT_EQ(texte_scrie(s), 1);
  EXPECT_EQ(parte("ab.txt"), A + "\tocr\tunu\n");
}

TEST_F(Texte, KindsAndKeysAreChecked) {
  for (const char* f : FELURI_TEXT) EXPECT_TRUE(fel_text_bun(f));
  EXPECT_FALSE(fel_text_bun(""));
  EXPECT_FALSE(fel_text_bun("OCR"));
  EXPECT_TRUE(amprenta_buna("14650fb0739d0383"));
  EXPECT_FALSE(amprenta_buna("14650fb0739d038"));
  EXPECT_FALSE(amprenta_buna("14650fb0739d0383 "));
  // An invalid key marks no part, so texte_scrie returns before it makes the folder.
  text_pune(s, "nu e cheie", "ocr", "x");
  EXPECT_EQ(texte_scrie(s), 1);
  EXPECT_FALSE(exista("tehnic/texte"));
}

}  // namespace
