/*
 * Runs the pure request-head functions on literal heads, with no socket or server. Most tests are
 * tables: a row pairs an input with the result wanted in `vrut`, and a loop feeds it to the
 * function, streaming the input into the assertion so that a failure names its case. Where a row
 * holds only header lines, the loop builds the head around them. The launch-key rows also go
 * through the request-line parser, so the access decision receives the target and query as that
 * parser splits them.
 */
#include "server/cerere.h"

#include <gtest/gtest.h>

#include <string>

TEST(RequestLine, CutsTheTargetAtItsFirstQuestionMark) {
  LiniaCererii l = citeste_linia("GET /api/fisa?cale=a?b HTTP/1.1\r\n\r\n");
  EXPECT_EQ(l.metoda, "GET");
  EXPECT_EQ(l.tinta, "/api/fisa");
  EXPECT_TRUE(l.are_query);
  EXPECT_EQ(l.query, "cale=a?b");
  LiniaCererii g = citeste_linia("");
  EXPECT_EQ(g.metoda, "");
  EXPECT_EQ(g.tinta, "");
  EXPECT_FALSE(g.are_query);
}

// "/" and 23998 letters make 23999 bytes, exactly MAX_TINTA, so the "?" would be byte 24000 and is
// dropped with all that follows. The split sees only what is left and finds no query.
TEST(RequestLine, LongTargetIsCutBeforeTheQuerySplit) {
  std::string t = "GET /" + std::string(23998, 'a') + "?x=1 HTTP/1.1\r\n\r\n";
  LiniaCererii l = citeste_linia(t.c_str());
  EXPECT_EQ(l.tinta.size(), 23999u);
  EXPECT_FALSE(l.are_query);
}

// The limit is inclusive: 314572800 passes and one more gives -1. The twenty-digit length does not
// fit in 64 bits and must end as -1, not wrap into the range. Of two length lines the first
// counts, 7 and not 9.
TEST(BodyLength, FramesPostsAndRefusesBadHeads) {
  struct {
    std::string cap;
    long vrut;
  } cazuri[] = {
      {"POST /a HTTP/1.1\r\nContent-Length: 12\r\n\r\n", 12},
      {"POST /a HTTP/1.1\r\ncontent-length:0\r\n\r\n", 0},
      {"POST /a HTTP/1.1\r\nContent-Length:  \t7\r\nContent-Length: 9\r\n\r\n", 7},
      {"POST /a HTTP/1.1\r\nContent-Length: 314572800\r\n\r\n", 314572800},
      {"POST /a HTTP/1.1\r\nContent-Length: 314572801\r\n\r\n", -1},
      {"POST /a HTTP/1.1\r\nContent-Length: -1\r\n\r\n", -1},
      {"POST /a HTTP/1.1\r\nContent-Length: 99999999999999999999\r\n\r\n", -1},
      {"POST /a HTTP/1.1\r\nHost: x\r\n\r\n", -1},
      {"POST /a HTTP/1.1\r\nContent-Length: 5\r\n", -1},
      {"\r\n\r\nContent-Length: 5\r\n", -1},
      // A header after the empty line belongs to the body.
      {"POST /a HTTP/1.1\r\n\r\nContent-Length: 5\r\n", -1},
  };
  for (const auto& c : cazuri) {
    EXPECT_EQ(lungime_corp(c.cap), c.vrut) << c.cap;
  }
}

// A cross-site navigation may open the page itself, "/" or "/olvi.html", but the same headers on
// "/api/iesire" are refused, and with no-cors so is "/".
TEST(Gate, LetsOnlyThisProgramsOwnPageThrough) {
  struct {
    std::string antete, cale;
    int vrut;
  } cazuri[] = {
      {"", "/api/sterge", 1},
      {"Host: 127.0.0.1:8795\r\n", "/api/sterge", 1},
      {"Host: localhost:8795\r\nOrigin: http://localhost:8795\r\n", "/api/sterge", 1},
      {"Host: evil.example:8795\r\n", "/api/sterge", 0},
      {"Host: 127.0.0.1:9999\r\n", "/api/sterge", 0},
      {"Origin: http://evil.example\r\n", "/api/sterge", 0},
      {"Origin: null\r\n", "/api/masa", 0},
      {"Sec-Fetch-Site: same-origin\r\n", "/api/sterge", 1},
      {"Sec-Fetch-Site: none\r\n", "/api/iesire", 1},
      {"Sec-Fetch-Site: cross-site\r\n", "/api/sterge", 0},
      {"Sec-Fetch-Site: same-site\r\n", "/api/sterge", 0},
      {"Sec-Fetch-Site: cross-site\r\nSec-Fetch-Mode: navigate\r\n", "/", 1},
      {"Sec-Fetch-Site: cross-site\r\nSec-Fetch-Mode: navigate\r\n", "/olvi.html", 1},
      {"Sec-Fetch-Site: cross-site\r\nSec-Fetch-Mode: navigate\r\n", "/api/iesire", 0},
      {"Sec-Fetch-Site: cross-site\r\nSec-Fetch-Mode: no-cors\r\n", "/", 0},
  };
  for (const auto& c : cazuri) {
    // Each line in `antete` brings its own CR LF, so the last one added here makes the empty line
    // that ends the head.
    std::string cap = "GET " + c.cale + " HTTP/1.1\r\n" + c.antete + "\r\n";
    EXPECT_EQ(cerere_permisa(cap, c.cale, 8795), c.vrut) << c.antete << c.cale;
  }
}

