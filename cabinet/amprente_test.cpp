#include "cabinet/amprente.h"

#include <random>

#include "cabinet/aduse.h"
#include "cabinet/coduri.h"
#include "cabinet/sesiune.h"
#include "core/stare.h"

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
  s.amprente_incarcate = true;  // the rows stand for a register read
  s.amprente_schimbate = 1;
  amprente_scrie(s);
  EXPECT_EQ(s.amprente_schimbate, 0);
  const std::string fisier =
      "masa/Față.pdf\t3\t133500000000000000\te16801510db89efd\n"
      "ACTE/05 Casa/03 - x.pdf\t0\t-5\t14650fb0739d0383\n";
  EXPECT_EQ(tehnic("amprente.txt"), fisier);
  EXPECT_FALSE(exista("tehnic/amprente.nou"));

  Sesiune t;
  amprente_citeste(t);
  ASSERT_EQ(t.amprente.size(), 2u);
  EXPECT_EQ(t.amprente.cale(t.amprente[1]), "ACTE/05 Casa/03 - x.pdf");
  EXPECT_EQ(t.amprente[1].modificat, -5);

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
    EXPECT_EQ(s.amprente.cale(s.amprente[i]), asteptat[i].cale);
    EXPECT_EQ(s.amprente[i].marime, asteptat[i].marime);
    EXPECT_EQ(s.amprente[i].modificat, asteptat[i].modificat);
    EXPECT_EQ(s.amprente.valoare(s.amprente[i]), asteptat[i].valoare);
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

// Load and save write the register back as they found it: values that are
// not 16 lowercase hex digits as they were read, duplicate rows both,
// dead rows left out, numbers and over-long fields as the loader reads
// them. A second round changes nothing.
TEST_F(Amprente, LoadAndSaveKeepTheRegistersBytes) {
  const std::string lunga = "ACTE/" + std::string(693, 'x');  // + "ț" crosses 699
  scrie_tehnic("amprente.txt",
               "masa/a.pdf\t3\t5\t0123456789abcdef\n"
               "masa/A.pdf\t3\t5\t0123456789ABCDEF\n"
               "masa/b.pdf\t1\t2\tffff\n"
               "masa/c.pdf\t1\t2\t\n"
               "masa/d.pdf\t1\t2\tx\ty\n"
               "masa/e.pdf\t+07\t 2\t0123456789abcdef01\r\n"
               "\t1\t2\t0123456789abcdef\n"
               "masa/a.pdf\t9\t9\tfedcba9876543210\n" +
                   lunga + "ț.pdf\t1\t2\t0000000000000000\n"
                   "masa/g.pdf\t1\t2\t0123456789abcdeg\n"
                   "masa/Față.pdf\t-1\t2\t 123456789abcdef\n"
                   "masa/h.pdf\t1\t2\tă123456789abcdef\n");
  const std::string asteptat =
      "masa/a.pdf\t3\t5\t0123456789abcdef\n"
      "masa/A.pdf\t3\t5\t0123456789ABCDEF\n"
      "masa/b.pdf\t1\t2\tffff\n"
      "masa/c.pdf\t1\t2\t\n"
      "masa/d.pdf\t1\t2\tx\ty\n"
      "masa/e.pdf\t7\t2\t0123456789abcdef\n"
      "masa/a.pdf\t9\t9\tfedcba9876543210\n" +
      lunga + "\t1\t2\t0000000000000000\n"
      "masa/g.pdf\t1\t2\t0123456789abcdeg\n"
      "masa/Față.pdf\t-1\t2\t 123456789abcdef\n"
      "masa/h.pdf\t1\t2\tă123456789abcde\n";
  for (int runda = 0; runda < 2; runda++) {
    SCOPED_TRACE(runda);
    Sesiune t;
    std::string v;
    // The first row of a path answers, with its value as read.
    EXPECT_TRUE(amprenta_stiuta(t, "masa/A.pdf", 3, 5, v));
    EXPECT_EQ(v, "0123456789ABCDEF");
    EXPECT_FALSE(amprenta_stiuta(t, "masa/a.pdf", 9, 9, v));
    EXPECT_TRUE(amprenta_stiuta(t, "masa/d.pdf", 1, 2, v));
    EXPECT_EQ(v, "x\ty");
    t.amprente_schimbate = true;
    amprente_scrie(t);
    EXPECT_EQ(tehnic("amprente.txt"), asteptat);
  }
  // A row's value set again to one of another kind is written as given.
  Sesiune t;
  amprenta_pune(t, "masa/b.pdf", 1, 2, "00000000000000ff");
  amprenta_pune(t, "masa/a.pdf", 3, 5, "ABC");
  amprente_scrie(t);
  std::string f = tehnic("amprente.txt");
  EXPECT_NE(f.find("masa/b.pdf\t1\t2\t00000000000000ff\n"), std::string::npos);
  EXPECT_EQ(f.find("masa/a.pdf\t3\t5\tABC\n"), 0u);
}

