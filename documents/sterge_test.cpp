// The option of a deletion, read once from its first byte.
#include <gtest/gtest.h>

#include <string>

#include "documents/documente.h"

namespace {

// Trailing bytes are ignored and nothing is trimmed, so "10" gives IN_COS and "01" gives NIMIC,
// while an empty option or " 1" falls to NESPUS.
TEST(Pastrez, TheFirstByteNamesWhatADeletionKeeps) {
  struct {
    std::string optiune;
    Pastrez vrut;
  } cazuri[] = {
      {"0", Pastrez::NIMIC},      {"1", Pastrez::IN_COS},     {"2", Pastrez::ORIGINALUL},
      {"", Pastrez::NESPUS},      {"3", Pastrez::NESPUS},     {"x", Pastrez::NESPUS},
      {"10", Pastrez::IN_COS},    {"2a", Pastrez::ORIGINALUL}, {" 1", Pastrez::NESPUS},
      {"01", Pastrez::NIMIC},
  };
  // The quotes in the failure message make an empty option or a leading space visible.
  for (const auto& c : cazuri)
    EXPECT_EQ(pastrez_din(c.optiune), c.vrut) << "'" << c.optiune << "'";
}

}  // namespace
