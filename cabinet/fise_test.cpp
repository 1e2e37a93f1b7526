#include "cabinet/fise.h"

#include "tests/support/test_cabinet.h"

namespace {

using test_cabinet::Cabinet;
using test_cabinet::linie;


class Fise : public Cabinet {
 protected:
  std::string date() { return uneste(TEHNIC, "date.txt"); }
};

TEST_F(Fise, FieldTable) {
  const char* asteptat[] = {"den",        "tip",       "emit",    "data",
                            "exp",        "suma",      "moneda",  "prima",
                            "per",        "rate",      "cu",      "obs",
                            "titular",    "principal", "procent", "impozit",
                            "constituit", "luni",      "scadenta"};
  for (int i = 0; i < NCAMPURI; i++) EXPECT_STREQ(CAMPURI[i], asteptat[i]);
}

TEST_F(Fise, LoadsAndSavesLines) {
  std::string v25 = "C:25";
  for (int i = 1; i <= 25; i++) {
    v25 += "\tv";
    v25 += std::to_string(i);
  }
  scrie_tehnic("date.txt",
               "C:05.03\n"  // key only
               "\n" +
                   v25 + "\r\n" +                            // 25 values
                   "\tmort\n"                                // dead card
                   "A:0123456789abcdef\tFață\t\tȘcoala\n" +  // three values
                   std::string(800, 'k') +
                   "\t" + std::string(400, 'v') + "\n");
  date_citeste(s);
  ASSERT_EQ(s.fise.size(), 5u);
  EXPECT_EQ(s.fise[0].cheie(), "C:05.03");
  EXPECT_FALSE(are_date(&s.fise[0]));
  EXPECT_EQ(s.fise[1].valori[0], "v1");
  EXPECT_EQ(s.fise[1].valori[18], "v19");
  EXPECT_EQ(s.fise[2].cheie(), "");
  EXPECT_EQ(s.fise[2].valori[0], "mort");
  EXPECT_EQ(s.fise[3].valori[0], "Față");
  EXPECT_EQ(s.fise[3].valori[2], "Școala");
  EXPECT_EQ(s.fise[4].cheie(), std::string(MAX_CHEIE, 'k'));
  EXPECT_EQ(s.fise[4].valori[0], std::string(MAX_VALOARE, 'v'));

  ASSERT_EQ(date_scrie(s), 1);
  std::vector<std::string> v19;
  for (int i = 1; i <= 19; i++) {
    v19.push_back("v");
    v19.back() += std::to_string(i);
  }
  EXPECT_EQ(
      citeste(date()),
      linie("C:05.03", {}) + linie("C:25", v19) +
          linie("A:0123456789abcdef", {"Față", "", "Școala"}) +
          linie(std::string(MAX_CHEIE, 'k'), {std::string(MAX_VALOARE, 'v')}));
  EXPECT_FALSE(exista("tehnic/date.nou"));
}

TEST_F(Fise, OverlongLineLoadsInPieces) {
  // 8191 bytes make the first piece; the rest of the line is a card too.
  scrie_tehnic("date.txt", "C:1\t" + std::string(8187, 'a') + "rest\tb\n");
  date_citeste(s);
  ASSERT_EQ(s.fise.size(), 2u);
  EXPECT_EQ(s.fise[0].cheie(), "C:1");
  EXPECT_EQ(s.fise[1].cheie(), "rest");
  EXPECT_EQ(s.fise[1].valori[0], "b");
}

TEST_F(Fise, ConvertsOldDataOnceAndSaves) {
  struct Caz {
    std::string cheie, tip;  // as stored by an older version
    std::string cheie_noua, tip_nou;
  };
  const Caz cazuri[] = {
      {"C:01", "contract", "C:01", "act fara termen"},
      {"C:02", "certificat", "C:02", "act fara termen"},
      {"C:03", "act identitate", "C:03", "act cu termen"},
      {"C:04", "imprumut/credit", "C:04", "credit"},
      {"C:05", "altele", "C:05", ""},
      {"C:06", "Contract", "C:06", "Contract"},
      {"F:ACTE/05 Casa/2023", "", "F:05.2023", ""},
      {"F:ACTE/05 Casa", "contract", "F:05", "act fara termen"},
      {"F:ACTE/Casa", "", "F:ACTE/Casa", ""},
      {"F:masa/05 Casa", "", "F:masa/05 Casa", ""},
  };
  std::string fisier, convertit;
  for (const Caz& c : cazuri) {
    fisier += linie(c.cheie, {"titlu", c.tip});
    convertit += linie(c.cheie_noua, {"titlu", c.tip_nou});
  }
  scrie_tehnic("date.txt", fisier);
  date_citeste(s);
  ASSERT_EQ(s.fise.size(), std::size(cazuri));
  for (size_t i = 0; i < s.fise.size(); i++) {
    EXPECT_EQ(s.fise[i].cheie(), cazuri[i].cheie_noua);
    EXPECT_EQ(s.fise[i].valori[1], cazuri[i].tip_nou);
  }
  EXPECT_EQ(citeste(date()), convertit);

  // The next load finds nothing to convert and does not write.
  imbatraneste(date());
  auto inainte = ora(date());
  date_citeste(s);
  EXPECT_EQ(ora(date()), inainte);
}

TEST_F(Fise, NothingToConvertMeansNoWrite) {
  scrie_tehnic("date.txt", linie("F:ACTE/Casa", {"x", "act cu termen"}));
  imbatraneste(date());
  auto inainte = ora(date());
  date_citeste(s);
  EXPECT_EQ(ora(date()), inainte);
  // Missing file: an empty store, and no file made.
  std::filesystem::remove(test_cabinet::P(date()));
  s.fise.adauga("C:x", {});
  date_citeste(s);
  EXPECT_TRUE(s.fise.empty());
  EXPECT_FALSE(exista("tehnic/date.txt"));
}

TEST_F(Fise, RekeyingDropsStaleCards) {
  struct Caz {
    const char* caz;
    std::vector<std::pair<std::string, std::string>> inainte;  // key, den
    std::string veche, noua;
    std::vector<std::pair<std::string, std::string>> dupa;  // live cards
  };
  const Caz cazuri[] = {
      {"both keys",
       {{"C:05.03", "A"}, {"C:05.07", "B"}},
       "C:05.03",
       "C:05.07",
       {{"C:05.07", "A"}}},
      {"no old card",
       {{"C:05.07", "B"}, {"C:09", "Ț"}},
       "C:05.01",
       "C:05.07",
       {{"C:09", "Ț"}}},
      {"same key",
       {{"C:05.03", "A"}},
       "C:05.03",
       "C:05.03",
       {{"C:05.03", "A"}}},
      {"first match only",
       {{"A:1", "unu"}, {"A:1", "doi"}},
       "A:1",
       "C:01",
       {{"C:01", "unu"}, {"A:1", "doi"}}},
      // A content's card is a twin's: joined, where it stands.
      {"content card joined",
       {{"C:05.03", "A"}, {"A:1", "B"}},
       "C:05.03",
       "A:1",
       {{"A:1", "B / A"}}},
      {"content card kept with no old card",
       {{"A:1", "B"}},
       "C:05.03",
       "A:1",
       {{"A:1", "B"}}},
      {"empty content card replaced",
       {{"A:1", ""}, {"C:05.03", "A"}},
       "C:05.03",
       "A:1",
       {{"A:1", "A"}}},
  };
  for (const Caz& c : cazuri) {
    SCOPED_TRACE(c.caz);
    s.fise.goleste();
    for (const auto& [k, den] : c.inainte) s.fise.adauga(k, {den});
    fisa_muta(s, c.veche, c.noua);
    std::vector<std::pair<std::string, std::string>> vii;
    for (const Fisa& f : s.fise)
      if (!f.cheie().empty()) vii.push_back({f.cheie(), f.valori[0]});
    EXPECT_EQ(vii, c.dupa);
  }
  // Through the file: one line for the survivor.
  s.fise.goleste();
  s.fise.adauga("C:05.03", {"A"});
  s.fise.adauga("C:05.07", {"B"});
  fisa_muta(s, "C:05.03", "C:05.07");
  ASSERT_EQ(date_scrie(s), 1);
  EXPECT_EQ(citeste(date()), linie("C:05.07", {"A"}));
}

TEST(FiseUnite, EachFieldKeepsWhatEitherCardHad) {
  struct Caz {
    std::string ramane, vine, unit;
  };
  const Caz cazuri[] = {
      {"", "", ""},  {"a", "", "a"},          {"", "b", "b"},
      {"a", "a", "a"}, {"a", "b", "a / b"},
  };
  for (const Caz& c : cazuri) {
    SCOPED_TRACE(c.ramane + "|" + c.vine);
    Valori a{"x", c.ramane}, b{"x", c.vine}, out;
    EXPECT_TRUE(fise_unite(a, b, out));
    EXPECT_EQ(out[0], "x");
    EXPECT_EQ(out[1], c.unit);
  }
  // Two values that fit alone but not joined: said, and cut.
  Valori a{std::string(200, 'a')}, b{std::string(100, 'b')}, out;
  EXPECT_FALSE(fise_unite(a, b, out));
  EXPECT_EQ(out[0].size(), MAX_VALOARE);
  Valori c{std::string(200, 'a')}, d{std::string(96, 'b')};
  EXPECT_TRUE(fise_unite(c, d, out));
  EXPECT_EQ(out[0].size(), MAX_VALOARE);
}

TEST_F(Fise, FailedSaveLeavesTheOldFile) {
  s.fise.adauga("C:01", {"nou"});
  // The final move fails: "date.txt" is a folder. "date.nou" goes: a
  // write that failed is never taken for the register later.
  folder("tehnic/date.txt");
  EXPECT_EQ(date_scrie(s), 0);
  EXPECT_FALSE(exista("tehnic/date.nou"));
  std::filesystem::remove(test_cabinet::P(date()));
  // The temporary file cannot be made: the old file stays whole.
  scrie_tehnic("date.txt", linie("C:01", {"vechi"}));
  std::filesystem::remove(test_cabinet::P(uneste(TEHNIC, "date.nou")));
  folder("tehnic/date.nou");
  EXPECT_EQ(date_scrie(s), 0);
  EXPECT_EQ(tehnic("date.txt"), linie("C:01", {"vechi"}));
}

// A card file that is there but cannot be read (held by another program,
// say) loads as no cards; saving that would lose them all.
TEST_F(Fise, ACardFileThatCannotBeReadIsNeverWrittenOver) {
  std::string carti = linie("C:01", {"a"}) + linie("C:02", {"b"});
  scrie_tehnic("date.txt", carti);
  test_cabinet::defecte("deschide:1:alta");
  EXPECT_EQ(date_citeste(s), 0);
  EXPECT_EQ(s.fise.size(), 0u);
  s.fise.adauga("C:03", {"nou"});
  EXPECT_EQ(date_scrie(s), 0);
  EXPECT_EQ(tehnic("date.txt"), carti);
  EXPECT_FALSE(exista("tehnic/date.nou"));
  // Read again, it is written again; a missing file is an empty store.
  EXPECT_EQ(date_citeste(s), 1);
  EXPECT_EQ(date_scrie(s), 1);
  EXPECT_EQ(tehnic("date.txt"), carti);
  std::filesystem::remove(test_cabinet::P(date()));
  EXPECT_EQ(date_citeste(s), 1);
  EXPECT_EQ(s.fise.size(), 0u);
}

TEST_F(Fise, PreparesTheHandOverToTheFingerprint) {
  std::string cale_doc = scrie("ACTE/05 Casa/03 - x.pdf", "abc");
  scrie("ACTE/05 Casa/fara.pdf", "abc");
  s.fise.adauga("C:05.03", {"den"});
  s.fise.adauga("C:05.04", {"den"});
  std::string kc, ka;
  EXPECT_EQ(elibereaza_pregateste(s, "ACTE/05 Casa/03 - x.pdf", cale_doc, kc, ka),
            1);
  EXPECT_EQ(kc, "C:05.03");
  EXPECT_EQ(ka, "A:e16801510db89efd");
  EXPECT_TRUE(s.amprente.empty());  // from the file itself, not the register

  const std::pair<const char*, const char*> refuzate[] = {
      {"ACTE/05 Casa/fara.pdf", "ACTE/05 Casa/fara.pdf"},      // no code
      {"ACTE/05 Casa/02 - y.pdf", "ACTE/05 Casa/02 - y.pdf"},  // no card
      {"ACTE/05 Casa/04 - z.pdf", "ACTE/05 Casa/04 - z.pdf"},  // no file
  };
  for (const auto& [rel, c] : refuzate)
    EXPECT_EQ(elibereaza_pregateste(s, rel, cale(c), kc, ka), 0) << rel;
}

TEST_F(Fise, LookupSkipsDeadCards) {
  s.fise.adauga("", {"mort"});
  s.fise.adauga("C:01", {});
  s.fise.adauga("C:01", {"al doilea"});
  EXPECT_EQ(fisa_dupa_cheie(s, ""), nullptr);
  EXPECT_EQ(fisa_dupa_cheie(s, "C:01"), &s.fise[1]);
  EXPECT_FALSE(are_date(fisa_dupa_cheie(s, "C:01")));
  EXPECT_TRUE(are_date(&s.fise[2]));
  EXPECT_FALSE(are_date(nullptr));
}

}  // namespace

// A cut replacing move on a FAT disk: the cards are in "date.nou" alone.
// They load, and the next save keeps them instead of writing none.
TEST_F(Fise, CardsLeftOnlyInTheTemporaryFileAreKept) {
  std::string carti = linie("C:01", {"a"}) + linie("C:02", {"b"});
  scrie_tehnic("date.nou", carti);
  ASSERT_EQ(date_citeste(s), 1);
  EXPECT_EQ(s.fise.size(), 2u);
  s.fise.adauga("C:03", {"c"});
  EXPECT_EQ(date_scrie(s), 1);
  EXPECT_EQ(tehnic("date.txt"), carti + linie("C:03", {"c"}));
  EXPECT_FALSE(exista("tehnic/date.nou"));
}