// The explicit length 3 keeps the zero byte in the text; from the literal alone it would end at
// "a" and equal the other side. Prefix pairs run both ways round.
TEST(LaunchKey, EqualityLooksAtWholeTexts) {
  struct {
    std::string a, b;
    int vrut;
  } cazuri[] = {
      {"abc", "abc", 1}, {"abc", "abd", 0}, {"abc", "ab", 0},  {"ab", "abc", 0},
      {"", "", 1},       {"", "a", 0},      {"xbc", "abc", 0}, {std::string("a\0b", 3), "a", 0},
  };
  for (const auto& c : cazuri) EXPECT_EQ(chei_egale(c.a, c.b), c.vrut) << c.a << "|" << c.b;
}

// On "/" a right key in the query gives PORNIRE even beside a right cookie; a wrong one leaves the
// decision to the cookie. Cookie and parameter names must match whole, so "xolvi" and "xcheie"
// fail.
TEST(LaunchKey, OnlyTheCookieOrTheWindowsFirstAddressLetsARequestIn) {
  const std::string K = "k3y-0f.th1s_st~rt";
  struct {
    std::string tinta, antete;
    Acces vrut;
  } cazuri[] = {
      {"/api/masa", "", Acces::REFUZ},
      {"/api/masa", "Cookie: olvi=" + K + "\r\n", Acces::INTRA},
      {"/api/masa", "cookie:olvi=" + K + "\r\n", Acces::INTRA},
      {"/api/masa", "Cookie: a=1; olvi=" + K + "; b=2\r\n", Acces::INTRA},
      {"/api/masa", "Cookie: a=1\r\nCookie: olvi=" + K + "\r\n", Acces::INTRA},
      {"/api/masa", "Cookie: olvi=gresit; olvi=" + K + "\r\n", Acces::INTRA},
      {"/api/masa", "Cookie: olvi=" + K + "x\r\n", Acces::REFUZ},
      {"/api/masa", "Cookie: olvi=" + K.substr(1) + "\r\n", Acces::REFUZ},
      {"/api/masa", "Cookie: olvi=\r\n", Acces::REFUZ},
      {"/api/masa", "Cookie: OLVI=" + K + "\r\n", Acces::REFUZ},
      {"/api/masa", "Cookie: xolvi=" + K + "\r\n", Acces::REFUZ},
      {"/api/masa", "Cookie: " + K + "\r\n", Acces::REFUZ},
      {"/api/masa", "X-Cookie: olvi=" + K + "\r\n", Acces::REFUZ},
      {"/api/masa", "Set-Cookie: olvi=" + K + "\r\n", Acces::REFUZ},
      {"/api/masa?cheie=" + K, "", Acces::REFUZ},
      {"/?cheie=" + K, "", Acces::PORNIRE},
      {"/?x=1&cheie=" + K, "", Acces::PORNIRE},
      {"/?cheie=" + K, "Cookie: olvi=" + K + "\r\n", Acces::PORNIRE},
      {"/?cheie=gresit", "", Acces::REFUZ},
      {"/?cheie=" + K + "0", "", Acces::REFUZ},
      {"/?cheie=", "", Acces::REFUZ},
      {"/?xcheie=" + K, "", Acces::REFUZ},
      {"/?cheie=gresit", "Cookie: olvi=" + K + "\r\n", Acces::INTRA},
      {"/olvi.html?cheie=" + K, "", Acces::REFUZ},
      {"/ocr/motor.mjs?cheie=" + K, "", Acces::REFUZ},
      {"/", "", Acces::REFUZ},
  };
  for (const auto& c : cazuri) {
    std::string cap = "GET " + c.tinta + " HTTP/1.1\r\nHost: 127.0.0.1:8795\r\n" + c.antete + "\r\n";
    LiniaCererii l = citeste_linia(cap.c_str());
    EXPECT_EQ(acces_cheie(cap, l.tinta, l.are_query ? l.query.c_str() : nullptr, K), c.vrut)
        << c.tinta << " " << c.antete;
  }
  // A cookie line in the body is not a header.
  std::string corp = "POST /api/importa HTTP/1.1\r\nContent-Length: 20\r\n\r\nCookie: olvi=" + K;
  EXPECT_EQ(acces_cheie(corp, "/api/importa", nullptr, K), Acces::REFUZ);
  // Without a key nothing gets in, not even an empty cookie.
  EXPECT_EQ(acces_cheie("GET / HTTP/1.1\r\nCookie: olvi=\r\n\r\n", "/", "cheie=", ""),
            Acces::REFUZ);
}
