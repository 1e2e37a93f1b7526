/*
 * Runs short scripts of writer calls and compares the buffer byte for byte with the expected text.
 * The first test gives each table row a fresh buffer and writer, so no nesting or pending comma
 * passes from one row to the next. The second runs one script twice, in a single buffer and with
 * the text taken out along the way, and expects the joined pieces to equal the whole.
 */
#include "core/json.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

// The writer places every comma itself: none before a container's first
// member, one before each later member, none after a key; strings are
// escaped as b_json escapes them.
TEST(JsonScriitor, PlacesSeparatorsAndEscapes) {
  using J = JsonScriitor;
  struct {
    const char* nume;
    std::function<void(J&)> scrie;
    std::string vrut;
  } cazuri[] = {
      {"empty object", [](J& j) { j.obiect().gata(); }, "{}"},
      {"empty list", [](J& j) { j.lista().gata(); }, "[]"},
      {"one member", [](J& j) { j.obiect().cheie("ok").valoare(true).gata(); },
       "{\"ok\":true}"},
      {"members",
       [](J& j) { j.obiect().cheie("a").valoare("x").cheie("b").valoare(false).cheie("c").valoare(7).gata(); },
       "{\"a\":\"x\",\"b\":false,\"c\":7}"},
      {"list of strings", [](J& j) { j.lista().valoare("a").valoare("").valoare("b").gata(); },
       "[\"a\",\"\",\"b\"]"},
      {"list of empty containers",
       [](J& j) { j.lista().obiect().gata().lista().gata().obiect().gata().gata(); }, "[{},[],{}]"},
      {"empty lists as members",
       [](J& j) { j.obiect().cheie("a").lista().gata().cheie("b").lista().gata().gata(); },
       "{\"a\":[],\"b\":[]}"},
      {"nesting",
       [](J& j) {
         // The outer object and the list stay open here, at depth 2, so the next two statements
         // each add one item to the list.
         j.obiect().cheie("l").lista();
         j.obiect().cheie("c").lista().obiect().cheie("d").valoare(1).gata().gata().gata();
         j.obiect().cheie("c").lista().gata().gata();
         // The first gata() closes the list, so "z" lands in the outer object, where "l" already
         // makes a comma due.
         j.gata().cheie("z").valoare("").gata();
       },
       "{\"l\":[{\"c\":[{\"d\":1}]},{\"c\":[]}],\"z\":\"\"}"},
      {"escaping in values",
       [](J& j) { j.obiect().cheie("k").valoare("a\"b\\c\n\x01").gata(); },
       "{\"k\":\"a\\\"b\\\\c\\u000a\\u0001\"}"},
      {"a NUL ends a string", [](J& j) { j.lista().valoare(std::string("ab\0cd", 5)).gata(); },
       "[\"ab\"]"},
      {"UTF-8 passes as it is", [](J& j) { j.lista().valoare("\xC8\x99" "coal\xC4\x83").gata(); },
       "[\"\xC8\x99" "coal\xC4\x83\"]"},
      {"numbers",
       [](J& j) {
         j.lista().valoare(0).valoare(-12).valoare(int64_t{1} << 40).valoare(size_t{3}).gata();
       },
       "[0,-12,1099511627776,3]"},
      {"null", [](J& j) { j.obiect().cheie("m").nul().cheie("d").valoare("").gata(); },
       "{\"m\":null,\"d\":\"\"}"},
      {"raw fragments", [](J& j) { j.lista().brut("{\"x\":1}").brut("null").valoare("y").gata(); },
       "[{\"x\":1},null,\"y\"]"},
      {"raw member value", [](J& j) { j.obiect().cheie("f").brut("{}").cheie("g").brut("2").gata(); },
       "{\"f\":{},\"g\":2}"},
      {"a value written into the text",
       [](J& j) {
         j.lista().valoare(1);
         // The call places only the comma, due because 1 was written; the flag stays set, so the 3
         // below gets one too.
         j.valoare_in_text() += "{\"n\":2}";
         j.valoare_in_text() += "3";
         j.gata();
       },
       "[1,{\"n\":2},3]"},
      {"a bare top-level value", [](J& j) { j.valoare("t"); }, "\"t\""},
  };
  for (const auto& c : cazuri) {
    Buf b;
    JsonScriitor j(b);
    c.scrie(j);
    EXPECT_EQ(b, c.vrut) << c.nume;
    EXPECT_EQ(j.nivel(), 0u) << c.nume;
  }
}

// The writer appends after what the buffer held, and its text may be moved
// out between two calls (the tree's pieces): the pieces joined are the
// text written in one buffer.
TEST(JsonScriitor, GoesOnAfterItsTextIsMovedOut) {
  auto scrie = [](JsonScriitor& j, std::vector<Buf>* bucati) {
    j.obiect().cheie("a").lista();
    for (int i = 0; i < 5; i++) {
      j.obiect().cheie("i").valoare(i).cheie("c").lista().gata().gata();
      // The object and list opened before the loop are still open at each move, and their comma
      // flags live in the writer, not in the text: the piece for i = 1 is ,{"i":1,"c":[]} with its
      // comma first. clear() brings the moved-from buffer to a known empty state.
      if (bucati) bucati->push_back(std::move(j.text())), j.text().clear();
    }
    j.gata().gata();
  };
  Buf intreg = "x";
  JsonScriitor j1(intreg);
  scrie(j1, nullptr);
  EXPECT_EQ(intreg.substr(0, 9), "x{\"a\":[{\"");
  Buf b = "x";
  JsonScriitor j2(b);
  std::vector<Buf> bucati;
  scrie(j2, &bucati);
  std::string unite;
  for (const Buf& p : bucati) unite += p;
  // b holds the closing ]} written after the last move, so it is joined last.
  EXPECT_EQ(unite + b, intreg);
}
