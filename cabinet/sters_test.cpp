#include "cabinet/sters.h"

#include <algorithm>
#include <functional>

#include "cabinet/fs.h"
#include "cabinet/lista.h"
#include "tests/support/test_cabinet.h"

namespace {

using test_cabinet::Cabinet;

std::time_t ORA_FIXA = 0;
std::time_t ceas_fix() { return ORA_FIXA; }

// The time_t of a local wall-clock time.
std::time_t local(int an, int luna, int zi, int h, int m, int s) {
  std::tm t{};
  t.tm_year = an - 1900;
  t.tm_mon = luna - 1;
  t.tm_mday = zi;
  t.tm_hour = h;
  t.tm_min = m;
  t.tm_sec = s;
  t.tm_isdst = -1;
  return std::mktime(&t);
}

class Sters : public Cabinet {
 protected:
  void SetUp() override {
    Cabinet::SetUp();
    s.ceas = ceas_fix;
  }
};

TEST_F(Sters, TrashNamesCarryTheLocalTime) {
  struct Caz {
    std::time_t t;
    const char* nume;
    const char* in_sters;
  };
  const Caz cazuri[] = {
      {local(2024, 3, 5, 14, 7, 9), "03 - Factura.pdf",
       "20240305-140709 03 - Factura.pdf"},
      {local(2025, 1, 9, 9, 3, 1), "05 - Contract.pdf",
       "20250109-090301 05 - Contract.pdf"},
      {local(2023, 12, 31, 23, 59, 59), "Față.pdf", "20231231-235959 Față.pdf"},
  };
  for (const Caz& c : cazuri) {
    ORA_FIXA = c.t;
    EXPECT_EQ(nume_in_sters(s, c.nume), uneste(STERS, c.in_sters));
  }
}

TEST_F(Sters, SameNameInTheSameSecondTakesANumberedVariant) {
  ORA_FIXA = local(2025, 1, 9, 9, 3, 1);
  std::string a = scrie("masa/x.pdf", "unu");
  std::string b = scrie("ACTE/05 Casa/x.pdf", "doi");
  std::string c = scrie("ACTE/06 Alt/x.pdf", "trei");
  EXPECT_TRUE(muta_in_sters(s, a, "x.pdf"));
  EXPECT_TRUE(muta_in_sters(s, b, "x.pdf"));
  EXPECT_TRUE(muta_in_sters(s, c, "x.pdf"));
  EXPECT_EQ(citeste(uneste(STERS, "20250109-090301 x.pdf")), "unu");
  EXPECT_EQ(citeste(uneste(STERS, "20250109-090301 x (2).pdf")), "doi");
  EXPECT_EQ(citeste(uneste(STERS, "20250109-090301 x (3).pdf")), "trei");
  ORA_FIXA += 1;
  EXPECT_EQ(nume_in_sters(s, "x.pdf"), uneste(STERS, "20250109-090302 x.pdf"));
}

TEST_F(Sters, TreeCopyNeverOverwritesAndCountsWhatItCopied) {
  scrie("ACTE/01 A/a.pdf", "123");
  scrie("ACTE/01 A/Față.pdf", "12345");
  scrie("ACTE/01 A/sub/b.pdf", "1234567");
  scrie("ACTE/01 A/sub/c.pdf", "12");
  folder("ACTE/01 A/gol");
  // Names the desk does not show are the user's all the same; a copy in
  // the making is the program's own.
  for (const char* ascuns :
       {"Thumbs.db", "desktop.ini", "~tmp.docx", ".ascuns", "~b.pdf.nou"})
    scrie(std::string("ACTE/01 A/sub/") + ascuns, "x");
  // The target already holds two of the files.
  scrie("copie/a.pdf", "vechi");
  scrie("copie/sub/c.pdf", "vechi");

  int fisiere = 0;
  int64_t octeti = 0;
  std::vector<std::string> necopiate;
  EXPECT_EQ(copiaza_arbore(cale("ACTE/01 A"), cale("copie"), fisiere, octeti, nullptr, nullptr,
                           &necopiate),
            0);
  EXPECT_EQ(fisiere, 6);
  EXPECT_EQ(octeti, 5 + 7 + 4);
  std::sort(necopiate.begin(), necopiate.end());
  EXPECT_EQ(necopiate, (std::vector<std::string>{cale("ACTE/01 A/a.pdf"),
                                                  cale("ACTE/01 A/sub/c.pdf")}));
  EXPECT_EQ(citeste(cale("copie/a.pdf")), "vechi");
  EXPECT_EQ(citeste(cale("copie/sub/c.pdf")), "vechi");
  EXPECT_EQ(citeste(cale("copie/Față.pdf")), "12345");
  EXPECT_EQ(Cabinet::nume_din(cale("copie")),
            (std::vector<std::string>{"Față.pdf", "a.pdf", "gol", "sub"}));
  EXPECT_EQ(Cabinet::nume_din(cale("copie/sub")),
            (std::vector<std::string>{".ascuns", "Thumbs.db", "b.pdf", "c.pdf", "desktop.ini",
                                      "~tmp.docx"}));
}

// The technical folder's temporary files and the lock's line are the
// program's own; everything else there is copied, hidden or not.
TEST_F(Sters, TreeCopyLeavesOutOnlyTheProgramsTemporaryFiles) {
  for (const char* n : {"date.txt", "date.nou", "incarcare.nou", "de_sters 2.nou", "blocare.txt",
                        ".nota", "texte/00.txt", "texte/00.nou"})
    scrie(std::string("tehnic/") + n, "x");
  scrie("masa/Scan.nou", "x");  // a document of the user's
  scrie("masa/sub/blocare.txt", "x");
  folder("copie");
  int fisiere = 0;
  int64_t octeti = 0;
  EXPECT_EQ(copiaza_arbore(TEHNIC, cale("copie/tehnic"), fisiere, octeti), 1);
  EXPECT_EQ(copiaza_arbore(MASA, cale("copie/masa"), fisiere, octeti), 1);
  EXPECT_EQ(Cabinet::nume_din(cale("copie/tehnic")),
            (std::vector<std::string>{".nota", "date.txt", "texte"}));
  EXPECT_EQ(Cabinet::nume_din(cale("copie/tehnic/texte")), (std::vector<std::string>{"00.txt"}));
  EXPECT_EQ(Cabinet::nume_din(cale("copie/masa")),
            (std::vector<std::string>{"Scan.nou", "aduse", "sub"}));
  EXPECT_EQ(Cabinet::nume_din(cale("copie/masa/sub")),
            (std::vector<std::string>{"blocare.txt"}));
}

// The system's listing, with every entry named "Legatura" given as a link
// to a folder: links cannot be made by a test on every system (wine lists
// a Unix link as its folder), but what a walk makes of one can be seen.
Stare listare_cu_legatura(const std::string& f,
                          const std::function<bool(const IntrareOS&)>& fiecare, bool doar_nume) {
  return p_tabel_sistem().listeaza(f, [&](const IntrareOS& o) {
    IntrareOS m = o;
    if (m.nume == "Legatura") m.legatura = m.folder = true;
    return fiecare(m);
  }, doar_nume);
}

struct TabelPus {
  explicit TabelPus(const TabelOS* t) { p_pune_tabel(t); }
  ~TabelPus() { p_pune_tabel(nullptr); }
};

// A link to a folder elsewhere is not followed (it could hold a disk, or
// the tree itself) but named, and it is no failure of a call: the first
// failure's kind is a real copy's. Every other listing leaves it out.
TEST_F(Sters, TreeCopyNamesALinkToAFolderAndNeverFollowsIt) {
  scrie("sursa/a.pdf", "1");
  scrie("sursa/b.pdf", "22");
  scrie("sursa/Legatura/secret.pdf", "afara");
  scrie("sursa/sub/Legatura/secret.pdf", "afara");
  TabelOS t = p_tabel_sistem();
  t.listeaza = listare_cu_legatura;
  TabelPus pus(&t);
  std::vector<Intrare> lista;
  lista_intrari(cale("sursa"), lista, 10);
  ASSERT_EQ(lista.size(), 3u);  // a.pdf, b.pdf, sub
  for (const Intrare& e : lista) EXPECT_NE(e.nume, "Legatura");

  struct {
    bool tinta_plina;  // the target already holds b.pdf
    Fel prima;
  } const cazuri[] = {{false, Fel::BINE}, {true, Fel::EXISTA}};
  for (const auto& c : cazuri) {
    std::string tinta = c.tinta_plina ? "copie2" : "copie1";
    if (c.tinta_plina) scrie(tinta + "/b.pdf", "vechi");
    int fisiere = 0;
    int64_t octeti = 0;
    Stare prima;
    std::vector<std::string> necopiate;
    EXPECT_EQ(copiaza_arbore(cale("sursa"), cale(tinta), fisiere, octeti, &prima, nullptr,
                             &necopiate),
              0);
    EXPECT_EQ(prima.fel, c.prima) << tinta;
    std::vector<std::string> asteptat = {cale("sursa/Legatura"), cale("sursa/sub/Legatura")};
    if (c.tinta_plina) asteptat.push_back(cale("sursa/b.pdf"));
    std::sort(asteptat.begin(), asteptat.end());
    std::sort(necopiate.begin(), necopiate.end());
    EXPECT_EQ(necopiate, asteptat) << tinta;
    EXPECT_EQ(fisiere, c.tinta_plina ? 1 : 2) << tinta;
    EXPECT_FALSE(exista(tinta + "/Legatura")) << tinta;
    EXPECT_FALSE(exista(tinta + "/sub/Legatura")) << tinta;
    EXPECT_TRUE(exista(tinta + "/sub")) << tinta;
  }
}

TEST_F(Sters, TreeCopyOfAnEmptyFolder) {
  folder("gol");
  int fisiere = 3;
  int64_t octeti = 40;
  EXPECT_EQ(copiaza_arbore(cale("gol"), cale("tinta"), fisiere, octeti), 1);
  EXPECT_TRUE(exista("tinta"));
  EXPECT_EQ(fisiere, 3);
  EXPECT_EQ(octeti, 40);
  // A source that cannot be read makes the target and reports the failure:
  // whatever it holds is not in the copy.
  EXPECT_EQ(copiaza_arbore(cale("lipsa"), cale("tinta2"), fisiere, octeti), 0);
  EXPECT_TRUE(exista("tinta2"));
  // A target whose parent is missing: nothing copied.
  scrie("sursa/a.pdf", "x");
  EXPECT_EQ(copiaza_arbore(cale("sursa"), cale("nu/exista"), fisiere, octeti),
            0);
  EXPECT_EQ(fisiere, 3);
}

// A copy refused on the way (a full disk) leaves out that file only, and
// the first failure's kind comes back for the caller's reason.
TEST_F(Sters, TreeCopyGoesOnPastAFailedCopyAndTellsItsKind) {
  scrie("sursa/a.pdf", "1");
  scrie("sursa/b.pdf", "22");
  scrie("sursa/c.pdf", "333");
  std::vector<Defect> plan;
  std::string eroare;
  ASSERT_TRUE(p_citeste_defecte("copiaza:2:plin", plan, eroare));
  p_defecte(plan);
  int fisiere = 0;
  int64_t octeti = 0;
  Stare prima;
  EXPECT_EQ(copiaza_arbore(cale("sursa"), cale("tinta"), fisiere, octeti, &prima), 0);
  p_defecte({});
  EXPECT_EQ(prima.fel, Fel::PLIN);
  EXPECT_EQ(fisiere, 2);
  EXPECT_EQ(Cabinet::nume_din(cale("tinta")).size(), 2u);
}

TEST_F(Sters, TreeCopySkipsNamesThatDoNotFit) {
  if (!test_cabinet::windows())
    GTEST_SKIP() << "every Linux name fits in 255 bytes of UTF-8";
  // 200 letters "ă": 200 UTF-16 units, 400 bytes of UTF-8.
  std::string lung;
  for (int i = 0; i < 200; i++) lung += "ă";
  std::error_code ec;
  std::filesystem::create_directories(test_cabinet::P(cale("sursa/" + lung)),
                                      ec);
  if (ec)
    GTEST_SKIP() << "the host file system refuses the name (wine on Linux)";
  scrie("sursa/bun.pdf", "x");
  int fisiere = 0;
  int64_t octeti = 0;
  EXPECT_EQ(copiaza_arbore(cale("sursa"), cale("tinta"), fisiere, octeti), 0);
  EXPECT_EQ(fisiere, 1);
}

}  // namespace

