#include "cabinet/conflicte.h"

#include <map>

#include "tests/support/test_cabinet.h"

namespace {

using test_cabinet::Cabinet;
namespace fs = std::filesystem;

// Each tool's copy of "<name>.txt", "%" standing for the name.
struct Tipar {
  const char* unealta;
  const char* nume;
};
const Tipar TIPARE[] = {
    {"Syncthing", "%.sync-conflict-20240131-101500-ABC1234.txt"},
    {"Dropbox", "% (Ana's conflicted copy 2024-01-31).txt"},
    {"Nextcloud", "% (conflicted copy 2024-01-31 101500).txt"},
    {"OneDrive", "%-LAPTOP-ANA.txt"},
    {"a copy by hand", "% (1).txt"},
    {"a second copy", "% (1) (2).txt"},
    {"no space before the bracket", "%(2).txt"},
    {"Windows's upper-case extension", "% (1).TXT"},
    {"a mixed-case extension", "%-PC.Txt"},
    {"Syncthing in capitals", "%.SYNC-CONFLICT-20240131-101500-ABC1234.txt"},
};

std::string pune(const char* tipar, const std::string& nume) {
  std::string s(tipar);
  return s.replace(s.find('%'), 1, nume);
}

TEST(RegistruCopiat, EachToolsCopyOfEachRegisterIsFound) {
  for (size_t i = 0; i < NREGISTRE; i++) {
    std::string registru = REGISTRE[i];
    std::string baza = registru.substr(0, registru.size() - 4);
    for (const Tipar& t : TIPARE) {
      std::string n = pune(t.nume, baza);
      EXPECT_EQ(registru_copiat(n), registru) << t.unealta << ": " << n;
    }
  }
  // Windows sees the name in any case as the register's.
  EXPECT_EQ(registru_copiat("DATE (1).TXT"), "date.txt");
  EXPECT_EQ(registru_copiat("Amprente-PC.txt"), "amprente.txt");
  // A copy of the pre-migration backup is the backup's, not the cards'.
  EXPECT_EQ(registru_copiat("date_inainte_de_v16 (1).txt"), "date_inainte_de_v16.txt");
}

TEST(RegistruCopiat, TheProgramsOwnFilesAndOthersAreNotCopies) {
  const char* nu[] = {
      "date.txt", "DATE.TXT", "amprente.txt", "aduse.txt", "parametri.txt",
      "export.txt", "jurnal.txt", "blocare.txt",
      "date_inainte_de_v16.txt",  // the migration's backup
      "date.nou", "date (1).nou", "incarcare.nou", "date_inainte_de_v16.nou",
      "de_sters 1.nou", "texte",
      "date", "date.txt.bak", "date (1)", "date-.txt", "date(.txt", "date ().txt",
      "date.sync-conflict-.txt", "date 2.txt", "datele.txt", "date1.txt",
      "xdate (1).txt", "note (1).txt", ".txt", "",
      "3f (1).txt",  // a part of the texts belongs in "texte", not here
  };
  for (const char* n : nu) EXPECT_EQ(registru_copiat(n), "") << n;
}

TEST(ParteTexteCopiata, CopiesOfAPartAreFoundAndThePartsAreNot) {
  for (const Tipar& t : TIPARE)
    EXPECT_EQ(parte_texte_copiata(pune(t.nume, "3f")), "3f.txt") << t.unealta;
  EXPECT_EQ(parte_texte_copiata("A0 (1).TXT"), "a0.txt");
  const char* nu[] = {"3f.txt", "00.txt", "ff.TXT", "3f.nou", "3fa.txt", "3g (1).txt",
                      "3 (1).txt", "date (1).txt", "3f (1)", ""};
  for (const char* n : nu) EXPECT_EQ(parte_texte_copiata(n), "") << n;
}

class Conflicte : public Cabinet {
 protected:
  // Every entry under the cabinet with its bytes: what a walk must leave
  // as it was.
  std::map<std::string, std::string> tot() {
    std::map<std::string, std::string> m;
    for (const auto& e : fs::recursive_directory_iterator(dir_))
      m[test_cabinet::S(e.path())] = e.is_directory() ? "/" : citeste(test_cabinet::S(e.path()));
    return m;
  }
};

TEST_F(Conflicte, FindsCopiesAndSharedPositionsSortedAndChangesNothing) {
  scrie("tehnic/date.txt", "C:01.01\tx\n");
  scrie("tehnic/date (1).txt", "C:01.02\ty\n");
  scrie("tehnic/amprente-LAPTOP.txt", "");
  scrie("tehnic/date_inainte_de_v16.txt", "");
  scrie("tehnic/date.nou", "");
  scrie("tehnic/incarcare.nou", "");
  scrie("tehnic/texte/3f.txt", "");
  scrie("tehnic/texte/3f.sync-conflict-20240131-101500-ABC1234.txt", "");
  folder("tehnic/date (2).txt");  // a folder is no copy of a register
  // Two documents at position 3, two folders at position 2 (the documents
  // under each are walked too), a document and a folder at 1 (codes of
  // a document and a folder never meet), unnumbered ones, which a listing
  // that numbers would rename.
  scrie("ACTE/01 Casa/03 - Contract.pdf", "a");
  scrie("ACTE/01 Casa/03 - Contract (1).pdf", "b");
  scrie("ACTE/01 Casa/04 - Act.pdf", "c");
  scrie("ACTE/01 Casa/Fara numar.pdf", "d");
  scrie("ACTE/01 Casa/Alt fara numar.pdf", "d");
  scrie("ACTE/01 Casa/01 - Plan.pdf", "e");
  folder("ACTE/01 Casa/01 Acte vechi");
  scrie("ACTE/02 Masina/01 - Talon.pdf", "f");
  scrie("ACTE/02 Auto/01 - Talon.pdf", "g");
  scrie("ACTE/02 Auto/01 - Talon-PC.pdf", "h");
  scrie("ACTE/Nenumerotat/01 - A.pdf", "i");  // no code: not walked
  scrie("ACTE/Nenumerotat/01 - B.pdf", "j");
  folder("ACTE/Fara numar");
  auto inainte = tot();

  std::vector<std::string> asteptat = {
      "ACTE/01 Casa/03 - Contract (1).pdf",
      "ACTE/01 Casa/03 - Contract.pdf",
      "ACTE/02 Auto",
      "ACTE/02 Auto/01 - Talon-PC.pdf",
      "ACTE/02 Auto/01 - Talon.pdf",
      "ACTE/02 Masina",
      "tehnic/amprente-LAPTOP.txt",
      "tehnic/date (1).txt",
      "tehnic/texte/3f.sync-conflict-20240131-101500-ABC1234.txt",
  };
  EXPECT_EQ(conflicte_gaseste(), asteptat);
  EXPECT_EQ(conflicte_gaseste(), asteptat);  // the same on every call
  EXPECT_EQ(tot(), inainte);
}

TEST_F(Conflicte, ACabinetWithoutCopiesOrWithoutItsFoldersHasNone) {
  EXPECT_TRUE(conflicte_gaseste().empty());
  scrie("tehnic/date.txt", "");
  scrie("ACTE/01 Casa/01 - A.pdf", "a");
  scrie("ACTE/01 Casa/02 - A.pdf", "a");
  EXPECT_TRUE(conflicte_gaseste().empty());
  fs::remove_all(test_cabinet::P(TEHNIC));
  fs::remove_all(test_cabinet::P(ACTE));
  EXPECT_TRUE(conflicte_gaseste().empty());
}

}  // namespace
