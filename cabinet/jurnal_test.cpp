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

// On a FAT disk a power cut in the middle of the journal's replacement
// leaves its note under the temporary name alone: it is replayed, and goes.
TEST_F(Jurnal, AJournalLeftUnderItsTemporaryNameIsReplayedAndGoes) {
  scrie_tehnic("date.txt", linie("C:01.01", {"mutat"}));
  scrie("ACTE/02 B/05 - a.pdf", "a");
  jurnal_noteaza(s, "C:01.01", "C:02.05", "ACTE/02 B/05 - a.pdf");
  ASSERT_TRUE(exista("tehnic/jurnal.txt"));
  std::rename(cale("tehnic/jurnal.txt").c_str(), cale("tehnic/jurnal.nou").c_str());
  jurnal_reia(s);
  EXPECT_EQ(tehnic("date.txt"), linie("C:02.05", {"mutat"}));
  EXPECT_FALSE(exista("tehnic/jurnal.nou"));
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

// A twin's card copied to a document's code: replayed before the save, the
// copy is made (a stale card under the code goes) and the twin keeps its
// card; after it, the same values come again. A copy followed by the move
// of the same card (two twins numbered, none left) gives both the card.
TEST_F(Jurnal, ACopiedCardReplaysAsACopyBeforeAndAfterTheSave) {
  const std::string a = linie("A:00ff", {"gemeni"});
  struct Caz {
    const char* nume;
    std::string inainte, dupa;
    bool muta_si_al_doilea;  // a second twin then takes the card itself
  };
  const Caz cazuri[] = {
      {"before the save", a + linie("C:02.05", {"vechi"}),
       a + linie("C:02.05", {"gemeni"}), false},
      {"after the save", a + linie("C:02.05", {"gemeni"}), a + linie("C:02.05", {"gemeni"}),
       false},
      // The moved card keeps its line; the copy comes after it.
      {"two twins, before", a, linie("C:02.06", {"gemeni"}) + linie("C:02.05", {"gemeni"}), true},
      {"two twins, after", linie("C:02.05", {"gemeni"}) + linie("C:02.06", {"gemeni"}),
       linie("C:02.05", {"gemeni"}) + linie("C:02.06", {"gemeni"}), true},
  };
  scrie("ACTE/02 B/05 - a.pdf", "a");
  scrie("ACTE/02 B/06 - b.pdf", "a");
  for (const Caz& c : cazuri) {
    scrie_tehnic("date.txt", c.inainte);
    ASSERT_TRUE(jurnal_noteaza_copie(s, "A:00ff", "C:02.05", "ACTE/02 B/05 - a.pdf"));
    if (c.muta_si_al_doilea) {
      ASSERT_TRUE(jurnal_noteaza(s, "A:00ff", "C:02.06", "ACTE/02 B/06 - b.pdf"));
    }
    jurnal_reia(s);
    EXPECT_EQ(tehnic("date.txt"), c.dupa) << c.nume;
    EXPECT_FALSE(exista("tehnic/jurnal.txt")) << c.nume;
  }
}

// A copy whose document never reached its place changes nothing.
TEST_F(Jurnal, ACopyWhoseDocumentDidNotMoveChangesNothing) {
  std::string carti = linie("A:00ff", {"gemeni"}) + linie("C:02.05", {"alt act"});
  scrie_tehnic("date.txt", carti);
  ASSERT_TRUE(jurnal_noteaza(s, {{"A:00ff", "C:02.05"}}, "ACTE/02 B/05 - a.pdf", {true}));
  jurnal_reia(s);
  EXPECT_EQ(tehnic("date.txt"), carti);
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
  for (const char* plan : {"deschide:1:alta", "deschide:2:alta", "deschide:5:alta"}) {
    // 1: the journal, 2: the cards (then the register and, as it is
    // missing, its temporary file), 5: the document.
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

// Today's lines, one of each kind and the odd ones a reader may meet: each
// is read as its kind and written back byte for byte.
TEST(JurnalLinie, LinesReadBackByteForByte) {
  struct Caz {
    std::string linie;
    size_t fel;  // the index of the kind in NotaJurnal
  };
  const Caz cazuri[] = {
      {"C:01.01\tC:02.05\tACTE/02 B/05 - a.pdf\t", 0},
      {"A:00ff\tC:02.05\tACTE/02 B/05 - a.pdf\t05 - a.pdf", 0},
      {"\tC:03\tACTE/03 - x.pdf\t", 0},
      {"C:03\t\tACTE/03 - x.pdf\t", 0},
      {"\t\t\t", 0},
      {"F:05\t\tACTE/05 Casa\t\tlipsa", 1},
      {"A:00ff\t\tmasa/aduse/x.pdf\tx.pdf\tlipsa", 1},
      {"ACTE/05 Casa\tACTE/05 Cas\tACTE/05 Cas\t\taduse", 2},
      {"A:00ff\t\ttehnic/de_sters 1.nou\tSTERS/20260101-000000 x.pdf\tsterge", 3},
      {"\t\ttehnic/de_sters 2.nou\tSTERS/y.pdf\tsterge", 3},
      {"A:00ff\tC:02.05\tACTE/02 B/05 - a.pdf\t\tcopie", 4},
      // A column the kind leaves empty, filled by hand: kept as it was.
      {"F:05\tx\tACTE/05 Casa\t\tlipsa", 1},
      {"ACTE/a\tACTE/b\tACTE/c\td\taduse", 2},
      {"A:1\tx\tt\tSTERS/y\tsterge", 3},
      {"A:1\tC:2\tACTE/a\tx\tcopie", 4},
      // Non-ASCII names pass as bytes.
      {"C:05.07\tC:05.08\tACTE/05 Școală/08 - Față.pdf\t", 0},
  };
  for (const Caz& c : cazuri) {
    std::optional<NotaJurnal> n = nota_din_linie(c.linie);
    ASSERT_TRUE(n.has_value()) << c.linie;
    EXPECT_EQ(n->index(), c.fel) << c.linie;
    EXPECT_EQ(linie_jurnal(*n), c.linie);
  }
}

// Columns land in the fields their kind names.
TEST(JurnalLinie, ColumnsNameTheirFields) {
  auto m = nota_din_linie("C:1\tC:2\tACTE/02 - a.pdf\tc.pdf");
  ASSERT_TRUE(m && std::holds_alternative<PasMutare>(*m));
  const PasMutare& pm = std::get<PasMutare>(*m);
  EXPECT_EQ(pm.veche, "C:1");
  EXPECT_EQ(pm.noua, "C:2");
  EXPECT_EQ(pm.rel, "ACTE/02 - a.pdf");
  EXPECT_EQ(pm.copie, "c.pdf");

  auto d = nota_din_linie("F:05\t\tACTE/05 Casa\tc.pdf\tlipsa");
  ASSERT_TRUE(d && std::holds_alternative<PasDisparitie>(*d));
  const PasDisparitie& pd = std::get<PasDisparitie>(*d);
  EXPECT_EQ(pd.cheie, "F:05");
  EXPECT_EQ(pd.rel, "ACTE/05 Casa");
  EXPECT_EQ(pd.copie, "c.pdf");

  auto a = nota_din_linie("ACTE/01 A\tACTE/01 B\tACTE/01 B\t\taduse");
  ASSERT_TRUE(a && std::holds_alternative<PasAduse>(*a));
  const PasAduse& pa = std::get<PasAduse>(*a);
  EXPECT_EQ(pa.vechi, "ACTE/01 A");
  EXPECT_EQ(pa.nou, "ACTE/01 B");
  EXPECT_EQ(pa.loc, "ACTE/01 B");

  // For a deletion the third column is the set-aside file and the fourth
  // the document's place.
  auto s = nota_din_linie("A:ab\t\ttehnic/de_sters 1.nou\tSTERS/x.pdf\tsterge");
  ASSERT_TRUE(s && std::holds_alternative<PasStergere>(*s));
  const PasStergere& ps = std::get<PasStergere>(*s);
  EXPECT_EQ(ps.cheie, "A:ab");
  EXPECT_EQ(ps.deoparte, "tehnic/de_sters 1.nou");
  EXPECT_EQ(ps.rel, "STERS/x.pdf");

  auto c = nota_din_linie("A:ab\tC:02.05\tACTE/02 B/05 - a.pdf\t\tcopie");
  ASSERT_TRUE(c && std::holds_alternative<PasCopiere>(*c));
  const PasCopiere& pc = std::get<PasCopiere>(*c);
  EXPECT_EQ(pc.veche, "A:ab");
  EXPECT_EQ(pc.noua, "C:02.05");
  EXPECT_EQ(pc.rel, "ACTE/02 B/05 - a.pdf");
}

// Lines a reader skips: too few fields, or a kind it does not know.
TEST(JurnalLinie, LinesNotUnderstoodAreSkipped) {
  const char* linii[] = {
      "",
      "C:1",
      "C:1\tC:2",
      "C:1\tC:2\tACTE/02 - a.pdf",
      "C:1\tC:2\tACTE/02 - a.pdf\t\t",            // an empty kind
      "C:1\tC:2\tACTE/02 - a.pdf\t\tmuta",        // a later version's kind
      "C:1\t\tACTE/02 - a.pdf\t\tlipsa\t",        // more after the kind
      "C:1\t\tACTE/02 - a.pdf\t\tLIPSA",          // kinds are lower case
  };
  for (const char* l : linii) EXPECT_FALSE(nota_din_linie(l).has_value()) << l;
}

// Each way of noting writes the lines it wrote before the records had names.
TEST_F(Jurnal, NotingWritesTodaysLines) {
  ASSERT_TRUE(jurnal_noteaza(s, "A:ab", "C:02.05", "ACTE/02 B/05 - a.pdf", "05 - a.pdf"));
  ASSERT_TRUE(jurnal_noteaza(s, {{"C:01", "C:02"}, {"F:01", "F:02"}}, "ACTE/02 B"));
  ASSERT_TRUE(jurnal_noteaza_disparitie(s, "F:05", "ACTE/05 Casa", "x.pdf"));
  ASSERT_TRUE(jurnal_noteaza_stergere(s, {"A:1", "A:2"}, "tehnic/de_sters 1.nou", "STERS/y.pdf"));
  ASSERT_TRUE(jurnal_noteaza_stergere(s, {}, "tehnic/de_sters 2.nou", "STERS/z.pdf"));
  ASSERT_TRUE(jurnal_noteaza_aduse(s, "ACTE/01 A", "ACTE/01 B"));
  ASSERT_TRUE(jurnal_noteaza_copie(s, "A:ab", "C:02.06", "ACTE/02 B/06 - b.pdf"));
  ASSERT_TRUE(jurnal_noteaza(s, {{"A:ab", "C:03"}, {"A:ab", "C:04"}}, "ACTE/03 C", {true}));
  EXPECT_EQ(tehnic("jurnal.txt"),
            "A:ab\tC:02.05\tACTE/02 B/05 - a.pdf\t05 - a.pdf\n"
            "C:01\tC:02\tACTE/02 B\t\n"
            "F:01\tF:02\tACTE/02 B\t\n"
            "F:05\t\tACTE/05 Casa\tx.pdf\tlipsa\n"
            "A:1\t\ttehnic/de_sters 1.nou\tSTERS/y.pdf\tsterge\n"
            "A:2\t\ttehnic/de_sters 1.nou\tSTERS/y.pdf\tsterge\n"
            "\t\ttehnic/de_sters 2.nou\tSTERS/z.pdf\tsterge\n"
            "ACTE/01 A\tACTE/01 B\tACTE/01 B\t\taduse\n"
            "A:ab\tC:02.06\tACTE/02 B/06 - b.pdf\t\tcopie\n"
            "A:ab\tC:03\tACTE/03 C\t\tcopie\n"
            "A:ab\tC:04\tACTE/03 C\t\n");
}

// A re-key turned into a copy is written as one with the next note; a drop
// of a card, a put-back copy's line and another kind stay as they were.
TEST_F(Jurnal, AReKeyMadeACopyIsWrittenWithTheNextNote) {
  ASSERT_TRUE(jurnal_noteaza(s, {{"A:ab", "C:01"}, {"", "C:02"}}, "ACTE/01 - a.pdf"));
  ASSERT_TRUE(jurnal_noteaza(s, "A:ab", "C:03", "ACTE/03 - c.pdf", "c.pdf"));
  ASSERT_TRUE(jurnal_noteaza_aduse(s, "ACTE/01 A", "ACTE/01 B"));
  for (size_t i = 0; i < 5; i++) jurnal_fa_copie(s, i);
  ASSERT_TRUE(jurnal_noteaza(s, "A:ab", "C:04", "ACTE/04 - d.pdf"));
  EXPECT_EQ(tehnic("jurnal.txt"),
            "A:ab\tC:01\tACTE/01 - a.pdf\t\tcopie\n"
            "\tC:02\tACTE/01 - a.pdf\t\n"
            "A:ab\tC:03\tACTE/03 - c.pdf\tc.pdf\n"
            "ACTE/01 A\tACTE/01 B\tACTE/01 B\t\taduse\n"
            "A:ab\tC:04\tACTE/04 - d.pdf\t\n");
}

// A note whose write fails is a step not taken: nothing of it may be left
// for a start to replay, the journal's usual absence included.
TEST_F(Jurnal, ANoteThatCouldNotBeWrittenLeavesNothingToReplay) {
  for (const char* plan : {"inlocuieste:1:alta", "scrie:1:plin", "sync:1:alta"}) {
    test_cabinet::defecte(plan);
    EXPECT_FALSE(jurnal_noteaza(s, "A:0000000000000001", "C:01.01", "ACTE/01 A/01 - x.pdf"))
        << plan;
    p_defecte({});
    EXPECT_FALSE(exista("tehnic/jurnal.txt")) << plan;
    EXPECT_FALSE(exista("tehnic/jurnal.nou")) << plan;
  }
}
