/*
 * Checks which strings may serve as a launch key, that an address is recognised only with its own
 * port and a good key, and that drawn keys have the right form and differ.
 */
#include "core/cheie.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"

namespace {

TEST(LaunchKeyForm, TravelsAsItIsInAnAddressAndACookie) {
  // The refused characters include those that would end or split a query value or a cookie. The
  // last case gives its length, since a plain literal would stop at the zero byte and pass as "a".
  struct {
    std::string cheie;
    int bun;
  } cazuri[] = {
      {"a", 1},
      {"AZaz09-._~", 1},
      {std::string(MAX_CHEIE_PORNIRE, 'k'), 1},
      {std::string(MAX_CHEIE_PORNIRE + 1, 'k'), 0},
      {"", 0},
      {"a b", 0},
      {"a;b", 0},
      {"a=b", 0},
      {"a&b", 0},
      {"a%41", 0},
      {"a\"b", 0},
      {"a,b", 0},
      {"\xC8\x9B", 0},
      {std::string("a\0b", 3), 0},
  };
  for (const auto& c : cazuri) EXPECT_EQ(cheie_buna(c.cheie), c.bun) << c.cheie;
}

TEST(LaunchKeyForm, TheWindowsAddressNamesThePortAndTheKey) {
  EXPECT_EQ(adresa_masa(8795, "abc"), "http://127.0.0.1:8795/?cheie=abc");
  EXPECT_TRUE(adresa_buna("http://127.0.0.1:8795/?cheie=abc", 8795));
  EXPECT_FALSE(adresa_buna("http://127.0.0.1:8795/?cheie=abc", 8796));
  // Port 87950 begins with 8795, but the prefix has "/" right after the port, so it does not
  // match.
  EXPECT_FALSE(adresa_buna("http://127.0.0.1:87950/?cheie=abc", 8795));
  EXPECT_FALSE(adresa_buna("http://127.0.0.1:8795/?cheie=", 8795));
  EXPECT_FALSE(adresa_buna("http://127.0.0.1:8795/?cheie=a\n", 8795));
  EXPECT_FALSE(adresa_buna("http://evil.example/?cheie=abc", 8795));
  EXPECT_FALSE(adresa_buna("", 8795));
  const unsigned char b[] = {0x00, 0x0f, 0xa5, 0xff};
  EXPECT_EQ(hex_octeti(b, sizeof b), "000fa5ff");
}

TEST(LaunchKeyForm, ADrawnKeyIs64HexCharactersAndNewEachTime) {
  // With the variable set, both calls would return that same text, and the length and difference
  // checks would not apply.
  if (!p_env("OLVI_CHEIE").empty()) GTEST_SKIP() << "OLVI_CHEIE is set";
  std::string e1, e2;
  std::string a = cheie_de_pornire(e1), b = cheie_de_pornire(e2);
  EXPECT_EQ(e1, "");
  ASSERT_EQ(a.size(), 2 * OCTETI_CHEIE_PORNIRE);
  EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_NE(a, b);
}

}  // namespace
