// Document handlers' shared pieces: the document object of the listings
// and small request helpers. (The record-card JSON and the card lookup of
// an archived document are cabinet/fise's.)
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cabinet/fise.h"
#include "cabinet/sesiune.h"
#include "core/api.h"
#include "core/json.h"

// ---- desk listing --------------------------------------------------------

// Deepest folder level below ACTE that the archive walk still enters.
constexpr int MAX_ADANCIME = 12;

// Opens one document object as the writer's next value and writes its
// members {cale,nume,cod,den}, with "nor":true when `nor` (the document is
// only in the cloud). The object is left open: the caller may add members
// of its own, then closes it (gata()).
void act_json(JsonScriitor& j, const std::string& cale, const std::string& nume,
              const std::string& cod, const Fisa* f, bool nor = false);

// ---- request helpers -----------------------------------------------------

// Parameter capacities as param takes them (a value keeps at most the
// capacity less one byte); `cale`'s is CAP_CALE (core/param.h).
constexpr size_t CAP_SUB = 256;    // `sub`: at most 255 bytes
constexpr size_t CAP_OPTIUNE = 8;  // `pastrez`, `inapoi`: at most 7 bytes
constexpr size_t CAP_CAI_MUTA = 32768;
constexpr size_t CAP_CAI_ADU = 16384;

inline bool incepe_cu(const std::string& s, const char* p) { return s.rfind(p, 0) == 0; }

// The lines of a `cai` list up to its first empty line (a final line feed
// therefore ends the list too).
std::vector<std::string> linii_cai(const std::string& cai);

// Relative path ("ACTE/...") of a full path under ACTE.
std::string rel_din_acte(const std::string& cale);
// The code of an archive folder given by its full path, as the tree and the
// card keys write it ("" for ACTE itself). Codes from the page are read by
// their numbers, so "3" and "03" name one folder; keys need this form.
std::string cod_folder(const std::string& cale);

// Kills the first live card with the key unless it is a fingerprint key
// that another readable document (outside `afara`) still has: two files of
// one content share one card, and deleting one must not strip the other.
// Returns the killed card (its key is in `cheie`), or nullptr. Expects the
// fingerprint register loaded when the key is "A:".
Fisa* sterge_fisa(Sesiune& s, const std::string& cheie, const std::vector<std::string>& afara);

// ---- the routes ----------------------------------------------------------

Raspuns api_masa(Sesiune& s, const Cerere& c);
Raspuns api_salveaza(Sesiune& s, const Cerere& c);
Raspuns api_muta(Sesiune& s, const Cerere& c);
// What a deletion keeps, from the first byte of `pastrez`.
enum class Pastrez {
  NIMIC,       // "0": the document (a copy's original too) goes for good
  IN_COS,      // "1": to the trash (a copy's original goes there)
  ORIGINALUL,  // "2": only for a copy: the copy goes, its original stays
  NESPUS,      // anything else: for good, or for a copy as ORIGINALUL
};
Pastrez pastrez_din(std::string_view optiune);
Raspuns api_sterge(Sesiune& s, const Cerere& c);
Raspuns api_adu(Sesiune& s, const Cerere& c);
Raspuns api_fisa(Sesiune& s, const Cerere& c);
Raspuns api_fisa_salveaza(Sesiune& s, const Cerere& c);
// The trash (documents/cos): list, put one back on the desk, empty.
Raspuns api_sters(Sesiune& s, const Cerere& c);
Raspuns api_sters_inapoi(Sesiune& s, const Cerere& c);
Raspuns api_sters_goleste(Sesiune& s, const Cerere& c);
// Back into the folder it came from (documents/loc_cos).
Raspuns api_sters_la_loc(Sesiune& s, const Cerere& c);
// A sync tool's copy of "date.txt" (documents/conflict): the cards it has
// that "date.txt" lacks or holds otherwise, and taking in the chosen ones.
Raspuns api_conflict(Sesiune& s, const Cerere& c);
Raspuns api_conflict_preia(Sesiune& s, const Cerere& c);
