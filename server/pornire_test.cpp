#include "server/pornire.h"

#include <gtest/gtest.h>

TEST(Port, AcceptsOnlyWholeNumbersFrom1To65535) {
  struct {
    const char* text;
    int ok, port;
  } cazuri[] = {
      {"8795", 1, 8795}, {"1", 1, 1},   {"65535", 1, 65535}, {"0", 0, 0},
      {"65536", 0, 0},   {"-5", 0, 0},  {"80x", 0, 0},       {"", 0, 0},
      {" 80", 0, 0},     {"999999", 0, 0},
  };
  for (const auto& c : cazuri) {
    int p = 0;
    EXPECT_EQ(citeste_port(c.text, &p), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(p, c.port);
    }
  }
}
