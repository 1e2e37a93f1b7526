#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/intern.h"
#include "platform/platform.h"
#include "tests/support/test_cabinet.h"

namespace {

TEST(Deschidere, OnlyDocumentAndImageTypesAreOpened) {
  struct {
    const char* cale;
    int document;
  } const cazuri[] = {
      // what a family keeps
      {"masa/Contract.pdf", 1},       {"ACTE/01 Casa/03 - Act.PDF", 1},
      {"masa/poza.jpeg", 1},          {"masa/scan.TIFF", 1},
      {"masa/telefon.heic", 1},       {"masa/oferta.docx", 1},
      {"masa/buget.xlsx", 1},         {"masa/nota.txt", 1},
      {"masa/x.exe.pdf", 1},          {"masa/x.pdf.", 1},
      {"masa/x.pdf . ", 1},           {"C:\\masa\\extras.csv", 1},
      // programs, scripts and shortcuts
      {"masa/setup.exe", 0},          {"ACTE/01 Casa/01 - x.BAT", 0},
      {"C:\\masa\\script.Ps1", 0},  {"masa/scurtatura.lnk", 0},
      {"masa/adresa.url", 0},         {"masa/pachet.msi", 0},
      {"masa/x.js", 0},               {"masa/x.pdf.js", 0},
      {"masa/x.exe.", 0},             {"masa/x.exe . ", 0},
      {"masa/porneste.desktop", 0},   {"masa/x.sh", 0},
      // what a refusal list let through: Python where it is installed,
      // packages and installers, disk images that mount, search and library
      // descriptions, add-ins, remote desktop, troubleshooters, web archives
      {"masa/x.py", 0},               {"masa/x.pyw", 0},
      {"masa/x.library-ms", 0},       {"masa/x.search-ms", 0},
      {"masa/x.searchConnector-ms", 0}, {"masa/x.msix", 0},
      {"masa/x.appx", 0},             {"masa/x.msixbundle", 0},
      {"masa/x.appinstaller", 0},     {"masa/x.iso", 0},
      {"masa/x.img", 0},              {"masa/x.vhd", 0},
      {"masa/x.VHDX", 0},             {"masa/x.xll", 0},
      {"masa/x.rdp", 0},              {"masa/x.diagcab", 0},
      {"masa/x.website", 0},          {"masa/x.mht", 0},
      {"masa/x.sct", 0},              {"masa/x.mdb", 0},
      {"masa/x.accde", 0},            {"masa/x.exe_", 0},
      // macros, web pages and containers are no family documents either
      {"masa/x.docm", 0},             {"masa/x.xlsm", 0},
      {"masa/x.html", 0},             {"masa/x.svg", 0},
      {"masa/x.zip", 0},
      // no type at all
      {"masa/exe", 0},                {"masa/fara_tip", 0},
      {"masa/dosar.pdf/act", 0},
  };
  for (const auto& c : cazuri) EXPECT_EQ(p_tip_document(c.cale), c.document) << c.cale;
}

// A folder in the temporary folder with a few entries, for the opener.
class Deschis : public ::testing::Test {
 protected:
  void SetUp() override {
    const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = p_temp() + "olvi-deschis-" + t->name();
    curata();
    ASSERT_TRUE(p_fa_folder(dir_));
  }
  void TearDown() override { curata(); }
  std::string cale(const std::string& nume) const { return dir_ + SEP + nume; }
  std::string scrie(const std::string& nume) {
    Fisier f(p_fopen(cale(nume), "wb"));
    EXPECT_TRUE(f && p_scrie(f.get(), "MZ", 2)) << nume;
    return cale(nume);
  }
  void curata() {
    sterge_tot(dir_);
    sterge_tot(p_temp() + "OLVI deschise" + SEP + std::to_string(p_pid()));
    sterge_tot(p_temp() + "OLVI deschise" + SEP + "999999999");
  }
  static void sterge_tot(const std::string& d) {
    std::vector<IntrareOS> v;
    p_listeaza(d, [&](const IntrareOS& o) { v.push_back(o); return true; });
    for (const IntrareOS& o : v) {
      if (o.folder) sterge_tot(d + SEP + o.nume);
      else p_sterge_fisier(d + SEP + o.nume);
    }
    p_sterge_folder(d);
  }
  std::string dir_;
};

// A folder opens whatever its name; anything else is taken for a program
// unless its type is a document's.
TEST_F(Deschis, FoldersOpenWhateverTheirNameFilesOnlyAsDocuments) {
  ASSERT_TRUE(p_fa_folder(cale("Facturi orange.com")));
  scrie("Contract.PDF");
  scrie("x.msix");
  scrie("a.exe_");
  scrie("fara_tip");
  struct {
    const char* nume;
    int program;
  } const cazuri[] = {
      {"Facturi orange.com", 0}, {"Contract.PDF", 0}, {"x.msix", 1},
      {"a.exe_", 1},             {"fara_tip", 1},     {"lipsa.exe", 1},
      {"lipsa.pdf", 0},
  };
  for (const auto& c : cazuri) EXPECT_EQ(p_tip_program(cale(c.nume)), c.program) << c.nume;
}

// Refused before the shell or the desktop is asked: nothing runs, and the
// refusal is the program's own (code 0).
TEST_F(Deschis, TheOpenerRefusesEveryOtherTypeBeforeAnythingRuns) {
  for (const char* n : {"x.py", "x.iso", "x.vhdx", "x.msix", "x.library-ms", "a.exe_",
                        "x.pdf.js", "setup.exe", "fara_tip"}) {
    scrie(n);
    Stare s = p_deschide(cale(n));
    EXPECT_EQ(s.fel, Fel::INTERZIS) << n;
    EXPECT_EQ(s.cod, 0) << n;
  }
  EXPECT_EQ(p_deschide(cale("nu-exista.exe")).fel, Fel::INTERZIS);
}

// A document too deep for the shell, where the disk keeps no short names,
// opens through a copy under the temporary folder: short enough, its
// extension kept, its content whole, read-only.
TEST_F(Deschis, ADeepDocumentsCopyIsShortKeepsItsTypeAndIsReadOnly) {
  const std::string a(120, 'a');
  std::string ai;  // two bytes and one UTF-16 unit each
  for (int i = 0; i < 100; i++) ai += "\xc4\x83";
  struct {
    std::string nume;
    size_t max;
    std::string inceput, sfarsit;
  } const cazuri[] = {
      {a + ".pdf", 400, a, ".pdf"},  // fits whole
      {a + ".pdf", 0, "", ".pdf"},   // cut to the limit
      {ai + ".docx", 0, "\xc4\x83", ".docx"},
      {"Act" + std::string(60, ' ') + a + ".jpeg", 0, "Act", ".jpeg"},
  };
  std::string baza = p_temp() + "OLVI deschise" + SEP;
  for (const auto& c : cazuri) {
    std::string sursa = cale(c.nume);
    {
      Fisier f(p_fopen(sursa, "wb"));
      ASSERT_TRUE(f && p_scrie(f.get(), "%PDF", 4)) << c.nume;
    }
    // A limit that leaves the name a few units past the folders.
    size_t max = c.max ? c.max : baza.size() + 30;
    std::string copie = p_copie_de_deschis(sursa, max);
    ASSERT_FALSE(copie.empty()) << c.nume;
    EXPECT_EQ(copie.rfind(baza, 0), 0u) << copie;
    std::u16string u = test_cabinet::P(copie).u16string();
    EXPECT_LE(u.size(), max) << copie;
    std::string nume = copie.substr(copie.rfind(SEP) + 1);
    EXPECT_EQ(nume.rfind(c.inceput, 0), 0u) << nume;
    EXPECT_EQ(nume.substr(nume.size() - c.sfarsit.size()), c.sfarsit) << nume;
    // Cut only at a character's boundary, and never to a trailing dot or space.
    std::string tulpina = nume.substr(0, nume.size() - c.sfarsit.size());
    EXPECT_NE(tulpina.back(), ' ') << nume;
    EXPECT_NE(tulpina.back(), '.') << nume;
    if (c.inceput == "\xc4\x83") {
      EXPECT_EQ(tulpina.size() % 2, 0u) << nume;
    }
    EXPECT_EQ(p_tip_document(copie), 1) << copie;
    Fisier f(p_fopen(copie, "rb"));
    char b[8] = {};
    ASSERT_TRUE(f);
    EXPECT_EQ(p_citeste(f.get(), b, sizeof b), 4u);
    EXPECT_EQ(std::string(b), "%PDF");
    auto drepturi = std::filesystem::status(test_cabinet::P(copie)).permissions();
    EXPECT_EQ(drepturi & std::filesystem::perms::owner_write, std::filesystem::perms::none);
  }
  // No name fits: no copy.
  EXPECT_EQ(p_copie_de_deschis(cale(a + ".pdf"), baza.size() + 4), "");
}

// The next start deletes the copies of runs that ended, never those of a
// program that still runs (its viewer may show them).
TEST_F(Deschis, TheNextStartDeletesCopiesOfEndedRunsOnly) {
  std::string baza = p_temp() + "OLVI deschise";
  std::string mort = baza + SEP + "999999999", viu = baza + SEP + std::to_string(p_pid());
  ASSERT_TRUE(p_fa_folder(baza));
  for (const std::string& d : {mort, viu, mort + SEP + "1", viu + SEP + "1"})
    ASSERT_TRUE(p_fa_folder(d)) << d;
  std::string x = scrie("x.pdf");
  ASSERT_TRUE(p_copiaza(x, mort + SEP + "1" + SEP + "x.pdf"));
  ASSERT_TRUE(os_doar_citire(mort + SEP + "1" + SEP + "x.pdf"));
  ASSERT_TRUE(p_copiaza(x, viu + SEP + "1" + SEP + "x.pdf"));
  p_sterge_copiile_vechi();
  EXPECT_FALSE(p_este_folder(mort));
  EXPECT_TRUE(p_este_folder(viu + SEP + "1"));
  int64_t m = 0;
  EXPECT_TRUE(p_info(viu + SEP + "1" + SEP + "x.pdf", &m, nullptr));
}

TEST(Utf8, WellFormedIsToldFromEverythingElse) {
  struct {
    std::string text;
    bool bun;
  } const cazuri[] = {
      {"", true},
      {"Contract.pdf", true},
      {"\xc8\x99i \xc3\xae \xc4\x83", true},     // ș, î, ă
      {"\xe2\x82\xac", true},                      // €
      {"\xf0\x9f\x93\x84", true},                  // a four-byte character
      {"\xed\x9f\xbf", true},                      // U+D7FF, just below the surrogates
      {"\xed\xa0\x80", false},                     // a lone high surrogate, encoded
      {"\xed\xbf\xbf", false},                     // a lone low surrogate
      {"\xed\xa0\xbd\xed\xb3\x84", false},          // a pair, encoded one by one
      {"\xff", false},
      {"\x80", false},                               // a stray continuation byte
      {"\xc3", false},                               // cut short
      {"a\xe2\x82", false},
      {"\xc0\xaf", false},                          // overlong "/"
      {"\xe0\x80\xaf", false},
      {"\xf4\x90\x80\x80", false},                  // past U+10FFFF
      {"\xc3\x28", false},                          // a continuation that is none
  };
  for (const auto& c : cazuri) EXPECT_EQ(utf8_valid(c.text), c.bun) << testing::PrintToString(c.text);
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
