// Placeholder until the transfer handlers land: their routes answer 404.
#include "server/handlers.h"
#include "server/http.h"

// Only the socket is used; the other parameters stay unnamed because nothing reads them, so the
// reply cannot depend on the request.
void api_discuri(sock_t s, const char*) { nu_exista(s); }
void api_salvare(sock_t s, const char*) { nu_exista(s); }
void api_telefon(sock_t s, const char*) { nu_exista(s); }
void api_deschide(sock_t s, const char*) { nu_exista(s); }
void api_exporta(sock_t s, const char*) { nu_exista(s); }
void api_parametri(sock_t s, const char*, int) { nu_exista(s); }
// Neither pointer is dereferenced here, so a null one or a zero size changes nothing.
void api_pdfunic(sock_t s, const char*, const char*, size_t) { nu_exista(s); }
void api_importa(sock_t s, const char*, const char*, size_t) { nu_exista(s); }
void api_pdflista(sock_t s, const char*, const char*, size_t) { nu_exista(s); }
