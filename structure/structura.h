// The archive structure as the page sees it: the tree of numbered folders
// (with documents on request), and the folder-level requests built on it.
#pragma once

#include <string>
#include <vector>

#include "cabinet/act_arbore.h"
#include "cabinet/nume.h"
#include "cabinet/sesiune.h"
#include "core/api.h"

// The full path of the archive folder with the code `cod` in `out`, or the
// refusal when the code is empty, resolves to nothing, or names ACTE
// itself: ACTE is never renamed or removed. What the walk numbers on the
// way takes its cards and rows along (the request's session).
Refuz folder_din_cod_sau_refuza(Sesiune& s, const std::string& cod, std::string& out);

// ---- the routes ----------------------------------------------------------

Raspuns api_structura(Sesiune& s, const Cerere& c);
Raspuns api_genereaza(Sesiune& s, const Cerere& c);
Raspuns api_redenumeste(Sesiune& s, const Cerere& c);
Raspuns api_sterge_folder(Sesiune& s, const Cerere& c);
