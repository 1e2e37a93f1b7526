#include "platform/cale_lunga.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Caz {
  const char* cale;
  const char* curent;
  const char* asteptat;  // "" when the path is refused
};

TEST(CaleLunga, PathsTakeThePrefixAndNameWhatWindowsWouldName) {
  const Caz cazuri[] = {
      // Drive paths, with either separator and runs of them.
      {"C:\\Users\\Ana\\OLVI\\ACTE", "", "\\\\?\\C:\\Users\\Ana\\OLVI\\ACTE"},
      {"C:/Users/Ana//OLVI/ACTE/", "", "\\\\?\\C:\\Users\\Ana\\OLVI\\ACTE"},
      {"e:\\", "", "\\\\?\\e:\\"},
      {"C:\\a\\.\\b\\..\\c", "", "\\\\?\\C:\\a\\c"},
      {"C:\\..\\..\\a", "", "\\\\?\\C:\\a"},
      {"C:\\Acte ăîșț\\01 - Contract.pdf", "", "\\\\?\\C:\\Acte ăîșț\\01 - Contract.pdf"},
      // Network paths.
      {"\\\\nas\\acte\\ACTE\\01 Casa", "", "\\\\?\\UNC\\nas\\acte\\ACTE\\01 Casa"},
      {"//nas/acte", "", "\\\\?\\UNC\\nas\\acte\\"},
      {"\\\\nas\\acte\\..\\..\\x", "", "\\\\?\\UNC\\nas\\acte\\x"},
      {"\\\\nas", "", ""},
      {"\\\\nas\\COM1\\x", "", ""},
      {"\\\\nas\\", "", ""},
      // A cabinet on a share deep enough to need the long form, and on a
      // mapped drive, which is a drive like any other.
      {"\\\\NAS-Casa\\Familie\\Acte Ana\\OLVI\\tehnic\\date.txt", "",
       "\\\\?\\UNC\\NAS-Casa\\Familie\\Acte Ana\\OLVI\\tehnic\\date.txt"},
      {"Z:\\OLVI\\ACTE", "", "\\\\?\\Z:\\OLVI\\ACTE"},
      // Relative paths, against the current folder.
      {"cabinet\\ACTE", "C:\\Users\\Ana", "\\\\?\\C:\\Users\\Ana\\cabinet\\ACTE"},
      {"..\\alt", "C:\\Users\\Ana", "\\\\?\\C:\\Users\\alt"},
      {"\\OLVI", "D:\\Lucru\\x", "\\\\?\\D:\\OLVI"},
      {"\\OLVI", "\\\\nas\\acte\\x", "\\\\?\\UNC\\nas\\acte\\OLVI"},
      {"C:acte", "C:\\Users", "\\\\?\\C:\\Users\\acte"},
      {"D:acte", "C:\\Users", "\\\\?\\D:\\acte"},
      {"E:", "C:\\Users", "\\\\?\\E:\\"},
      {"acte", "", ""},
      {"acte", "relativ", ""},
      {"", "C:\\Users", ""},
      // Already prefixed: kept as given.
      {"\\\\?\\C:\\a/b\\..", "", "\\\\?\\C:\\a/b\\.."},
      {"\\\\?\\UNC\\nas\\acte\\x", "", "\\\\?\\UNC\\nas\\acte\\x"},
      // Device paths are not files.
      {"\\\\.\\COM1", "", ""},
      {"//./PhysicalDrive0", "", ""},
      {"\\\\?/C:/x", "", ""},
      // Names Win32 would read as others are refused, not rewritten:
      // "x.pdf. ." would reach x.pdf, "dosar.\\x" dosar\\x. Dots inside a
      // name are the name's.
      {"C:\\acte\\Contract. . .", "", ""},
      {"C:\\acte\\x.pdf  ", "", ""},
      {"C:\\acte\\x.pdf.", "", ""},
      {"C:\\dosar.\\x", "", ""},
      {"C:\\dosar..\\x", "", ""},
      {"C:\\dosar \\x", "", ""},
      {"C:\\dosar \\", "", ""},
      {"C:\\a\\...", "", ""},
      {"C:\\a\\x.pdf:ascuns", "", ""},
      {"C:\\acte\\Contract... chirie.pdf", "", "\\\\?\\C:\\acte\\Contract... chirie.pdf"},
      {"C:\\masa\\Factura..pdf", "", "\\\\?\\C:\\masa\\Factura..pdf"},
      {"C:\\masa\\..x\\.y", "", "\\\\?\\C:\\masa\\..x\\.y"},
      // Device names anywhere in the path.
      {"C:\\masa\\COM1.pdf", "", ""},
      {"C:\\masa\\aux", "", ""},
      {"C:\\masa\\nul.txt", "", ""},
      {"C:\\CON\\x.pdf", "", ""},
      {"\\\\?\\C:\\masa\\lpt1", "", ""},
      {"C:\\masa\\COM10.pdf", "", "\\\\?\\C:\\masa\\COM10.pdf"},
      {"C:\\masa\\console.pdf", "", "\\\\?\\C:\\masa\\console.pdf"},
  };
  for (const Caz& c : cazuri) {
    EXPECT_EQ(cale_extinsa(c.cale, c.curent), c.asteptat) << c.cale << " in " << c.curent;
  }
}

