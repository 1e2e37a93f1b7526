// Requests through the route tables with no socket: a handler's answer is
// a value that can be looked at whole.
#include "server/rute.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/test_cabinet.h"

namespace {

using test_cabinet::Cabinet;
using test_cabinet::corp;

class Rute : public Cabinet {};

TEST_F(Rute, UnknownPathsGetTheirFixedAnswers) {
  Cerere c;
  Raspuns get = ruteaza_get("/api/nimic", c);
  EXPECT_EQ(get.status, 404);
  EXPECT_EQ(corp(get), "?");
  Raspuns post = ruteaza_post("/api/structura", c);
  EXPECT_EQ(post.status, 200);
  EXPECT_EQ(corp(post), "{\"ok\":false,\"motiv\":\"cerere necunoscuta\"}");
}

TEST_F(Rute, AHandlerAnswersAndChangesTheCabinetWithoutASocket) {
  scrie("masa/Scan.pdf", "%PDF-1.4 scan");
  folder("ACTE/01 Casa");
  Cerere c;
  std::string q = "cale=masa/Scan.pdf&sub=01";
  c.q = q.c_str();
  Raspuns r = ruteaza_get("/api/salveaza", c);
  EXPECT_EQ(std::string(r.tip), TIP_JSON);
  EXPECT_EQ(corp(r), "{\"ok\":true,\"cod\":\"01.01\",\"suprascris\":false,\"mutat\":false}");
  EXPECT_TRUE(exista("ACTE/01 Casa/01 - Scan.pdf"));
  EXPECT_FALSE(exista("masa/Scan.pdf"));
}

TEST_F(Rute, AFileAnswerCarriesTheOpenFileAndItsSize) {
  scrie("masa/a.txt", "abc");
  Cerere c;
  std::string q = "cale=masa/a.txt";
  c.q = q.c_str();
  Raspuns r = ruteaza_get("/api/fisier", c);
  ASSERT_TRUE(r.fisier);
  EXPECT_EQ(r.marime, 3);
  EXPECT_EQ(std::string(r.tip), "text/plain; charset=utf-8");
  std::string q2 = "cale=../x";
  c.q = q2.c_str();
  EXPECT_EQ(ruteaza_get("/api/fisier", c).status, 404);
}

}  // namespace
