#include "core/text.h"

#include <gtest/gtest.h>

#include <string>

// A cut backs up to the start of the UTF-8 character it would split (no
// kept text ends in an unfinished one), and cuts stray continuation bytes
// where they are.
TEST(Taie, KeepsWholeUtf8Characters) {
  const std::string s2 = "\xC8\x99";          // ș, two bytes
  const std::string s3 = "\xE2\x82\xAC";      // €, three bytes
  const std::string s4 = "\xF0\x9F\x93\x84";  // 📄, four bytes
  struct {
    std::string text;
    size_t max;
    std::string vrut;
  } cazuri[] = {
      {"abc", 5, "abc"},
      {"abcdef", 3, "abc"},
      {s2 + s2, 3, s2},
      {s2 + s2, 4, s2 + s2},
      {"a" + s2, 1, "a"},
      {"a" + s2, 2, "a"},
      {s3 + "x", 1, ""},
      {s3 + "x", 2, ""},
      {s3 + "x", 3, s3},
      {"x" + s4, 4, "x"},
      {"x" + s4, 5, "x" + s4},
      {s2, 0, ""},
      // Not UTF-8: stray continuation bytes, a lead byte without its tail.
      {"a\x80\x80\x80\x80", 3, "a\x80\x80"},
      {s2 + "\x80\x80", 3, s2 + "\x80"},
      {"\xC8" "ab", 1, ""},
  };
  for (const auto& c : cazuri) {
    EXPECT_EQ(taie(c.text, c.max), c.vrut) << c.text << " / " << c.max;
  }
  // 100 letters "ș" cut at 199 bytes keep 99 of them.
  std::string lung;
  for (int i = 0; i < 100; i++) lung += s2;
  EXPECT_EQ(taie(lung, 199), lung.substr(0, 198));
}

// Each maximal invalid part becomes one U+FFFD; well-formed text is kept.
TEST(Utf8Curat, ReplacesWhatIsNotUtf8) {
  const std::string R = "\xEF\xBF\xBD";
  struct {
    std::string in, out;
  } const cazuri[] = {
      {"Factura ăîșț €", "Factura ăîșț €"},
      {"a\xFF" "b", "a" + R + "b"},
      {"\x80\x80", R + R},                       // stray continuation bytes
      {"\xC3", R},                               // cut at the end
      {"\xC3(", R + "("},                        // missing continuation
      {"\xC0\xAF", R + R},                       // overlong
      {"\xE0\x80\xAF", R + R + R},               // overlong, three bytes
      {"\xED\xA0\x80", R + R + R},               // a surrogate
      {"\xF4\x90\x80\x80", R + R + R + R},       // past U+10FFFF
      {"\xE2\x82" "x", R + "x"},                 // one for the cut sequence
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},  // outside the BMP
  };
  for (const auto& c : cazuri) EXPECT_EQ(utf8_curat(c.in), c.out) << c.in;
}
