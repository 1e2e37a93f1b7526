// Query parameters and the relative-path check.
#pragma once

#include <cstddef>
#include <string>

// Raw values longer than this are decoded from their first bytes only.
constexpr size_t MAX_VALOARE_BRUTA = 16383;

// The capacity of a `cale` parameter (a relative path), as param takes it:
// at most 1023 bytes, the longest path the cabinet makes (MAX_CALE).
constexpr size_t CAP_CALE = 1024;

// Decoded value of the first `nume`=... segment of the query (nullptr: no
// query), at most `cap` - 1 bytes, backed up to the start of a UTF-8
// character a cut would split; "" when missing. A decoded %00 ends it.
std::string param(const char* query, const char* nume, size_t cap);
// True when the query has a segment that begins with `nume` and "=".
bool are_param(const char* query, const char* nume);
// True when the relative path may be used: inside ACTE or masa/, or a help
// file; no "." or ".." segment, no empty name on the way, no backslash or
// colon, masa/aduse spelled so, and (on Windows) no name the system would
// read as another (p_nume_ca_scris).
bool cale_relativa_buna(const std::string& cale);
