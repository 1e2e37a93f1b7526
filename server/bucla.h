// The connection loop.
#pragma once

#include <string>

#include "platform/platform.h"

constexpr int MAX_CONEXIUNI = 32;
constexpr int ASTEPTARE_SECUNDE = 5;     // one wait for readable sockets
constexpr int TIMEOUT_MS = 10000;        // each receive and send call
constexpr int MAX_SECUNDE_TACERE = 30;   // a connection that sends nothing
constexpr int MAX_PRIMIRE_CORP = 1048576;  // one receive call of a POST body
// The socket receive buffer asked for while a body arrives: with the
// system's default the sender stalls more often on a large upload.
constexpr int BUFFER_PRIMIRE_CORP = 4 << 20;
// The body file of an upload, in TEHNIC, while one request lasts; one left
// by a crash is deleted at start-up.
constexpr const char* FISIER_CORP = "incarcare.nou";

// Serves until /api/iesire; then closes everything and prints the stop line.
// Only requests that carry the launch key `cheie` (core/cheie.h) get past
// the gate to the routes.
void bucla(sock_t asculta, int port, const std::string& cheie);
