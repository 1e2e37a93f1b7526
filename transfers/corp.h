// Putting a received request body in its place, shared by the three
// uploads.
#pragma once

#include <cstddef>
#include <string>

#include "core/api.h"

enum class Scriere { BUNA, NU_SE_CREEAZA, INCOMPLETA };

// Puts the request's body at `cale`, a new file: moved there when it can
// be (the body file is whole and the target on the same disk), else
// copied. NU_SE_CREEAZA when no body file or target could be made,
// INCOMPLETA when a write fails; no partial target stays behind.
Scriere pune_corp(const Cerere& c, const std::string& cale);
// pune_corp, and the refusal with the handler's reason when it fails.
Refuz scrie_corp_sau_refuza(const std::string& cale, const Cerere& c, Motiv nu_se_creeaza,
                            Motiv incompleta);
// At least 8 bytes beginning with "%PDF-".
bool este_pdf(const Cerere& c);
