// Refusals as a reader gets them: the text escaped as JSON, the variable
// part filled in, the identifier right after the text.
#include "core/motive.h"

#include <gtest/gtest.h>

#include <string>

#include "core/api.h"

namespace {

std::string corp(const Raspuns& r) { return corp_intreg(r); }

TEST(Motive, ARefusalCarriesItsTextAndIdentifier) {
  struct {
    Raspuns r;
    const char* asteptat;
  } const cazuri[] = {
      {refuza(Motiv::ACT_LIPSA),
       R"({"ok":false,"motiv":"actul nu mai exista","eroare":"act_lipsa"})"},
      // Quotes and backslashes of the text are escaped; the identifier needs none.
      {refuza(Motiv::NUME_NEPERMIS),
       R"({"ok":false,"motiv":"nume nepermis: fara \\ / : * ? \" < > | si fara punct sau spatiu la sfarsit","eroare":"nume_nepermis"})"},
      {refuza(Motiv::FISE_NECITITE),
       R"({"ok":false,"motiv":"nu pot citi tehnic\\date.txt","eroare":"fise_necitite"})"},
      // The variable part goes where the row's "%s" is, escaped as well.
      {refuza(Motiv::DOAR_CITIRE, "pe BIROU (utilizatorul \"ana\")"),
       R"({"ok":false,"motiv":"fisetul e deschis pe BIROU (utilizatorul \"ana\"): aici doar il poti citi","eroare":"doar_citire"})"},
  };
  for (const auto& c : cazuri) {
    EXPECT_EQ(c.r.status, 200);
    EXPECT_EQ(corp(c.r), c.asteptat);
  }
}

TEST(Motive, AWrittenAnswerPutsTheIdentifierAfterTheText) {
  Buf b;
  JsonScriitor j(b);
  j.obiect().cheie("ok").valoare(false);
  b_motiv(j, Motiv::DOAR_CITIRE, "PC-\"x\"");
  j.cheie("unde").valoare("x").gata();
  EXPECT_EQ(b, std::string("{\"ok\":false,\"motiv\":") + [] {
    Buf t;
    b_json(t, motiv_text(Motiv::DOAR_CITIRE, "PC-\"x\""));
    return t;
  }() + ",\"eroare\":\"" + eroare(Motiv::DOAR_CITIRE) + "\",\"unde\":\"x\"}");
}

TEST(Motive, AHandBuiltAnswerPutsTheIdentifierAfterTheText) {
  Buf b = "{\"ok\":false,\"partial\":true,";
  b_motiv(b, Motiv::SALVARE_PARTIALA);
  b += ",\"unde\":\"x\"}";
  EXPECT_EQ(
      b,
      R"j({"ok":false,"partial":true,"motiv":"unele fisiere nu s-au putut copia (disc plin?)","eroare":"salvare_partiala","unde":"x"})j");
}

}  // namespace
