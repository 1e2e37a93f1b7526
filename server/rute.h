// The route tables: a path and a parsed request in, one answer out.
#pragma once

#include <string>

#include "cabinet/sesiune.h"
#include "core/api.h"

// A request during which a call failed for the network or a cloud
// provider, or met a file another program held (p_esecuri), gets, in place
// of its handler's reason, Motiv::RETEA, Motiv::NOR or Motiv::OCUPAT
// (core/motive.h; a 404 becomes a 503 with it): a document it could not
// reach is there. A reason that already says so stays.
Raspuns ruteaza_get(const std::string& cale, const Cerere& c);
Raspuns ruteaza_post(const std::string& cale, const Cerere& c);
// True when the route changes the cabinet (refused while another program
// holds it).
bool ruta_schimba(const std::string& metoda, const std::string& cale);
// `corp` with its "motiv" and the "eroare" right after it replaced by
// `motiv`'s when it is a refusal ({"ok":false,...}, also a partial
// answer); otherwise `corp` as it is.
std::string cu_motiv(const std::string& corp, Motiv motiv);

// /api/fisier: the bytes of one cabinet file, for the page to show.
Raspuns api_fisier(Sesiune& s, const Cerere& c);

// The folder of the text-reading engine beside the executable.
constexpr const char* FOLDER_OCR = "ocr";
// The prefix of its route: "/ocr/motor.mjs" serves "ocr/motor.mjs".
constexpr const char* RUTA_OCR = "/ocr/";
// True when `rel`, a path inside that folder, may be served.
bool cale_ocr_buna(const std::string& rel);
// One file of that folder, or the 404 "?" answer.
Raspuns api_ocr(const std::string& rel);

// The answers of the launch key (server/cerere acces_cheie), before any
// route: the 303 to "/" that gives the window its cookie, and the 403 of
// a request without the key (for /api/... the refusal JSON, for anything
// else a short page that says to open OLVI from its icon).
Raspuns intrare_cu_cheie(const std::string& cheie);
Raspuns fara_cheie(const std::string& cale);
