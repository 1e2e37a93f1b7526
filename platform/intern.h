// Shared by the platform files only: what the common files need from the
// system's file, and back.
#pragma once

#include "platform/platform.h"

// The system's retry policy around one attempt of a call: Windows tries
// busy and denied failures again (windows.cpp), POSIX tries once.
Stare reincearca(Stare (*incercare)(void*), void* context);

template <class F>
Stare cu_reincercari(F f) {
  return reincearca([](void* c) { return (*static_cast<F*>(c))(); }, &f);
}

// The kind for a C library error number (errno).
Fel fel_errno(int e);

// Reading a stream is the C library's on both systems.
Stare c_citeste(FILE* f, void* date, size_t n, bool linie, size_t* citit);
