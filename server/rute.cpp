// Exact-match route tables: one for POST, one for every other method.
#include "server/rute.h"

#include <span>
#include <string_view>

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

// Where the cabinet lives ("" its own disk, "retea", or a sync tool's
// name), for the page's one warning about using it from two computers.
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
    {"/api/conflict", api_conflict},
    {"/api/conflict/preia", api_conflict_preia},
};

const Ruta TABEL_POST[] = {
    {"/api/pdfunic", api_pdfunic, SCHIMBA},
    {"/api/importa", api_importa, SCHIMBA},
    {"/api/pdflista", api_pdflista},
    {"/api/texte/salveaza", api_texte_salveaza, SCHIMBA},
};

// The failures of a request that no handler's own reason tells: a share
// gone, a cloud provider that did not give a file, a file another program
// held past the retries. Handlers choose their
// reasons for the disk they expect ("actul nu mai exista", "disc plin?");
// when the network or the cloud failed meanwhile, that reason would send
// the user looking for a document that is there.
struct Martor {
  uint64_t retea = p_esecuri(Fel::RETEA);
  uint64_t nor = p_esecuri(Fel::NOR);
  uint64_t ocupat = p_esecuri(Fel::OCUPAT);

  // The reason that replaces the handler's, or nullptr. A busy file counts
  // only once the retries gave up on it (p_esecuri counts final results).
  const char* motiv() const {
    if (p_esecuri(Fel::RETEA) != retea) return MOTIV_RETEA;
    if (p_esecuri(Fel::NOR) != nor) return MOTIV_NOR;
    if (p_esecuri(Fel::OCUPAT) != ocupat) return MOTIV_OCUPAT;
    return nullptr;
  }

  // A refusal (whole or partial) keeps everything but its reason; a 404
  // becomes a 503 that says why. Other answers stay: what they announce
  // happened.
  Raspuns vegheaza(Raspuns r) const {
    const char* m = motiv();
    if (!m || r.fisier) return r;
    if (r.status == 404) return text(503, "text/plain; charset=utf-8", m);
    if (r.status != 200 || r.bucati.size() != 1 || std::string(r.tip) != TIP_JSON) return r;
    r.bucati[0] = cu_motiv(r.bucati[0], m);
    return r;
  }
};

}  // namespace

std::string cu_motiv(const std::string& corp, const char* motiv) {
  static const std::string REFUZ = "{\"ok\":false,";
  static const std::string CHEIE = "\"motiv\":\"";
  if (corp.compare(0, REFUZ.size(), REFUZ) != 0) return corp;
  size_t i = corp.find(CHEIE);
  if (i == std::string::npos) return corp;
  size_t inceput = i + CHEIE.size() - 1, j = inceput + 1;
  // The end of the JSON string: the first quote no backslash escapes.
  while (j < corp.size() && corp[j] != '"') j += corp[j] == '\\' ? 2 : 1;
  if (j >= corp.size()) return corp;
  std::string_view vechi = std::string_view(corp).substr(inceput + 1, j - inceput - 1);
  for (const char* spus : {MOTIV_RETEA, MOTIV_NOR, MOTIV_NOR_UNELE, MOTIV_OCUPAT})
    if (vechi == spus) return corp;
  Buf b = corp.substr(0, inceput);
  b_json(b, motiv);
  b += corp.substr(j + 1);
  return b;
}

namespace {
// One route's answer: refused before it runs when it would change a
// cabinet that another program holds.
Raspuns cheama(const Ruta& r, const Cerere& c, const Martor& martor) {
  if (r.schimba && DOAR_CITIRE) return refuza(motiv_doar_citire().c_str());
  return martor.vegheaza(r.h(c));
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
  Martor martor;
  inainte_de_cerere();
  if (cale == "/" || cale == "/olvi.html") return pagina();
  for (const Ruta& r : TABEL_GET)
    if (cale == r.cale) return cheama(r, c, martor);
  if (cale.rfind(RUTA_OCR, 0) == 0) return api_ocr(cale.substr(std::string(RUTA_OCR).size()));
  return nu_exista();
}

Raspuns ruteaza_post(const std::string& cale, const Cerere& c) {
  Martor martor;
  inainte_de_cerere();
  for (const Ruta& r : TABEL_POST)
    if (cale == r.cale) return cheama(r, c, martor);
  return refuza("cerere necunoscuta");
}
