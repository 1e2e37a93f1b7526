// Pure parsing of a request head and the checks made on it before any
// route runs: no sockets, so they can be unit-tested and fuzzed.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/cheie.h"

constexpr size_t CAP_CERERE = 32768;   // head buffer, terminator included
constexpr size_t MAX_METODA = 7;
constexpr size_t MAX_TINTA = 23999;
constexpr long MAX_CORP = 314572800;   // 300 MiB of POST body

struct LiniaCererii {
  std::string metoda, tinta, query;
  bool are_query = false;
};

// The request line as "%7s %23999s" scans it, the target cut at its first
// "?".
LiniaCererii citeste_linia(const char* cerere);
// Offset of the first CR LF CR LF in the head, or npos.
size_t sfarsit_cap(std::string_view cap);
// Declared body length of a POST head; -1 when the head has no empty line
// (or it is at the very start), no "Content-Length:" line, or a length
// outside 0..MAX_CORP.
long lungime_corp(std::string_view cap);
// Value of the first header of that name (case-insensitive) before the
// empty line; `gasit` tells whether it was present.
std::string antet(std::string_view cap, std::string_view nume, bool* gasit);
// True when a request may go on: its Host, Origin and Sec-Fetch-* headers
// show that it comes from this program's own page (or from no browser).
bool cerere_permisa(std::string_view cap, const std::string& cale, int port);

// True when the texts are equal, in a time that depends on their lengths
// only, never on where they first differ (a key is not guessed byte by
// byte from answer times).
bool chei_egale(std::string_view a, std::string_view b);
// What the launch key lets a request do.
enum class Acces {
  INTRA,    // it carries the cookie with the key: it goes on to the routes
  PORNIRE,  // "/" with ?cheie=KEY: answered 303 to "/" with the cookie
  REFUZ,    // anything else: 403, nothing served
};
// Decides by the Cookie headers before the empty line (any "olvi=" pair
// equal to `cheie`) and, for `cale` "/", the query's cheie parameter
// (`query` nullptr: none). An empty `cheie` lets nothing in.
Acces acces_cheie(std::string_view cap, const std::string& cale, const char* query,
                  std::string_view cheie);
