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
