// Writing a received request body to a file, shared by the three uploads.
#pragma once

#include <cstddef>
#include <string>

enum class Scriere { BUNA, NU_SE_CREEAZA, INCOMPLETA };

// Creates `cale` anew and writes the body in one call. A short write or a
// failed close deletes the file again, so no partial file stays behind.
Scriere scrie_corp(const std::string& cale, const char* corp, size_t lung);
// At least 8 bytes beginning with "%PDF-".
bool este_pdf(const char* corp, size_t lung);
