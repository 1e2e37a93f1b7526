/*
 * Checks how entry names are read, ordered, cleaned and made unique. The Nume tests work on
 * strings and in-memory entries: each runs a table of inputs and expected results through one or a
 * few functions, so a new rule usually means a new row. The LocLiber tests need real files and
 * folders, which the Cabinet fixture provides, because loc_liber's answer depends on what already
 * exists in the target folder. Many expectations depend on byte values and byte lengths, so the
 * non-ASCII literals must stay UTF-8.
 */
#include "cabinet/nume.h"

#include "tests/support/test_cabinet.h"

namespace {

using test_cabinet::Cabinet;

// Only the name and the folder flag are set, so a case built with this can depend on nothing else
// in the entry.
Intrare I(const std::string& nume, int folder) {
  Intrare e;
  e.nume = nume;
  e.e_folder = folder;
  return e;
}

// One name with its expected reading. A numar of -1 means no position, while 0 is a real one, as
// the folder "0000" shows.
struct Gramatica {
  const char* nume;
  int folder;
  int numar;
  const char* rest;  // display part
};

TEST(Nume, GrammarReadsPositionAndRest) {
  // Two to four digits count as a position, so "5 - x.pdf" and "12345 - x.pdf" have none. A file
  // needs " - " after the digits, but a folder needs just a space, which is why the folder "05 -
  // Casa" keeps "- Casa". A bare four-digit folder is a number and still shows its whole name; a
  // bare "05" is not.
  const Gramatica cazuri[] = {
      {"2023", 1, 2023, "2023"},
      {"0000", 1, 0, "0000"},
      {"2023", 0, -1, "2023"},
      {"2023 - Raport.pdf", 0, 2023, "Raport.pdf"},
      {"2023 Casa", 1, 2023, "Casa"},
      {"05 Casa", 1, 5, "Casa"},
      {"05", 1, -1, "05"},
      {"05 ", 1, 5, ""},
      {"05 - x.pdf", 0, 5, "x.pdf"},
      {"05 - Casa", 1, 5, "- Casa"},
      {"05 x.pdf", 0, -1, "05 x.pdf"},
      {"05-x.pdf", 0, -1, "05-x.pdf"},
      {"05 -x.pdf", 0, -1, "05 -x.pdf"},
      {"5 - x.pdf", 0, -1, "5 - x.pdf"},
      {"12345 - x.pdf", 0, -1, "12345 - x.pdf"},
      {"12345", 1, -1, "12345"},
      {"0001 - x.pdf", 0, 1, "x.pdf"},
      {"005 x", 1, 5, "x"},
      {"07 - Încheiere ședință.pdf", 0, 7, "Încheiere ședință.pdf"},
      {"99 Țară", 1, 99, "Țară"},
      {"ăă - x.pdf", 0, -1, "ăă - x.pdf"},
      {"", 0, -1, ""},
      {"", 1, -1, ""},
  };
  for (const Gramatica& c : cazuri) {
    SCOPED_TRACE(std::string(c.nume) + (c.folder ? " (folder)" : " (file)"));
    // The start value lies past the end of every name in the table, so if a number came back
    // without the offset being set, substr would throw instead of passing by luck.
    size_t rest = 12345;
    EXPECT_EQ(numar_intrare(I(c.nume, c.folder), &rest), c.numar);
    // The offset is checked only when a number was found. For the folder "05 " it is 3, the length
    // of the name, which substr accepts and turns into an empty string.
    if (c.numar >= 0) {
      EXPECT_EQ(std::string(c.nume).substr(rest), c.rest);
    }
    EXPECT_EQ(nume_afisat(I(c.nume, c.folder)), c.rest);
  }
}

TEST(Nume, YearIsExactlyFourAsciiDigits) {
  // The last row holds full-width digits, three bytes each in UTF-8: they look like a year but are
  // not ASCII.
  const std::pair<const char*, int> cazuri[] = {
      {"2023", 1}, {"0000", 1},  {"202", 0}, {"20234", 0},
      {"20a3", 0}, {"2023 ", 0}, {"", 0},    {"２０２３", 0}};
  for (const auto& [nume, an] : cazuri) EXPECT_EQ(este_an(nume), an) << nume;
}

TEST(Nume, SortPutsNumberedFirstThenBytewise) {
  std::vector<Intrare> v = {
      I("10 - b.pdf", 0), I("2023", 1),       I("03 Acte", 1),
      I("zeta.txt", 0),   I("02 - a.pdf", 0), I("Alfa.txt", 0),
      I("alfa.txt", 0),   I("ăsta.txt", 0),   I("03 - b.pdf", 0),
      I("03 - a.pdf", 0), I("99 Final", 1),   I("Șase", 1),
  };
  sorteaza(v);
  std::vector<std::string> nume;
  for (const Intrare& e : v) nume.push_back(e.nume);
  // Numbers compare by value, so 2023 follows 99, and files mix with folders. The three entries
  // numbered 3 fall back to bytes: '-' (0x2D) sorts before 'A' (0x41). Unnumbered names follow,
  // capitals before small letters, and "ă" (0xC4) and "Ș" (0xC8) after all ASCII.
  const std::vector<std::string> asteptat = {
      "02 - a.pdf", "03 - a.pdf", "03 - b.pdf", "03 Acte",
      "10 - b.pdf", "99 Final",   "2023",       "Alfa.txt",
      "alfa.txt",   "zeta.txt",   "ăsta.txt",   "Șase"};
  EXPECT_EQ(nume, asteptat);
  EXPECT_TRUE(cmp_intrari(I("a", 0), I("a", 0)) == 0);
}

TEST(Nume, HighestPositionIgnoresYearFolders) {
  struct Caz {
    std::vector<Intrare> v;
    int maxim;
  };
  // Only a bare year folder is skipped. "2023 Casa" and "2023 - Raport.pdf" carry 2023 as an
  // ordinary position and raise the maximum to it; with no numbered entry the result is 0.
  const Caz cazuri[] = {
      {{I("2023", 1), I("07 - x.pdf", 0), I("03 Acte", 1)}, 7},
      {{}, 0},
      {{I("2022", 1), I("2023", 1), I("doc.pdf", 0)}, 0},
      {{I("2023 Casa", 1), I("04 - a.pdf", 0)}, 2023},
      {{I("2023 - Raport.pdf", 0)}, 2023},
  };
  for (const Caz& c : cazuri) EXPECT_EQ(numar_maxim(c.v), c.maxim);
}

TEST(Nume, StripsOnlyDocumentNumbers) {
  // fara_numar gets no folder flag and applies the file form alone, so "07 Acte" keeps its number.
  const std::pair<const char*, const char*> cazuri[] = {
      {"07 - x.pdf", "x.pdf"},
      {"07 Acte", "07 Acte"},
      {"7 - x.pdf", "7 - x.pdf"},
      {"0012 - Față.pdf", "Față.pdf"},
      {"12345 - x.pdf", "12345 - x.pdf"},
      {"2023", "2023"},
      {"07 - ", ""}};
  for (const auto& [nume, rest] : cazuri) EXPECT_EQ(fara_numar(nume), rest);
}

TEST(Nume, TrimsAndCleansNames) {
  // Only spaces are trimmed; tabs at the ends stay.
  const std::pair<const char*, const char*> spatii[] = {
      {"  a b  ", "a b"}, {"   ", ""}, {"\ta\t", "\ta\t"}, {"ș", "ș"}};
  for (const auto& [in, out] : spatii) {
    std::string s = in;
    tai_spatii(s);
    EXPECT_EQ(s, out);
  }
  // Each forbidden or control byte becomes one dash. Dots and spaces are stripped together from
  // the end, but only spaces from the start: " a/b:c. . " becomes "a-b-c", while " . x" keeps its
  // dot.
  const std::pair<const char*, const char*> curate[] = {
      {" a/b:c. . ", "a-b-c"},
      {"...", ""},
      {"a\tb\x01.pdf", "a-b-.pdf"},
      {"ș*ț?", "ș-ț-"},
      {"<>|\"\\", "-----"},
      {"Raport 2024.pdf", "Raport 2024.pdf"},
      {" . x", ". x"},
  };
  for (const auto& [in, out] : curate) {
    std::string s = in;
    nume_curat(s);
    EXPECT_EQ(s, out) << in;
  }
}

TEST(Nume, NamesTheProgramGivesAreShownAndReachable) {
  struct {
    const char* nume;
    // In these rows a hidden name is also reserved, but not the reverse: "NUL", "com1.pdf" and the
    // empty name are reserved without being hidden.
    int ascuns, rezervat;
    const char* vizibil;
  } const cazuri[] = {
      {"Scan.pdf", 0, 0, "Scan.pdf"},
      {"Factura..pdf", 0, 0, "Factura..pdf"},
      {"Contract... chirie.pdf", 0, 0, "Contract... chirie.pdf"},
      {"~Scan.pdf", 1, 1, "Scan.pdf"},
      {".scan.pdf", 1, 1, "scan.pdf"},
      {"~Scan.nou", 1, 1, "Scan.nou"},
      {"~$Contract.docx", 1, 1, "$Contract.docx"},
      {" ~ .x.pdf", 0, 0, "x.pdf"},
      {".pdf", 1, 1, "pdf"},
      {"desktop.ini", 1, 1, "desktop.ini"},
      {"THUMBS.DB", 1, 1, "THUMBS.DB"},
      {"NUL", 0, 1, "NUL"},
      {"com1.pdf", 0, 1, "com1.pdf"},
      {"NULL.pdf", 0, 0, "NULL.pdf"},
      {"x.pdf. .", 0, 0, "x.pdf"},
      {"a/b\\c\x01.pdf", 0, 0, "a-b-c-.pdf"},
      {"~", 1, 1, ""},
      {"", 0, 1, ""},
  };
  for (const auto& c : cazuri) {
    EXPECT_EQ(nume_ascuns(c.nume), c.ascuns) << c.nume;
    EXPECT_EQ(nume_rezervat(c.nume), c.rezervat) << c.nume;
    EXPECT_EQ(nume_vizibil(c.nume), c.vizibil) << c.nume;
  }
}

TEST(Nume, AcceptsFolderNamesByBytes) {
  std::string ro60, ro61;
  // "ă" takes two bytes, so 60 of them fill the 120-byte limit exactly and the 61st passes it,
  // although both names are far below 120 letters.
  for (int i = 0; i < 60; i++) ro60 += "ă";
  ro61 = ro60 + "ă";
  const std::pair<std::string, int> cazuri[] = {{std::string(120, 'a'), 1},
                                                {std::string(121, 'a'), 0},
                                                {ro60, 1},
                                                {ro61, 0},
                                                {"", 0},
                                                {" a", 0},
                                                {"a.", 0},
                                                {"a ", 0},
                                                {"a|b", 0},
                                                {"a\x1f", 0},
                                                {"Școală", 1},
                                                {".git", 1},
                                                {"a b", 1},
                                                {"a/b", 0}};
  for (const auto& [nume, bun] : cazuri) EXPECT_EQ(nume_bun(nume), bun) << nume;
}

class LocLiber : public Cabinet {};

TEST_F(LocLiber, NumbersTakenNames) {
  // The dot counts towards the extension's length. At 40 bytes the ending no longer counts as an
  // extension and the number goes after the whole name; at 39 it still goes before the dot.
  std::string ext40 = "a." + std::string(39, 'x');  // extension of 40 bytes
  std::string ext39 = "b." + std::string(38, 'x');  // extension of 39 bytes
  struct Caz {
    std::vector<std::string> exista;
    std::string nume, rezultat;
  };
  const Caz cazuri[] = {
      {{}, "Scan.pdf", "Scan.pdf"},
      {{"Scan.pdf", "Scan (2).pdf"}, "Scan.pdf", "Scan (3).pdf"},
      {{"Față.pdf"}, "Față.pdf", "Față (2).pdf"},
      {{ext40}, ext40, ext40 + " (2)"},
      {{ext39}, ext39, "b (2)." + std::string(38, 'x')},
      {{".pdf"}, ".pdf", " (2).pdf"},
      {{"arhiva.tar.gz"}, "arhiva.tar.gz", "arhiva.tar (2).gz"},
      {{"fara"}, "fara", "fara (2)"},
  };
  int i = 0;
  for (const Caz& c : cazuri) {
    // Each case gets its own folder, so files made for one row cannot take a name in another.
    std::string rel = "masa/c" + std::to_string(i++);
    folder(rel);
    for (const std::string& n : c.exista) scrie(rel + "/" + n, "x");
    std::string out;
    EXPECT_EQ(loc_liber(cale(rel), c.nume, out), 1) << c.nume;
    EXPECT_EQ(out, uneste(cale(rel), c.rezultat));
  }
}

TEST_F(LocLiber, FoldersAndReservedNamesTakeTheirNames) {
  folder("masa/Asigurare.pdf");
  folder("masa/aduse");
  // Reserved names go straight to "(2)" though nothing on disk holds them; "Factura..pdf" is free
  // and not reserved, so it stays as it is.
  struct {
    const char* nume;
    const char* rezultat;
  } const cazuri[] = {
      {"Asigurare.pdf", "Asigurare (2).pdf"},  // a folder holds it
      {"aduse", "aduse (2)"},
      {"NUL", "NUL (2)"},                      // devices, on both systems
      {"com1.pdf", "com1 (2).pdf"},
      {"desktop.ini", "desktop (2).ini"},      // names the listing hides
      {"Thumbs.db", "Thumbs (2).db"},
      {"", " (2)"},
      {"Factura..pdf", "Factura..pdf"},
  };
  for (const auto& c : cazuri) {
    std::string out;
    EXPECT_EQ(loc_liber(MASA, c.nume, out), 1) << c.nume;
    EXPECT_EQ(out, uneste(MASA, c.rezultat)) << c.nume;
  }
}

TEST_F(LocLiber, CutsLongNamesTo299Bytes) {
  std::string out;
  EXPECT_EQ(loc_liber(MASA, std::string(400, 'n'), out), 1);
  // The cut applies to the name alone, not to the joined path.
  EXPECT_EQ(out, uneste(MASA, std::string(299, 'n')));
}

TEST_F(LocLiber, CaseFollowsTheFileSystem) {
  scrie("masa/Scan.pdf", "x");
  std::string out;
  EXPECT_EQ(loc_liber(MASA, "scan.pdf", out), 1);
  // Windows finds "Scan.pdf" under "scan.pdf"; Linux keeps the two apart.
  EXPECT_EQ(
      out, uneste(MASA, test_cabinet::windows() ? "scan (2).pdf" : "scan.pdf"));
}

TEST_F(LocLiber, FailsWhenEveryVariantIsTaken) {
  scrie("masa/Scan.pdf", "");
  // Numbering starts at 2 and MAX_VARIANTA itself is still tried, so the loop must include it to
  // leave no gap.
  for (int i = 2; i <= MAX_VARIANTA; i++)
    scrie("masa/Scan (" + std::to_string(i) + ").pdf", "");
  // Filled beforehand so that the check below proves a failed search empties the result.
  std::string out = "nefolosit";
  EXPECT_EQ(loc_liber(MASA, "Scan.pdf", out), 0);
  EXPECT_TRUE(out.empty());
  // One gap is found again.
  std::filesystem::remove(test_cabinet::P(cale("masa/Scan (999).pdf")));
  EXPECT_EQ(loc_liber(MASA, "Scan.pdf", out), 1);
  EXPECT_EQ(out, uneste(MASA, "Scan (999).pdf"));
}

}  // namespace
