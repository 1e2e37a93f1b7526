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

// The reason a refusal gives is replaced, nothing else: a partial answer
// keeps what it says was done; a reason that already names the network or
// the cloud stays; other answers are no refusals.
TEST(Motiv, OnlyARefusalsReasonIsReplaced) {
  struct {
    const char* corp;
    const char* asteptat;
  } const cazuri[] = {
      {R"({"ok":false,"motiv":"actul nu mai exista"})",
       R"({"ok":false,"motiv":"fisetul nu mai e accesibil"})"},
      {R"({"ok":false,"partial":true,"motiv":"a \"b\" \\ c","mutate":3})",
       R"({"ok":false,"partial":true,"motiv":"fisetul nu mai e accesibil","mutate":3})"},
      {R"({"ok":false,"motiv":"unele acte sunt doar in cloud si nu s-au putut descarca"})",
       R"({"ok":false,"motiv":"unele acte sunt doar in cloud si nu s-au putut descarca"})"},
      {R"({"ok":true,"motiv":"x"})", R"({"ok":true,"motiv":"x"})"},
      {R"({"ok":false,"motiv":"neterminat)", R"({"ok":false,"motiv":"neterminat)"},
  };
  for (const auto& c : cazuri) EXPECT_EQ(cu_motiv(c.corp, MOTIV_RETEA), c.asteptat) << c.corp;
}

// A request during which the network failed does not say that a document
// is gone; the same failure told as "missing" does.
TEST_F(Rute, ARequestInWhichTheNetworkFailedSaysSo) {
  scrie("masa/Scan.pdf", "%PDF-1.4 scan");
  Cerere c;
  std::string q = "cale=masa/Scan.pdf";
  c.q = q.c_str();
  struct {
    const char* plan;
    const char* fisa;
    int fisier;
  } const cazuri[] = {
      {"deschide:1+:lipsa,info:1+:lipsa", R"({"ok":false,"motiv":"actul nu mai exista"})", 404},
      {"deschide:1+:retea,info:1+:retea", R"({"ok":false,"motiv":"fisetul nu mai e accesibil"})", 503},
      {"deschide:1+:nor,info:1+:nor",
       R"({"ok":false,"motiv":"actul e doar in cloud si nu s-a putut descarca"})", 503},
      // A sharing violation that outlasts the retries.
      {"deschide:1+:ocupat,info:1+:ocupat",
       R"({"ok":false,"motiv":"actul e deschis în alt program; închide-l și încearcă din nou"})",
       503},
  };
  for (const auto& k : cazuri) {
    test_cabinet::defecte(k.plan);
    EXPECT_EQ(corp(ruteaza_get("/api/fisa", c)), k.fisa) << k.plan;
    EXPECT_EQ(ruteaza_get("/api/fisier", c).status, k.fisier) << k.plan;
  }
  p_defecte({});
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
