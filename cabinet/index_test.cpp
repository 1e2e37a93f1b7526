/*
 * Checks that lookups in the card, fingerprint and brought-out registers return the first matching
 * row however the rows change. The tests on `Index` load small technical files into the session,
 * change rows through the registers and compare the address of the row found, so that the wrong
 * duplicate counts as a failure. A first lookup matters in several of them: it builds the index,
 * and later changes then have to keep it right. The last two tests need no cabinet: they compare
 * the rows by length and a card's values with plain models.
 */
#include "cabinet/index.h"

#include <random>

#include "cabinet/aduse.h"
#include "cabinet/amprente.h"
#include "cabinet/coduri.h"
#include "cabinet/fise.h"
#include "cabinet/lista.h"
#include "tests/support/test_cabinet.h"

namespace {

using test_cabinet::Cabinet;
using test_cabinet::linie;

class Index : public Cabinet {
 protected:
  // The rule every lookup keeps: the first live card with the key.
  const Fisa* prima_fisa(const std::string& cheie) {
    // Killing a card re-keys it to "", so without this test the empty key would find a dead card,
    // where the index finds nothing.
    if (cheie.empty()) return nullptr;
    for (const Fisa& f : s.fise)
      if (f.cheie() == cheie) return &f;
    return nullptr;
  }
  void la_fel_ca_liniar(const std::vector<std::string>& chei) {
    for (const std::string& k : chei)
      ASSERT_EQ(fisa_dupa_cheie(s, k), prima_fisa(k)) << k;
  }
};

TEST_F(Index, FirstOfDuplicateKeysWinsAndTheNextTakesOverWhenItDies) {
  scrie_tehnic("date.txt", linie("C:01", {"a"}) + linie("C:02", {"b"}) +
                               linie("C:01", {"c"}) + linie("C:01", {"d"}));
  date_citeste(s);
  // This lookup leaves the index built, so the re-keys below update its slot instead of being read
  // by a later build.
  EXPECT_EQ(fisa_dupa_cheie(s, "C:01"), &s.fise[0]);
  // Rows 0, 2 and 3 hold the key: the slot's count falls from 3 to 2, and the scan from row 1 on
  // stops at row 2.
  fisa_recheie(s, &s.fise[0], "");
  EXPECT_EQ(fisa_dupa_cheie(s, "C:01"), &s.fise[2]);
  s.fise.recheie(s.fise[2], "");
  EXPECT_EQ(fisa_dupa_cheie(s, "C:01"), &s.fise[3]);
  // The slot names row 3 by now; 0 is smaller, so row 0 takes it back and the count becomes 2.
  s.fise.recheie(s.fise[0], "C:01");  // a re-key to an earlier row
  EXPECT_EQ(fisa_dupa_cheie(s, "C:01"), &s.fise[0]);
}

TEST_F(Index, ReKeyToAKeyAlreadyHeldByALaterCardFindsTheEarlierOne) {
  scrie_tehnic("date.txt", linie("C:01", {"a"}) + linie("C:02", {"b"}));
  date_citeste(s);
  EXPECT_EQ(fisa_dupa_cheie(s, "C:02"), &s.fise[1]);
  // The slot of C:02 moves from row 1 to row 0, while C:01 loses its only row and its slot becomes
  // a reusable SCOS.
  fisa_recheie(s, &s.fise[0], "C:02");
  EXPECT_EQ(fisa_dupa_cheie(s, "C:02"), &s.fise[0]);
  EXPECT_EQ(fisa_dupa_cheie(s, "C:01"), nullptr);
  fisa_muta(s, "C:02", "C:03");  // kills the card under C:03 (none), re-keys s.fise[0]
  EXPECT_EQ(fisa_dupa_cheie(s, "C:03"), &s.fise[0]);
  EXPECT_EQ(fisa_dupa_cheie(s, "C:02"), &s.fise[1]);
}

TEST_F(Index, AppendsAreFoundAfterEarlierRowsOnly) {
  scrie_tehnic("date.txt", linie("C:01", {"a"}));
  date_citeste(s);
  // Even a miss builds the index, here over one row, so the cards added below must be picked up as
  // appends.
  EXPECT_EQ(fisa_dupa_cheie(s, "C:09"), nullptr);
  s.fise.adauga("C:09");
  // The next lookup covers rows 1 and 2 in order: row 1 takes the slot, row 2 only raises its
  // count.
  s.fise.adauga("C:09");
  EXPECT_EQ(fisa_dupa_cheie(s, "C:09"), &s.fise[1]);
  s.fise.adauga("C:01");
  EXPECT_EQ(fisa_dupa_cheie(s, "C:01"), &s.fise[0]);
  s.fise.recheie(s.fise[0], "");  // the append takes over once the first dies
  EXPECT_EQ(fisa_dupa_cheie(s, "C:01"), &s.fise[3]);
}

TEST_F(Index, ReloadSeesTheNewFile) {
  scrie_tehnic("date.txt", linie("C:01", {"a"}));
  date_citeste(s);
  ASSERT_NE(fisa_dupa_cheie(s, "C:01"), nullptr);
  scrie_tehnic("date.txt", linie("C:02", {"b"}) + linie("C:01", {"c"}));
  date_citeste(s);
  EXPECT_EQ(fisa_dupa_cheie(s, "C:01"), &s.fise[1]);
  // Emptying must drop the index too: its slots would otherwise name rows that are gone.
  s.fise.goleste();
  s.fise.adauga("C:05");
  EXPECT_EQ(fisa_dupa_cheie(s, "C:01"), nullptr);
  EXPECT_EQ(fisa_dupa_cheie(s, "C:05"), &s.fise[0]);
}

// Random kills, re-keys, appends, moves and reloads over a few keys with
// many duplicates, checked against the linear rule after every step.
TEST_F(Index, RandomChangesAlwaysAgreeWithTheLinearSearch) {
  // A fixed seed, so that a failing run can be repeated.
  std::mt19937 rnd(5);
  std::vector<std::string> chei;
  for (int i = 0; i < 12; i++) chei.push_back("C:" + std::to_string(i));
  std::string fisier;
  for (int i = 0; i < 60; i++) fisier += linie(chei[rnd() % chei.size()], {"x"});
  scrie_tehnic("date.txt", fisier);
  date_citeste(s);
  for (int pas = 0; pas < 3000; pas++) {
    size_t r = s.fise.empty() ? 0 : rnd() % s.fise.size();
    // One key in five is empty: a re-key to it kills the card, and an append with it adds a row no
    // lookup may find.
    std::string k = rnd() % 5 == 0 ? "" : chei[rnd() % chei.size()];
    switch (rnd() % 8) {
      case 0:
        if (!s.fise.empty()) fisa_recheie(s, &s.fise[r], k);
        break;
      case 1:
      case 2:
        s.fise.adauga(k);
        break;
      case 3:
        fisa_muta(s, chei[rnd() % chei.size()], chei[rnd() % chei.size()]);
        break;
      case 4:
        // Reached about once in 400 steps, so that the table goes through many changes between
        // reloads.
        if (rnd() % 50 == 0) date_citeste(s);
        break;
      default:
        for (int i = 0; i < 20; i++) fisa_dupa_cheie(s, chei[rnd() % chei.size()]);
    }
    la_fel_ca_liniar(chei);
    // An ASSERT in the helper leaves only the helper, so the loop has to stop itself at the first
    // disagreement.
    if (HasFatalFailure()) return;
  }
}

TEST_F(Index, FingerprintRowsKeepTheirFirstRowThroughAppends) {
  for (int i = 0; i < 3; i++) scrie("masa/f" + std::to_string(i), "abc");
  // Both rows match the size and the number asked for below, so only their order decides which
  // value comes back.
  scrie_tehnic("amprente.txt", "masa/f0\t3\t7\t0000000000000001\n"
                               "masa/f0\t3\t7\t0000000000000002\n");
  amprente_citeste(s);
  std::string v;
  ASSERT_TRUE(amprenta(s, "masa/f0", cale_completa("masa/f0"), 3, 7, v));
  EXPECT_EQ(v, "0000000000000001");
  for (int i = 1; i < 3; i++) {
    std::string rel = "masa/f" + std::to_string(i);
    ASSERT_TRUE(amprenta(s, rel, cale_completa(rel), 3, 7, v));
    // f1 and f2 have no row, so their value comes from the content, which is the same in both.
    EXPECT_EQ(v, "e16801510db89efd");
  }
  // The two rows loaded, duplicate included, and one added for each of f1 and f2.
  EXPECT_EQ(s.amprente.size(), 4u);
  // A reload keeps the first row of a path, as the file has it.
  amprente_citeste(s);
  ASSERT_TRUE(amprenta(s, "masa/f0", cale_completa("masa/f0"), 3, 7, v));
  EXPECT_EQ(v, "0000000000000001");
}

TEST_F(Index, BroughtOutLookupsSkipDeadRowsAndFollowRenamedOriginals) {
  scrie_tehnic("aduse.txt", "a.pdf\tACTE/01 X/01 - a.pdf\n"
                            "b.pdf\tACTE/01 X/01 - a.pdf\n"
                            "c.pdf\t\n");
  aduse_citeste(s);
  EXPECT_EQ(adus_dupa_orig(s, "ACTE/01 X/01 - a.pdf"), &s.aduse[0]);
  EXPECT_EQ(adus_dupa_rel(s, "masa/aduse/b.pdf"), &s.aduse[1]);
  // The index never finds an empty text, so this row is reached only if the lookup handles ""
  // apart from it.
  EXPECT_EQ(adus_dupa_orig(s, ""), &s.aduse[2]);
  adus_omoara(s, s.aduse[0]);
  EXPECT_EQ(adus_dupa_orig(s, "ACTE/01 X/01 - a.pdf"), &s.aduse[1]);
  EXPECT_EQ(adus_dupa_rel(s, "masa/aduse/a.pdf"), nullptr);
  // The original is an indexed text: after the change the old one must find nothing and the new
  // one this row.
  s.aduse.muta_orig(s.aduse[1], "ACTE/02 Y/01 - a.pdf");  // a folder rename
  EXPECT_EQ(adus_dupa_orig(s, "ACTE/01 X/01 - a.pdf"), nullptr);
  EXPECT_EQ(adus_dupa_orig(s, "ACTE/02 Y/01 - a.pdf"), &s.aduse[1]);
  s.aduse.omoara(s.aduse[1]);
  EXPECT_EQ(adus_dupa_orig(s, "ACTE/02 Y/01 - a.pdf"), nullptr);
  EXPECT_EQ(adus_dupa_rel(s, "masa/aduse/"), nullptr);
}

// The rows by the length of their originals are, after any change, the
// rows a pass over all of them finds, in file order.
TEST(RegistruAduse, RowsByLengthFollowEveryChange) {
  std::mt19937 rnd(5);
  const char* bucati[] = {"a", "B", "\xC4\x83", "\xF0\x9F\x98\x80", "/"};  // 1, 1, 1, 2, 1 units
  auto cale = [&] {
    // At most five pieces of at most two units each, so a path has 0 to 10 units.
    std::string c;
    for (size_t n = rnd() % 6; n > 0; n--) c += bucati[rnd() % 5];
    return c;
  };
  RegistruAduse r;
  for (int pas = 0; pas < 3000; pas++) {
    int op = static_cast<int>(rnd() % 10);
    // An empty register always gets a row, since the other branches take a remainder by its size.
    if (op < 4 || r.empty()) {
      r.adauga("n" + std::to_string(pas), cale());
    } else if (op < 6) {
      r.muta_orig(r[rnd() % r.size()], cale());
    } else if (op < 7) {
      r.omoara(r[rnd() % r.size()]);
    } else if (op < 8) {
      r.desparte(r[rnd() % r.size()]);
    } else if (op < 9 && rnd() % 20 == 0) {
      r.goleste();
    }
    // Lengths 0 to 11: no path reaches 11, so a length without rows is asked for too.
    size_t u = rnd() % 12;
    std::vector<size_t> asteptat, gasit;
    for (size_t i = 0; i < r.size(); i++) {
      ASSERT_EQ(r[i].unitati_orig(), unitati_utf16(r[i].orig()));
      if (r[i].unitati_orig() == u) asteptat.push_back(i);
    }
    for (const auto& [unitati, i] : r.cu_unitati(u)) {
      EXPECT_EQ(unitati, u);
      gasit.push_back(i);
    }
    // Comparing the lists whole also catches a row given twice, left out or out of file order.
    ASSERT_EQ(gasit, asteptat) << pas;
  }
}

}  // namespace

