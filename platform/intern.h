// Shared by the platform files only: what the common files need from the
// system's file, and back.
#pragma once

#include <string_view>

#include "platform/platform.h"

// The system's retry policy around one attempt of a call: Windows tries
// busy and denied failures again (windows.cpp), POSIX tries once.
Stare reincearca(Stare (*incercare)(void*), void* context);

template <class F>
Stare cu_reincercari(F f) {
  return reincearca([](void* c) { return (*static_cast<F*>(c))(); }, &f);
}

// 1 when `s` is well-formed UTF-8: no stray continuation bytes, no cut or
// overlong sequences, no encoded surrogates (a lone one's "CESU" form), no
// code point past U+10FFFF.
bool utf8_valid(std::string_view s);

// The kind for a C library error number (errno).
Fel fel_errno(int e);

// Reading a stream is the C library's on both systems.
Stare c_citeste(FILE* f, void* date, size_t n, bool linie, size_t* citit);

// Counts a failed call by its kind for p_esecuri; returns `s`.
Stare noteaza(Stare s);
// Whether OLVI_NOR marks the path (the test seam).
bool marcat_nor(const std::string& cale);
// Marks a file read-only (the attribute on Windows, mode 0444 elsewhere).
Stare os_doar_citire(const std::string& path);
// The system's own answer for p_doar_in_nor (attributes only).
int os_doar_in_nor(const std::string& path);
// Notes a stream just opened: `cale` when it reads a file OLVI_NOR marks,
// nullptr otherwise (a new stream at a closed one's address).
void flux_nor(FILE* f, const std::string* cale);
