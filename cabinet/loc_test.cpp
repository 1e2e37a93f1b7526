// Where a folder lives, by the marks sync tools leave in it or above it.
#include "cabinet/loc.h"

#include "tests/support/test_cabinet.h"

namespace {

using test_cabinet::Cabinet;

class Loc : public Cabinet {};

TEST_F(Loc, SyncToolsAreKnownByTheirMarksInTheFolderOrAbove) {
  struct {
    const char* semn;     // made in ROOT/<folder>, "/" ending a folder
    const char* cabinet;  // the cabinet's folder below ROOT
    const char* loc;
  } const cazuri[] = {
      {"d/.dropbox", "d/Documente/OLVI", "Dropbox"},
      {"dc/.dropbox.cache/", "dc/OLVI", "Dropbox"},
      {"s/.stfolder/", "s/OLVI", "Syncthing"},
      {"n/._sync_4f2a.db", "n/Acte/OLVI", "Nextcloud"},
      {"o/.sync_77.db", "o/OLVI", "Nextcloud"},
      {"g/My Drive/", "g/My Drive/OLVI", "Google Drive"},
      {"r/Drive-ul meu/", "r/Drive-ul meu/OLVI", "Google Drive"},
      // Names that only look alike, and marks below the cabinet, say nothing.
      {"x/dropbox", "x/OLVI", ""},
      {"y/OLVI/ACTE/.stfolder/", "y/OLVI", ""},
      {"z/._sync_x.txt", "z/OLVI", ""},
  };
  for (const auto& c : cazuri) {
    std::string semn = c.semn;
    if (semn.back() == '/') folder(semn.substr(0, semn.size() - 1));
    else scrie(semn, "");
    folder(c.cabinet);
    EXPECT_EQ(loc_folder(cale(c.cabinet)), c.loc) << c.semn;
  }
}

TEST_F(Loc, AFolderOfItsOwnDiskIsNowhereSpecial) {
  folder("ACTE/01 Casa");
  EXPECT_EQ(loc_folder(ROOT), "");
  EXPECT_EQ(loc_folder(cale("ACTE/01 Casa")), "");
}

}  // namespace
