// One-time start-up migration: record cards of numbered archive documents
// move from fingerprint keys ("A:") to code keys ("C:"). The copy
// "date_inainte_de_v16.txt" is both the backup and the marker that the
// migration has run; it takes its name only once the cards are saved and
// the walk has read every folder and document.
#include "migration/migrare.h"

#include <cstdio>
#include <vector>

#include "cabinet/amprente.h"
#include "cabinet/coduri.h"
#include "cabinet/fise.h"
#include "cabinet/fs.h"
#include "cabinet/lista.h"
#include "core/stare.h"

namespace {

// Folders are entered down to this depth (13 levels listed at most).
constexpr int MAX_ADANCIME = 12;

constexpr const char* RAND_NECITITE =
    "v16: nu pot citi tehnic\\date.txt - incerc din nou la pornirea urmatoare.\n";

// One run of the migration: its session (the cards and fingerprints it
// loaded) and its counts.
struct Migrare {
  explicit Migrare(Sesiune& s) : s(s) {}
  Sesiune& s;
  int n = 0;  // cards copied to their code keys
  // False once a folder could not be listed or a document read: its card
  // would stay under its fingerprint, where nothing looks for it.
  bool intreg = true;
  // Fingerprint keys whose cards were copied; killed after a whole walk.
  std::vector<std::string> folosite;
};

// Walks one archive folder (numbered listing, so new entries get numbers)
// and its subfolders down to depth 12, appending to the session's cards a
// copy of the card of each document whose fingerprint key holds a card
// with data, under its code key, unless that code key already has a card.
// Clears `m.intreg` when a folder cannot be listed or numbered, or a
// document's fingerprint computed.
void mig_folder(Migrare& m, const std::string& cale, const std::string& rel,
                const std::string& cod, int adancime) {
  Sesiune& s = m.s;
  std::vector<Intrare> lista;
  bool citit = true, neredenumit = false;
  // The cards get their codes by the migration's own rule below (each
  // numbered document its copy of the content's card); the brought-out
  // rows of what the listing numbers follow it.
  citeste_numerotat(s, cale, lista, &citit, &neredenumit, Urmeaza::ADUSE);
  // An entry left unnumbered by a failed rename is numbered later, its
  // card then looked for under its code.
  if (!citit || neredenumit) m.intreg = false;
  for (const Intrare& e : lista) {
    std::string cod_e = cod_copil(cod, e);
    if (cod_e.empty()) continue;
    cod_e = taie(cod_e, MAX_COD);
    std::string cale_e = uneste(cale, e.nume);
    std::string rel_e = taie(rel + "/" + e.nume, MAX_CALE);
    if (e.e_folder) {
      if (adancime < MAX_ADANCIME)
        mig_folder(m, cale_e, rel_e, cod_e, adancime + 1);
      continue;
    }
    std::string v;
    if (!amprenta(s, rel_e, cale_e, e.marime, e.modificat, v)) {
      m.intreg = false;
      continue;
    }
    std::string cheie_amp = cheie_amprenta(v).text();
    std::string cheie_cod = ::cheie_cod(cod_e).text();
    const Fisa* sursa = fisa_dupa_cheie(s, cheie_amp);
    if (!are_date(sursa)) continue;
    if (const Fisa* cod_ocupat = fisa_dupa_cheie(s, cheie_cod)) {
      // The same values: the copy a start that could not walk everything
      // made, whose fingerprint card it kept for the documents it missed.
      if (cod_ocupat->valori == sursa->valori) m.folosite.push_back(cheie_amp);
      continue;
    }
    Valori valori = sursa->valori;  // copied before the append may move the cards
    s.fise.adauga(cheie_cod, valori);
    m.n++;
    m.folosite.push_back(cheie_amp);
  }
}

}  // namespace

// Runs the migration once per cabinet: stops when the backup exists; with no
// "date.txt" leaves an empty backup; otherwise copies "date.txt" aside,
// walks ACTE, kills the fingerprint-keyed cards it copied, saves, and only
// then gives the copy the backup's name and prints the count. A start that
// cannot read the cards, save them or walk the whole archive leaves no
// backup, so the next start runs the migration again. The copy aside is
// kept until it becomes the backup: once cards were saved migrated it is
// the only copy of the old ones.
void migreaza_v16(Sesiune& s) {
  std::string copie = uneste(TEHNIC, "date_inainte_de_v16.txt");
  std::string date = uneste(TEHNIC, "date.txt");
  // A backup that is there but cannot be opened (a lock) is there all the
  // same; a folder under its name is no backup.
  Prezenta marcaj = se_deschide_sau_lipseste(copie);
  if (marcaj == Prezenta::ESTE || (marcaj == Prezenta::NEDESCHIS && !este_folder(copie))) return;
  Prezenta cu_fise = se_deschide_sau_lipseste(date);
  if (cu_fise == Prezenta::NEDESCHIS) {
    // Cards that are there but cannot be read are not no cards.
    p_scrie_consola(RAND_NECITITE);
    return;
  }
  if (cu_fise == Prezenta::LIPSA) {
    // An empty marker; when it cannot be made the next start decides again.
    Fisier f(p_fopen(copie, "wb"));
    return;
  }
  // The copy waits under its temporary name until the migration is done;
  // one an earlier start made was taken before any change.
  std::string provizorie = cale_temporara(copie);
  if (este_folder(copie) || (!se_deschide(provizorie) && !copiaza(date, provizorie))) {
    p_scrie_consola("Nu pot face copia " + copie +
                    " - fisele raman pe amprenta.\n");
    return;
  }
  // Cards that cannot be read are migrated at a later start.
  if (!date_citeste(s)) {
    p_scrie_consola(RAND_NECITITE);
    return;
  }
  amprente_citeste(s);
  Migrare m(s);
  mig_folder(m, ACTE, "ACTE", "", 0);
  // A document the walk missed may share a copied card: those stay until a
  // walk reads everything.
  bool schimbat = m.n > 0;
  if (m.intreg) {
    for (const std::string& cheie : m.folosite)
      if (Fisa* f = fisa_dupa_cheie(s, cheie)) {
        s.fise.recheie(*f, "");
        schimbat = true;
      }
  }
  m.folosite.clear();
  amprente_scrie(s);
  if (schimbat && !date_scrie(s)) {
    p_scrie_consola(
        "v16: nu pot scrie tehnic\\date.txt - fisele raman pe amprenta; "
        "incerc din nou la pornirea urmatoare.\n");
    return;
  }
  // What was moved stays moved; an unfinished walk, or a backup that cannot
  // take its name, leaves the rest to the next start.
  bool gata = m.intreg && redenumeste(provizorie, copie);
  char linie[160];
  std::snprintf(linie, sizeof linie,
                gata ? "v16: %d fise de acte trecute pe cod (copia veche: "
                       "tehnic\\date_inainte_de_v16.txt)\n"
                     : "v16: %d fise de acte trecute pe cod; "
                       "incerc din nou la pornirea urmatoare.\n",
                m.n);
  p_scrie_consola(linie);
}
