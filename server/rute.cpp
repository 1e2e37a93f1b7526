// Exact-match route tables: one for POST, one for every other method.
#include "server/rute.h"

#include <memory>
#include <span>
#include <string_view>

#include "cabinet/blocare.h"
#include "cabinet/fs.h"
#include "cabinet/jurnal.h"
#include "cabinet/sesiune.h"
#include "core/json.h"
#include "core/cheie.h"
#include "core/stare.h"
#include "desktop/fereastra.h"
#include "documents/documente.h"
#include "documents/texte.h"
#include "server/http.h"
#include "server/fiset.h"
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

Raspuns versiune(Sesiune&, const Cerere&) {
  Buf b;
  JsonScriitor j(b);
  j.obiect().cheie("ok").valoare(true).cheie("versiune").valoare(VERSIUNE);
  j.cheie("root").valoare(ROOT).gata();
  return json(std::move(b));
}

// Where the cabinet lives ("" its own disk, "retea", or a sync tool's
// name), for the page's one warning about using it from two computers.
// The loop stops after sending this answer.
Raspuns iesire(Sesiune&, const Cerere&) {
  OPRESTE = 1;
  return json("{\"ok\":true}");
}


// A handler gets the request's session (the registers it loads, the
// journal, the clock) and the parsed request.
struct Ruta {
  const char* cale;
  Raspuns (*h)(Sesiune& s, const Cerere& c);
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
    {"/api/parametri", api_parametri},
    {"/api/parametri/salveaza", api_parametri_salveaza, SCHIMBA},
    {"/api/iesire", iesire},
    {"/api/salveaza", api_salveaza, SCHIMBA},
    {"/api/sterge", api_sterge, SCHIMBA},
    {"/api/muta", api_muta, SCHIMBA},
    {"/api/adu", api_adu, SCHIMBA},
    {"/api/sters", api_sters},
    {"/api/sters/inapoi", api_sters_inapoi, SCHIMBA},
    {"/api/sters/goleste", api_sters_goleste, SCHIMBA},
    {"/api/sters/la_loc", api_sters_la_loc, SCHIMBA},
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
  const RandMotiv* motiv() const {
    if (p_esecuri(Fel::RETEA) != retea) return &rand_motiv(Motiv::RETEA);
    if (p_esecuri(Fel::NOR) != nor) return &rand_motiv(Motiv::NOR);
    if (p_esecuri(Fel::OCUPAT) != ocupat) return &rand_motiv(Motiv::OCUPAT);
    return nullptr;
  }

  // A refusal (whole or partial) keeps everything but its reason and the
  // reason's identifier; a 404 becomes a 503 that says why. Other answers
  // stay: what they announce happened.
  Raspuns vegheaza(Raspuns r) const {
    const RandMotiv* m = motiv();
    if (!m || r.fisier || r.flux) return r;
    if (r.status == 404) return text(503, "text/plain; charset=utf-8", m->text);
    if (r.status != 200 || r.bucati.size() != 1 || std::string(r.tip) != TIP_JSON) return r;
    r.bucati[0] = cu_motiv(r.bucati[0], m->motiv);
    return r;
  }
};

}  // namespace

std::string cu_motiv(const std::string& corp, Motiv motiv) {
  static const std::string REFUZ = "{\"ok\":false,";
  static const std::string CHEIE = "\"motiv\":\"";
  static const std::string EROARE = ",\"eroare\":\"";
  if (corp.compare(0, REFUZ.size(), REFUZ) != 0) return corp;
  size_t i = corp.find(CHEIE);
  if (i == std::string::npos) return corp;
  size_t j = i + CHEIE.size();
  // The end of the JSON string: the first quote no backslash escapes.
  while (j < corp.size() && corp[j] != '"') j += corp[j] == '\\' ? 2 : 1;
  if (j >= corp.size() || corp.compare(j + 1, EROARE.size(), EROARE) != 0) return corp;
  // The identifier, right after the text, is plain ASCII: no escapes.
  size_t e = j + 1 + EROARE.size(), k = corp.find('"', e);
  if (k == std::string::npos) return corp;
  std::string_view vechi = std::string_view(corp).substr(e, k - e);
  for (Motiv spus : {Motiv::RETEA, Motiv::NOR, Motiv::NOR_UNELE, Motiv::OCUPAT})
    if (vechi == eroare(spus)) return corp;
  Buf b = corp.substr(0, i);
  b_motiv(b, motiv);
  b += corp.substr(k + 1);
  return b;
}

namespace {
// One route's answer: refused before it runs when it would change a
// cabinet that another program holds.
Raspuns cheama(const Ruta& r, Sesiune& s, const Cerere& c, const Martor& martor) {
  if (r.schimba && DOAR_CITIRE) return refuza_doar_citire();
  return martor.vegheaza(r.h(s, c));
}

// An answer whose body is made while it is sent holds the session it
// works on.
Raspuns cu_sesiune(Raspuns r, const std::shared_ptr<SesiuneLegata>& s) {
  if (r.flux) r.tinut = s;
  return r;
}

// Re-keys an earlier request could not save come first; a lost lock turns
// this program into a reader before anything is written.
void inainte_de_cerere(Sesiune& s) {
  blocare_verifica();
  if (!DOAR_CITIRE) jurnal_completeaza(s);
}
}  // namespace

bool ruta_schimba(const std::string& metoda, const std::string& cale) {
  for (const Ruta& r : metoda == "POST" ? std::span<const Ruta>(TABEL_POST)
                                        : std::span<const Ruta>(TABEL_GET))
    if (cale == r.cale) return r.schimba;
  return false;
}

// Each request gets a session of its own, which takes over what the
// previous request left (the journal's unsaved entries) and leaves the same
// for the next one when the answer is made; an answer made while it is sent
// keeps it until then.
Raspuns ruteaza_get(const std::string& cale, const Cerere& c) {
  Martor martor;
  auto s = std::make_shared<SesiuneLegata>();
  inainte_de_cerere(*s);
  if (cale == "/" || cale == "/olvi.html") return pagina();
  for (const Ruta& r : TABEL_GET)
    if (cale == r.cale) return cu_sesiune(cheama(r, *s, c, martor), s);
  if (cale.rfind(RUTA_OCR, 0) == 0) return api_ocr(cale.substr(std::string(RUTA_OCR).size()));
  return nu_exista();
}

Raspuns ruteaza_post(const std::string& cale, const Cerere& c) {
  Martor martor;
  auto s = std::make_shared<SesiuneLegata>();
  inainte_de_cerere(*s);
  for (const Ruta& r : TABEL_POST)
    if (cale == r.cale) return cu_sesiune(cheama(r, *s, c, martor), s);
  return refuza(Motiv::CERERE_NECUNOSCUTA);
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
    Raspuns r = refuza(Motiv::FARA_CHEIE);
    r.status = 403;
    return r;
  }
  Raspuns r = text(403, "text/html; charset=utf-8", PAGINA_FARA_CHEIE);
  r.antete = ANTETE_CADRU;
  return r;
}
