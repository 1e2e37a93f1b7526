// Transfers and settings: disks and backup, the phone copy, the three
// uploads, export and opening with the system, the user parameters.
#pragma once

#include "core/api.h"

Raspuns api_discuri(const Cerere& c);
Raspuns api_salvare(const Cerere& c);
Raspuns api_telefon(const Cerere& c);
Raspuns api_deschide(const Cerere& c);
Raspuns api_exporta(const Cerere& c);
// `salveaza`: 0 reads the parameters, 1 saves them first.
Raspuns api_parametri(const Cerere& c, int salveaza);
Raspuns api_pdfunic(const Cerere& c);
Raspuns api_importa(const Cerere& c);
Raspuns api_pdflista(const Cerere& c);
