// NOTE TO THE DEVELOPER WORKING HERE: first read /work/brief_common.txt (project rules + the API test harness); it is part of your brief. (Lead: remove this line.)
// Placeholder until the document handlers land: their routes answer 404.
#include "server/handlers.h"
#include "server/http.h"

void api_masa(sock_t s) { nu_exista(s); }
void api_salveaza(sock_t s, const char*) { nu_exista(s); }
void api_muta(sock_t s, const char*) { nu_exista(s); }
void api_sterge(sock_t s, const char*) { nu_exista(s); }
void api_adu(sock_t s, const char*) { nu_exista(s); }
void api_fisa(sock_t s, const char*) { nu_exista(s); }
void api_fisa_salveaza(sock_t s, const char*) { nu_exista(s); }
