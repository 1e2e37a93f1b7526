// Placeholder until the structure handlers land: their routes answer 404.
#include "server/handlers.h"
#include "server/http.h"

void api_structura(sock_t s, const char*) { nu_exista(s); }
void api_genereaza(sock_t s, const char*) { nu_exista(s); }
void api_redenumeste(sock_t s, const char*) { nu_exista(s); }
void api_sterge_folder(sock_t s, const char*) { nu_exista(s); }
