#include "cabinet/sesiune.h"

#include "cabinet/jurnal.h"
#include "cabinet/sters.h"
#include "server/rute.h"
#include "tests/support/test_cabinet.h"

using test_cabinet::Cabinet;
using test_cabinet::linie;

class SesiuneT : public Cabinet {};

// A fresh session trusts nothing an earlier one loaded or noted.
TEST_F(SesiuneT, AFreshSessionStartsWithNothingLoaded) {
  scrie_tehnic("date.txt", linie("C:01", {"a"}));
  ASSERT_TRUE(date_citeste(s));
  ASSERT_TRUE(jurnal_noteaza(s, "C:01", "C:02", "ACTE/02 - a.pdf"));
  LASAT.jurnal = s.jurnal;
  Sesiune alta;
  EXPECT_TRUE(alta.fise.empty());
  EXPECT_TRUE(alta.jurnal.note.empty());
  EXPECT_FALSE(alta.amprente_schimbate);
  EXPECT_EQ(alta.ceas, ceas_sistem);
}

// What a request whose save failed left goes to the next request's
// session, and from it back again: the journal's entries, their count and
// a fingerprint save still owed.
TEST_F(SesiuneT, ABoundSessionTakesWhatThePreviousRequestLeft) {
  {
    SesiuneLegata a;
    EXPECT_TRUE(a.jurnal.note.empty());
    ASSERT_TRUE(jurnal_noteaza(a, "C:01", "C:02", "ACTE/02 - a.pdf"));
    jurnal_inchide(a, false);  // the save failed: kept for the replay
    a.amprente_schimbate = true;
  }
  EXPECT_TRUE(LASAT.jurnal.note.size() == 1 && LASAT.jurnal.ramase == 1);
  {
    SesiuneLegata b;
    ASSERT_EQ(b.jurnal.note.size(), 1u);
    EXPECT_EQ(std::get<PasMutare>(b.jurnal.note[0]).noua, "C:02");
    EXPECT_EQ(b.jurnal.ramase, 1u);
    EXPECT_TRUE(b.amprente_schimbate);
    EXPECT_TRUE(LASAT.jurnal.note.empty());  // one session holds it at a time
  }
  EXPECT_EQ(LASAT.jurnal.note.size(), 1u);
}

// Through the route table: the re-key a failed card save left is replayed
// before the next request, which sees the card under its new key.
TEST_F(SesiuneT, TheNextRequestFinishesARekeyAnEarlierOneCouldNotSave) {
  scrie_tehnic("date.txt", linie("C:01.01", {"mutat"}));
  scrie("ACTE/02 B/05 - a.pdf", "a");  // the document reached its new place
  {
    SesiuneLegata a;
    ASSERT_TRUE(jurnal_noteaza(a, "C:01.01", "C:02.05", "ACTE/02 B/05 - a.pdf"));
    jurnal_inchide(a, false);
  }
  EXPECT_EQ(tehnic("date.txt"), linie("C:01.01", {"mutat"}));
  Cerere c;
  std::string q = "cale=ACTE/02%20B/05%20-%20a.pdf";
  c.q = q.c_str();
  std::string r = test_cabinet::corp(ruteaza_get("/api/fisa", c));
  EXPECT_NE(r.find("\"den\":\"mutat\""), std::string::npos) << r;
  EXPECT_EQ(tehnic("date.txt"), linie("C:02.05", {"mutat"}));
  EXPECT_FALSE(exista("tehnic/jurnal.txt"));
  EXPECT_TRUE(LASAT.jurnal.note.empty());
}

// The trash names follow the session's clock.
TEST_F(SesiuneT, TrashNamesFollowTheSessionsClock) {
  s.ceas = [] { return std::time_t(0); };
  std::string a = nume_in_sters(s, "x.pdf");
  s.ceas = [] { return std::time_t(86400 * 365); };
  EXPECT_NE(nume_in_sters(s, "x.pdf"), a);
}
