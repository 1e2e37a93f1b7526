// The call table: a test's own table, the fault plan and the Windows retry
// policy on top of it. Files live in a temporary folder per test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/intern.h"
#include "platform/platform.h"

namespace {

bool pe_windows() { return SEP == '\\'; }

class Tabel : public ::testing::Test {
 protected:
  void SetUp() override {
    const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = p_temp() + "olvi-tabel-" + t->name();
    sterge_tot(dir_);
    ASSERT_TRUE(p_fa_folder(dir_));
  }
  void TearDown() override {
    p_defecte({});
    p_pune_tabel(nullptr);
    p_pune_nor("");
    sterge_tot(dir_);
  }
  std::string cale(const std::string& nume) const { return dir_ + SEP + nume; }
  std::string scrie(const std::string& nume, const std::string& text) {
    Fisier f(p_fopen(cale(nume), "wb"));
    EXPECT_TRUE(f && p_scrie(f.get(), text.data(), text.size()));
    return cale(nume);
  }
  std::string citeste(const std::string& p) {
    Fisier f(p_fopen(p, "rb"));
    if (!f) return "<lipsa>";
    std::string s;
    char b[256];
    size_t n;
    while ((n = std::fread(b, 1, sizeof b, f.get())) > 0) s.append(b, n);
    return s;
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

std::vector<Defect> plan(const std::string& text) {
  std::vector<Defect> p;
  std::string eroare;
  EXPECT_TRUE(p_citeste_defecte(text, p, eroare)) << text << ": " << eroare;
  return p;
}

TEST(Defecte, PlansAreReadAsWrittenOrRefusedWhole) {
  struct {
    const char* text;
    int bun;
    size_t cate;
  } const cazuri[] = {
      {"", 1, 0},
      {"muta:2:ocupat", 1, 1},
      {" scrie:1+:plin ; copiaza:3-5:interzis,", 1, 2},
      {"sterge:1:lipsa,sterge_folder:2:exista,asculta:1:interzis", 1, 3},
      {"citeste:4:alta", 1, 1},
      {"muta:2", 0, 0},
      {"muta:0:ocupat", 0, 0},
      {"muta:x:ocupat", 0, 0},
      {"muta:5-3:ocupat", 0, 0},
      {"muta:2:bine", 1, 1},
      {"zboara:1:alta", 0, 0},
      {"muta:1:ocupat,copiaza:1:ciudat", 0, 0},
  };
  for (const auto& c : cazuri) {
    std::vector<Defect> p;
    std::string eroare;
    EXPECT_EQ(p_citeste_defecte(c.text, p, eroare), c.bun) << c.text;
    EXPECT_EQ(p.size(), c.cate) << c.text;
    EXPECT_EQ(eroare.empty(), c.bun == 1) << c.text;
  }
  std::vector<Defect> p = plan("copiaza:3-5:interzis,scrie:2+:plin");
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0].apel, Apel::COPIAZA);
  EXPECT_EQ(p[0].de_la, 3);
  EXPECT_EQ(p[0].pana_la, 5);
  EXPECT_EQ(p[0].fel, Fel::INTERZIS);
  EXPECT_EQ(p[1].apel, Apel::SCRIE);
  EXPECT_EQ(p[1].pana_la, 0);
  EXPECT_EQ(p[1].fel, Fel::PLIN);
}

// Kinds the retry policy leaves alone fail the Nth call on both systems;
// the count is per call and starts again with each plan.
TEST_F(Tabel, TheNthCallOfAKindFailsWithTheChosenKind) {
  std::string a = scrie("a.pdf", "A");
  p_defecte(plan("muta:2:exista,copiaza:1+:plin"));
  EXPECT_TRUE(p_muta(a, cale("b.pdf")));
  Stare s = p_muta(cale("b.pdf"), cale("c.pdf"));
  EXPECT_EQ(s.fel, Fel::EXISTA);
  EXPECT_EQ(s.cod, 0);
  EXPECT_EQ(citeste(cale("b.pdf")), "A");  // nothing moved
  EXPECT_TRUE(p_muta(cale("b.pdf"), cale("c.pdf")));
  for (int i = 0; i < 3; i++) EXPECT_EQ(p_copiaza(cale("c.pdf"), cale("d.pdf")).fel, Fel::PLIN);
  EXPECT_EQ(citeste(cale("d.pdf")), "<lipsa>");

  p_defecte(plan("muta:1:exista"));
  EXPECT_EQ(p_muta(cale("c.pdf"), cale("e.pdf")).fel, Fel::EXISTA);
  EXPECT_TRUE(p_copiaza(cale("c.pdf"), cale("d.pdf")));
  p_defecte({});
  EXPECT_TRUE(p_muta(cale("c.pdf"), cale("e.pdf")));
}

// Every call an item names is said on stderr; "bine" fails none of them.
// The first item that names a call decides it.
TEST_F(Tabel, PlannedCallsAreSaidAndBineOnlySaysThem) {
  std::string a = scrie("a.pdf", "A");
  p_defecte(plan("muta:3:lipsa,muta:1+:bine"));
  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(p_muta(a, cale("b.pdf")));
  EXPECT_TRUE(p_muta(cale("b.pdf"), cale("c.pdf")));
  EXPECT_EQ(p_muta(cale("c.pdf"), cale("d.pdf")).fel, Fel::LIPSA);
  EXPECT_TRUE(p_copiaza(cale("c.pdf"), cale("d.pdf")));  // no item names it
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "OLVI_DEFECTE: muta 1 bine " + a + "\nOLVI_DEFECTE: muta 2 bine " + cale("b.pdf") +
                "\nOLVI_DEFECTE: muta 3 lipsa " + cale("c.pdf") + "\n");
  EXPECT_EQ(citeste(cale("c.pdf")), "A");
}

