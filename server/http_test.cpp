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
  EXPECT_EQ(cap_raspuns(303, "text/plain", 0, "Location: /\r\nX: y\r\n"),
            "HTTP/1.1 303 See Other\r\nContent-Type: text/plain\r\nContent-Length: 0\r\n"
            "Cache-Control: no-store\r\nConnection: close\r\nLocation: /\r\nX: y\r\n\r\n");
}

namespace {

// The escaping rule byte by byte, as a reference for the fast path.
std::string json_octet_cu_octet(std::string_view t) {
  std::string r = "\"";
  for (char ch : t) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c == 0) break;
    if (c == '"' || c == '\\') {
      r += '\\';
      r += ch;
    } else if (c < 0x20) {
      char u[8];
      std::snprintf(u, sizeof u, "\\u%04x", c);
      r += u;
    } else {
      r += ch;
    }
  }
  return r + "\"";
}

TEST(BJson, EveryByteAtEveryPositionEscapesAsByteByByte) {
  for (int c = 0; c < 256; c++) {
    for (size_t pos = 0; pos < 20; pos++) {
      std::string t(20, 'a');
      t[pos] = static_cast<char>(c);
      t += "\xc8\x99tail";
      Buf b;
      b_json(b, t);
      ASSERT_EQ(b, json_octet_cu_octet(t)) << c << " at " << pos;
    }
  }
}

}  // namespace
