// Entry names and position numbers of the archive.
#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Positions in use run 1..99: a new one is handed out only while the
// highest in use is at most this.
constexpr int MAX_POZITIE_LIBERA = 98;
// Folder names accepted by nume_bun are at most this many bytes.
constexpr size_t MAX_NUME_FOLDER = 120;
// Numbered variants tried by loc_liber.
constexpr int MAX_VARIANTA = 999;

struct Intrare {
  // At most 255 UTF-16 units; empty when the name is unreadable (it could
  // not be converted, or it did not fit).
  std::string nume;
  int e_folder = 0;
  // Only in the cloud (IntrareOS::nor): never read unasked.
  bool nor = false;
  int64_t marime = 0;
  int64_t modificat = 0;
  // Listed by name only (Info::LA_CERERE): `marime` and `modificat` are
  // not read yet; intrare_info reads them.
  bool fara_info = false;
};

// Position number or -1; `rest` (when given) gets the offset where the
// display part starts (0 for a year folder).
int numar_intrare(const Intrare& e, size_t* rest = nullptr);
// The same for a name, listed as a folder or not, without an Intrare.
int numar_nume(std::string_view nume, bool folder, size_t* rest = nullptr);
bool este_an(std::string_view nume);
// Display part of a listed entry (whole name when unnumbered).
std::string nume_afisat(const Intrare& e);
// The two entries' archive order.
std::strong_ordering cmp_intrari(const Intrare& a, const Intrare& b);
void sorteaza(std::vector<Intrare>& v);
int numar_maxim(const std::vector<Intrare>& v);
// Rest of a document-form name; the name itself otherwise.
std::string fara_numar(const std::string& nume);
void tai_spatii(std::string& s);
void nume_curat(std::string& s);
bool nume_bun(const std::string& s);
// True when the folder listing leaves the name out: a name that begins with
// "." or "~" (a Linux hidden file, a copy in the making, an office
// program's lock file), desktop.ini and Thumbs.db, in any letter case.
bool nume_ascuns(const std::string& nume);
// True when no file the program makes may take the name: it is empty, the
// listing hides it (nume_ascuns), or it names a Windows device ("NUL",
// "com1.pdf"), on both systems, so that a cabinet moves between them whole.
bool nume_rezervat(const std::string& nume);
// The name the program gives a file it was sent or puts back as `nume`:
// cleaned (nume_curat), then without the leading dots, tildes and spaces
// that would hide it ("~Scan.pdf" gives "Scan.pdf"). May be empty.
std::string nume_vizibil(std::string nume);
// "stem (n).ext", the numbered variant of `nume` (cut to 299 bytes), with
// loc_liber's rule of the extension.
std::string varianta(const std::string& nume, int n);
// True when a new file in `folder` may not take `nume`: it is reserved
// (nume_rezervat), a file there opens for reading, or a folder is there.
// Reads only.
bool loc_ocupat(const std::string& folder, const std::string& nume);
// True and the full path under `folder` of the first of `nume`, "stem (2).ext"
// ... "stem (999).ext" that is not taken (loc_ocupat); false when every one is
// (`out` is then left empty).
bool loc_liber(const std::string& folder, const std::string& nume,
              std::string& out);