TEST_F(Tabel, OpenWriteAndFlushFailuresReachTheCaller) {
  std::string f = scrie("x.txt", "vechi");
  p_defecte(plan("deschide:1+:lipsa"));
  Stare s;
  EXPECT_EQ(p_fopen(f, "rb", &s), nullptr);
  EXPECT_EQ(s.fel, Fel::LIPSA);
  p_defecte(plan("scrie:1:plin,sync:1:alta"));
  Fisier w(p_fopen(cale("y.txt"), "wb"));
  ASSERT_TRUE(w);
  EXPECT_EQ(p_scrie(w.get(), "abc", 3).fel, Fel::PLIN);
  EXPECT_TRUE(p_scrie(w.get(), "abc", 3));
  EXPECT_EQ(p_sync(w.get()).fel, Fel::ALTA);
  EXPECT_TRUE(p_sync(w.get()));
}

// A failed read reads nothing and leaves the stream failed, as an I/O
// error does, for blocks and lines alike; a stream opened later at the
// same address starts clean.
TEST_F(Tabel, AFailedReadLeavesTheStreamFailed) {
  std::string f = scrie("x.txt", "unu\ndoi\n");
  char b[16];
  p_defecte(plan("citeste:2:alta,citeste:4:plin"));
  {
    Fisier r(p_fopen(f, "rb"));
    ASSERT_TRUE(r);
    EXPECT_TRUE(p_citeste_linie(r.get(), b, sizeof b));
    EXPECT_STREQ(b, "unu\n");
    EXPECT_FALSE(p_ferror(r.get()));
    EXPECT_FALSE(p_citeste_linie(r.get(), b, sizeof b));
    EXPECT_TRUE(p_ferror(r.get()));
  }
  Fisier r(p_fopen(f, "rb"));
  ASSERT_TRUE(r);
  EXPECT_FALSE(p_ferror(r.get()));
  EXPECT_EQ(p_citeste(r.get(), b, 3), 3u);
  EXPECT_EQ(p_citeste(r.get(), b, sizeof b), 0u);
  EXPECT_TRUE(p_ferror(r.get()));
  p_defecte({});
  r.reset();
  r.reset(p_fopen(f, "rb"));
  EXPECT_EQ(p_citeste(r.get(), b, sizeof b), 8u);
  EXPECT_EQ(p_citeste(r.get(), b, sizeof b), 0u);  // the end is no failure
  EXPECT_FALSE(p_ferror(r.get()));
}

// A table of the test's own: the calls it does not fake stay the system's.
Stare replace_full(const std::string&, const std::string&) { return Stare{Fel::PLIN, 28}; }

