// Exact-match route tables: one for POST, one for every other method.
#include "server/rute.h"

#include "cabinet/conflicte.h"
#include "cabinet/fs.h"
#include "cabinet/jurnal.h"
#include "core/stare.h"
#include "desktop/fereastra.h"
#include "documents/documente.h"
#include "documents/texte.h"
#include "structure/structura.h"
#include "transfers/transferuri.h"

namespace {

Raspuns pagina() {
  std::string cale = uneste(EXE_DIR, "olvi.html");
  Fisier f(deschide_fisier(cale, "rb"));
  if (!f) return text(404, "text/plain; charset=utf-8", "olvi.html lipseste de langa olvi.exe");
  int64_t marime = -1;
  if (!p_info(cale, &marime, nullptr)) marime = -1;
  return fisier("text/html; charset=utf-8", std::move(f), marime);
}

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

// The cabinet's state for the page: for now only the conflict copies,
// {"ok":true,"conflicte":[relative paths]}. Reads names only.
Raspuns stare(const Cerere&) {
  Buf b = "{\"ok\":true,\"conflicte\":[";
  bool primul = true;
  for (const std::string& c : conflicte_gaseste()) {
    if (!primul) b += ',';
    primul = false;
    b_json(b, c);
  }
  b_add(b, "]}");
  return json(std::move(b));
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
    {"/api/stare", stare},
    {"/api/conflict", api_conflict},
    {"/api/conflict/preia", api_conflict_preia},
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
