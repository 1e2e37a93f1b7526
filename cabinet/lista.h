// Folder listing and renumbering.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "cabinet/nume.h"

constexpr size_t CAP_LISTA = 500;  // every ordinary listing
// The tree copy lists every entry: a backup must hold them all.
constexpr size_t CAP_LISTA_COPIE = SIZE_MAX;

// UTF-16 units of a UTF-8 name (a four-byte character takes two): the
// unit NTFS limits a name in, counted so on both systems.
size_t unitati_utf16(const std::string& s);
// When a listing's entries get their sizes and times: with the listing
// (CU_LISTA), or only once asked for (LA_CERERE, intrare_info), for a walk
// that needs them for few of its entries. On Linux the listing tells the
// kinds with the names, and a look-up of each entry is most of a walk's
// cost; on Windows the listing carries sizes and times anyway.
enum class Info { CU_LISTA, LA_CERERE };
// Entries of a folder in the system's order (hidden, system, "."/"~" names,
// desktop.ini and Thumbs.db left out), at most `cap`. Fills `out`.
// `citit`, when given, tells whether the folder could be read at all.
size_t lista_intrari(const std::string& folder, std::vector<Intrare>& out,
                     size_t cap, bool* citit = nullptr, Info info = Info::CU_LISTA);
// Reads the size and time of an entry listed with Info::LA_CERERE (`cale`
// its full path), once; one whose look-up fails has 0 and 0, as when the
// listing's own look-up fails. Nothing for an entry that has them.
void intrare_info(const std::string& cale, Intrare& e);
// The same entries with their names and kinds only: `marime` and
// `modificat` may be 0. For walks that look at names alone, at a fraction
// of the cost where the system tells the kinds with the names.
size_t lista_nume(const std::string& folder, std::vector<Intrare>& out, size_t cap);
// How many files below `folder` (all levels, links to folders left out)
// are only in the cloud (Intrare::nor). Lists only; reads no file.
size_t numara_doar_in_nor(const std::string& folder);
// Sorted listing of an archive folder after giving its unnumbered entries
// the next free positions on disk (none while another program holds the
// cabinet: they are then listed unnumbered).
// `citit`, when given, tells whether the folder could be read: a folder that
// cannot be listed is not an empty one, and numbering in it would take
// positions its entries hold. `neredenumit`, when given, is set when an
// entry stays unnumbered because its rename failed (not for want of a
// free position or of room for the longer name).
size_t citeste_numerotat(const std::string& folder, std::vector<Intrare>& out,
                         bool* citit = nullptr, bool* neredenumit = nullptr,
                         Info info = Info::CU_LISTA);
// The same, with each numbering rename made by `redenumeste_intrare` (the
// entry's full path, its numbered full path, whether it is a folder; true
// when it now lies at the new path), so that a caller can note first what
// must follow the entry.
size_t citeste_numerotat(const std::string& folder, std::vector<Intrare>& out, bool* citit,
                         bool* neredenumit,
                         const std::function<bool(const std::string& din, const std::string& in,
                                                  bool folder)>& redenumeste_intrare,
                         Info info = Info::CU_LISTA);
