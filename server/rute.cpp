// Exact-match route tables: one for POST, one for every other method.
#include "server/rute.h"

#include "cabinet/fs.h"
#include "cabinet/jurnal.h"
#include "core/cheie.h"
#include "core/stare.h"
#include "desktop/fereastra.h"
#include "documents/documente.h"
#include "documents/texte.h"
#include "server/http.h"
#include "structure/structura.h"
#include "transfers/transferuri.h"

namespace {

// The page, which no other site may frame.
Raspuns pagina() {
  std::string cale = uneste(EXE_DIR, "olvi.html");
  Fisier f(deschide_fisier(cale, "rb"));
  Raspuns r;
  if (!f) {
    r = text(404, "text/plain; charset=utf-8", "olvi.html lipseste de langa olvi.exe");
  } else {
    int64_t marime = -1;
    if (!p_info(cale, &marime, nullptr)) marime = -1;
    r = fisier("text/html; charset=utf-8", std::move(f), marime);
  }
  r.antete = ANTETE_CADRU;
  return r;
}

// What a window without the key sees: where the key comes from.
constexpr const char PAGINA_FARA_CHEIE[] =
    "<!DOCTYPE html>\n<html lang=\"ro\"><head><meta charset=\"utf-8\">"
    "<title>OLVI: deschide din iconiță</title>"
    "<style>body{font:17px/1.5 system-ui,sans-serif;max-width:34em;margin:3em auto;"
    "padding:0 1em;color:#222}</style></head><body>\n"
    "<h1>Deschide OLVI din iconița lui</h1>\n"
    "<p>Fereastra aceasta nu are cheia de pornire a OLVI, așa că nu i se "
    "arată nimic din fișet.</p>\n"
    "<p>Pornește OLVI din iconița lui: fereastra lui se deschide singură. "
    "Dacă ai închis-o, adresa întreagă, cu cheia, e scrisă "
    "în fereastra de consolă a OLVI; copiaz-o în bara de adrese.</p>\n"
    "</body></html>\n";

Raspuns versiune(const Cerere&) {
  Buf b = "{\"ok\":true,\"versiune\":" + std::to_string(VERSIUNE) + ",\"root\":";
  b_json(b, ROOT);
  b += '}';
  return json(std::move(b));
}

// The loop stops after sending this answer.
Raspuns iesire(const Cerere&) {
  OPRESTE = 1;
  return json("{\"ok\":true}");
}

struct Ruta {
  const char* cale;
  Raspuns (*h)(const Cerere&);
};

const Ruta TABEL_GET[] = {
    {"/api/structura", api_structura},
    {"/api/structura/genereaza", api_genereaza},
    {"/api/structura/sterge_folder", api_sterge_folder},
    {"/api/structura/redenumeste", api_redenumeste},
    {"/api/discuri", api_discuri},
    {"/api/salvare", api_salvare},
    {"/api/masa", api_masa},
    {"/api/fisa", api_fisa},
    {"/api/fisa/salveaza", api_fisa_salveaza},
    {"/api/deschide", api_deschide},
    {"/api/telefon", api_telefon},
    {"/api/exporta", api_exporta},
    {"/api/parametri", [](const Cerere& c) { return api_parametri(c, 0); }},
    {"/api/parametri/salveaza", [](const Cerere& c) { return api_parametri(c, 1); }},
    {"/api/iesire", iesire},
    {"/api/salveaza", api_salveaza},
    {"/api/sterge", api_sterge},
    {"/api/muta", api_muta},
    {"/api/adu", api_adu},
    {"/api/sters", api_sters},
    {"/api/sters/inapoi", api_sters_inapoi},
    {"/api/sters/goleste", api_sters_goleste},
    {"/api/fisier", api_fisier},
    {"/api/versiune", versiune},
    {"/api/texte", api_texte},
    {"/api/texte/acte", api_texte_acte},
};

const Ruta TABEL_POST[] = {
    {"/api/pdfunic", api_pdfunic},
    {"/api/importa", api_importa},
    {"/api/pdflista", api_pdflista},
    {"/api/texte/salveaza", api_texte_salveaza},
};

}  // namespace

Raspuns ruteaza_get(const std::string& cale, const Cerere& c) {
  // Re-keys an earlier request could not save come first.
  jurnal_completeaza();
  if (cale == "/" || cale == "/olvi.html") return pagina();
  for (const Ruta& r : TABEL_GET)
    if (cale == r.cale) return r.h(c);
  if (cale.rfind(RUTA_OCR, 0) == 0) return api_ocr(cale.substr(std::string(RUTA_OCR).size()));
  return nu_exista();
}

Raspuns ruteaza_post(const std::string& cale, const Cerere& c) {
  jurnal_completeaza();
  for (const Ruta& r : TABEL_POST)
    if (cale == r.cale) return r.h(c);
  return refuza("cerere necunoscuta");
}

Raspuns intrare_cu_cheie(const std::string& cheie) {
  Raspuns r = text(303, "text/plain; charset=utf-8", "");
  // Strict: no other site's page or link makes the browser send it; the
  // page's own requests, all same-origin, carry it by themselves.
  r.antete = std::string("Location: /\r\nSet-Cookie: ") + COOKIE_CHEIE + "=" + cheie +
             "; HttpOnly; SameSite=Strict; Path=/\r\n" + ANTETE_CADRU;
  return r;
}

Raspuns fara_cheie(const std::string& cale) {
  if (cale.rfind("/api/", 0) == 0) {
    Raspuns r = refuza(MOTIV_FARA_CHEIE);
    r.status = 403;
    return r;
  }
  Raspuns r = text(403, "text/html; charset=utf-8", PAGINA_FARA_CHEIE);
  r.antete = ANTETE_CADRU;
  return r;
}
