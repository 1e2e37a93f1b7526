// Entry names and position numbers of the archive.
#pragma once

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
};

// Position number or -1; `rest` (when given) gets the offset where the
// display part starts (0 for a year folder).
int numar_intrare(const Intrare& e, size_t* rest = nullptr);
// The same for a name, listed as a folder or not, without an Intrare.
int numar_nume(std::string_view nume, bool folder, size_t* rest = nullptr);
int este_an(std::string_view nume);
// Display part of a listed entry (whole name when unnumbered).
std::string nume_afisat(const Intrare& e);
// <0, 0, >0 in archive order.
int cmp_intrari(const Intrare& a, const Intrare& b);
void sorteaza(std::vector<Intrare>& v);
int numar_maxim(const std::vector<Intrare>& v);
// Rest of a document-form name; the name itself otherwise.
std::string fara_numar(const std::string& nume);
void tai_spatii(std::string& s);
void nume_curat(std::string& s);
int nume_bun(const std::string& s);
// 1 and the free full path under `folder`; 0 when every candidate up to
// the variant 999 is taken (`out` is then left empty).
int loc_liber(const std::string& folder, const std::string& nume,
              std::string& out);
