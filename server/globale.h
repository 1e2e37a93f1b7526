// Path globals, the stop flag, and the small text helpers every module uses.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/platform.h"

constexpr int VERSIUNE = 32;
constexpr int PORT_IMPLICIT = 8795;

// Capacities of the path globals, terminator included: longer values are
// cut to the capacity less one byte.
constexpr size_t CAP_EXE_DIR = 512;
constexpr size_t CAP_ROOT = 512;
constexpr size_t CAP_FOLDER = 600;  // ACTE, MASA, STERS, TEHNIC
constexpr size_t CAP_ADUSE = 620;
// Full paths built from a relative path hold at most this many bytes.
constexpr size_t MAX_CALE = 1023;

extern std::string EXE_DIR, ROOT, ACTE, MASA, STERS, TEHNIC, ADUSE;
extern int OPRESTE;

// Fills ACTE, MASA, STERS, TEHNIC and ADUSE from ROOT.
void fixeaza_cai();

// First `max` bytes of a text.
inline std::string taie(std::string_view s, size_t max) {
  return std::string(s.substr(0, max));
}
// Byte-wise equality with ASCII letters folded to lower case.
bool egal_fara_caz(std::string_view a, std::string_view b);
// "%s<SEP>%s", cut to MAX_CALE bytes.
std::string uneste(const std::string& folder, const std::string& nume);
// ROOT joined with a relative path whose "/" become SEP, cut to MAX_CALE.
std::string cale_completa(const std::string& rel);
// Text after the last "/" (all of it when there is none).
std::string ultima_componenta(const std::string& rel);
