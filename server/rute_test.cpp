// Requests through the route tables with no socket: a handler's answer is
// a value that can be looked at whole.
#include "server/rute.h"

#include <gtest/gtest.h>

#include <string>

#include "server/http.h"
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
  EXPECT_EQ(corp(post),
            R"({"ok":false,"motiv":"cerere necunoscuta","eroare":"cerere_necunoscuta"})");
}

// The reason a refusal gives is replaced with its identifier, nothing
// else: a partial answer keeps what it says was done; a reason that already
// names the network or the cloud stays; other answers are no refusals, nor
// is a body cut short.
TEST(Motiv, OnlyARefusalsReasonAndIdentifierAreReplaced) {
  struct {
    const char* corp;
    const char* asteptat;
  } const cazuri[] = {
      {R"({"ok":false,"motiv":"actul nu mai exista","eroare":"act_lipsa"})",
       R"({"ok":false,"motiv":"fisetul nu mai e accesibil","eroare":"retea"})"},
      {R"({"ok":false,"partial":true,"motiv":"a \"b\" \\ c","eroare":"x","mutate":3})",
       R"({"ok":false,"partial":true,"motiv":"fisetul nu mai e accesibil","eroare":"retea","mutate":3})"},
      {R"({"ok":false,"motiv":"unele acte sunt doar in cloud si nu s-au putut descarca","eroare":"nor_unele"})",
       R"({"ok":false,"motiv":"unele acte sunt doar in cloud si nu s-au putut descarca","eroare":"nor_unele"})"},
      {R"({"ok":false,"motiv":"actul e doar in cloud si nu s-a putut descarca","eroare":"nor"})",
       R"({"ok":false,"motiv":"actul e doar in cloud si nu s-a putut descarca","eroare":"nor"})"},
      {R"({"ok":true,"motiv":"x","eroare":"y"})", R"({"ok":true,"motiv":"x","eroare":"y"})"},
      {R"({"ok":false,"motiv":"neterminat)", R"({"ok":false,"motiv":"neterminat)"},
      {R"({"ok":false,"motiv":"x","eroare":"neterminat)",
       R"({"ok":false,"motiv":"x","eroare":"neterminat)"},
  };
  for (const auto& c : cazuri) EXPECT_EQ(cu_motiv(c.corp, Motiv::RETEA), c.asteptat) << c.corp;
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
      {"deschide:1+:lipsa,info:1+:lipsa",
       R"({"ok":false,"motiv":"actul nu mai exista","eroare":"act_lipsa"})", 404},
      {"deschide:1+:retea,info:1+:retea",
       R"({"ok":false,"motiv":"fisetul nu mai e accesibil","eroare":"retea"})", 503},
      {"deschide:1+:nor,info:1+:nor",
       R"({"ok":false,"motiv":"actul e doar in cloud si nu s-a putut descarca","eroare":"nor"})", 503},
      // A sharing violation that outlasts the retries.
      {"deschide:1+:ocupat,info:1+:ocupat",
       R"({"ok":false,"motiv":"actul e deschis în alt program; închide-l și încearcă din nou","eroare":"ocupat"})",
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
  // Its first block is read already, in the handler's time.
  EXPECT_EQ(r.bucati, std::vector<std::string>{"abc"});
  EXPECT_EQ(std::string(r.tip), "text/plain; charset=utf-8");
  std::string q2 = "cale=../x";
  c.q = q2.c_str();
  EXPECT_EQ(ruteaza_get("/api/fisier", c).status, 404);
}

TEST_F(Rute, ThePageCannotBeFramedByAnotherSite) {
  Cerere c;
  for (const char* cale : {"/", "/olvi.html"}) {
    EXPECT_EQ(ruteaza_get(cale, c).antete, ANTETE_CADRU) << cale;
  }
  EXPECT_EQ(ruteaza_get("/api/versiune", c).antete, "");
}

TEST_F(Rute, TheLaunchKeysAnswersCarryTheCookieOrSayWhereTheKeyIs) {
  Raspuns intra = intrare_cu_cheie("abc123");
  EXPECT_EQ(intra.status, 303);
  EXPECT_EQ(corp(intra), "");
  EXPECT_EQ(intra.antete,
            "Location: /\r\nSet-Cookie: olvi=abc123; HttpOnly; SameSite=Strict; Path=/\r\n"
            "X-Frame-Options: DENY\r\nContent-Security-Policy: frame-ancestors 'none'\r\n");

  for (const char* cale : {"/api/masa", "/api/fisier", "/api/iesire", "/api/"}) {
    Raspuns r = fara_cheie(cale);
    EXPECT_EQ(r.status, 403) << cale;
    EXPECT_EQ(std::string(r.tip), TIP_JSON);
    EXPECT_EQ(corp(r), std::string("{\"ok\":false,\"motiv\":\"") + motiv_text(Motiv::FARA_CHEIE) +
                           "\",\"eroare\":\"fara_cheie\"}");
  }
  for (const char* cale : {"/", "/olvi.html", "/ocr/motor.mjs", "/api", ""}) {
    Raspuns r = fara_cheie(cale);
    EXPECT_EQ(r.status, 403) << cale;
    EXPECT_EQ(std::string(r.tip), "text/html; charset=utf-8");
    EXPECT_NE(corp(r).find("Deschide OLVI din iconița lui"), std::string::npos);
    EXPECT_EQ(r.antete, ANTETE_CADRU);
  }
}

}  // namespace
