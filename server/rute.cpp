// Exact-match route tables: one for POST, one for every other method.
#include "server/rute.h"

#include <cstdio>
#include <ctime>
#include <span>

#include "cabinet/blocare.h"
#include "cabinet/fs.h"
#include "cabinet/jurnal.h"
#include "core/stare.h"
#include "desktop/fereastra.h"
#include "documents/documente.h"
#include "documents/texte.h"
#include "server/fiset.h"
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

struct Ruta {
  const char* cale;
  Raspuns (*h)(const Cerere&);
  // Changes the cabinet: refused while another program holds it.
  bool schimba = false;
};
constexpr bool SCHIMBA = true;

const Ruta TABEL_GET[] = {
    {"/api/structura", api_structura},
    {"/api/structura/genereaza", api_genereaza, SCHIMBA},
    {"/api/structura/sterge_folder", api_sterge_folder, SCHIMBA},
    {"/api/structura/redenumeste", api_redenumeste, SCHIMBA},
    {"/api/discuri", api_discuri},
    {"/api/salvare", api_salvare},
    {"/api/masa", api_masa},
    {"/api/fisa", api_fisa},
    {"/api/fisa/salveaza", api_fisa_salveaza, SCHIMBA},
    {"/api/deschide", api_deschide},
    {"/api/telefon", api_telefon},
    {"/api/exporta", api_exporta},
    {"/api/parametri", [](const Cerere& c) { return api_parametri(c, 0); }},
    {"/api/parametri/salveaza", [](const Cerere& c) { return api_parametri(c, 1); }, SCHIMBA},
    {"/api/iesire", iesire},
    {"/api/salveaza", api_salveaza, SCHIMBA},
    {"/api/sterge", api_sterge, SCHIMBA},
    {"/api/muta", api_muta, SCHIMBA},
    {"/api/adu", api_adu, SCHIMBA},
    {"/api/sters", api_sters},
    {"/api/sters/inapoi", api_sters_inapoi, SCHIMBA},
    {"/api/sters/goleste", api_sters_goleste, SCHIMBA},
    {"/api/fisier", api_fisier},
    {"/api/versiune", versiune},
    {"/api/stare", api_stare},
    {"/api/texte", api_texte},
    {"/api/texte/acte", api_texte_acte},
};

const Ruta TABEL_POST[] = {
    {"/api/pdfunic", api_pdfunic, SCHIMBA},
    {"/api/importa", api_importa, SCHIMBA},
    {"/api/pdflista", api_pdflista},
    {"/api/texte/salveaza", api_texte_salveaza, SCHIMBA},
};

}  // namespace

namespace {
// One route's answer: refused before it runs when it would change a
// cabinet that another program holds.
Raspuns cheama(const Ruta& r, const Cerere& c) {
  if (r.schimba && DOAR_CITIRE) return refuza(motiv_doar_citire().c_str());
  return r.h(c);
}

// Re-keys an earlier request could not save come first; a lost lock turns
// this program into a reader before anything is written.
void inainte_de_cerere() {
  blocare_verifica();
  if (!DOAR_CITIRE) jurnal_completeaza();
}
}  // namespace

int ruta_schimba(const std::string& metoda, const std::string& cale) {
  for (const Ruta& r : metoda == "POST" ? std::span<const Ruta>(TABEL_POST)
                                        : std::span<const Ruta>(TABEL_GET))
    if (cale == r.cale) return r.schimba;
  return 0;
}

Raspuns ruteaza_get(const std::string& cale, const Cerere& c) {
  inainte_de_cerere();
  if (cale == "/" || cale == "/olvi.html") return pagina();
  for (const Ruta& r : TABEL_GET)
    if (cale == r.cale) return cheama(r, c);
  if (cale.rfind(RUTA_OCR, 0) == 0) return api_ocr(cale.substr(std::string(RUTA_OCR).size()));
  return nu_exista();
}

Raspuns ruteaza_post(const std::string& cale, const Cerere& c) {
  inainte_de_cerere();
  for (const Ruta& r : TABEL_POST)
    if (cale == r.cale) return cheama(r, c);
  return refuza("cerere necunoscuta");
}