TEST_F(Tabel, ATestTableReplacesTheSystemsCalls) {
  std::string vechi = scrie("date.txt", "vechi");
  std::string nou = scrie("date.nou", "nou");
  TabelOS t = p_tabel_sistem();
  t.inlocuieste = replace_full;
  p_pune_tabel(&t);
  Stare s = p_inlocuieste(nou, vechi);
  EXPECT_EQ(s.fel, Fel::PLIN);
  EXPECT_EQ(s.cod, 28);
  EXPECT_EQ(citeste(vechi), "vechi");
  EXPECT_TRUE(p_muta(nou, cale("altul.nou")));
  EXPECT_EQ(p_pune_tabel(nullptr), &t);
  EXPECT_TRUE(p_inlocuieste(cale("altul.nou"), vechi));
  EXPECT_EQ(citeste(vechi), "nou");
}

// Windows retries busy and denied failures ten times in all, with growing
// pauses; each attempt is one call of the table. Linux tries once.
// Each call's planned failure reaches that call's public function and no
// other, through the fault table alone and with the read-only guard over
// it (guarding another folder): two entries swapped in either table (the
// moves, copies and replacements share one type, so a swap compiles) fail
// here. ALTA is a kind no system retries.
TEST_F(Tabel, EachCallsFaultReachesItsOwnCallOnly) {
  p_net_init();  // Windows: sockets need it before the listener's bind
  int k = 0;
  for (bool paza : {false, true}) {
    for (const Numit<Apel>& planificat : NUME_APELURI) {
      // What each call needs, made before the plan counts anything.
      std::string n = std::to_string(k++);
      std::string a = scrie("a" + n, "AB"), inlocuit = scrie("t" + n, "T"),
                  de_sters = scrie("s" + n, "S"), gol = cale("g" + n);
      ASSERT_TRUE(p_fa_folder(gol));
      Fisier w(p_fopen(cale("w" + n), "wb")), r(p_fopen(a, "rb"));
      ASSERT_TRUE(w && r);
      auto citire = [&](bool linie) {
        char b[8];
        bool citit = linie ? p_citeste_linie(r.get(), b, sizeof b) : p_citeste(r.get(), b, 1) == 1;
        return citit && !p_ferror(r.get()) ? Fel::BINE : Fel::ALTA;
      };
      struct {
        Apel apel;
        std::function<Fel()> cheama;
      } const apeluri[] = {
          {Apel::FA_FOLDER, [&] { return p_fa_folder(cale("f" + n)).fel; }},
          {Apel::DESCHIDE,
           [&] {
             Stare s;
             Fisier f(p_fopen(a, "rb", &s));
             return s.fel;
           }},
          {Apel::SCRIE, [&] { return p_scrie(w.get(), "x", 1).fel; }},
          {Apel::SYNC, [&] { return p_sync(w.get()).fel; }},
          {Apel::MUTA, [&] { return p_muta(a, cale("m" + n)).fel; }},
          {Apel::COPIAZA, [&] { return p_copiaza(de_sters, cale("c" + n)).fel; }},
          {Apel::INLOCUIESTE, [&] { return p_inlocuieste(inlocuit, cale("i" + n)).fel; }},
          {Apel::STERGE_FISIER, [&] { return p_sterge_fisier(de_sters).fel; }},
          {Apel::STERGE_FOLDER, [&] { return p_sterge_folder(gol).fel; }},
          {Apel::INFO, [&] { return p_info(dir_, nullptr, nullptr).fel; }},
          {Apel::LISTEAZA, [&] { return p_listeaza(dir_, [](const IntrareOS&) { return true; }).fel; }},
          {Apel::ASCULTA,
           [&] {
             Stare s;
             Socket l(p_asculta(0, 1, &s));
             return s.fel;
           }},
          {Apel::CITESTE, [&] { return citire(false); }},
          {Apel::CITESTE, [&] { return citire(true); }},
          // Nothing to send: the system's call succeeds without a socket.
          {Apel::TRIMITE_FISIER,
           [&] {
             size_t t = 0;
             return p_trimite_fisier(SOCK_NUL, r.get(), 0, 0, &t).fel;
           }},
      };
      p_defecte(plan(std::string(planificat.nume) + ":1+:alta"));
      if (paza) p_doar_citire(dir_ + "-alt");
      for (const auto& c : apeluri)
        EXPECT_EQ(c.cheama(), c.apel == planificat.valoare ? Fel::ALTA : Fel::BINE)
            << "planned " << planificat.nume << ", called " << p_nume_apel(c.apel)
            << (paza ? ", guarded" : "");
      p_doar_citire("");
      p_defecte({});
    }
  }
}

