// Where each document in the trash came from: "cos_locuri.txt" in the
// technical folder, one line per trash entry, its name in STERS, one tab,
// the relative path it had ("ACTE/..."). An entry without a line is one
// whose place is not known (sent there before the file was kept, or from
// the desk); it goes back onto the desk only.
#pragma once

#include <string>
#include <vector>

struct LocCos {
  std::string nume;  // the entry's name in STERS
  std::string rel;   // where it lay before, "ACTE/.../NN - x.pdf"
};

// The rows of the file. `citit` false when it is there but cannot be read:
// nothing is written over it then.
std::vector<LocCos> locuri_cos_citeste(bool& citit);
// The code of the folder of a recorded place ("02" for "ACTE/02 Banca/
// 03 - x.pdf"), "" when it has none: a folder renamed since keeps its
// code, and is found by it.
std::string cod_folder_loc(const std::string& rel);
// The place recorded for the entry `nume`, "" when none.
std::string loc_din_cos(const std::vector<LocCos>& v, const std::string& nume);
// Records that the document from `rel` lies in the trash as `nume` (a row
// for that name before is replaced). Rows of entries no longer in the
// trash go at the same time. True when written; a failure only loses the
// place, which the caller does not report.
bool loc_cos_noteaza(const std::string& nume, const std::string& rel);
// The entry `nume` has left the trash (put back; "" after emptying): its
// row goes, with those of entries no longer there. Writes only when a row
// went; true unless that write failed.
bool loc_cos_uita(const std::string& nume);