TEST_F(Sters, TreeCopyFailsRatherThanCopyUnderACutName) {
  // Source paths fit; the same names under the longer target do not.
  std::string adanc = "ACTE";
  for (int i = 0; i < 4; i++) adanc += "/" + std::string(200, char('a' + i));
  // The file's full path ends 10 bytes short of the limit, wherever the
  // temporary folder lies.
  std::string rel = adanc + "/" + std::string(MAX_CALE - cale(adanc).size() - 15, 'z') + ".pdf";
  scrie(rel, "x");
  if (!exista(rel)) GTEST_SKIP() << "this file system refuses paths this long";
  ASSERT_LE(cale(rel).size(), MAX_CALE);
  std::string tinta = ROOT + SEP + std::string(60, 't');
  int fisiere = 0;
  int64_t octeti = 0;
  EXPECT_EQ(copiaza_arbore(ACTE, tinta, fisiere, octeti), 0);
  EXPECT_EQ(fisiere, 0);
  // Nothing was written under a shortened name.
  std::string dosar = tinta;
  for (int i = 0; i < 4; i++) dosar += SEP + std::string(200, char('a' + i));
  // Listed with the cabinet's own call: the test library's folder reader
  // does not take paths this long on Windows.
  std::vector<Intrare> v;
  EXPECT_EQ(lista_intrari(dosar, v, 10), 0u);
}