// The rows against a plain list of the same rows, through random appends,
// value changes, look-ups and reloads: the paths lie in an arena of
// chunks and most values are numbers, which a plain list has as text.
TEST_F(Amprente, CompactRowsAgreeWithPlainRows) {
  struct Rand {
    std::string cale, valoare;
    int64_t marime, modificat;
  };
  std::mt19937 rnd(7);
  std::vector<std::string> cai = {"", "masa/a.pdf", "masa/A.pdf", "masa/Față.pdf"};
  for (int i = 0; i < 40; i++)
    cai.push_back("ACTE/" + std::string(rnd() % 690, char('a' + i % 26)) + std::to_string(i));
  auto valoare = [&]() -> std::string {
    switch (rnd() % 6) {
      case 0: return "0123456789ABCDEF";
      case 1: return std::string(rnd() % 16, 'z');
      case 2: return "x\ty";
      default: return amprenta_hex((uint64_t(rnd()) << 32) | rnd());
    }
  };
  RegistruAmprente r;
  std::vector<Rand> ref;
  auto la_fel = [&]() {
    ASSERT_EQ(r.size(), ref.size());
    for (size_t i = 0; i < ref.size(); i++) {
      ASSERT_EQ(r.cale(r[i]), ref[i].cale) << i;
      ASSERT_EQ(r.valoare(r[i]), ref[i].valoare) << i;
      ASSERT_EQ(r[i].marime, ref[i].marime) << i;
      ASSERT_EQ(r[i].modificat, ref[i].modificat) << i;
    }
  };
  for (int pas = 0; pas < 4000; pas++) {
    switch (rnd() % 10) {
      case 0:
      case 1:
      case 2:
      case 3: {
        Rand a{cai[rnd() % cai.size()], valoare(), int64_t(rnd()), -int64_t(rnd())};
        r.adauga(a.cale, a.marime, a.modificat, a.valoare);
        ref.push_back(a);
        break;
      }
      case 4:
        if (!ref.empty()) {
          size_t i = rnd() % ref.size();
          ref[i].valoare = valoare();
          r.pune_valoarea(r[i], ref[i].valoare);
        }
        break;
      case 5:
        if (!ref.empty()) {
          size_t i = rnd() % ref.size(), j = rnd() % ref.size();
          EXPECT_EQ(r.are_valoarea(r[i], ref[j].valoare), ref[i].valoare == ref[j].valoare);
        }
        break;
      case 6:
        if (rnd() % 50 == 0) {
          r.goleste();
          ref.clear();
        }
        break;
      default:
        for (int k = 0; k < 5; k++) {
          const std::string& c = cai[rnd() % cai.size()];
          Amp* a = r.cauta(c);
          size_t i = 0;
          while (i < ref.size() && (c.empty() || ref[i].cale != c)) i++;
          if (i == ref.size()) {
            EXPECT_EQ(a, nullptr) << c;
          } else {
            ASSERT_NE(a, nullptr) << c;
            EXPECT_EQ(a, &r[i]) << c;
          }
        }
    }
    if (pas % 500 == 0) {
      la_fel();
      if (HasFatalFailure()) return;
    }
  }
  la_fel();
}

TEST_F(Amprente, FailedSaveKeepsOldFileAndFlag) {
  scrie_tehnic("amprente.txt", "vechi\t1\t2\t0123456789abcdef\n");
  folder("tehnic/amprente.nou");  // the temporary file cannot be made
  s.amprente.adauga("nou", 1, 2, "0123456789abcdef");
  s.amprente_incarcate = true;
  s.amprente_schimbate = 1;
  amprente_scrie(s);
  EXPECT_EQ(s.amprente_schimbate, 1);
  EXPECT_EQ(tehnic("amprente.txt"), "vechi\t1\t2\t0123456789abcdef\n");
  std::filesystem::remove(test_cabinet::P(uneste(TEHNIC, "amprente.nou")));
  amprente_scrie(s);
  EXPECT_EQ(s.amprente_schimbate, 0);
  EXPECT_EQ(tehnic("amprente.txt"), "nou\t1\t2\t0123456789abcdef\n");
}

