// Writing a received request body to a file, shared by the three uploads.
#pragma once

#include <cstddef>
#include <string>

#include "core/api.h"

enum class Scriere { BUNA, NU_SE_CREEAZA, INCOMPLETA };

// Creates `cale` anew and writes the body in one call. A short write or a
// failed close deletes the file again, so no partial file stays behind.
Scriere scrie_corp(const std::string& cale, const char* corp, size_t lung);
// scrie_corp, refusing with the handler's reason when it fails; 0 then.
int scrie_corp_sau_refuza(Raspuns& refuz, const std::string& cale, const char* corp,
                          size_t lung, const char* nu_se_creeaza,
                          const char* incompleta);
// At least 8 bytes beginning with "%PDF-".
bool este_pdf(const char* corp, size_t lung);
