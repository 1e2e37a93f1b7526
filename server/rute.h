// The route tables: a path and a parsed request in, one answer out.
#pragma once

#include <string>

#include "core/api.h"

Raspuns ruteaza_get(const std::string& cale, const Cerere& c);
Raspuns ruteaza_post(const std::string& cale, const Cerere& c);
// 1 when the route changes the cabinet (refused while another program
// holds it).
int ruta_schimba(const std::string& metoda, const std::string& cale);

// /api/fisier: the bytes of one cabinet file, for the page to show.
Raspuns api_fisier(const Cerere& c);

// The folder of the text-reading engine beside the executable.
constexpr const char* FOLDER_OCR = "ocr";
// The prefix of its route: "/ocr/motor.mjs" serves "ocr/motor.mjs".
constexpr const char* RUTA_OCR = "/ocr/";
// 1 when `rel`, a path inside that folder, may be served.
int cale_ocr_buna(const std::string& rel);
// One file of that folder, or the 404 "?" answer.
Raspuns api_ocr(const std::string& rel);
