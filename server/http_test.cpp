#include "server/http.h"

#include <gtest/gtest.h>

TEST(BJson, EscapesQuotesBackslashesAndControlBytes) {
  struct {
    std::string in, vrut;
  } cazuri[] = {
      {"a\"b\\c\td\xC4\x83", "\"a\\\"b\\\\c\\u0009d\xC4\x83\""},
      {"\n", "\"\\u000a\""},
      {"\x1f\x7f", "\"\\u001f\x7f\""},
      {"", "\"\""},
      {"tehnic\\date.txt", "\"tehnic\\\\date.txt\""},
  };
  for (const auto& c : cazuri) {
    Buf b;
    b_json(b, c.in);
    EXPECT_EQ(b, c.vrut);
  }
}

TEST(AnswerHead, IsByteExact) {
  EXPECT_EQ(cap_raspuns(200, "application/json; charset=utf-8", 11),
            "HTTP/1.1 200 OK\r\nContent-Type: application/json; charset=utf-8\r\n"
            "Content-Length: 11\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n");
  EXPECT_EQ(cap_raspuns(404, "text/plain", 1),
            "HTTP/1.1 404 Not Found\r\nContent-Type: text/plain\r\nContent-Length: 1\r\n"
            "Cache-Control: no-store\r\nConnection: close\r\n\r\n");
}