TEST_F(Tabel, BusyAndDeniedCallsAreRetriedOnWindowsOnly) {
  std::string a = scrie("a.pdf", "A");
  struct {
    const char* plan;
    bool windows;  // the call's outcome on Windows; it fails elsewhere
  } const cazuri[] = {
      {"muta:1-3:ocupat", true},
      {"muta:1-9:interzis", true},
      {"muta:1-10:ocupat", false},
      {"muta:1+:interzis", false},
  };
  std::string din = a;
  for (const auto& c : cazuri) {
    p_defecte(plan(c.plan));
    std::string in = din + "x";
    Stare s = p_muta(din, in);
    bool reusit = static_cast<bool>(s);
    EXPECT_EQ(reusit, pe_windows() && c.windows) << c.plan;
    if (reusit) din = in;
    else EXPECT_TRUE(s.fel == Fel::OCUPAT || s.fel == Fel::INTERZIS) << c.plan;
  }
  // Other kinds are final at once.
  p_defecte(plan("sterge:1:lipsa"));
  EXPECT_EQ(p_sterge_fisier(din).fel, Fel::LIPSA);
  EXPECT_TRUE(p_sterge_fisier(din));
}

// A network failure is worth waiting out longer than a lock (five tries,
// 2.5 s in all, on Windows); a cloud provider's is final at once.
TEST_F(Tabel, NetworkFailuresAreRetriedOnWindowsCloudOnesAreNot) {
  std::string din = scrie("a.pdf", "A");
  struct {
    const char* plan;
    bool windows;
    Fel fel;  // of the failure
  } const cazuri[] = {
      {"muta:1-4:retea", true, Fel::RETEA},
      {"muta:1-5:retea", false, Fel::RETEA},
      {"muta:1:nor", false, Fel::NOR},
  };
  for (const auto& c : cazuri) {
    p_defecte(plan(c.plan));
    std::string in = din + "x";
    Stare s = p_muta(din, in);
    EXPECT_EQ(static_cast<bool>(s), pe_windows() && c.windows) << c.plan;
    if (s) din = in;
    else EXPECT_EQ(s.fel, c.fel) << c.plan;
  }
}

// Every failed call counts by its kind, so that the route layer can tell a
// request in which the network failed, whatever its handler made of it.
TEST_F(Tabel, FailuresAreCountedByKind) {
  std::string a = scrie("a.pdf", "A");
  uint64_t retea = p_esecuri(Fel::RETEA), nor = p_esecuri(Fel::NOR);
  p_defecte(plan("info:1:retea,listeaza:1:retea,copiaza:1:nor,muta:1:bine"));
  EXPECT_EQ(p_info(a, nullptr, nullptr).fel, Fel::RETEA);
  EXPECT_EQ(p_listeaza(dir_, [](const IntrareOS&) { return true; }).fel, Fel::RETEA);
  EXPECT_EQ(p_copiaza(a, cale("b.pdf")).fel, Fel::NOR);
  EXPECT_TRUE(p_muta(a, cale("c.pdf")));
  EXPECT_EQ(p_esecuri(Fel::RETEA) - retea, 2u);
  EXPECT_EQ(p_esecuri(Fel::NOR) - nor, 1u);
}

