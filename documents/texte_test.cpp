// The text routes through the route tables, and the text's fate when its
// document is deleted.
#include "documents/texte.h"

#include <string>

#include "cabinet/amprente.h"
#include "cabinet/texte.h"
#include "server/rute.h"
#include "tests/support/test_cabinet.h"

namespace {

using test_cabinet::Cabinet;
using test_cabinet::corp;

class TexteActe : public Cabinet {
 protected:
  static std::string amp(const std::string& rel) {
    std::string v;
    EXPECT_EQ(calculeaza_amprenta(cale(rel), v), 1);
    return v;
  }
  static Raspuns get(const std::string& ruta, const std::string& q) {
    Cerere c;
    c.q = q.c_str();
    return ruteaza_get(ruta, c);
  }
  // POST /api/texte/salveaza with `text` as the received body.
  static std::string salveaza(const std::string& q, const std::string& text, bool intreg = true) {
    std::string f = uneste(TEHNIC, "corp.test");
    std::ofstream(test_cabinet::P(f), std::ios::binary) << text;
    Cerere c;
    c.q = q.c_str();
    c.corp = f;
    c.lung = text.size();
    c.corp_intreg = intreg;
    return corp(ruteaza_post("/api/texte/salveaza", c));
  }
  // The listing as the answer holds it: its objects in a list, "[...]".
  bool listeaza(Sesiune& ses, Buf& acte, std::chrono::milliseconds limita) {
    acte.clear();
    JsonScriitor j(acte);
    j.lista();
    bool complet = acte_cu_amprente(ses, j, limita);
    j.gata();
    return complet;
  }
  std::string text_al(const std::string& a) {
    texte_goleste(s);
    Text* t = text_dupa_amprenta(s, a);
    return t ? t->fel + ":" + t->text : "-";
  }
};

TEST_F(TexteActe, TheListingGivesEveryDocumentWithItsFingerprint) {
  scrie("masa/Scan.pdf", "scan");
  scrie("ACTE/01 Casa/01 - Contract.pdf", "contract");
  scrie("ACTE/01 Casa/2023/01 - Factura.pdf", "factura");
  std::string r = corp(get("/api/texte/acte", ""));
  EXPECT_EQ(r, "{\"ok\":true,\"acte\":["
               "{\"cale\":\"masa/Scan.pdf\",\"amprenta\":\"" + amp("masa/Scan.pdf") + "\"},"
               "{\"cale\":\"ACTE/01 Casa/01 - Contract.pdf\",\"amprenta\":\"" +
                   amp("ACTE/01 Casa/01 - Contract.pdf") + "\"},"
               "{\"cale\":\"ACTE/01 Casa/2023/01 - Factura.pdf\",\"amprenta\":\"" +
                   amp("ACTE/01 Casa/2023/01 - Factura.pdf") + "\"}"
               "],\"complet\":true}");
  // They are cached now: the register file holds them.
  EXPECT_NE(tehnic("amprente.txt").find("ACTE/01 Casa/01 - Contract.pdf\t"), std::string::npos);
}

TEST_F(TexteActe, FingerprintsLeftOverByTheTimeLimitComeWithTheNextListing) {
  scrie("masa/a.pdf", "a");
  scrie("masa/b.pdf", "b");
  Buf acte;
  EXPECT_FALSE(listeaza(s, acte, std::chrono::milliseconds(0)));
  EXPECT_EQ(acte, "[{\"cale\":\"masa/a.pdf\",\"amprenta\":\"\"},"
                  "{\"cale\":\"masa/b.pdf\",\"amprenta\":\"\"}]");
  EXPECT_TRUE(listeaza(s, acte, LIMITA_AMPRENTE));
  // Cached ones need no time at all.
  EXPECT_TRUE(listeaza(s, acte, std::chrono::milliseconds(0)));
  EXPECT_EQ(acte, "[{\"cale\":\"masa/a.pdf\",\"amprenta\":\"" + amp("masa/a.pdf") +
                      "\"},{\"cale\":\"masa/b.pdf\",\"amprenta\":\"" + amp("masa/b.pdf") + "\"}]");
}

TEST_F(TexteActe, ATextIsSavedUnderItsDocumentsContentAndAllTextsComeBack) {
  scrie("masa/Scan.jpg", "imagine");
  std::string a = amp("masa/Scan.jpg");
  EXPECT_EQ(salveaza("cale=masa/Scan.jpg&fel=ocr&amprenta=" + a, "Asigurare\nRCA B 123 ABC"),
            "{\"ok\":true}");
  EXPECT_EQ(text_al(a), "ocr:Asigurare RCA B 123 ABC");
  EXPECT_EQ(corp(get("/api/texte", "")),
            "{\"ok\":true,\"texte\":[{\"amprenta\":\"" + a +
                "\",\"fel\":\"ocr\",\"text\":\"Asigurare RCA B 123 ABC\"}]}");
}

TEST_F(TexteActe, SavingRefusesWhatItCannotKeepFaithfully) {
  scrie("masa/Scan.jpg", "imagine");
  std::string a = amp("masa/Scan.jpg");
  const struct {
    std::string q;
    bool intreg;
    const char* refuz;
  } cazuri[] = {
      {"cale=../x&fel=ocr&amprenta=" + a, true,
       R"({"ok":false,"motiv":"cale nepermisa","eroare":"cale_nepermisa"})"},
      {"cale=GHID.pdf&fel=ocr&amprenta=" + a, true,
       R"({"ok":false,"motiv":"cale nepermisa","eroare":"cale_nepermisa"})"},
      {"cale=ACTE&fel=ocr&amprenta=" + a, true,
       R"({"ok":false,"motiv":"cale nepermisa","eroare":"cale_nepermisa"})"},
      {"cale=masa/Scan.jpg&fel=citit&amprenta=" + a, true,
       R"({"ok":false,"motiv":"fel de citire necunoscut","eroare":"fel_necunoscut"})"},
      {"cale=masa/lipsa.jpg&fel=ocr&amprenta=" + a, true,
       R"({"ok":false,"motiv":"actul nu mai exista","eroare":"act_lipsa"})"},
      {"cale=masa/Scan.jpg&fel=ocr&amprenta=14650fb0739d0383", true,
       R"({"ok":false,"motiv":"actul s-a schimbat intre timp","eroare":"act_schimbat"})"},
      {"cale=masa/Scan.jpg&fel=ocr&amprenta=" + a, false,
       R"({"ok":false,"motiv":"textul nu a ajuns intreg la olvi.exe","eroare":"text_incomplet"})"},
  };
  for (const auto& c : cazuri) EXPECT_EQ(salveaza(c.q, "text", c.intreg), c.refuz) << c.q;
  EXPECT_FALSE(exista("tehnic/texte"));
}

TEST_F(TexteActe, AFailedWriteIsRefused) {
  scrie("masa/Scan.jpg", "imagine");
  std::string a = amp("masa/Scan.jpg");
  scrie("tehnic/texte", "un fisier in locul folderului");
  EXPECT_EQ(salveaza("cale=masa/Scan.jpg&fel=ocr&amprenta=" + a, "text"),
            R"({"ok":false,"motiv":"nu pot scrie textul in tehnic","eroare":"text_nescris"})");
}

TEST_F(TexteActe, DeletingForGoodDropsTheTextOnlyWithTheLastFileOfThatContent) {
  scrie("masa/a.pdf", "acelasi");
  scrie("masa/b.pdf", "acelasi");
  scrie("masa/c.pdf", "altul");
  std::string ab = amp("masa/a.pdf"), c = amp("masa/c.pdf");
  Buf acte;
  listeaza(s, acte, LIMITA_AMPRENTE);
  text_pune(s, ab, "ocr", "comun");
  text_pune(s, c, "ocr", "al lui c");
  ASSERT_EQ(texte_scrie(s), 1);

  EXPECT_EQ(corp(get("/api/sterge", "cale=masa/a.pdf")), "{\"ok\":true}");
  EXPECT_EQ(text_al(ab), "ocr:comun");  // b.pdf still has it
  EXPECT_EQ(corp(get("/api/sterge", "cale=masa/c.pdf&pastrez=1")), "{\"ok\":true}");
  EXPECT_EQ(text_al(c), "ocr:al lui c");  // in the trash, it keeps its text
  EXPECT_EQ(corp(get("/api/sterge", "cale=masa/b.pdf&pastrez=0")), "{\"ok\":true}");
  EXPECT_EQ(text_al(ab), "-");
}

TEST_F(TexteActe, ABroughtOutCopyDeletedWithItsOriginalTakesTheText) {
  scrie("ACTE/01 Casa/01 - Act.pdf", "act");
  std::string a = amp("ACTE/01 Casa/01 - Act.pdf");
  texte_goleste(s);
  text_pune(s, a, "strat", "Act de proprietate");
  ASSERT_EQ(texte_scrie(s), 1);
  EXPECT_NE(corp(get("/api/adu", "cai=ACTE/01 Casa/01 - Act.pdf")).find("\"ok\":true"),
            std::string::npos);
  std::string copie = "masa/aduse/" + nume_din(ADUSE).at(0);
  // The copy goes, the original stays: so does the text.
  EXPECT_EQ(corp(get("/api/sterge", "cale=" + copie + "&pastrez=2")), "{\"ok\":true}");
  EXPECT_EQ(text_al(a), "strat:Act de proprietate");
  get("/api/adu", "cai=ACTE/01 Casa/01 - Act.pdf");
  copie = "masa/aduse/" + nume_din(ADUSE).at(0);
  EXPECT_EQ(corp(get("/api/sterge", "cale=" + copie + "&pastrez=0")), "{\"ok\":true}");
  EXPECT_FALSE(exista("ACTE/01 Casa/01 - Act.pdf"));
  EXPECT_EQ(text_al(a), "-");
}

}  // namespace
