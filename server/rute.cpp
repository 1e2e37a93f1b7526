// Exact-match route tables: one for POST, one for every other method.
#include "server/rute.h"

#include <vector>

#include "cabinet/fs.h"
#include "server/globale.h"
#include "server/handlers.h"
#include "server/http.h"

namespace {

void pagina(sock_t s) {
  std::string cale = uneste(EXE_DIR, "olvi.html");
  Fisier f(deschide_fisier(cale, "rb"));
  if (!f) {
    static const char LIPSA[] = "olvi.html lipseste de langa olvi.exe";
    trimite(s, 404, "text/plain; charset=utf-8", LIPSA, sizeof LIPSA - 1);
    return;
  }
  int64_t marime = -1;
  if (!p_info(cale, &marime, nullptr)) marime = -1;
  trimite_fisier(s, "text/html; charset=utf-8", f.get(), marime);
}

void versiune(sock_t s) {
  Buf b = "{\"ok\":true,\"versiune\":" + std::to_string(VERSIUNE) + ",\"root\":";
  b_json(b, ROOT);
  b += '}';
  json(s, b);
}

void iesire(sock_t s) {
  json(s, "{\"ok\":true}");
  OPRESTE = 1;
}

struct RutaGet {
  const char* cale;
  void (*h)(sock_t, const char*);
};

const RutaGet TABEL_GET[] = {
    {"/api/structura", api_structura},
    {"/api/structura/genereaza", api_genereaza},
    {"/api/structura/sterge_folder", api_sterge_folder},
    {"/api/structura/redenumeste", api_redenumeste},
    {"/api/discuri", api_discuri},
    {"/api/salvare", api_salvare},
    {"/api/masa", [](sock_t s, const char*) { api_masa(s); }},
    {"/api/fisa", api_fisa},
    {"/api/fisa/salveaza", api_fisa_salveaza},
    {"/api/deschide", api_deschide},
    {"/api/telefon", api_telefon},
    {"/api/exporta", api_exporta},
    {"/api/parametri", [](sock_t s, const char* q) { api_parametri(s, q, 0); }},
    {"/api/parametri/salveaza", [](sock_t s, const char* q) { api_parametri(s, q, 1); }},
    {"/api/iesire", [](sock_t s, const char*) { iesire(s); }},
    {"/api/salveaza", api_salveaza},
    {"/api/sterge", api_sterge},
    {"/api/muta", api_muta},
    {"/api/adu", api_adu},
    {"/api/fisier", api_fisier},
    {"/api/versiune", [](sock_t s, const char*) { versiune(s); }},
};

struct RutaPost {
  const char* cale;
  void (*h)(sock_t, const char*, const char*, size_t);
};

const RutaPost TABEL_POST[] = {
    {"/api/pdfunic", api_pdfunic},
    {"/api/importa", api_importa},
    {"/api/pdflista", api_pdflista},
};

}  // namespace

void ruteaza_get(sock_t s, const std::string& cale, const char* q) {
  if (cale == "/" || cale == "/olvi.html") {
    pagina(s);
    return;
  }
  for (const RutaGet& r : TABEL_GET) {
    if (cale == r.cale) {
      r.h(s, q);
      return;
    }
  }
  nu_exista(s);
}

void ruteaza_post(sock_t s, const std::string& cale, const char* q, const char* corp,
                  size_t lung) {
  for (const RutaPost& r : TABEL_POST) {
    if (cale == r.cale) {
      r.h(s, q, corp, lung);
      return;
    }
  }
  refuza(s, "cerere necunoscuta");
}
