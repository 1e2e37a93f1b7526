// The documents' text: the listing of documents with their fingerprints
// (what the page still has to read), the stored texts, saving one text,
// and the text's removal with a document deleted for good.
#include "documents/texte.h"

#include <algorithm>
#include <cstdio>

#include "cabinet/amprente.h"
#include "cabinet/coduri.h"
#include "cabinet/fs.h"
#include "cabinet/lista.h"
#include "cabinet/texte.h"
#include "core/json.h"
#include "core/param.h"
#include "core/stare.h"
#include "documents/documente.h"

namespace {

constexpr size_t CAP_AMPRENTA = 32;  // `amprenta`: 16 hex digits
constexpr size_t CAP_FEL = 16;       // `fel`: one of FELURI_TEXT

using Ceas = std::chrono::steady_clock;

// One listing: its session, the writer of its list (open), the time after
// which no fingerprint is computed, and whether every one was had.
struct Listare {
  Sesiune& s;
  JsonScriitor& acte;
  Ceas::time_point pana;
  bool complet = true;
  std::unordered_set<std::string>* gasite = nullptr;
};

void act_cu_amprenta(Listare& l, const std::string& rel, const std::string& cale,
                     const Intrare& e) {
  std::string amp;
  Sesiune& s = l.s;
  bool stiuta = amprenta_stiuta(s, rel, e.marime, e.modificat, amp);
  // A document only in the cloud is not read (that would download it):
  // the page leaves it unread and counts it.
  if (!stiuta && !e.nor && Ceas::now() < l.pana) stiuta = amprenta(s, rel, cale, e.marime, e.modificat, amp);
  if (!stiuta) {
    // Unreadable now, or left for the next listing.
    amp.clear();
    if (!e.nor) l.complet = false;
  }
  if (l.gasite && !amp.empty()) l.gasite->insert(amp);
  l.acte.obiect().cheie("cale").valoare(rel).cheie("amprenta").valoare(amp);
  if (e.nor) l.acte.cheie("nor").valoare(true);
  l.acte.gata();
}

void umbla_arhiva(Listare& l, const std::string& cale, const std::string& rel, int adancime) {
  std::vector<Intrare> lista;
  citeste_numerotat(l.s, cale, lista);
  for (const Intrare& e : lista) {
    if (e.nume.empty()) continue;  // a name too long to address
    std::string cale_e = uneste(cale, e.nume);
    std::string rel_e = rel + "/" + e.nume;
    if (e.e_folder) {
      if (adancime < MAX_ADANCIME) umbla_arhiva(l, cale_e, rel_e, adancime + 1);
      continue;
    }
    act_cu_amprenta(l, rel_e, cale_e, e);
  }
}

// One piece of the answer per part, handed on as it is made, so that the
// texts are never in memory all at once: the writer writes the current
// piece, which goes out after each part.
struct BucatiTexte {
  const Varsa& varsa;
  bool rupt = false;
  Buf b;
  JsonScriitor j{b};
  explicit BucatiTexte(const Varsa& v) : varsa(v) {}
  BucatiTexte(const BucatiTexte&) = delete;  // the writer points at `b`
  void trimite() {
    if (!rupt && !varsa(b)) rupt = true;
    b.clear();
  }
};

void texte_json(const std::vector<Text>& randuri, void* ctx) {
  auto& o = *static_cast<BucatiTexte*>(ctx);
  if (o.rupt) return;
  for (const Text& t : randuri) {
    o.j.obiect().cheie("amprenta").valoare(t.amprenta).cheie("fel").valoare(t.fel);
    o.j.cheie("text").valoare(t.text).gata();
  }
  o.trimite();
}

// What a walk looks for: the contents of texts that no listed document
// holds. A file whose size none of them had cannot hold one and is not
// read; the sizes are the fingerprint register's for those contents, and
// with any of them unknown every file is read.
struct Cautare {
  std::unordered_set<int64_t> marimi;
  bool toate = false;
  Ceas::time_point pana;
  std::unordered_set<std::string> gasite;
};

// The fingerprints of the files below `cale` (relative path `rel`), hidden
// ones included, that may hold a content looked for. Read-only for the
// fingerprint register: it keeps the places the listings show. False when
// anything there cannot be told: a folder or a name that cannot be read, a
// file only in the cloud (reading it would download it) or unreadable, a
// tree deeper than the walks go, or time run out.
bool amprente_sub(Sesiune& s, const std::string& cale, const std::string& rel, int adancime,
                  Cautare& c) {
  std::vector<IntrareOS> lista;
  if (!p_listeaza(cale, [&](const IntrareOS& o) {
        lista.push_back(o);
        return true;
      }))
    return false;
  for (const IntrareOS& e : lista) {
    if (e.nume.empty() || e.necitibil) return false;
    std::string cale_e = uneste(cale, e.nume), rel_e = rel + "/" + e.nume;
    if (e.folder) {
      if (adancime >= MAX_ADANCIME || !amprente_sub(s, cale_e, rel_e, adancime + 1, c))
        return false;
      continue;
    }
    std::string v;
    if (!amprenta_stiuta(s, rel_e, e.marime, e.modificat, v)) {
      if (!c.toate && !c.marimi.count(e.marime)) continue;
      if (e.nor || Ceas::now() >= c.pana || !calculeaza_amprenta(cale_e, v)) return false;
    }
    c.gasite.insert(v);
  }
  return true;
}

void colecteaza_texte(const std::vector<Text>& randuri, void* ctx) {
  auto& v = *static_cast<std::vector<std::string>*>(ctx);
  for (const Text& t : randuri) v.push_back(t.amprenta);
}

// The texts of contents that no file holds any more. Only a walk that told
// every file of the archive, the desk (brought-out copies and folders
// included) and the trash decides; anything it could not tell keeps them
// all, for a later listing to try again.
void curata_texte(Sesiune& s, const std::unordered_set<std::string>& listate,
                  std::chrono::milliseconds limita) {
  std::vector<std::string> stocate;
  texte_fiecare_parte(s, colecteaza_texte, &stocate);
  std::unordered_set<std::string> orfane;
  for (const std::string& a : stocate)
    if (!listate.count(a)) orfane.insert(a);
  if (orfane.empty()) return;
  Cautare c;
  c.pana = Ceas::now() + limita;
  std::unordered_set<std::string> cu_marime;
  for (const Amp& a : s.amprente) {
    if (s.amprente.cale(a).empty()) continue;
    std::string v = s.amprente.valoare(a);
    if (orfane.count(v)) {
      c.marimi.insert(a.marime);
      cu_marime.insert(v);
    }
  }
  c.toate = cu_marime.size() < orfane.size();
  for (const char* top : {"ACTE", "masa", "STERS"})
    if (este_folder(cale_completa(top)) && !amprente_sub(s, cale_completa(top), top, 0, c)) return;
  texte_goleste(s);
  bool schimbat = false;
  for (const std::string& a : orfane)
    if (!c.gasite.count(a) && text_uita(s, a)) schimbat = true;
  if (schimbat) texte_scrie(s);
}

}  // namespace