// The cloud seam: a marked file is listed as cloud-only, opens, and every
// read or copy of it fails as an offline provider's does; the others are
// untouched, and clearing the marks gives the file back.
TEST_F(Tabel, FilesMarkedAsCloudOnlyAreListedSoAndCannotBeRead) {
  std::string nor = scrie("01 - nor.pdf", "NOR"), local = scrie("02 - local.pdf", "LOCAL");
  p_pune_nor("01 - nor.pdf");
  std::vector<std::pair<std::string, bool>> v;
  p_listeaza(dir_, [&](const IntrareOS& o) { v.emplace_back(o.nume, o.nor); return true; });
  std::sort(v.begin(), v.end());
  EXPECT_EQ(v, (std::vector<std::pair<std::string, bool>>{{"01 - nor.pdf", true},
                                                          {"02 - local.pdf", false}}));
  EXPECT_EQ(p_doar_in_nor(nor), 1);
  EXPECT_EQ(p_doar_in_nor(local), 0);
  uint64_t inainte = p_esecuri(Fel::NOR);
  char b[16];
  {
    Fisier f(p_fopen(nor, "rb"));
    ASSERT_TRUE(f);
    EXPECT_EQ(p_citeste(f.get(), b, sizeof b), 0u);
    EXPECT_TRUE(p_ferror(f.get()));
    EXPECT_FALSE(p_citeste_linie(f.get(), b, sizeof b));
  }
  EXPECT_EQ(p_copiaza(nor, cale("copie.pdf")).fel, Fel::NOR);
  EXPECT_EQ(p_esecuri(Fel::NOR) - inainte, 3u);
  EXPECT_EQ(citeste(local), "LOCAL");
  EXPECT_TRUE(p_muta(nor, cale("03 - nor.pdf")));  // a move reads nothing
  p_pune_nor("");
  EXPECT_EQ(citeste(cale("03 - nor.pdf")), "NOR");
  EXPECT_EQ(p_doar_in_nor(cale("03 - nor.pdf")), 0);
}

TEST(Feluri, NetworkAndCloudKindsHaveNamesPlansCanUse) {
  EXPECT_STREQ(p_nume_fel(Fel::NOR), "nor");
  EXPECT_STREQ(p_nume_fel(Fel::RETEA), "retea");
  std::vector<Defect> p = plan("deschide:2:nor;copiaza:1+:retea");
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0].fel, Fel::NOR);
  EXPECT_EQ(p[1].fel, Fel::RETEA);
}

// Every call and kind the rows name is what a plan with that name means.
TEST(Feluri, EveryRowsNameIsReadBackAsItsValue) {
  for (const Numit<Apel>& a : NUME_APELURI) {
    EXPECT_STREQ(p_nume_apel(a.valoare), a.nume);
    for (const Numit<Fel>& f : NUME_FELURI) {
      std::vector<Defect> p = plan(std::string(a.nume) + ":1:" + f.nume);
      ASSERT_EQ(p.size(), 1u);
      EXPECT_EQ(p[0].apel, a.valoare) << a.nume;
      EXPECT_EQ(p[0].fel, f.valoare) << f.nume;
      EXPECT_STREQ(p_nume_fel(f.valoare), f.nume);
    }
  }
}

// The C library's numbers of a network file system whose server is gone
// are network failures; an I/O error may be a failing local disk and stays
// another failure.
TEST(Feluri, NetworkErrnoValues) {
  struct {
    int e;
    Fel fel;
  } const cazuri[] = {
      {ETIMEDOUT, Fel::RETEA}, {EHOSTUNREACH, Fel::RETEA}, {ENOTCONN, Fel::RETEA},
      {ECONNRESET, Fel::RETEA}, {EIO, Fel::ALTA},          {ENOENT, Fel::LIPSA},
      {ENOSPC, Fel::PLIN},
  };
  for (const auto& c : cazuri) EXPECT_EQ(fel_errno(c.e), c.fel) << c.e;
}

TEST_F(Tabel, SystemKindsOfCommonFailures) {
  std::string a = scrie("a.pdf", "A");
  scrie("b.pdf", "B");
  EXPECT_EQ(p_muta(a, cale("b.pdf")).fel, Fel::EXISTA);
  EXPECT_EQ(p_copiaza(a, cale("b.pdf")).fel, Fel::EXISTA);
  EXPECT_EQ(p_muta(cale("lipsa.pdf"), cale("c.pdf")).fel, Fel::LIPSA);
  EXPECT_EQ(p_copiaza(cale("lipsa.pdf"), cale("c.pdf")).fel, Fel::LIPSA);
  EXPECT_EQ(p_sterge_fisier(cale("lipsa.pdf")).fel, Fel::LIPSA);
  EXPECT_EQ(p_fa_folder(cale("nu/are/parinte")).fel, Fel::LIPSA);
  Stare s;
  EXPECT_EQ(p_fopen(cale("lipsa.pdf"), "rb", &s), nullptr);
  EXPECT_EQ(s.fel, Fel::LIPSA);
  EXPECT_NE(s.cod, 0);
  // A folder is no file, and not a transient failure either.
  EXPECT_EQ(p_fopen(dir_, "rb", &s), nullptr);
  EXPECT_EQ(s.fel, Fel::ALTA);
  EXPECT_FALSE(p_sterge_fisier(dir_));
  EXPECT_TRUE(p_este_folder(dir_));
  EXPECT_EQ(p_sterge_folder(dir_).fel, Fel::ALTA);  // not empty
  std::string lung = dir_ + SEP + std::string(1100, 'a');
  EXPECT_EQ(p_info(lung, nullptr, nullptr).fel, Fel::PREA_LUNG);
  EXPECT_EQ(p_listeaza(lung, [](const IntrareOS&) { return true; }).fel, Fel::PREA_LUNG);
}

