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

// On a FAT disk the replacing move of the safe write is two steps, and a
// cut between leaves the temporary file with no register. Every technical
// file the safe write makes gets it back when it is whole; a cut write is
// no register; one that cannot be had keeps the register from being saved.
TEST_F(Primitive, AMissingRegisterIsTakenFromItsWholeTemporaryFile) {
  using namespace std::string_literals;
  fa_folder(uneste(TEHNIC, "texte"));
  const char* const registre[] = {"date.txt",   "amprente.txt", "aduse.txt",   "parametri.txt",
                                  "export.txt", "jurnal.txt",   "texte/00.txt"};
  struct {
    bool are_temporar;
    std::string temporar;
    const char* plan;  // a fault plan, or ""
    bool luat;         // opened, under the register's own name
    bool citit;
  } const cazuri[] = {
      {true, "a\tb\nc\td\n", "", true, true},
      {true, "", "", true, true},                  // a saved empty register
      {true, "a\tb\nc\td", "", false, true},       // cut mid-row
      {true, "a\tb\n\0\0\0\0"s, "", false, true},  // blocks never written
      {true, "a\tb\n", "deschide:2:alta", false, false},
      {true, "a\tb\n", "muta:1:alta", false, false},
      {false, "", "", false, true},
  };
  for (const char* r : registre) {
    std::string cale = TEHNIC + SEP + r;
    for (char& c : cale)
      if (c == '/') c = SEP;
    std::string tmp = cale_temporara(cale);
    for (const auto& c : cazuri) {
      std::filesystem::remove(test_cabinet::P(cale));
      std::filesystem::remove(test_cabinet::P(tmp));
      if (c.are_temporar) std::ofstream(test_cabinet::P(tmp), std::ios::binary) << c.temporar;
      if (*c.plan) test_cabinet::defecte(c.plan);
      Registru reg = deschide_registru(cale);
      p_defecte({});
      EXPECT_EQ(reg.f != nullptr, c.luat) << r << " " << c.temporar.size() << c.plan;
      EXPECT_EQ(reg.citit, c.citit) << r << " " << c.temporar.size() << c.plan;
      // What is not taken stays for a later start to find.
      EXPECT_EQ(std::filesystem::exists(test_cabinet::P(tmp)), c.are_temporar && !c.luat) << r;
      if (c.luat) {
        EXPECT_EQ(citeste(cale), c.temporar) << r;
      }
    }
  }
}
