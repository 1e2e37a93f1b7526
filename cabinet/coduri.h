// Document codes and record-card keys.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cabinet/aduse.h"
#include "cabinet/lista.h"
#include "cabinet/nume.h"

constexpr size_t MAX_COD = 255;

// A record card's key, as the card register stores it: a two-byte prefix
// for its kind, then the rest. "C:<code>" a coded archive document,
// "A:<fingerprint>" a document without a code (desk, trash, unnumbered
// places), "F:<code>" a folder ("F:ACTE/<path>" in old registers). The
// register keeps the text (its index is by text); this type is for making
// and reading keys where they are used, so that no caller writes or strips
// a prefix by hand.
struct Cheie {
  enum class Fel { COD, AMPRENTA, FOLDER };
  Fel fel = Fel::COD;
  std::string rest;
  // The key written in `text`, or nothing when it has none of the three
  // prefixes (an empty key, a key of a later version).
  static std::optional<Cheie> citeste(std::string_view text);
  // Prefix and rest, as stored. Never cut: the register cuts to MAX_CHEIE.
  std::string text() const;
  // A document's code or a folder's: the kinds a code change re-keys.
  bool are_cod() const { return fel == Fel::COD || fel == Fel::FOLDER; }
};
Cheie cheie_cod(std::string cod);
Cheie cheie_amprenta(std::string amprenta);
Cheie cheie_folder(std::string cod);

// The one rule for a step of a code: the step a listed entry adds is its
// position in two digits at least ("05 Casa" gives "05", "03 - x.pdf"
// "03"), and a year folder's is its year as a number ("2024"; "0005" gives
// "5", as cale_din_cod reads every step as a number). "" when the entry is
// not numbered.
std::string pas_cod(const Intrare& e);
// The code of the entry `e` listed in the folder whose code is `cod`: the
// step after `cod` and a "." (the step alone when `cod` is empty); "" when
// the entry is not numbered. Never cut: each caller cuts to its limit.
std::string cod_copil(const std::string& cod, const Intrare& e);

// Code of a relative path ("" when none). `folder`: the last component is
// a folder.
std::string cod_din_cale(const std::string& rel, bool folder);
// True and the full path of the archive folder carrying the code; false when a
// step matches no folder, or the code holds anything but digits and dots.
// The cards and rows follow what it numbers on the way (citeste_numerotat
// with the request's session).
bool cale_din_cod(Sesiune& s, const std::string& cod, std::string& out);
// True and the card key of the document at `rel`; false for folders (`e_folder`
// set), documents that cannot be found or read, and a brought-out copy
// whose original is SCHIMBAT or BLOCAT (original_adus). Loads and may save the
// fingerprint register; expects the brought-out register loaded.
bool cheie_pentru(Sesiune& s, const std::string& rel, std::string& cheie, bool* e_folder);
// What follows an entry that a request's listing numbers: its cards and
// the brought-out rows of its copies, or the rows alone (the start-up
// migration, which gives the cards their codes by its own rule).
enum class Urmeaza { FISE_SI_ADUSE, ADUSE };
// citeste_numerotat for a request: the cards follow what the numbering
// renames (a document dropped into the folder with its card under its
// fingerprint, or the numbered documents below a folder dropped there),
// and so do the brought-out rows whose originals it renames (an original
// left unnumbered in a full folder, numbered once a position is free),
// each re-key and each row's new place noted in the journal before the
// rename and applied after it, as filing does. Loads the cards and the
// rows when the session has none yet; while they cannot be read, nothing
// is numbered. Saves what it changed; what the request noted in the
// journal before stays noted. `info` as for lista_intrari.
size_t citeste_numerotat(Sesiune& s, const std::string& folder, std::vector<Intrare>& out,
                         bool* citit = nullptr, bool* neredenumit = nullptr,
                         Urmeaza ce = Urmeaza::FISE_SI_ADUSE, Info info = Info::CU_LISTA);
// What lies at a brought-out copy's original: the document the copy was
// made from (ACOLO); nothing, or it left its place through the program
// (LIPSA: the copy stands alone); another document (SCHIMBAT: its content
// is not the one the copy was made from); a file that cannot be read now
// (BLOCAT). A row of an older version, whose fingerprint is not known,
// takes the original's as it is now (in memory; saved with the register).
// Loads and may save the fingerprint register.
enum class Original { ACOLO, LIPSA, SCHIMBAT, BLOCAT };
Original original_adus(Sesiune& s, const Adus& a);
// Live brought-out row for "masa/aduse/<name>", or nullptr.
const Adus* adus_dupa_rel(Sesiune& s, const std::string& rel);
// Live brought-out row whose original is `rel`, or nullptr.
const Adus* adus_dupa_orig(Sesiune& s, const std::string& rel);
// Live brought-out row whose copy stands for the document at `rel`: its
// original is still the document it was made from (or cannot be read now
// to tell), or nullptr. A row whose original was replaced does not make
// the document there brought out. May save the fingerprint register.
const Adus* adus_scos(Sesiune& s, const std::string& rel);