bool acte_cu_amprente(Sesiune& s, JsonScriitor& acte, std::chrono::milliseconds limita,
                      std::unordered_set<std::string>* gasite) {
  amprente_citeste(s);
  Listare l{s, acte, Ceas::now() + limita, true, gasite};
  // The desk itself, as its listing shows it; brought-out copies share
  // their original's content and are not listed.
  std::vector<Intrare> masa;
  lista_intrari(MASA, masa, CAP_LISTA);
  sorteaza(masa);
  for (const Intrare& e : masa) {
    if (e.e_folder || e.nume.empty()) continue;
    act_cu_amprenta(l, "masa/" + e.nume, uneste(MASA, e.nume), e);
  }
  umbla_arhiva(l, ACTE, "ACTE", 0);
  amprente_scrie(s);
  return l.complet;
}

std::string amprenta_actului(Sesiune& s, const std::string& rel, const std::string& cale) {
  int64_t marime = 0, modificat = 0;
  std::string amp;
  amprente_citeste(s);
  if (este_folder(cale) || !p_info(cale, &marime, &modificat) ||
      !amprenta(s, rel, cale, marime, modificat, amp))
    amp.clear();
  amprente_scrie(s);
  return amp;
}

void uita_textul(Sesiune& s, const std::string& amp, const std::vector<std::string>& afara) {
  if (amp.empty()) return;
  amprente_citeste(s);
  if (amprenta_folosita(s, amp, afara)) return;
  texte_goleste(s);
  if (text_uita(s, amp)) texte_scrie(s);
}

Raspuns api_texte(Sesiune& s, const Cerere&) {
  Sesiune* sesiune = &s;
  return json_flux([sesiune](const Varsa& v) {
    BucatiTexte b(v);
    b.j.obiect().cheie("ok").valoare(true).cheie("texte").lista();
    b.trimite();
    texte_fiecare_parte(*sesiune, texte_json, &b);
    b.j.gata().gata();
    b.trimite();
  });
}

Raspuns api_texte_acte(Sesiune& s, const Cerere&) {
  Buf r;
  JsonScriitor j(r);
  j.obiect().cheie("ok").valoare(true).cheie("acte").lista();
  std::unordered_set<std::string> gasite;
  bool complet = acte_cu_amprente(s, j, LIMITA_AMPRENTE, &gasite);
  j.gata().cheie("complet").valoare(complet).gata();
  if (complet) curata_texte(s, gasite, LIMITA_AMPRENTE);
  return json(std::move(r));
}

// The text is the body; the fingerprint the page had for the document
// must still be its content's, so a text never lands on a file that
// changed while it was being read.
Raspuns api_texte_salveaza(Sesiune& s, const Cerere& c) {
  std::string rel = param(c.q, "cale", CAP_CALE);
  if (!cale_relativa_buna(rel) || rel == "ACTE" ||
      !(incepe_cu(rel, "ACTE/") || incepe_cu(rel, "masa/")))
    return refuza(Motiv::CALE_NEPERMISA);
  std::string fel = param(c.q, "fel", CAP_FEL);
  if (!fel_text_bun(fel)) return refuza(Motiv::FEL_NECUNOSCUT);
  std::string amp = amprenta_actului(s, rel, cale_completa(rel));
  if (amp.empty()) return refuza(Motiv::ACT_LIPSA);
  if (amp != param(c.q, "amprenta", CAP_AMPRENTA)) return refuza(Motiv::ACT_SCHIMBAT);
  if (c.corp.empty() || !c.corp_intreg) return refuza(Motiv::TEXT_INCOMPLET);

  // A few bytes past the limit, so the cut can tell where a letter ends.
  std::string text(std::min(c.lung, MAX_TEXT + 4), '\0');
  Fisier f(p_fopen(c.corp, "rb"));
  if (!f) return refuza(Motiv::TEXT_INCOMPLET);
  text.resize(p_citeste(f.get(), text.data(), text.size()));
  if (p_ferror(f.get())) return refuza(Motiv::TEXT_INCOMPLET);
  texte_goleste(s);
  text_pune(s, amp, fel, text);
  if (!texte_scrie(s)) return refuza(Motiv::TEXT_NESCRIS);
  return json("{\"ok\":true}");
}
