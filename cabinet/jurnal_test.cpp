#include "cabinet/jurnal.h"

#include "cabinet/aduse.h"
#include "cabinet/fise.h"
#include "tests/support/test_cabinet.h"

using test_cabinet::Cabinet;
using test_cabinet::linie;

class Jurnal : public Cabinet {};

// A crash between the move and the card save: start-up finishes the re-key
// for what moved, and only for that.
TEST_F(Jurnal, ReplayFollowsOnlyTheDocumentsThatMoved) {
  scrie_tehnic("date.txt", linie("C:01.01", {"mutat"}) + linie("C:01.02", {"ramas"}) +
                               linie("C:02.05", {"vechi la 02.05"}));
  scrie("ACTE/02 B/05 - a.pdf", "a");  // reached its new place
  scrie("ACTE/01 A/02 - b.pdf", "b");  // the crash came before its move
  jurnal_noteaza("C:01.01", "C:02.05", "ACTE/02 B/05 - a.pdf");
  jurnal_noteaza("C:01.02", "C:02.06", "ACTE/02 B/06 - b.pdf");
  jurnal_reia();
  EXPECT_EQ(tehnic("date.txt"), linie("C:02.05", {"mutat"}) + linie("C:01.02", {"ramas"}));
  EXPECT_FALSE(exista("tehnic/jurnal.txt"));
}

TEST_F(Jurnal, ReplayAfterTheSaveChangesNothing) {
  std::string carti = linie("C:02.05", {"mutat"}) + linie("C:01.01", {"alt act"});
  scrie_tehnic("date.txt", carti);
  scrie("ACTE/02 B/05 - a.pdf", "a");
  // The save happened, then a new card took the freed code: no re-key now
  // may touch either.
  jurnal_noteaza("C:03.01", "C:02.05", "ACTE/02 B/05 - a.pdf");
  jurnal_reia();
  EXPECT_EQ(tehnic("date.txt"), carti);
}

TEST_F(Jurnal, ReplayDropsAStaleCardAndAPutBackCopy) {
  scrie_tehnic("date.txt", linie("C:02.05", {"vechi"}));
  scrie_tehnic("aduse.txt", "05 - a.pdf\tACTE/01 A/05 - a.pdf\nalt.pdf\tACTE/01 A/01 - alt.pdf\n");
  scrie("ACTE/02 B/05 - a.pdf", "a");
  scrie("masa/aduse/05 - a.pdf", "a");
  jurnal_noteaza("", "C:02.05", "ACTE/02 B/05 - a.pdf", "05 - a.pdf");
  jurnal_reia();
  EXPECT_EQ(tehnic("date.txt"), "");
  EXPECT_EQ(tehnic("aduse.txt"), "alt.pdf\tACTE/01 A/01 - alt.pdf\n");
  EXPECT_FALSE(exista("masa/aduse/05 - a.pdf"));
}

TEST_F(Jurnal, ARefusedMoveLeavesNothingToReplay) {
  scrie_tehnic("date.txt", linie("C:01.01", {"x"}));
  scrie("ACTE/02 B/05 - a.pdf", "ocupat de alt act");
  jurnal_noteaza("C:01.01", "C:02.05", "ACTE/02 B/05 - a.pdf");
  jurnal_renunta();
  jurnal_inchide();
  jurnal_reia();
  EXPECT_EQ(tehnic("date.txt"), linie("C:01.01", {"x"}));
}
