#include "cabinet/amprente.h"

#include "tests/support/test_cabinet.h"

namespace {

using test_cabinet::Cabinet;

class Amprente : public Cabinet {};

// A session that has not loaded the register reads it at its first use
// (a walk of numbered documents never needs it), so what it adds is saved
// beside the rows it found.

TEST_F(Amprente, LoadedAtFirstUse) {
  const std::string a = "masa/a.pdf\t3\t5\taaaaaaaaaaaaaaaa\n";
  scrie_tehnic("amprente.txt", a);
  {
    Sesiune t;
    std::string v;
    EXPECT_TRUE(amprenta_stiuta(t, "masa/a.pdf", 3, 5, v));
    EXPECT_EQ(v, "aaaaaaaaaaaaaaaa");
  }
  {
    Sesiune t;
    amprenta_pune(t, "masa/b.pdf", 1, 2, "bbbbbbbbbbbbbbbb");
    amprente_scrie(t);
  }
  EXPECT_EQ(tehnic("amprente.txt"), a + "masa/b.pdf\t1\t2\tbbbbbbbbbbbbbbbb\n");
}

TEST_F(Amprente, KnownFingerprints) {
  std::string mare(200000, '\0');
  for (size_t i = 0; i < mare.size(); i++) mare[i] = char(i * 7 + i / 300);
  const uint64_t h_mare =
      fnv_adauga(FNV_START, reinterpret_cast<const unsigned char*>(mare.data()),
                 mare.size());
  const std::pair<std::string, std::string> cazuri[] = {
      {"", "14650fb0739d0383"},
      {"abc", "e16801510db89efd"},
      {mare, amprenta_hex(h_mare)},  // spans several 64 KiB blocks
  };
  int i = 0;
  for (const auto& [continut, asteptat] : cazuri) {
    std::string cale = scrie("masa/f" + std::to_string(i++), continut);
    std::string v;
    EXPECT_EQ(calculeaza_amprenta(cale, v), 1);
    EXPECT_EQ(v, asteptat);
  }
  EXPECT_EQ(amprenta_hex(0x1), "0000000000000001");
  std::string v = "neatins";
  EXPECT_EQ(calculeaza_amprenta(cale("masa/lipsa"), v), 0);
  EXPECT_EQ(calculeaza_amprenta(MASA, v), 0);  // a folder does not open
}

TEST_F(Amprente, SameSizeAndTimeAreNotReadAgain) {
  std::string c = scrie("masa/Față.pdf", "abc");
  std::string v;
  ASSERT_EQ(amprenta(s, "masa/Față.pdf", c, 3, 100, v), 1);
  EXPECT_EQ(v, "e16801510db89efd");
  ASSERT_EQ(s.amprente.size(), 1u);
  EXPECT_EQ(s.amprente_schimbate, 1);

  // Same size and time: the cached value, even with the file gone.
  s.amprente_schimbate = 0;
  std::filesystem::remove(test_cabinet::P(c));
  EXPECT_EQ(amprenta(s, "masa/Față.pdf", c, 3, 100, v), 1);
  EXPECT_EQ(v, "e16801510db89efd");
  EXPECT_EQ(s.amprente_schimbate, 0);

  // A new time must read the file; unreadable: failure, row as it was.
  EXPECT_EQ(amprenta(s, "masa/Față.pdf", c, 3, 101, v), 0);
  EXPECT_EQ(s.amprente[0].modificat, 100);
  EXPECT_EQ(s.amprente_schimbate, 0);

  // Touched with the same content: hashed again, same value, row updated.
  scrie("masa/Față.pdf", "abc");
  EXPECT_EQ(amprenta(s, "masa/Față.pdf", c, 3, 101, v), 1);
  EXPECT_EQ(v, "e16801510db89efd");
  EXPECT_EQ(s.amprente[0].modificat, 101);
  EXPECT_EQ(s.amprente_schimbate, 1);

  // Another path with the same content gets its own row, same value.
  std::string d = scrie("masa/alt.pdf", "abc");
  EXPECT_EQ(amprenta(s, "masa/alt.pdf", d, 3, 5, v), 1);
  EXPECT_EQ(v, "e16801510db89efd");
  EXPECT_EQ(s.amprente.size(), 2u);
  EXPECT_EQ(amprenta(s, "masa/nu-exista", cale("masa/nu-exista"), 0, 0, v), 0);
  EXPECT_EQ(s.amprente.size(), 2u);
}

TEST_F(Amprente, RegisterRoundTrip) {
  s.amprente.adauga("masa/Față.pdf", 3, 133500000000000000LL, "e16801510db89efd");
  s.amprente.adauga("", 1, 2, "0000000000000000");  // dead: not saved
  s.amprente.adauga("ACTE/05 Casa/03 - x.pdf", 0, -5, "14650fb0739d0383");
  s.amprente_schimbate = 1;
  amprente_scrie(s);
  EXPECT_EQ(s.amprente_schimbate, 0);
  const std::string fisier =
      "masa/Față.pdf\t3\t133500000000000000\te16801510db89efd\n"
      "ACTE/05 Casa/03 - x.pdf\t0\t-5\t14650fb0739d0383\n";
  EXPECT_EQ(tehnic("amprente.txt"), fisier);
  EXPECT_FALSE(exista("tehnic/amprente.nou"));

  amprente_citeste(s);
  ASSERT_EQ(s.amprente.size(), 2u);
  EXPECT_EQ(s.amprente[1].cale(), "ACTE/05 Casa/03 - x.pdf");
  EXPECT_EQ(s.amprente[1].modificat, -5);

  // Nothing changed: nothing written.
  scrie_tehnic("amprente.txt", "altceva");
  amprente_scrie(s);
  EXPECT_EQ(tehnic("amprente.txt"), "altceva");
}

TEST_F(Amprente, MalformedLines) {
  const std::string lung(1023, 'p');  // a full piece: the rest is a new line
  scrie_tehnic("amprente.txt",
               "a\t1\t2\t0123456789abcdef\n"
               "doua\t1\t2\n"
               "c\tabc\t5\tffff\r\n"
               "\n"
               "\t1\t2\tmort\n"
               "d\t-7\t99999999999999999999\t0123456789abcdef0123\n" +
                   lung +
                   "\t9\t9\tbucata\n"
                   "e\t 12x\t+3\t\n"
                   "fara tab\n"
                   "f\t1\t2\t3\t4");
  amprente_citeste(s);
  struct Rand {
    const char* cale;
    int64_t marime, modificat;
    const char* valoare;
  };
  const Rand asteptat[] = {
      {"a", 1, 2, "0123456789abcdef"},
      {"c", 0, 5, "ffff"},
      {"", 1, 2, "mort"},
      {"d", -7, INT64_MAX, "0123456789abcdef"},
      {"", 9, 9, "bucata"},
      {"e", 12, 3, ""},
      {"f", 1, 2, "3\t4"},
  };
  ASSERT_EQ(s.amprente.size(), std::size(asteptat));
  for (size_t i = 0; i < s.amprente.size(); i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(s.amprente[i].cale(), asteptat[i].cale);
    EXPECT_EQ(s.amprente[i].marime, asteptat[i].marime);
    EXPECT_EQ(s.amprente[i].modificat, asteptat[i].modificat);
    EXPECT_EQ(s.amprente[i].valoare, asteptat[i].valoare);
  }
  // A size that read as 0 is recomputed at the next lookup.
  std::string v;
  std::string c = scrie("c", "abc");
  EXPECT_EQ(amprenta(s, "c", c, 3, 5, v), 1);
  EXPECT_EQ(v, "e16801510db89efd");
  // Dead rows vanish at the save.
  amprente_scrie(s);
  std::string f = tehnic("amprente.txt");
  EXPECT_EQ(f.find("mort"), std::string::npos);
  EXPECT_EQ(f.find("bucata"), std::string::npos);
  EXPECT_NE(f.find("c\t3\t5\te16801510db89efd\n"), std::string::npos);
}

TEST_F(Amprente, FailedSaveKeepsOldFileAndFlag) {
  scrie_tehnic("amprente.txt", "vechi\t1\t2\t0123456789abcdef\n");
  folder("tehnic/amprente.nou");  // the temporary file cannot be made
  s.amprente.adauga("nou", 1, 2, "0123456789abcdef");
  s.amprente_schimbate = 1;
  amprente_scrie(s);
  EXPECT_EQ(s.amprente_schimbate, 1);
  EXPECT_EQ(tehnic("amprente.txt"), "vechi\t1\t2\t0123456789abcdef\n");
  std::filesystem::remove(test_cabinet::P(uneste(TEHNIC, "amprente.nou")));
  amprente_scrie(s);
  EXPECT_EQ(s.amprente_schimbate, 0);
  EXPECT_EQ(tehnic("amprente.txt"), "nou\t1\t2\t0123456789abcdef\n");
}

// A document moved or copied through the program takes its row along,
// so a search by content finds it at its new place before any listing.
TEST_F(Amprente, RowsFollowMovedDocuments) {
  const std::string abc = "e16801510db89efd", alt = "1111111111111111";
  struct Caz {
    const char* nume;
    bool rand_la_fel;    // the old place's row is for the file's size and time
    const char* stiuta;  // what the caller knows
    bool fisier;         // the file is at its new place
    const char* dupa;    // the new place's fingerprint after; "" no row
  };
  const Caz cazuri[] = {
      {"old row of its size and time, not read again", true, "", true, alt.c_str()},
      {"old row of another time: the file is read", false, "", true, abc.c_str()},
      {"the caller's value", false, alt.c_str(), true, alt.c_str()},
      {"not at its new place: nothing", true, "", false, ""},
  };
  for (const Caz& c : cazuri) {
    SCOPED_TRACE(c.nume);
    std::filesystem::remove(test_cabinet::P(uneste(TEHNIC, "amprente.txt")));
    std::filesystem::remove(test_cabinet::P(cale("STERS/x.pdf")));
    int64_t marime = 0, modificat = 0;
    if (c.fisier) {
      std::string la = scrie("STERS/x.pdf", "abc");
      ASSERT_TRUE(p_info(la, &marime, &modificat));
    }
    s.amprente.goleste();
    s.amprente.adauga("masa/x.pdf", marime, c.rand_la_fel ? modificat : modificat + 1, alt);
    s.amprente_schimbate = true;
    amprente_scrie(s);
    amprenta_urmeaza(s, "masa/x.pdf", "STERS/x.pdf", cale("STERS/x.pdf"), c.stiuta);
    amprente_citeste(s);
    const Amp* a = s.amprente.cauta("STERS/x.pdf");
    EXPECT_EQ(a ? a->valoare : "", c.dupa);
    if (a) {
      EXPECT_EQ(a->modificat, modificat);
    }
  }
}

TEST_F(Amprente, RowsFollowARenamedFolder) {
  s.amprente.adauga("ACTE/05 Casa/a.pdf", 1, 2, "aaaaaaaaaaaaaaaa");
  s.amprente.adauga("ACTE/05 Casare/b.pdf", 1, 2, "bbbbbbbbbbbbbbbb");
  s.amprente.adauga("ACTE/05 Casa/2023/c.pdf", 3, 4, "cccccccccccccccc");
  s.amprente.adauga("ACTE/05 Acasa/a.pdf", 9, 9, "9999999999999999");  // stale
  s.amprente_schimbate = true;
  amprente_scrie(s);
  amprente_urmeaza_folderul(s, "ACTE/05 Casa", "ACTE/05 Acasa");
  amprente_citeste(s);
  struct Caz {
    const char* cale;
    int64_t modificat;
    const char* valoare;
  };
  const Caz cazuri[] = {
      {"ACTE/05 Acasa/a.pdf", 2, "aaaaaaaaaaaaaaaa"},
      {"ACTE/05 Acasa/2023/c.pdf", 4, "cccccccccccccccc"},
      {"ACTE/05 Casare/b.pdf", 2, "bbbbbbbbbbbbbbbb"},
  };
  for (const Caz& c : cazuri) {
    SCOPED_TRACE(c.cale);
    const Amp* a = s.amprente.cauta(c.cale);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->modificat, c.modificat);
    EXPECT_EQ(a->valoare, c.valoare);
  }
  EXPECT_EQ(s.amprente.cauta("ACTE/05 Acasare/b.pdf"), nullptr);
}

}  // namespace
