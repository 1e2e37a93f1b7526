// The route tables: a path and a parsed request in, one answer out.
#pragma once

#include <string>

#include "core/api.h"

Raspuns ruteaza_get(const std::string& cale, const Cerere& c);
Raspuns ruteaza_post(const std::string& cale, const Cerere& c);

// /api/fisier: the bytes of one cabinet file, for the page to show.
Raspuns api_fisier(const Cerere& c);