// Counts the opens of "amprente.txt" through the call table and fails
// them: another program holds the register.
int DESCHIDERI_REGISTRU = 0;
Stare deschide_registru_ocupat(const std::string& p, const char* mod, FILE** f) {
  const std::string n = uneste(TEHNIC, "amprente.txt");
  if (p == n) {
    DESCHIDERI_REGISTRU++;
    return Stare{Fel::OCUPAT};
  }
  return p_tabel_sistem().deschide(p, mod, f);
}

// A register held by another program is tried once in a request: the desk
// checks every brought-out copy's original (and keys it), and each asked
// for the register again. Its fingerprints are computed from the files all
// the same, and the register is not written over.
TEST_F(Amprente, AnUnreadableRegisterIsOpenedOncePerRequest) {
  const std::string reg = "ACTE/01 X/a.pdf\t1\t2\t0123456789abcdef\n";
  scrie_tehnic("amprente.txt", reg);
  std::string aduse;
  for (const char* n : {"a", "b", "c"}) {
    scrie(std::string("ACTE/01 X/") + n + ".pdf", n);
    scrie(std::string("masa/aduse/") + n + ".pdf", n);
    aduse += std::string(n) + ".pdf\tACTE/01 X/" + n + ".pdf\n";
  }
  scrie_tehnic("aduse.txt", aduse);
  TabelOS t = p_tabel_sistem();
  t.deschide = deschide_registru_ocupat;
  struct Pus {
    explicit Pus(const TabelOS* t) { p_pune_tabel(t); }
    ~Pus() { p_pune_tabel(nullptr); }
  } pus(&t);
  // One open, as the table sees it: Windows tries a busy file again for a
  // while, each try a call.
  DESCHIDERI_REGISTRU = 0;
  EXPECT_EQ(p_fopen(uneste(TEHNIC, "amprente.txt"), "rb"), nullptr);
  const int o_deschidere = DESCHIDERI_REGISTRU;
  DESCHIDERI_REGISTRU = 0;
  aduse_citeste(s);
  for (const Adus& a : s.aduse) {
    SCOPED_TRACE(a.nume());
    EXPECT_EQ(original_adus(s, a), Original::ACOLO);
    std::string cheie;
    ASSERT_TRUE(cheie_pentru(s, "masa/aduse/" + a.nume(), cheie, nullptr));
    EXPECT_EQ(cheie, cheie_amprenta(amprenta_hex(fnv_adauga(
                         FNV_START, reinterpret_cast<const unsigned char*>(a.nume().data()), 1)))
                         .text());
  }
  amprente_citeste(s);
  amprente_scrie(s);
  EXPECT_EQ(DESCHIDERI_REGISTRU, o_deschidere);
  EXPECT_FALSE(s.amprente_citite);
  p_pune_tabel(nullptr);
  EXPECT_EQ(tehnic("amprente.txt"), reg);
  // The next request reads it again.
  Sesiune u;
  std::string v;
  EXPECT_TRUE(amprenta_stiuta(u, "ACTE/01 X/a.pdf", 1, 2, v));
}

// A save that failed leaves its flag to the next request (LASAT), not its
// rows: a request that never reads the register (the tree of numbered
// documents) must not write its empty rows over the file.
TEST_F(Amprente, AFailedSaveIsNotRepeatedByARequestThatDidNotReadTheRegister) {
  const std::string reg = "masa/a.pdf\t1\t2\t0123456789abcdef\n";
  scrie_tehnic("amprente.txt", reg);
  LASAT.amprente_nescrise = true;
  {
    SesiuneLegata t;
    amprente_scrie(t);
  }
  EXPECT_EQ(tehnic("amprente.txt"), reg);
  EXPECT_TRUE(LASAT.amprente_nescrise);
  {
    SesiuneLegata t;
    amprenta_pune(t, "masa/b.pdf", 3, 4, "00000000000000bb");
    amprente_scrie(t);
  }
  EXPECT_EQ(tehnic("amprente.txt"), reg + "masa/b.pdf\t3\t4\t00000000000000bb\n");
  EXPECT_FALSE(LASAT.amprente_nescrise);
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
    s.amprente_incarcate = true;
    s.amprente_schimbate = true;
    amprente_scrie(s);
    amprenta_urmeaza(s, "masa/x.pdf", "STERS/x.pdf", cale("STERS/x.pdf"), c.stiuta);
    amprente_citeste(s);
    const Amp* a = s.amprente.cauta("STERS/x.pdf");
    EXPECT_EQ(a ? s.amprente.valoare(*a) : "", c.dupa);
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
  s.amprente_incarcate = true;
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
    EXPECT_EQ(s.amprente.valoare(*a), c.valoare);
  }
  EXPECT_EQ(s.amprente.cauta("ACTE/05 Acasare/b.pdf"), nullptr);
}

}  // namespace
