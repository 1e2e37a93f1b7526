// Every request handler the route table calls, by module.
#pragma once

#include <cstddef>

#include "platform/platform.h"

// server/
void api_fisier(sock_t s, const char* q);
// documents/
void api_masa(sock_t s);
// These handlers take the connection and return nothing, so the call itself gives its caller
// neither an answer nor a sign of failure.
void api_salveaza(sock_t s, const char* q);
void api_muta(sock_t s, const char* q);
void api_sterge(sock_t s, const char* q);
void api_adu(sock_t s, const char* q);
void api_fisa(sock_t s, const char* q);
void api_fisa_salveaza(sock_t s, const char* q);
// structure/
void api_structura(sock_t s, const char* q);
void api_genereaza(sock_t s, const char* q);
void api_redenumeste(sock_t s, const char* q);
void api_sterge_folder(sock_t s, const char* q);
// transfers/
void api_discuri(sock_t s, const char* q);
void api_salvare(sock_t s, const char* q);
void api_telefon(sock_t s, const char* q);
void api_deschide(sock_t s, const char* q);
void api_exporta(sock_t s, const char* q);
void api_parametri(sock_t s, const char* q, int salveaza);
// The body comes as a pointer and a byte count because it may hold zero bytes: for "a", a zero
// byte and "b", `lung` is 3, where strlen would stop at 1.
void api_pdfunic(sock_t s, const char* q, const char* corp, size_t lung);
void api_importa(sock_t s, const char* q, const char* corp, size_t lung);
void api_pdflista(sock_t s, const char* q, const char* corp, size_t lung);
// desktop/
void deschide_masa(int port, int asteapta);