// Names as the file systems allow them: a long Romanian name with
// diacritics comes back whole; a name that is no UTF-8 (here the encoded
// lone surrogate that a lenient conversion would turn into U+FFFD, and so
// into another name) is refused on Windows, where no such path can be
// asked for, and listed as unreadable on Linux, where the bytes exist:
// there but nameless, never dropped and never renamed.
TEST_F(Tabel, NamesConvertStrictlyAndAnUnconvertibleOneIsListedUnreadable) {
  std::string lung;
  for (int i = 0; i < 120; i++) lung += "\xc8\x99";  // "ș": 240 bytes, 120 units
  lung += ".pdf";
  scrie(lung, "L");
  const std::string rele[] = {"\xed\xa0\x80.pdf", "\xff.pdf", "a\xc3.pdf"};
  for (const std::string& n : rele) {
    Stare s;
    Fisier f(p_fopen(cale(n), "wb", &s));
    if (pe_windows()) {
      EXPECT_FALSE(f) << "a path that is no UTF-8 was opened";
      EXPECT_EQ(s.fel, Fel::INTERZIS);
    } else {
      EXPECT_TRUE(f);  // Linux names are bytes
    }
  }
  std::vector<IntrareOS> v;
  ASSERT_TRUE(p_listeaza(dir_, [&](const IntrareOS& o) { v.push_back(o); return true; }));
  size_t citibile = 0, necitibile = 0;
  for (const IntrareOS& o : v) {
    EXPECT_EQ(o.necitibil, o.nume.empty());
    EXPECT_EQ(o.nume.find("\xef\xbf\xbd"), std::string::npos) << "U+FFFD in " << o.nume;
    if (o.necitibil) necitibile++;
    else citibile++;
    if (!o.necitibil) {
      EXPECT_EQ(o.nume, lung);
    }
  }
  EXPECT_EQ(citibile, 1u);
  EXPECT_EQ(necitibile, pe_windows() ? 0u : 3u);
  int64_t m = 0;
  EXPECT_TRUE(p_info(cale(lung), &m, nullptr));
  EXPECT_EQ(m, 1);
  // Nameless in a listing, they are still deleted by the names they have.
  if (!pe_windows()) {
    for (const std::string& n : rele) EXPECT_TRUE(p_sterge_fisier(cale(n)));
  }
}

// A move is a rename: across volumes it fails and leaves the file where it
// was, never copied and deleted behind the caller's back (MoveFileW would).
// The second volume is the machine's /dev/shm (a tmpfs), under wine as Z:.
TEST_F(Tabel, AMoveAcrossVolumesFailsAndLeavesTheFile) {
  std::string alt = pe_windows() ? "Z:\\dev\\shm" : "/dev/shm";
  if (!p_este_folder(alt)) GTEST_SKIP() << "no " << alt << " here";
  std::string sursa = alt + SEP + "olvi-muta-" + std::to_string(p_pid()) + ".pdf";
  {
    Fisier f(p_fopen(sursa, "wb"));
    ASSERT_TRUE(f && p_scrie(f.get(), "A", 1));
  }
  Stare s = p_muta(sursa, cale("mutat.pdf"));
  EXPECT_FALSE(s);
  EXPECT_NE(s.fel, Fel::LIPSA);
  EXPECT_EQ(citeste(sursa), "A");
  int64_t m = 0;
  EXPECT_EQ(p_info(cale("mutat.pdf"), &m, nullptr).fel, Fel::LIPSA);
  p_sterge_fisier(sursa);
}

}  // namespace
