/*
 * Checks query decoding and the relative-path check through tables of inputs and expected results.
 * The query tests cover how a segment is matched, decoded and cut. The path tests go from the
 * allowed roots to the names inside them, where some results depend on the system the test runs
 * on.
 */
#include "core/param.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"

TEST(Param, DecodesTheFirstMatchingSegment) {
  // Names are compared before decoding, so %63ale does not match cale. Decoding is a single pass:
  // the plus made from %2b is not turned into a space.
  struct {
    const char* q;
    const char* nume;
    // One more than the bytes the result may have: 8 keeps seven digits. With 5, a cut at 4 bytes
    // would halve the second letter, so 3 remain.
    size_t cap;
    std::string vrut;
  } cazuri[] = {
      {"a=1&cale=ACTE%2F01+Casa&cale=x", "cale", 1024, "ACTE/01 Casa"},
      {"xcale=1", "cale", 1024, ""},
      {"cale", "cale", 1024, ""},
      {"cale=", "cale", 1024, ""},
      {"%63ale=1", "cale", 1024, ""},
      {"cale=a%4", "cale", 1024, "a%4"},
      {"cale=%zz", "cale", 1024, "%zz"},
      {"cale=%2b+", "cale", 1024, "+ "},
      {"cale=%C8%99", "cale", 1024, "\xC8\x99"},
      {"cale=12345678901234567890", "cale", 8, "1234567"},
      {"cale=a%C8%99%C8%99", "cale", 5, "a\xC8\x99"},  // 4 bytes would split a letter
      {"cale=a%C8%99%C8%99", "cale", 6, "a\xC8\x99\xC8\x99"},
      {"cale=ab%00cd", "cale", 1024, "ab"},
      {"Cale=1", "cale", 1024, ""},
      {"b=2&cale=x&d", "cale", 1024, "x"},
  };
  for (const auto& c : cazuri) {
    EXPECT_EQ(param(c.q, c.nume, c.cap), c.vrut) << c.q;
  }
  EXPECT_EQ(param(nullptr, "cale", 10), "");
}

TEST(Param, LongRawValueIsDecodedFromItsFirst16383Bytes) {
  std::string q = "v=" + std::string(16383, 'a') + "bbb";
  // The cap is larger than the whole value, so only the limit on raw bytes can cut it.
  std::string v = param(q.c_str(), "v", 32768);
  EXPECT_EQ(v, std::string(16383, 'a'));
}

TEST(Param, TellsWhetherASegmentExists) {
  // An empty value still counts as present; param returns "" for both this and a missing one.
  EXPECT_TRUE(are_param("a=1&curs=", "curs"));
  EXPECT_FALSE(are_param("a=1&curs", "curs"));
  EXPECT_FALSE(are_param(nullptr, "curs"));
}

TEST(CaleRelativaBuna, AcceptsOnlyArchiveDeskAndHelpFiles) {
  // ACTE passes bare, but masa needs its slash. Letter case counts in the roots and in the help
  // files' names.
  struct {
    const char* cale;
    int vrut;
  } cazuri[] = {
      {"ACTE", 1},           {"ACTE/", 1},         {"masa/", 1},
      {"masa", 0},           {"ACTEX/a", 0},       {"masa/a/../b", 0},
      {"masa/Contract..pdf", 1}, {"masa\\a", 0},    {"masa/C:x", 0},
      {"GHID.pdf", 1},       {"PRIMUL_PAS.txt", 1}, {"OLVI_film.mp4", 1},
      {"OLVI_film.html", 1}, {"ACTE/GHID.pdf", 1}, {"acte/x", 0},
      {"Masa/x", 0},         {"", 0},              {"ACTE/../x", 0},
      {"tehnic/date.txt", 0}, {"/etc/passwd", 0},  {"ghid.pdf", 0},
  };
  for (const auto& c : cazuri) {
    EXPECT_EQ(cale_relativa_buna(c.cale), c.vrut) << c.cale;
  }
}

TEST(CaleRelativaBuna, TakesNamesWithDotsAndRefusesPathsReadAsOthers) {
  const bool windows = SEP == '\\';
  struct {
    const char* cale;
    int vrut;          // on both systems
    int vrut_windows;  // where Windows differs: -1 when it does not
  } cazuri[] = {
      // Two dots inside a name are the name's.
      {"ACTE/01 Casa/01 - Contract... chirie.pdf", 1, -1},
      {"masa/Factura..pdf", 1, -1},
      {"masa/..x.pdf", 1, -1},
      {"masa/x..", 1, 0},
      // Dot segments and empty names on the way.
      {"masa/.", 0, -1},
      {"masa/./x.pdf", 0, -1},
      {"ACTE/01 Casa/..", 0, -1},
      {"masa//x.pdf", 0, -1},
      {"ACTE//01 Casa", 0, -1},
      {"masa/aduse/", 1, -1},
      // Another spelling of the brought-out folder.
      {"masa/aduse/x.pdf", 1, -1},
      {"masa/Aduse/x.pdf", 0, -1},
      {"masa/ADUSE", 0, -1},
      {"masa//aduse/x.pdf", 0, -1},
      {"masa/aduse./x.pdf", 1, 0},
      {"masa/aduse /x.pdf", 1, 0},
      {"masa/aduse2/x.pdf", 1, -1},
      {"ACTE/Aduse/x.pdf", 1, -1},
      // Names Windows would read as others.
      {"masa/x.pdf.", 1, 0},
      {"masa/x.pdf. .", 1, 0},
      {"masa/x.pdf ", 1, 0},
      {"ACTE/01 Casa./01 - a.pdf", 1, 0},
      {"masa/NUL", 1, 0},
      {"masa/com1.pdf", 1, 0},
      {"masa/ x.pdf", 1, -1},
  };
  // Read up to its zero byte, the name would be a dot segment.
  EXPECT_EQ(cale_relativa_buna(std::string("masa/..\0x", 10)), 0);
  // The explicit length keeps the zero byte in the string. In the table below, a const char* would
  // end before it, leaving masa/x, which is accepted.
  EXPECT_EQ(cale_relativa_buna(std::string("masa/x\0", 7)), 0);
  for (const auto& c : cazuri) {
    // For masa/NUL this picks 0 on Windows and 1 elsewhere; a -1 row keeps vrut on both.
    int vrut = windows && c.vrut_windows >= 0 ? c.vrut_windows : c.vrut;
    EXPECT_EQ(cale_relativa_buna(c.cale), vrut) << c.cale;
  }
}
