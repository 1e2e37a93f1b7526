#include "migration/migrare.h"

#include "tests/support/test_cabinet.h"

namespace {

using test_cabinet::Cabinet;
using test_cabinet::linie;

const char* const ABC = "A:e16801510db89efd";  // fingerprint key of "abc"
const char* const GOL = "A:14650fb0739d0383";  // of an empty file


std::string mesaj(int n) {
  return "v16: " + std::to_string(n) +
         " fise de acte trecute pe cod (copia veche: "
         "tehnic\\date_inainte_de_v16.txt)\n";
}

class Migrare : public Cabinet {
 protected:
  // Runs the migration and returns what it printed.
  std::string ruleaza() {
    ::testing::internal::CaptureStdout();
    migreaza_v16(s);
    return ::testing::internal::GetCapturedStdout();
  }
  std::string date() { return tehnic("date.txt"); }
  std::string copie() { return tehnic("date_inainte_de_v16.txt"); }
};

TEST_F(Migrare, MarkerPresentDoesNothing) {
  scrie("ACTE/05 Casa/nou.pdf", "abc");
  const std::string d = linie(ABC, {"Titlu"});
  scrie_tehnic("date.txt", d);
  scrie_tehnic("date_inainte_de_v16.txt", "");
  EXPECT_EQ(ruleaza(), "");
  EXPECT_EQ(date(), d);
  EXPECT_TRUE(exista("ACTE/05 Casa/nou.pdf"));  // no folder was listed
}

TEST_F(Migrare, NoCardFileLeavesAnEmptyMarker) {
  EXPECT_EQ(ruleaza(), "");
  EXPECT_TRUE(exista("tehnic/date_inainte_de_v16.txt"));
  EXPECT_EQ(copie(), "");
  EXPECT_FALSE(exista("tehnic/date.txt"));
  scrie_tehnic("date.txt", linie(ABC, {"Titlu"}));
  EXPECT_EQ(ruleaza(), "");  // the next start does nothing
  EXPECT_EQ(date(), linie(ABC, {"Titlu"}));
}

TEST_F(Migrare, MovesCardsToCodes) {
  struct Caz {
    const char* caz;
    std::vector<std::pair<std::string, std::string>> fisiere;  // rel, content
    std::string date_inainte;
    int mutate;
    std::string date_dupa;  // "" : unchanged
    std::vector<std::string> exista;
  };
  const std::string titlu = linie(ABC, {"Titlu", "credit"});
  const Caz cazuri[] = {
      {"card moved to its code",
       {{"ACTE/05 Casa/03 - x.pdf", "abc"}},
       titlu,
       1,
       linie("C:05.03", {"Titlu", "credit"}),
       {}},
      {"code already taken",
       {{"ACTE/05 Casa/03 - x.pdf", "abc"}},
       titlu + linie("C:05.03", {"Alt"}),
       0,
       "",
       {}},
      {"all-empty card stays",
       {{"ACTE/05 Casa/03 - x.pdf", ""}},
       linie(GOL, {}),
       0,
       "",
       {}},
      {"desk and unnumbered folder keep fingerprint keys",
       // 99 in use: the folder "Casa" stays unnumbered.
       {{"masa/x.pdf", "abc"},
        {"ACTE/99 Plin/a.txt", "z"},
        {"ACTE/Casa/03 - x.pdf", "abc"}},
       titlu,
       0,
       "",
       {"ACTE/Casa/03 - x.pdf"}},
      {"unnumbered document numbered by the walk",
       {{"ACTE/05 Casa/01 - a.pdf", "a"}, {"ACTE/05 Casa/nou.pdf", "abc"}},
       titlu,
       1,
       linie("C:05.02", {"Titlu", "credit"}),
       {"ACTE/05 Casa/02 - nou.pdf"}},
      {"two documents share one card",
       {{"ACTE/05 Casa/03 - x.pdf", "abc"}, {"ACTE/2024/01 - y.pdf", "abc"}},
       linie("C:09", {"rămâne"}) + titlu,
       2,
       linie("C:09", {"rămâne"}) + linie("C:05.03", {"Titlu", "credit"}) +
           linie("C:2024.01", {"Titlu", "credit"}),
       {}},
      {"old type converted on the way",
       {{"ACTE/05 Casa/03 - x.pdf", "abc"}},
       linie(ABC, {"Titlu", "imprumut/credit"}),
       1,
       linie("C:05.03", {"Titlu", "credit"}),
       {}},
  };
  for (const Caz& c : cazuri) {
    SCOPED_TRACE(c.caz);
    TearDown();
    SetUp();
    for (const auto& [rel, continut] : c.fisiere) scrie(rel, continut);
    scrie_tehnic("date.txt", c.date_inainte);
    EXPECT_EQ(ruleaza(), mesaj(c.mutate));
    EXPECT_EQ(copie(), c.date_inainte);
    EXPECT_EQ(date(), c.date_dupa.empty() ? c.date_inainte : c.date_dupa);
    for (const std::string& rel : c.exista) EXPECT_TRUE(exista(rel)) << rel;
    EXPECT_EQ(ruleaza(), "");  // done once
  }
}

TEST_F(Migrare, NothingToMoveDoesNotRewriteTheCards) {
  scrie("ACTE/05 Casa/03 - x.pdf", "altceva");
  scrie_tehnic("date.txt", linie(ABC, {"Titlu"}));
  const std::string d = uneste(TEHNIC, "date.txt");
  imbatraneste(d);
  auto inainte = ora(d);
  EXPECT_EQ(ruleaza(), mesaj(0));
  EXPECT_EQ(ora(d), inainte);
  // The fingerprint register learnt the archive document.
  EXPECT_NE(tehnic("amprente.txt").find("ACTE/05 Casa/03 - x.pdf\t7\t"),
            std::string::npos);
}

TEST_F(Migrare, WalkStopsBelowDepthTwelve) {
  const std::pair<int, int> cazuri[] = {{12, 1}, {13, 0}};  // folders, moved
  for (const auto& [adancime, mutate] : cazuri) {
    SCOPED_TRACE(adancime);
    TearDown();
    SetUp();
    std::string rel = "ACTE";
    for (int i = 0; i < adancime; i++) rel += "/01 f";
    scrie(rel + "/01 - x.pdf", "abc");
    scrie_tehnic("date.txt", linie(ABC, {"Titlu"}));
    EXPECT_EQ(ruleaza(), mesaj(mutate));
  }
}

TEST_F(Migrare, FailedBackupLeavesCardsAndRetries) {
  scrie("ACTE/05 Casa/03 - x.pdf", "abc");
  const std::string d = linie(ABC, {"Titlu"});
  scrie_tehnic("date.txt", d);
  folder("tehnic/date_inainte_de_v16.txt");  // neither opens nor takes a copy
  const std::string c = uneste(TEHNIC, "date_inainte_de_v16.txt");
  EXPECT_EQ(ruleaza(),
            "Nu pot face copia " + c + " - fisele raman pe amprenta.\n");
  EXPECT_EQ(date(), d);
  EXPECT_EQ(ruleaza(),
            "Nu pot face copia " + c + " - fisele raman pe amprenta.\n");
  std::filesystem::remove(test_cabinet::P(c));
  EXPECT_EQ(ruleaza(), mesaj(1));
  EXPECT_EQ(date(), linie("C:05.03", {"Titlu"}));
}

// A walk that misses a folder or a document moves what it read and leaves
// the rest, and the backup, to the next start; the fingerprint card stays
// meanwhile for the missed document that shares it.
TEST_F(Migrare, UnfinishedWalkIsFinishedAtTheNextStart) {
  struct Caz {
    const char* caz;
    const char* plan;
    int mutate;  // by the first start
  };
  // Calls of the first start: deschide 2 opens "date.txt", listeaza 3
  // lists "06 Banca", muta 2 numbers its document, deschide 8 reads it,
  // muta 3 gives the copy aside the backup's name. Failures that stay:
  // Windows retries a lock.
  const Caz cazuri[] = {
      {"the cards cannot be opened", "deschide:2:alta", -1},
      {"a folder cannot be listed", "listeaza:3:alta", 1},
      {"a document cannot be numbered", "muta:2:alta", 1},
      {"a document cannot be read", "deschide:8:alta", 1},
      {"the backup cannot take its name", "muta:3:alta", 2},
  };
  const std::string inainte = linie(ABC, {"Titlu"});
  const std::string dupa = linie("C:05.03", {"Titlu"}) + linie("C:06.01", {"Titlu"});
  for (const Caz& c : cazuri) {
    SCOPED_TRACE(c.caz);
    TearDown();
    SetUp();
    scrie("ACTE/05 Casa/03 - x.pdf", "abc");
    scrie("ACTE/06 Banca/y.pdf", "abc");  // numbered by the walk
    scrie_tehnic("date.txt", inainte);
    test_cabinet::defecte(c.plan);
    EXPECT_EQ(ruleaza(),
              c.mutate < 0 ? "v16: nu pot citi tehnic\\date.txt - incerc din nou la pornirea "
                             "urmatoare.\n"
                           : "v16: " + std::to_string(c.mutate) +
                                 " fise de acte trecute pe cod; incerc din nou la pornirea "
                                 "urmatoare.\n");
    EXPECT_FALSE(exista("tehnic/date_inainte_de_v16.txt"));
    p_defecte({});
    s.fise.goleste();
    EXPECT_EQ(ruleaza(), mesaj(c.mutate < 0 ? 2 : 2 - c.mutate));
    EXPECT_EQ(date(), dupa);
    EXPECT_EQ(copie(), inainte);
  }
}

}  // namespace
