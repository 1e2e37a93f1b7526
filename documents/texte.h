// The routes of the documents' text (the register is cabinet/texte): the
// stored texts, the documents with their fingerprints, saving a text that
// the page read; and dropping a text when its document is deleted for good.
#pragma once

#include <chrono>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/json.h"
#include "cabinet/sesiune.h"
#include "core/api.h"

// How long one listing may spend computing fingerprints that are not
// cached yet: the first listing of a large archive reads every file, and
// the server answers nobody else meanwhile. The rest is computed by the
// next listings; the page asks again while the answer says it is not
// complete.
constexpr std::chrono::milliseconds LIMITA_AMPRENTE{1500};

// The documents of the desk and of the archive (up to MAX_ADANCIME levels
// deep), each with its fingerprint, computed while `limita` lasts and
// taken from the cache after that ("" when not known yet). Writes the
// objects {cale,amprenta} as values of the list `acte` has open; false
// when some fingerprint is still unknown. May renumber archive folders, as
// every archive walk does, and saves the fingerprint register.
// `gasite`, when given, gets every fingerprint listed.
bool acte_cu_amprente(Sesiune& s, JsonScriitor& acte, std::chrono::milliseconds limita,
                      std::unordered_set<std::string>* gasite = nullptr);

// The fingerprint of the document at `rel` (full path `cale`) through the
// register's cache, or "" when it cannot be read. Loads and saves the
// fingerprint register.
std::string amprenta_actului(Sesiune& s, const std::string& rel, const std::string& cale);
// After a document of content `amp` was deleted for good: its text goes
// too, unless another readable document outside `afara` has that content.
void uita_textul(Sesiune& s, const std::string& amp, const std::vector<std::string>& afara);

// GET /api/texte: {ok,texte:[{amprenta,fel,text}...]}, every stored text.
Raspuns api_texte(Sesiune& s, const Cerere& c);
// GET /api/texte/acte: {ok,acte:[{cale,amprenta}...],complet}. After a
// complete listing, the texts whose content no file of the cabinet holds
// any more (its documents deleted or changed outside the program) go.
Raspuns api_texte_acte(Sesiune& s, const Cerere& c);
// POST /api/texte/salveaza?cale=&amprenta=&fel=, the text as the body.
Raspuns api_texte_salveaza(Sesiune& s, const Cerere& c);