TEST(CaleLunga, DeviceNames) {
  struct {
    const char* nume;
    int dispozitiv;
  } const cazuri[] = {
      {"CON", 1},      {"con", 1},        {"Con.txt", 1},   {"NUL.tar.gz", 1},
      {"nul .txt", 1}, {"AUX ", 1},       {"prn.", 1},      {"COM1", 1},
      {"com9.pdf", 1}, {"COM0", 1},       {"LPT3.x", 1},    {"COM\xC2\xB9", 1},
      {"lpt\xC2\xB3.txt", 1}, {"CONIN$", 1}, {"conout$.log", 1}, {"NUL:x", 1},
      {"COM", 0},      {"COM10", 0},      {"LPT", 0},       {"CONSOLE", 0},
      {"NULL.pdf", 0}, {"xCON", 0},       {"AUXI.txt", 0},  {"COMA", 0},
      {"", 0},         {"COM\xC2\xB4", 0},
  };
  for (const auto& c : cazuri) EXPECT_EQ(nume_dispozitiv(c.nume), c.dispozitiv) << c.nume;
}

TEST(CaleLunga, NamesWindowsReadsAsOthers) {
  struct {
    const char* nume;
    int rescris;
  } const cazuri[] = {
      {"x.pdf.", 1},         {"x.pdf. .", 1},     {"x.pdf ", 1},      {"aduse.", 1},
      {"...", 1},            {"x.pdf:Zone", 1},   {"NUL", 1},         {"com1.pdf", 1},
      {"Factura..pdf", 0},   {"Contract... chirie.pdf", 0},         {"..x", 0},
      {" x.pdf", 0},         {"x", 0},            {"", 0},
  };
  for (const auto& c : cazuri) EXPECT_EQ(nume_rescris(c.nume), c.rescris) << c.nume;
}

TEST(CaleLunga, WhichPathsNeedTheCurrentFolder) {
  EXPECT_FALSE(cale_nevoie_de_curent("C:\\a"));
  EXPECT_FALSE(cale_nevoie_de_curent("C:/a"));
  EXPECT_FALSE(cale_nevoie_de_curent("\\\\nas\\acte"));
  EXPECT_FALSE(cale_nevoie_de_curent("\\\\?\\C:\\a"));
  EXPECT_TRUE(cale_nevoie_de_curent("acte"));
  EXPECT_TRUE(cale_nevoie_de_curent("\\acte"));
  EXPECT_TRUE(cale_nevoie_de_curent("C:acte"));
  EXPECT_TRUE(cale_nevoie_de_curent("C:"));
}

TEST(CaleLunga, LinksToFoldersAreNameSurrogates) {
  constexpr uint32_t FOLDER = 0x10, FISIER = 0x20, REPARSE = 0x400;
  struct {
    uint32_t atribute, eticheta;
    int legatura;
  } const cazuri[] = {
      {FOLDER | REPARSE, 0xA0000003, 1},  // junction, mount point
      {FOLDER | REPARSE, 0xA000000C, 1},  // symbolic link
      {FOLDER | REPARSE, 0xA000001D, 1},  // WSL symbolic link
      {FOLDER | REPARSE, 0x9000001A, 0},  // OneDrive placeholder folder
      {FISIER | REPARSE, 0xA000000C, 0},  // a link to a file is opened as the file
      {FISIER | REPARSE, 0x80000013, 0},  // deduplicated file
      {FOLDER, 0xA000000C, 0},            // no reparse point: the tag means nothing
  };
  for (const auto& c : cazuri)
    EXPECT_EQ(legatura_de_folder(c.atribute, c.eticheta), c.legatura) << std::hex << c.eticheta;
}

}  // namespace
