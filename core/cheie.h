// The launch key: a secret per start that only this user's window gets.
// The loopback listener is shared by every account on the computer; the
// window is opened at an address that carries the key, is answered with
// a strict cookie holding it, and every later request must carry that
// cookie (server/cerere checks it). Here: the key's form, how a start
// gets its key, and the page's address with it.
#pragma once

#include <cstddef>
#include <string>

// The cookie that carries the key, and the query parameter of the
// window's first address.
constexpr const char* COOKIE_CHEIE = "olvi";
constexpr const char* PARAM_CHEIE = "cheie";
// Bytes drawn for a key; the key is their hex, 64 characters.
constexpr size_t OCTETI_CHEIE_PORNIRE = 32;
// OLVI_CHEIE may give at most this many characters.
constexpr size_t MAX_CHEIE_PORNIRE = 128;

// True when a key can travel as it is in an address and in a cookie: 1 to
// MAX_CHEIE_PORNIRE letters, digits, "-", ".", "_" or "~".
bool cheie_buna(const std::string& cheie);
// Lowercase hex of `n` bytes.
std::string hex_octeti(const unsigned char* date, size_t n);
// This start's key: OLVI_CHEIE when it is set and not empty (scripts and
// tests), else OCTETI_CHEIE_PORNIRE bytes from the system's generator, as hex.
// "" and `eroare` (a console line) when OLVI_CHEIE is not a good key or
// the system gives no random bytes: the program must not start without.
std::string cheie_de_pornire(std::string& eroare);
// "http://127.0.0.1:PORT/?cheie=KEY": the window's first address, which
// the banner prints too.
std::string adresa_masa(int port, const std::string& cheie);
// True when `adresa` is such an address for `port` with a good key.
bool adresa_buna(const std::string& adresa, int port);
