#include "cabinet/coduri.h"

#include "cabinet/amprente.h"
#include "cabinet/jurnal.h"
#include "cabinet/sesiune.h"
#include "tests/support/test_cabinet.h"

namespace {

using test_cabinet::Cabinet;

std::string amprenta_de(const std::string& continut) {
  return amprenta_hex(
      fnv_adauga(FNV_START, reinterpret_cast<const unsigned char*>(continut.data()), continut.size()));
}

TEST(Coduri, CodeFromPath) {
  struct Caz {
    std::string rel;
    bool folder;
    std::string cod;
  };
  const Caz cazuri[] = {
      {"ACTE/05 Casa/03 - x.pdf", false, "05.03"},
      {"ACTE/05 Casa/2023/12 - y.pdf", false, "05.2023.12"},
      {"ACTE/05 Casa/2023", true, "05.2023"},
      {"ACTE/05 Casa/Scan.pdf", false, ""},
      {"ACTE/Casa/03 - x.pdf", false, ""},
      {"ACTE/2023", true, "2023"},
      {"ACTE/2023", false, ""},
      {"ACTE/0000/01 - a.pdf", false, "0.01"},
      {"ACTE/005 x/0001 - y.pdf", false, "05.01"},
      {"ACTE/05 Școală/07 - Față.pdf", false, "05.07"},
      {"ACTE/05 Casa/", true, ""},
      {"ACTE/05 Casa", false, ""},
      {"ACTE/", true, ""},
      {"ACTE", true, ""},
      {"acte/05 Casa/03 - x.pdf", false, ""},
      {"masa/03 - x.pdf", false, ""},
  };
  for (const Caz& c : cazuri) {
    EXPECT_EQ(cod_din_cale(c.rel, c.folder), c.cod) << c.rel;
  }
  // 100 levels make a 299-byte code, cut to 255 bytes.
  std::string adanc = "ACTE";
  for (int i = 0; i < 100; i++) adanc += "/01 a";
  std::string cod = cod_din_cale(adanc, true);
  EXPECT_EQ(cod.size(), MAX_COD);
  EXPECT_EQ(cod.substr(0, 9), "01.01.01.");
}

// One rule gives the step of every code: the tree's, the desk's, the
// migration's and the cards' (cod_din_cale). A year folder's step is its
// year as a number, so "0005" gives "5" everywhere (the tree and the desk
// wrote "05" once, which named no card and could name a folder "05 ...").
TEST(Coduri, OneStepRuleForEveryEntry) {
  struct Caz {
    std::string nume;
    int folder;
    std::string pas;
  };
  const Caz cazuri[] = {
      {"05 Casa", 1, "05"},
      {"5 Casa", 1, ""},
      {"005 Casa", 1, "05"},
      {"0123 Casa", 1, "123"},
      {"03 - x.pdf", 0, "03"},
      {"0007 - x.pdf", 0, "07"},
      {"03 x.pdf", 0, ""},
      {"03 - x", 1, "03"},  // a folder whose rest begins with "- "
      {"2024", 1, "2024"},
      {"0005", 1, "5"},
      {"0000", 1, "0"},
      {"0999", 1, "999"},
      {"2024", 0, ""},  // a document named by four digits is not numbered
      {"12345", 1, ""},
      {"Casa", 1, ""},
      {"", 1, ""},
  };
  for (const Caz& c : cazuri) {
    Intrare e;
    e.nume = c.nume;
    e.e_folder = c.folder;
    EXPECT_EQ(pas_cod(e), c.pas) << c.nume;
    EXPECT_EQ(cod_copil("", e), c.pas) << c.nume;
    EXPECT_EQ(cod_copil("01.2023", e), c.pas.empty() ? "" : "01.2023." + c.pas) << c.nume;
    // The same step as the code of the path that ends in this entry.
    EXPECT_EQ(cod_din_cale("ACTE/01 A/" + c.nume, c.folder != 0),
              c.pas.empty() || c.nume.empty() ? "" : "01." + c.pas)
        << c.nume;
  }
}

TEST(Coduri, KeysReadBackAsTheyAreWritten) {
  using Fel = Cheie::Fel;
  struct Caz {
    std::string text;
    bool are;  // one of the three kinds
    Fel fel;
    std::string rest;
  };
  const Caz cazuri[] = {
      {"C:05.03", true, Fel::COD, "05.03"},
      {"C:05.2023.12", true, Fel::COD, "05.2023.12"},
      {"A:0123456789abcdef", true, Fel::AMPRENTA, "0123456789abcdef"},
      {"F:05", true, Fel::FOLDER, "05"},
      // The old folder keys: the rest is the path, converted on load.
      {"F:ACTE/05 Casa", true, Fel::FOLDER, "ACTE/05 Casa"},
      // Only the first two bytes are the kind; the rest is kept whole.
      {"C:", true, Fel::COD, ""},
      {"A:C:x\tA:", true, Fel::AMPRENTA, "C:x\tA:"},
      {"", false, Fel::COD, ""},
      {"C", false, Fel::COD, ""},
      {"c:05", false, Fel::COD, ""},
      {"X:05", false, Fel::COD, ""},
      {" C:05", false, Fel::COD, ""},
      {"05.03", false, Fel::COD, ""},
  };
  for (const Caz& c : cazuri) {
    std::optional<Cheie> k = Cheie::citeste(c.text);
    ASSERT_EQ(k.has_value(), c.are) << c.text;
    if (!k) continue;
    EXPECT_EQ(k->fel, c.fel) << c.text;
    EXPECT_EQ(k->rest, c.rest) << c.text;
    EXPECT_EQ(k->text(), c.text);
  }
  EXPECT_EQ(cheie_cod("05.03").text(), "C:05.03");
  EXPECT_EQ(cheie_amprenta("ab").text(), "A:ab");
  EXPECT_EQ(cheie_folder("05").text(), "F:05");
  EXPECT_TRUE(cheie_cod("1").are_cod());
  EXPECT_TRUE(cheie_folder("1").are_cod());
  EXPECT_FALSE(cheie_amprenta("1").are_cod());
}

class CaleDinCod : public Cabinet {
 protected:
  void SetUp() override {
    Cabinet::SetUp();
    folder("ACTE/05 Casa/2023");
    scrie("ACTE/05 Casa/03 - x.pdf", "x");
    folder("ACTE/07 Țară");
  }
};

TEST_F(CaleDinCod, ResolvesFoldersOnly) {
  const std::pair<const char*, const char*> bune[] = {
      {"", "ACTE"},
      {"05", "ACTE/05 Casa"},
      {"05.2023", "ACTE/05 Casa/2023"},
      {"05..2023", "ACTE/05 Casa/2023"},
      {"5.2023", "ACTE/05 Casa/2023"},
      {".05.", "ACTE/05 Casa"},
      {"7", "ACTE/07 Țară"},
  };
  for (const auto& [cod, rel] : bune) {
    std::string out;
    EXPECT_EQ(cale_din_cod(s, cod, out), 1) << cod;
    EXPECT_EQ(out, cale(rel)) << cod;
  }
  for (const char* cod : {"05.03", "06", "05.2024", "x", "05.2023.01"}) {
    std::string out;
    EXPECT_EQ(cale_din_cod(s, cod, out), 0) << cod;
  }
}

// Only digits name a position: "-1" would otherwise reach an unnumbered
// folder (position -1), "x" a folder at position 0, "5x" the folder 05.
TEST_F(CaleDinCod, StepsMadeOfDigitsOnly) {
  folder("ACTE/00 Zero");
  folder("ACTE/0000");
  folder("ACTE/05 Casa/99 Plin");
  folder("ACTE/05 Casa/Nenumerotat");  // stays unnumbered: 99 is taken
  for (const char* cod :
       {"-1", "05.-1", "x", "5x", "+5", " 5", "05. 2023", "-0", "05.2023a", "٥"}) {
    std::string out;
    EXPECT_EQ(cale_din_cod(s, cod, out), 0) << cod;
  }
  EXPECT_TRUE(exista("ACTE/05 Casa/Nenumerotat"));
  for (const auto& [cod, rel] : {std::pair{"0", "ACTE/00 Zero"}, std::pair{"000", "ACTE/00 Zero"},
                                 std::pair{"05.0099", "ACTE/05 Casa/99 Plin"}}) {
    std::string out;
    EXPECT_EQ(cale_din_cod(s, cod, out), 1) << cod;
    EXPECT_EQ(out, cale(rel)) << cod;
  }
}

TEST_F(CaleDinCod, NumbersFoldersOnTheWay) {
  folder("ACTE/Nou");
  std::string out;
  EXPECT_EQ(cale_din_cod(s, "08", out), 1);
  EXPECT_EQ(out, cale("ACTE/08 Nou"));
  EXPECT_TRUE(exista("ACTE/08 Nou"));
}

class Chei : public Cabinet {
 protected:
  void SetUp() override {
    Cabinet::SetUp();
    scrie("ACTE/05 Casa/03 - x.pdf", "original");
    scrie("ACTE/05 Casa/Scan.pdf", "");
    scrie("masa/Față.pdf", "abc");
    scrie("masa/aduse/x.pdf", "abc");
    s.aduse.adauga("", "ACTE/05 Casa/Scan.pdf");  // dead row first
    s.aduse.adauga("x.pdf", "ACTE/05 Casa/03 - x.pdf");
  }
};

TEST_F(Chei, KeyFollowsThePlace) {
  struct Caz {
    const char* rel;
    int rez;
    const char* cheie;
    int folder;
  };
  const Caz cazuri[] = {
      {"ACTE/05 Casa/03 - x.pdf", 1, "C:05.03", 0},
      {"masa/Față.pdf", 1, "A:e16801510db89efd", 0},
      {"ACTE/05 Casa/Scan.pdf", 1, "A:14650fb0739d0383", 0},
      {"masa/aduse/x.pdf", 1, "C:05.03", 0},
      {"ACTE/05 Casa", 0, "", 1},
      {"masa/lipsa.pdf", 0, "", 0},
  };
  for (const Caz& c : cazuri) {
    SCOPED_TRACE(c.rel);
    std::string cheie = "vechi";
    bool folder = true;
    EXPECT_EQ(cheie_pentru(s, c.rel, cheie, &folder), c.rez);
    if (c.rez) {
      EXPECT_EQ(cheie, c.cheie);
    }
    EXPECT_EQ(folder, c.folder);
  }
  // The fingerprints asked for were saved, keyed by relative path.
  std::string reg = tehnic("amprente.txt");
  EXPECT_NE(reg.find("masa/Față.pdf\t3\t"), std::string::npos);
  EXPECT_NE(reg.find("ACTE/05 Casa/Scan.pdf\t0\t"), std::string::npos);
}

TEST_F(Chei, OrphanedCopyTakesItsOwnFingerprint) {
  std::filesystem::remove(test_cabinet::P(cale("ACTE/05 Casa/03 - x.pdf")));
  std::string cheie;
  EXPECT_EQ(cheie_pentru(s, "masa/aduse/x.pdf", cheie, nullptr), 1);
  EXPECT_EQ(cheie, "A:e16801510db89efd");
  // A row that knows its original's fingerprint never stands for another
  // document put at that path: it gives no key at all.
  s.aduse.pune_amp(*adus_dupa_rel(s, "masa/aduse/x.pdf"), amprenta_de("original"));
  scrie("ACTE/05 Casa/03 - x.pdf", "din nou");
  EXPECT_EQ(cheie_pentru(s, "masa/aduse/x.pdf", cheie, nullptr), 0);
  EXPECT_EQ(cheie, "");
}

// What a copy's original is, by what lies at its path and what the row
// knows of it.
TEST_F(Chei, OriginalIsTheDocumentTheCopyWasMadeFrom) {
  struct Caz {
    const char* nume;
    const char* continut;  // at the original's path; nullptr: nothing there
    const char* amp;       // the row's fingerprint: "" unknown, "-" parted
    Original stare;
    const char* amp_dupa;
  };
  const std::string orig = amprenta_de("original"), alt = amprenta_de("alt act");
  const Caz cazuri[] = {
      {"as it was", "original", orig.c_str(), Original::ACOLO, orig.c_str()},
      {"replaced", "alt act", orig.c_str(), Original::SCHIMBAT, orig.c_str()},
      {"gone", nullptr, orig.c_str(), Original::LIPSA, orig.c_str()},
      {"parted, a newcomer there", "alt act", "-", Original::LIPSA, "-"},
      {"older row: takes what is there", "alt act", "", Original::ACOLO, alt.c_str()},
  };
  for (const Caz& c : cazuri) {
    SCOPED_TRACE(c.nume);
    std::filesystem::remove(test_cabinet::P(cale("ACTE/05 Casa/03 - x.pdf")));
    if (c.continut) scrie("ACTE/05 Casa/03 - x.pdf", c.continut);
    s.aduse.goleste();
    s.aduse.adauga("x.pdf", "ACTE/05 Casa/03 - x.pdf", c.amp);
    const Adus& a = s.aduse[0];
    EXPECT_EQ(original_adus(s, a), c.stare);
    EXPECT_EQ(a.amp(), c.amp_dupa);
    // A parted row leaves the path free: the newcomer is not out.
    EXPECT_EQ(adus_dupa_orig(s, "ACTE/05 Casa/03 - x.pdf") != nullptr, !a.plecat());
  }
}

TEST_F(Chei, BroughtOutLookups) {
  s.aduse.adauga("x.pdf", "ACTE/06/01 - alt.pdf");
  ASSERT_NE(adus_dupa_rel(s, "masa/aduse/x.pdf"), nullptr);
  EXPECT_EQ(adus_dupa_rel(s, "masa/aduse/x.pdf")->orig(), "ACTE/05 Casa/03 - x.pdf");
  EXPECT_EQ(adus_dupa_rel(s, "masa/x.pdf"), nullptr);
  EXPECT_EQ(adus_dupa_rel(s, "masa/aduse/"), nullptr);  // dead row not matched
  // Windows opens "X.pdf" for the copy "x.pdf"; Linux keeps the two apart.
  EXPECT_EQ(adus_dupa_rel(s, "masa/aduse/X.pdf"),
            SEP == '\\' ? adus_dupa_rel(s, "masa/aduse/x.pdf") : nullptr);
  EXPECT_EQ(adus_dupa_orig(s, "ACTE/05 Casa/03 - x.pdf"), &s.aduse[1]);
  EXPECT_EQ(adus_dupa_orig(s, "ACTE/05 Casa/Scan.pdf"), nullptr);
}

class Numerotare : public Cabinet {};

// A listing that numbers a brought-out original, or a folder dropped with
// one below it, takes the copies' rows along through the journal: rows
// whose save fails are moved by the next request's replay, and with a
// journal that cannot be written nothing is numbered.
TEST_F(Numerotare, TheRowsOfWhatAListingNumbersFollowIt) {
  struct Caz {
    const char* nume;
    const char* blocat;  // a folder in the way of this technical file's save
    bool numerotat;
    bool jurnal;  // left for the next request
  };
  const Caz cazuri[] = {
      {"saved", nullptr, true, false},
      {"rows not saved", "tehnic/aduse.nou", true, true},
      {"journal not written", "tehnic/jurnal.nou", false, false},
  };
  const std::string inainte =
      "Scan.pdf\tACTE/05 Casa/Scan.pdf\n01 - a.pdf\tACTE/05 Casa/Dosar/01 - a.pdf\n"
      "b.pdf\tACTE/05 Casabis/01 - b.pdf\n";
  const std::string dupa =
      "Scan.pdf\tACTE/05 Casa/02 - Scan.pdf\n01 - a.pdf\tACTE/05 Casa/01 Dosar/01 - a.pdf\n"
      "b.pdf\tACTE/05 Casabis/01 - b.pdf\n";
  for (const Caz& c : cazuri) {
    SCOPED_TRACE(c.nume);
    std::filesystem::remove_all(test_cabinet::P(ACTE));
    scrie("ACTE/05 Casa/Scan.pdf", "scan");
    scrie("ACTE/05 Casa/Dosar/01 - a.pdf", "a");
    scrie("ACTE/05 Casabis/01 - b.pdf", "b");
    scrie_tehnic("aduse.txt", inainte);
    if (c.blocat) folder(c.blocat);
    Sesiune s;
    std::vector<Intrare> v;
    citeste_numerotat(s, cale("ACTE/05 Casa"), v);
    EXPECT_EQ(exista("ACTE/05 Casa/02 - Scan.pdf"), c.numerotat);
    EXPECT_EQ(exista("ACTE/05 Casa/01 Dosar/01 - a.pdf"), c.numerotat);
    EXPECT_EQ(tehnic("aduse.txt"), c.numerotat && !c.jurnal ? dupa : inainte);
    EXPECT_EQ(exista("tehnic/jurnal.txt"), c.jurnal);
    if (!c.blocat) continue;
    std::filesystem::remove(test_cabinet::P(cale(c.blocat)));
    jurnal_completeaza(s);
    EXPECT_EQ(tehnic("aduse.txt"), c.numerotat ? dupa : inainte);
    EXPECT_FALSE(exista("tehnic/jurnal.txt"));
  }
}

// By letter case the original is found exactly where the system takes the
// two paths for one: the first live row p_acelasi_nume accepts, whatever
// the lengths of the texts in bytes (letters of two and of one byte).
TEST_F(Chei, AnOriginalInAnyLetterCaseIsTheSystemsChoice) {
  const char* randuri[] = {"ACTE/01 Sănătate/01 - a.pdf", "ACTE/01 SĂNĂTATE/02 - b.pdf",
                           "ACTE/02 Casa/01 - Ion.pdf", "ACTE/02 CASA/01 - ION.PDF",
                           "ACTE/03 Masina/01 - \xC5\xBF.pdf", "ACTE/04 x/01 - \xC4\xB1.pdf"};
  s.aduse.goleste();
  char copie[] = "c0.pdf";
  for (const char* r : randuri) {
    s.aduse.adauga(copie, r);
    copie[1]++;
  }
  s.aduse.omoara(s.aduse[2]);
  const char* cautate[] = {"ACTE/01 sănătate/01 - A.pdf", "ACTE/01 Sănătate/02 - B.pdf",
                           "ACTE/02 casa/01 - ion.pdf",   "ACTE/02 Casa/01 - Ion.pdf",
                           "ACTE/03 MASINA/01 - S.pdf",   "ACTE/03 Masina/01 - s.pdf",
                           "ACTE/04 X/01 - I.pdf",        "ACTE/04 x/01 - i.pdf",
                           "ACTE/01 Sanatate/01 - a.pdf", "ACTE/02 Casa/01 - Ion.pdfx"};
  for (const char* c : cautate) {
    SCOPED_TRACE(c);
    const Adus* asteptat = nullptr;
    for (const Adus& a : s.aduse)
      if (!a.nume().empty() && !a.plecat() && p_acelasi_nume(a.orig(), c)) {
        asteptat = &a;
        break;
      }
    EXPECT_EQ(adus_dupa_orig(s, c), asteptat);
  }
  // The row that moved is found at its new place only.
  s.aduse.muta_orig(s.aduse[0], "ACTE/09 Alt/01 - a.pdf");
  EXPECT_EQ(adus_dupa_orig(s, "ACTE/09 Alt/01 - a.pdf"), &s.aduse[0]);
  EXPECT_EQ(adus_dupa_orig(s, SEP == '\\' ? "ACTE/09 ALT/01 - A.pdf" : "ACTE/09 Alt/01 - a.pdf"),
            &s.aduse[0]);
}

}  // namespace
