// One-time start-up migration: record cards of numbered archive documents
// move from fingerprint keys ("A:") to code keys ("C:"). The copy
// "date_inainte_de_v16.txt" is both the backup and the marker that the
// migration has run; it takes its name only once the cards are saved.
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

int MIG_N = 0;
// Fingerprint keys whose cards were copied; killed after the whole walk.
std::vector<std::string> MIG_FOLOSITE;

}  // namespace

// Walks one archive folder (numbered listing, so new entries get numbers)
// and its subfolders down to depth 12, appending to FIS a copy of the card
// of each document whose fingerprint key holds a card with data, under its
// code key, unless that code key already has a card.
void mig_folder(const std::string& cale, const std::string& rel,
                const std::string& cod, int adancime) {
  std::vector<Intrare> lista;
  citeste_numerotat(cale, lista);
  for (const Intrare& e : lista) {
    int n = numar_intrare(e);
    if (n < 0) continue;
    char pas[24];
    std::snprintf(pas, sizeof pas,
                  (e.e_folder && este_an(e.nume)) ? "%s%d" : "%s%02d",
                  cod.empty() ? "" : ".", n);
    std::string cod_e = taie(cod + pas, MAX_COD);
    std::string cale_e = uneste(cale, e.nume);
    std::string rel_e = taie(rel + "/" + e.nume, MAX_CALE);
    if (e.e_folder) {
      if (adancime < MAX_ADANCIME)
        mig_folder(cale_e, rel_e, cod_e, adancime + 1);
      continue;
    }
    std::string v;
    if (!amprenta(rel_e, cale_e, e.marime, e.modificat, v)) continue;
    std::string cheie_amp = "A:" + v;
    std::string cheie_cod = "C:" + cod_e;
    const Fisa* sursa = fisa_dupa_cheie(cheie_amp);
    if (!are_date(sursa) || fisa_dupa_cheie(cheie_cod)) continue;
    Valori valori = sursa->valori;  // copied before the append may move the cards
    FIS.adauga(cheie_cod, valori);
    MIG_N++;
    MIG_FOLOSITE.push_back(cheie_amp);
  }
}

// Runs the migration once per cabinet: stops when the backup exists; with no
// "date.txt" leaves an empty backup; otherwise copies "date.txt" aside,
// walks ACTE, kills the fingerprint-keyed cards it copied, saves, and only
// then gives the copy the backup's name and prints the count. A save that
// fails leaves no backup, so the next start runs the migration again.
void migreaza_v16() {
  std::string copie = uneste(TEHNIC, "date_inainte_de_v16.txt");
  std::string date = uneste(TEHNIC, "date.txt");
  if (se_deschide(copie)) return;
  if (!se_deschide(date)) {
    // An empty marker; when it cannot be made the next start decides again.
    Fisier f(p_fopen(copie, "wb"));
    return;
  }
  // The copy waits under its temporary name until the cards are saved.
  std::string provizorie = cale_temporara(copie);
  p_sterge_fisier(provizorie);  // left by a start that did not finish
  if (este_folder(copie) || !copiaza(date, provizorie)) {
    p_sterge_fisier(provizorie);
    p_scrie_consola("Nu pot face copia " + copie +
                    " - fisele raman pe amprenta.\n");
    return;
  }
  // Cards that cannot be read are migrated at a later start.
  if (!date_citeste()) {
    p_sterge_fisier(provizorie);
    p_scrie_consola("v16: nu pot citi tehnic\\date.txt - incerc din nou la pornirea urmatoare.\n");
    return;
  }
  amprente_citeste();
  MIG_N = 0;
  MIG_FOLOSITE.clear();
  mig_folder(ACTE, "ACTE", "", 0);
  for (const std::string& cheie : MIG_FOLOSITE)
    if (Fisa* f = fisa_dupa_cheie(cheie)) FIS.recheie(*f, "");
  MIG_FOLOSITE.clear();
  amprente_scrie();
  if (MIG_N > 0 && !date_scrie()) {
    p_sterge_fisier(provizorie);
    p_scrie_consola(
        "v16: nu pot scrie tehnic\\date.txt - fisele raman pe amprenta; "
        "incerc din nou la pornirea urmatoare.\n");
    return;
  }
  redenumeste(provizorie, copie);
  char linie[160];
  std::snprintf(linie, sizeof linie,
                "v16: %d fise de acte trecute pe cod (copia veche: "
                "tehnic\\date_inainte_de_v16.txt)\n",
                MIG_N);
  p_scrie_consola(linie);
}
