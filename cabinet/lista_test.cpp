#include "cabinet/lista.h"

#include <set>

#include "tests/support/test_cabinet.h"

namespace {

using test_cabinet::Cabinet;
namespace fs = std::filesystem;

// A fixture entry: a name ending in "/" is a folder.
void fa(const std::string& rel, const std::vector<std::string>& intrari) {
  fs::create_directories(test_cabinet::P(cale_completa(rel)));
  for (const std::string& n : intrari) {
    fs::path p = test_cabinet::P(cale_completa(rel + "/" + n));
    if (n.back() == '/') {
      fs::create_directories(p);
    } else {
      std::ofstream o(p, std::ios::binary);
      o << n;  // the name as content: sizes differ by name
    }
  }
}

std::vector<std::string> nume(const std::vector<Intrare>& v) {
  std::vector<std::string> r;
  for (const Intrare& e : v) r.push_back(e.nume + (e.e_folder ? "/" : ""));
  return r;
}

class Lista : public Cabinet {};

TEST_F(Lista, LeavesOutWhatUsersNeverFile) {
  fa("ACTE/f",
     {"desktop.ini", "THUMBS.DB", "~$doc.docx", ".git/", ".ascuns", "~dosar/"});
  std::vector<Intrare> v;
  EXPECT_EQ(lista_intrari(cale("ACTE/f"), v, CAP_LISTA), 0u);
  EXPECT_EQ(citeste_numerotat(cale("ACTE/f"), v), 0u);
  EXPECT_EQ(Cabinet::nume_din(cale("ACTE/f")).size(), 6u);  // nothing renamed
}

TEST_F(Lista, ListsNamesFlagsAndSizes) {
  fa("ACTE/f", {"Față.pdf", "05 Casa/", "thumbs.db.pdf"});
  std::vector<Intrare> v;
  ASSERT_EQ(lista_intrari(cale("ACTE/f"), v, CAP_LISTA), 3u);
  sorteaza(v);
  EXPECT_EQ(nume(v), (std::vector<std::string>{"05 Casa/", "Față.pdf",
                                               "thumbs.db.pdf"}));
  EXPECT_EQ(v[0].marime, 0);
  EXPECT_EQ(v[1].marime, int64_t(std::string("Față.pdf").size()));
  EXPECT_GT(v[1].modificat, 116444736000000000LL);  // after 1970 in file time
  EXPECT_EQ(lista_intrari(cale("ACTE/lipsa"), v, CAP_LISTA), 0u);
  EXPECT_TRUE(v.empty());
}

// The names-only listing gives the same entries and kinds as the full one;
// links are looked up as always (a link to a folder is left out, one to a
// file or to nothing is a file).
TEST_F(Lista, NamesAloneAreTheFullListingsEntries) {
  fa("ACTE/f", {"01 - a.pdf", "02 Casa/", "b.txt", "desktop.ini", ".ascuns/", "gol/"});
  if (!test_cabinet::windows()) {
    fs::path f = test_cabinet::P(cale_completa("ACTE/f"));
    fs::create_directory_symlink(f / "02 Casa", f / "leg-folder");
    fs::create_symlink(f / "b.txt", f / "leg-fisier");
    fs::create_symlink(f / "nicaieri", f / "leg-rupta");
  }
  std::vector<Intrare> plin, doar;
  lista_intrari(cale("ACTE/f"), plin, CAP_LISTA);
  lista_nume(cale("ACTE/f"), doar, CAP_LISTA);
  sorteaza(plin);
  sorteaza(doar);
  EXPECT_EQ(nume(doar), nume(plin));
  std::vector<std::string> asteptat{"01 - a.pdf", "02 Casa/", "b.txt", "gol/"};
  if (!test_cabinet::windows()) asteptat = {"01 - a.pdf", "02 Casa/", "b.txt", "gol/",
                                            "leg-fisier", "leg-rupta"};
  EXPECT_EQ(nume(doar), asteptat);
  // At most `cap` entries, as the full listing.
  EXPECT_EQ(lista_nume(cale("ACTE/f"), doar, 2), 2u);
}

// Counts the table's look-ups of one entry's size and time; fails those
// of the names in `FARA_INFO`.
int APELURI_INFO = 0;
std::set<std::string> FARA_INFO;
Stare info_numarat(const std::string& p, int64_t* m, int64_t* t) {
  APELURI_INFO++;
  for (const std::string& n : FARA_INFO)
    if (p.size() >= n.size() && p.compare(p.size() - n.size(), n.size(), n) == 0)
      return Stare{Fel::ALTA};
  return p_tabel_sistem().info(p, m, t);
}

// A listing whose sizes and times are read when asked gives, once asked,
// what the full listing gives, each entry looked up at most once through
// the table; one whose look-up fails has 0 and 0, as a failed look-up of
// the full listing leaves it.
TEST_F(Lista, SizesAndTimesWhenAsked) {
  fa("ACTE/f", {"01 - a.pdf", "02 Casa/", "b.txt", "cc.pdf"});
  std::vector<Intrare> plin, cerut;
  lista_intrari(cale("ACTE/f"), plin, CAP_LISTA);
  TabelOS t = p_tabel_sistem();
  t.info = info_numarat;
  struct Pus {
    explicit Pus(const TabelOS* t) { p_pune_tabel(t); }
    ~Pus() {
      p_pune_tabel(nullptr);
      FARA_INFO.clear();
    }
  } pus(&t);
  APELURI_INFO = 0;
  FARA_INFO = {"cc.pdf"};
  lista_intrari(cale("ACTE/f"), cerut, CAP_LISTA, nullptr, Info::LA_CERERE);
  sorteaza(plin);
  sorteaza(cerut);
  ASSERT_EQ(nume(cerut), nume(plin));
  EXPECT_EQ(APELURI_INFO, 0);  // the listing itself looks up nothing
  int fara = 0;
  for (size_t i = 0; i < cerut.size(); i++) {
    Intrare& e = cerut[i];
    fara += e.fara_info;
    std::string c = cale("ACTE/f/" + e.nume);
    intrare_info(c, e);
    intrare_info(c, e);
    EXPECT_FALSE(e.fara_info);
    EXPECT_EQ(e.e_folder, plin[i].e_folder) << e.nume;
    if (e.nume == "cc.pdf" && fara) {
      EXPECT_EQ(e.marime, 0);
      EXPECT_EQ(e.modificat, 0);
    } else {
      EXPECT_EQ(e.marime, plin[i].marime) << e.nume;
      EXPECT_EQ(e.modificat, plin[i].modificat) << e.nume;
    }
  }
  // Where the listing carries sizes and times (Windows) nothing is asked.
  EXPECT_EQ(APELURI_INFO, fara);
  if (!test_cabinet::windows()) {
    EXPECT_EQ(fara, 4);
  }
}

struct Renumerotare {
  const char* caz;
  std::vector<std::string> inainte, dupa;  // dupa: sorted archive order
  bool doar_caz_sensibil = false;
};

TEST_F(Lista, RenumbersUnnumberedEntries) {
  const Renumerotare cazuri[] = {
      {"example",
       {"01 - a.pdf", "02 Acte/", "scan.pdf", "Zeta/"},
       {"01 - a.pdf", "02 Acte/", "03 Zeta/", "04 - scan.pdf"}},
      {"98 plus two unnumbered",
       {"98 - x.pdf", "a.pdf", "b.pdf"},
       {"98 - x.pdf", "99 - a.pdf", "b.pdf"}},
      {"99 in use", {"99 - z.pdf", "a.pdf"}, {"99 - z.pdf", "a.pdf"}},
      {"four-digit position blocks",
       {"2023 Casa/", "a.pdf"},
       {"2023 Casa/", "a.pdf"}},
      {"years do not count",
       {"2022/", "2023/", "doc.pdf"},
       {"01 - doc.pdf", "2022/", "2023/"}},
      {"one digit is no number",
       {"04 - d.pdf", "5 - x.pdf"},
       {"04 - d.pdf", "05 - 5 - x.pdf"}},
      {"folder form is not a document",
       {"05 x.pdf", "05 - Casa/"},
       {"05 - Casa/", "06 - 05 x.pdf"}},
      {"Romanian letters in byte order",
       {"Școală/", "ăla.pdf", "Zeta.pdf"},
       {"01 - Zeta.pdf", "02 - ăla.pdf", "03 Școală/"}},
      // "(a)" wants "05 (a)", which a file holds: the next entry gets 05.
      {"failed rename passes its number on",
       {"04 - x.pdf", "(a)/", "05 (a)", "b.pdf"},
       {"04 - x.pdf", "05 - 05 (a)", "06 - b.pdf", "(a)/"}},
      {"names differing only in case",
       {"b.pdf", "B.pdf"},
       {"01 - B.pdf", "02 - b.pdf"},
       true},
  };
  int i = 0;
  for (const Renumerotare& c : cazuri) {
    SCOPED_TRACE(c.caz);
    if (c.doar_caz_sensibil && test_cabinet::windows()) continue;
    std::string rel = "ACTE/c" + std::to_string(i++);
    fa(rel, c.inainte);
    std::vector<Intrare> v;
    EXPECT_EQ(citeste_numerotat(cale(rel), v), c.dupa.size());
    EXPECT_EQ(nume(v), c.dupa);
    std::vector<std::string> disc = c.dupa;
    for (std::string& n : disc)
      if (n.back() == '/') n.pop_back();
    std::sort(disc.begin(), disc.end());
    EXPECT_EQ(Cabinet::nume_din(cale(rel)), disc);
  }
  if (test_cabinet::windows())
    GTEST_LOG_(INFO) << "case-only names skipped: the file system folds case";
}

TEST_F(Lista, ListingStopsAtCapacityAndRenumbersOnlyWhatItListed) {
  std::vector<std::string> n;
  for (int i = 0; i < 600; i++) {
    char b[16];
    std::snprintf(b, sizeof b, "f%03d.pdf", i);
    n.push_back(b);
  }
  fa("ACTE/mare", n);
  std::vector<Intrare> v;
  ASSERT_EQ(lista_intrari(cale("ACTE/mare"), v, CAP_LISTA), 500u);
  std::vector<std::string> listate;
  for (const Intrare& e : v) listate.push_back(e.nume);
  std::sort(listate.begin(), listate.end());

  EXPECT_EQ(citeste_numerotat(cale("ACTE/mare"), v), 500u);
  // The first 99 listed names in byte order got 01..99; nothing else moved.
  std::set<std::string> asteptat(n.begin(), n.end());
  for (int i = 0; i < 99; i++) {
    char b[16];
    std::snprintf(b, sizeof b, "%02d - ", i + 1);
    asteptat.erase(listate[i]);
    asteptat.insert(b + listate[i]);
  }
  std::vector<std::string> disc = Cabinet::nume_din(cale("ACTE/mare"));
  EXPECT_EQ(std::set<std::string>(disc.begin(), disc.end()), asteptat);
  EXPECT_EQ(v.size(), 500u);
}

}  // namespace
