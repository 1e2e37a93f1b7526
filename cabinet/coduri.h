// Document codes and record-card keys.
#pragma once

#include <string>

#include "cabinet/aduse.h"

constexpr size_t MAX_COD = 255;

// Code of a relative path ("" when none). `folder`: the last component is
// a folder.
std::string cod_din_cale(const std::string& rel, bool folder);
// 1 and the full path of the archive folder carrying the code; 0 when a
// step matches no folder, or the code holds anything but digits and dots.
int cale_din_cod(const std::string& cod, std::string& out);
// 1 and the card key of the document at `rel`; 0 for folders (`e_folder`
// set) and documents that cannot be found or read. Loads and may save the
// fingerprint register; expects the brought-out register loaded.
int cheie_pentru(Sesiune& s, const std::string& rel, std::string& cheie, int* e_folder);
// Live brought-out row for "masa/aduse/<name>", or nullptr.
const Adus* adus_dupa_rel(Sesiune& s, const std::string& rel);
// Live brought-out row whose original is `rel`, or nullptr.
const Adus* adus_dupa_orig(Sesiune& s, const std::string& rel);
