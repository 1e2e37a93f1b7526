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
  jurnal_noteaza(s, "C:01.01", "C:02.05", "ACTE/02 B/05 - a.pdf");
  jurnal_noteaza(s, "C:01.02", "C:02.06", "ACTE/02 B/06 - b.pdf");
  jurnal_reia(s);
  EXPECT_EQ(tehnic("date.txt"), linie("C:02.05", {"mutat"}) + linie("C:01.02", {"ramas"}));
  EXPECT_FALSE(exista("tehnic/jurnal.txt"));
}

TEST_F(Jurnal, ReplayAfterTheSaveChangesNothing) {
  std::string carti = linie("C:02.05", {"mutat"}) + linie("C:01.01", {"alt act"});
  scrie_tehnic("date.txt", carti);
  scrie("ACTE/02 B/05 - a.pdf", "a");
  // The save happened, then a new card took the freed code: no re-key now
  // may touch either.
  jurnal_noteaza(s, "C:03.01", "C:02.05", "ACTE/02 B/05 - a.pdf");
  jurnal_reia(s);
  EXPECT_EQ(tehnic("date.txt"), carti);
}

TEST_F(Jurnal, ReplayDropsAStaleCardAndAPutBackCopy) {
  scrie_tehnic("date.txt", linie("C:02.05", {"vechi"}));
  scrie_tehnic("aduse.txt", "05 - a.pdf\tACTE/01 A/05 - a.pdf\nalt.pdf\tACTE/01 A/01 - alt.pdf\n");
  scrie("ACTE/02 B/05 - a.pdf", "a");
  scrie("masa/aduse/05 - a.pdf", "a");
  jurnal_noteaza(s, "", "C:02.05", "ACTE/02 B/05 - a.pdf", "05 - a.pdf");
  jurnal_reia(s);
  EXPECT_EQ(tehnic("date.txt"), "");
  EXPECT_EQ(tehnic("aduse.txt"), "alt.pdf\tACTE/01 A/01 - alt.pdf\n");
  EXPECT_FALSE(exista("masa/aduse/05 - a.pdf"));
}

TEST_F(Jurnal, ARefusedMoveLeavesNothingToReplay) {
  scrie_tehnic("date.txt", linie("C:01.01", {"x"}));
  scrie("ACTE/02 B/05 - a.pdf", "ocupat de alt act");
  jurnal_noteaza(s, "C:01.01", "C:02.05", "ACTE/02 B/05 - a.pdf");
  jurnal_renunta(s);
  jurnal_inchide(s);
  jurnal_reia(s);
  EXPECT_EQ(tehnic("date.txt"), linie("C:01.01", {"x"}));
}

// Deleting for good sets the document aside, saves the cards, deletes it.
// A crash after the move finishes the deletion and drops the card; one
// before it leaves the document with its card.
TEST_F(Jurnal, ReplayFinishesADeletionOnlyWhenTheDocumentLeftItsPlace) {
  scrie_tehnic("date.txt", linie("C:01.01", {"a"}) + linie("C:01.02", {"b"}));
  scrie("tehnic/de_sters.nou", "a");  // ACTE/01 A/01 - a.pdf, set aside
  scrie("ACTE/01 A/02 - b.pdf", "b");  // the crash came before its move
  jurnal_noteaza_stergere(s, {"C:01.01"}, "tehnic/de_sters.nou", "ACTE/01 A/01 - a.pdf");
  jurnal_noteaza_stergere(s, {"C:01.02"}, "tehnic/alt.nou", "ACTE/01 A/02 - b.pdf");
  jurnal_reia(s);
  EXPECT_EQ(tehnic("date.txt"), linie("C:01.02", {"b"}));
  EXPECT_FALSE(exista("tehnic/de_sters.nou"));
  EXPECT_TRUE(exista("ACTE/01 A/02 - b.pdf"));
  EXPECT_FALSE(exista("tehnic/jurnal.txt"));
}

// A folder removed, a copy dropped: their card and row go once they are
// gone, and only then.
TEST_F(Jurnal, ReplayDropsTheCardAndRowOfWhatIsGone) {
  scrie_tehnic("date.txt", linie("F:03", {"gol"}) + linie("F:04", {"plin"}));
  scrie_tehnic("aduse.txt", "x.pdf\tACTE/01 A/01 - x.pdf\ny.pdf\tACTE/01 A/02 - y.pdf\n");
  folder("ACTE/04 Plin");
  scrie("masa/aduse/y.pdf", "y");
  jurnal_noteaza_disparitie(s, "F:03", "ACTE/03 Gol");
  jurnal_noteaza_disparitie(s, "F:04", "ACTE/04 Plin");
  jurnal_noteaza_disparitie(s, "", "masa/aduse/x.pdf", "x.pdf");
  jurnal_noteaza_disparitie(s, "", "masa/aduse/y.pdf", "y.pdf");
  jurnal_reia(s);
  EXPECT_EQ(tehnic("date.txt"), linie("F:04", {"plin"}));
  EXPECT_EQ(tehnic("aduse.txt"), "y.pdf\tACTE/01 A/02 - y.pdf\n");
}

// A crash between a folder's rename and the register's rewrite: the rows
// below the folder follow it, rows of a folder that only starts alike stay.
TEST_F(Jurnal, ReplayMovesTheRowsBelowARenamedFolder) {
  scrie_tehnic("aduse.txt",
               "a.pdf\tACTE/02 Banca/01 - a.pdf\nb.pdf\tACTE/02 Bancabis/01 - b.pdf\n"
               "c.pdf\tACTE/02 Banca/2024/01 - c.pdf\n");
  folder("ACTE/02 Banci");
  jurnal_noteaza_aduse(s, "ACTE/02 Banca", "ACTE/02 Banci");
  jurnal_noteaza_aduse(s, "ACTE/05 X", "ACTE/05 Y");  // never renamed
  jurnal_reia(s);
  EXPECT_EQ(tehnic("aduse.txt"),
            "a.pdf\tACTE/02 Banci/01 - a.pdf\nb.pdf\tACTE/02 Bancabis/01 - b.pdf\n"
            "c.pdf\tACTE/02 Banci/2024/01 - c.pdf\n");
  EXPECT_FALSE(exista("tehnic/jurnal.txt"));
}

// What cannot be read or told now is kept, not dropped: a journal the start
// cannot open, a register it cannot load, a document it cannot open.
TEST_F(Jurnal, WhatCannotBeToldNowIsReplayedLater) {
  scrie_tehnic("date.txt", linie("C:01.01", {"a"}));
  scrie("ACTE/02 B/05 - a.pdf", "a");
  jurnal_noteaza(s, "C:01.01", "C:02.05", "ACTE/02 B/05 - a.pdf");
  for (const char* plan : {"deschide:1:alta", "deschide:2:alta", "deschide:4:alta"}) {
    // 1: the journal, 2: the cards (then the register), 4: the document.
    test_cabinet::defecte(plan);
    jurnal_reia(s);
    EXPECT_EQ(tehnic("date.txt"), linie("C:01.01", {"a"})) << plan;
    EXPECT_TRUE(exista("tehnic/jurnal.txt")) << plan;
  }
  p_defecte({});
  jurnal_completeaza(s);
  EXPECT_EQ(tehnic("date.txt"), linie("C:02.05", {"a"}));
  EXPECT_FALSE(exista("tehnic/jurnal.txt"));
}
