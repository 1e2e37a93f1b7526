#include "cabinet/fs.h"

#include <string>

#include "tests/support/test_cabinet.h"

using test_cabinet::Cabinet;

class Primitive : public Cabinet {};

TEST_F(Primitive, FolderTestsAndCreation) {
  std::string f = scrie("masa/a.pdf", "x");
  EXPECT_EQ(este_folder(f), 0);
  EXPECT_EQ(este_folder(cale("masa/lipsa")), 0);
  EXPECT_EQ(este_folder(MASA), 1);
  EXPECT_TRUE(fa_folder(MASA));               // existing folder
  EXPECT_TRUE(fa_folder(f));                  // a name held by a file
  EXPECT_EQ(fa_folder(cale("masa/nu/are/parinte")).fel, Fel::LIPSA);
  EXPECT_TRUE(fa_folder(cale("masa/Dosar ăîșț")));
  EXPECT_EQ(este_folder(cale("masa/Dosar ăîșț")), 1);
}

TEST_F(Primitive, OpeningAFolderFailsSoExistenceTestsSeeItAbsent) {
  EXPECT_EQ(deschide_fisier(MASA, "rb"), nullptr);
  EXPECT_EQ(se_deschide(MASA), 0);
  scrie("masa/ș.pdf", "x");
  EXPECT_EQ(se_deschide(cale("masa/ș.pdf")), 1);
}

TEST_F(Primitive, RenameNeverReplacesAndCopyNeverOverwrites) {
  std::string a = scrie("masa/a.pdf", "A");
  std::string b = scrie("masa/b.pdf", "B");
  EXPECT_EQ(redenumeste(a, b).fel, Fel::EXISTA);
  EXPECT_EQ(citeste(b), "B");
  EXPECT_EQ(copiaza(a, b).fel, Fel::EXISTA);
  EXPECT_EQ(citeste(b), "B");
  imbatraneste(a);
  std::string c = cale("masa/c.pdf");
  EXPECT_TRUE(copiaza(a, c));
  EXPECT_EQ(citeste(c), "A");
  EXPECT_EQ(ora(c), ora(a));  // the copy keeps the source's time
  std::string d = cale("masa/dă.pdf");
  EXPECT_TRUE(redenumeste(c, d));
  EXPECT_FALSE(exista("masa/c.pdf"));
  EXPECT_EQ(citeste(d), "A");
}

TEST_F(Primitive, APathOfMoreThan1023Utf16UnitsFailsEveryOperation) {
  // 'ă' is one UTF-16 unit and two UTF-8 bytes: the limit counts units.
  std::string lung = MASA + SEP + std::string(1100, 'a');
  std::string scurt = scrie("masa/s.pdf", "x");
  EXPECT_EQ(fa_folder(lung).fel, Fel::PREA_LUNG);
  EXPECT_EQ(deschide_fisier(lung, "wb"), nullptr);
  EXPECT_EQ(redenumeste(scurt, lung).fel, Fel::PREA_LUNG);
  EXPECT_EQ(copiaza(scurt, lung).fel, Fel::PREA_LUNG);
  EXPECT_EQ(este_folder(lung), 0);
  EXPECT_EQ(se_deschide(scurt), 1);
}

TEST_F(Primitive, SafeWriteReplacesWholeOrNotAtAll) {
  std::string t = uneste(TEHNIC, "aduse.txt");
  EXPECT_TRUE(scrie_sigur(t, "unu\n"));
  EXPECT_EQ(citeste(t), "unu\n");
  EXPECT_TRUE(scrie_sigur(t, "doi\n"));
  EXPECT_EQ(citeste(t), "doi\n");
  // A target that cannot be replaced keeps its content.
  std::string dosar = uneste(TEHNIC, "x.txt");
  fa_folder(dosar);
  scrie("tehnic/x.txt/in.txt", "i");
  EXPECT_FALSE(scrie_sigur(dosar, "nou"));
  EXPECT_EQ(este_folder(dosar), 1);
}

// Every step of the safe write can fail (full disk, a flush the disk
// refuses, a replacement another program blocks); the register keeps its
// old content and the failure's kind comes back.
TEST_F(Primitive, SafeWriteKeepsTheOldFileWhenAnyStepFails) {
  std::string t = uneste(TEHNIC, "date.txt");
  ASSERT_TRUE(scrie_sigur(t, "vechi\n"));
  struct {
    const char* plan;
    Fel fel;
  } const cazuri[] = {
      {"deschide:1+:plin", Fel::PLIN},
      {"scrie:1:plin", Fel::PLIN},
      {"sync:1:alta", Fel::ALTA},
      {"inlocuieste:1+:ocupat", Fel::OCUPAT},
  };
  for (const auto& c : cazuri) {
    std::vector<Defect> plan;
    std::string eroare;
    ASSERT_TRUE(p_citeste_defecte(c.plan, plan, eroare));
    p_defecte(plan);
    EXPECT_EQ(scrie_sigur(t, "nou\n").fel, c.fel) << c.plan;
    p_defecte({});
    EXPECT_EQ(citeste(t), "vechi\n") << c.plan;
  }
}

// A replacement cut in its middle on a FAT disk leaves the flushed new
// content under the temporary name alone; a write cut before the move
// leaves a temporary file without its last line feed.
TEST_F(Primitive, AMissingRegisterIsReadFromAWholeTemporaryFile) {
  struct Caz {
    const char* nou;  // nullptr: no temporary file
    bool deschis;
  } cazuri[] = {{"C:01\tx\n", true}, {"C:01\tx", false}, {"", false}, {nullptr, false}};
  for (const Caz& c : cazuri) {
    std::string registru = cale("tehnic/r.txt");
    if (c.nou) scrie("tehnic/r.nou", c.nou);
    bool citit = false;
    Fisier f(deschide_registru(registru, citit));
    EXPECT_TRUE(citit) << (c.nou ? c.nou : "none");
    EXPECT_EQ(f != nullptr, c.deschis) << (c.nou ? c.nou : "none");
    if (f) {
      char buf[16] = {};
      EXPECT_EQ(std::fread(buf, 1, sizeof buf, f.get()), 7u);
      EXPECT_EQ(std::string(buf), c.nou);
    }
    f.reset();
    std::remove(cale("tehnic/r.nou").c_str());
  }
}
