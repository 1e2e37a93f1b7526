// Transfers and settings: disks and backup, the phone copy, the three
// uploads, export and opening with the system, the user parameters.
#pragma once

#include "cabinet/sesiune.h"
#include "core/api.h"

Raspuns api_discuri(Sesiune& s, const Cerere& c);
Raspuns api_salvare(Sesiune& s, const Cerere& c);
Raspuns api_telefon(Sesiune& s, const Cerere& c);
Raspuns api_deschide(Sesiune& s, const Cerere& c);
Raspuns api_exporta(Sesiune& s, const Cerere& c);
// The user parameters: read, or saved with the request's values first
// (the others as the file had them) and then answered.
Raspuns api_parametri(Sesiune& s, const Cerere& c);
Raspuns api_parametri_salveaza(Sesiune& s, const Cerere& c);
Raspuns api_pdfunic(Sesiune& s, const Cerere& c);
Raspuns api_importa(Sesiune& s, const Cerere& c);
Raspuns api_pdflista(Sesiune& s, const Cerere& c);