namespace {

// The values of a card in any order of writes read back as 19 separate
// strings would.
TEST(Valori, WritesInAnyOrderReadBackLikeSeparateStrings) {
  std::mt19937 rnd(3);
  Valori v;
  std::string asteptat[NCAMPURI];
  for (int pas = 0; pas < 2000; pas++) {
    size_t i = rnd() % NCAMPURI;
    std::string t(rnd() % 4 == 0 ? 0 : rnd() % 40, static_cast<char>('a' + rnd() % 26));
    v[i] = t;
    asteptat[i] = t;
    // Every value is read again after each write, so one that spoils a neighbour shows at once.
    for (size_t k = 0; k < NCAMPURI; k++) ASSERT_EQ(v[k], asteptat[k]) << pas << " " << k;
  }
  for (size_t i = 0; i + 1 < NCAMPURI; i++) {  // a value copied from the same card
    // Source and target lie in the same card, so the write must not lose the source while it makes
    // room. Values a, b, c become b, b, c after the first round and b, c, b after the second.
    v[i] = v[i + 1];
    asteptat[i] = asteptat[i + 1];
    v[i + 1] = v[0];
    asteptat[i + 1] = asteptat[0];
  }
  for (size_t k = 0; k < NCAMPURI; k++) ASSERT_EQ(v[k], asteptat[k]) << k;
  const Valori& c = v;
  size_t k = 0;
  for (const std::string& x : c) EXPECT_EQ(x, asteptat[k++]);
  Valori b = {"den", "", "emit"};
  EXPECT_EQ(b[0], "den");
  EXPECT_EQ(b[2], "emit");
  // Values not given in the list are empty, up to the last of the 19.
  EXPECT_TRUE(b[18].empty());
}

}  // namespace
