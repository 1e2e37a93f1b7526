// The cabinet's file-system layer: thin wrappers over the platform, plus the
// safe replacing write every technical file goes through.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "platform/platform.h"

// The platform's calls under the cabinet's names; the Stare results carry
// the reason of a failure (platform/platform.h).
bool este_folder(const std::string& cale);
Stare fa_folder(const std::string& cale);
FILE* deschide_fisier(const std::string& cale, const char* mod, Stare* stare = nullptr);
// Existence test used throughout: the path opens for reading (folders don't).
bool se_deschide(const std::string& cale);
// Whether a path that does not open for reading is really missing: a file
// held by another program or one the user may not read is there all the
// same. ESTE when it opens, LIPSA when it is missing, NEDESCHIS when it is
// there but cannot be opened. An existence test whose "no" leads to an
// action (not just to a refusal) asks this.
enum class Prezenta { ESTE, LIPSA, NEDESCHIS };
Prezenta se_deschide_sau_lipseste(const std::string& cale);
// A technical file opened for loading. A missing file is an empty register
// (no `f`, `citit` true); one that is there but cannot be opened gives no
// `f` and `citit` false, and its loader then keeps its register from being
// written over it. A missing file whose temporary file (cale_temporara)
// holds a whole write, as a replacing move cut on a FAT disk leaves, gets
// that file back under its name and opens it; a temporary file that is
// there but cannot be read or renamed counts as a register that cannot be
// read.
struct [[nodiscard]] Registru {
  Fisier f;
  bool citit = true;
};
Registru deschide_registru(const std::string& cale);
Stare redenumeste(const std::string& din, const std::string& in);
// Copies a file, never over an existing one (EXISTA), and never leaves a
// partial copy under the target's name: the copy is made beside it (as
// "~<name>.nou") and moved into place.
Stare copiaza(const std::string& din, const std::string& in);
// Deletes the copies in the making that a crash left in `folder`.
void sterge_neterminate(const std::string& folder);
// Writes `continut` to a temporary file beside `tinta` (in the same folder),
// flushes it to disk and moves it over `tinta` in one replacing move.
// Writes nothing (ALTA) while another program holds the cabinet.
// Fails (with the failing step's reason) when the temporary file cannot be
// made, written or flushed, or the move fails; the old file then stays
// whole.
Stare scrie_sigur(const std::string& tinta, const std::string& continut);

// The temporary file scrie_sigur writes for `tinta`: the name's extension
// replaced by ".nou" ("date.txt" -> "date.nou"), ".nou" added when there is
// none.
std::string cale_temporara(const std::string& tinta);
// A line of a technical file without the UTF-8 byte-order marks at its start:
// Notepad writes one at the start of a file it saves (and files joined by
// hand carry it into a later line). The program writes none.
std::string_view fara_bom(std::string_view linie);
// Reads the lines of one file the way fgets does with a buffer of `max` + 1
// bytes: each up to and including the next line feed, at most `max` bytes,
// so a longer line comes in pieces. The buffer is the reader's own, made
// once for the file.
class CititorLinii {
 public:
  CititorLinii(FILE* f, size_t max);
  // The next line, cut at its first CR, LF or NUL and read past a
  // byte-order mark at its start (fara_bom). 0 at the end of the file.
  int citeste(std::string& linie);

 private:
  FILE* f_;
  size_t max_;
  std::unique_ptr<char[]> buf_;
};
