// Bringing archived documents out: each is copied into masa/aduse under a
// free name and the brought-out register records its original. Lines are
// counted, never refused as a whole; the register is written once.
#include <cstdio>

#include "cabinet/aduse.h"
#include "cabinet/amprente.h"
#include "cabinet/coduri.h"
#include "cabinet/fs.h"
#include "core/json.h"
#include "core/param.h"
#include "core/stare.h"
#include "documents/documente.h"

namespace {

// The original's name, else "stem (k).ext" with k = 2, 3, ... up to the
// first name no readable file holds in ADUSE.
std::string nume_copie(const std::string& nume) {
  if (!se_deschide(uneste(ADUSE, nume))) return nume;
  size_t punct = nume.rfind('.');
  std::string tulpina = nume.substr(0, punct);
  std::string ext = punct == std::string::npos ? std::string() : nume.substr(punct);
  for (int k = 2;; k++) {
    std::string c = tulpina + " (" + std::to_string(k) + ")" + ext;
    if (!se_deschide(uneste(ADUSE, c))) return c;
  }
}

}  // namespace

// /api/adu?cai=...: copies each listed archived document into ADUSE and
// appends its register row. Answers {ok,aduse,deja,gresite}.
Raspuns api_adu(Sesiune& s, const Cerere& c) {
  std::string cai = param(c.q, "cai", CAP_CAI_ADU);
  if (!aduse_citeste(s)) return refuza(Motiv::ADUSE_NECITITE);
  // A row whose copy is gone (deleted outside the program) would still hold
  // its name, and a new copy under that name would have two originals:
  // such rows go first, as the desk listing drops them.
  for (const Adus& a : s.aduse)
    if (!a.nume().empty() && se_deschide_sau_lipseste(uneste(ADUSE, a.nume())) == Prezenta::LIPSA)
      adus_omoara(s, a);
  int aduse = 0, deja = 0, gresite = 0;
  std::vector<std::string> facute;
  amprente_citeste(s);  // the copies' fingerprints, saved once at the end
  for (const std::string& linie : linii_cai(cai)) {
    if (!incepe_cu(linie, "ACTE/") || !cale_relativa_buna(linie)) {
      gresite++;
      continue;
    }
    std::string cale = cale_completa(linie);
    if (adus_scos(s, linie)) {
      deja++;
      continue;
    }
    // A copy whose original was replaced stands alone from now on: the
    // document there gets a copy and a row of its own.
    while (const Adus* vechi = adus_dupa_orig(s, linie)) s.aduse.desparte(*vechi);
    if (este_folder(cale) || !se_deschide(cale)) {
      gresite++;
      continue;
    }
    std::string nume = nume_copie(ultima_componenta(linie));
    // A row the register cannot hold whole would come back as another one.
    if (!adus_incape(nume, linie) || !copiaza(cale, uneste(ADUSE, nume))) {
      gresite++;
      continue;
    }
    // What the original is now: the copy stands for it only while it
    // stays so. The copy is found by that content too.
    std::string amp;
    int64_t marime = 0, modificat = 0;
    if (!p_info(cale, &marime, &modificat) || !amprenta(s, linie, cale, marime, modificat, amp))
      amp.clear();
    s.aduse.adauga(nume, linie, amp);
    amprenta_urmeaza(s, linie, "masa/aduse/" + nume, uneste(ADUSE, nume), amp, false);
    facute.push_back(nume);
    aduse++;
  }
  amprente_scrie(s);
  // Copies the register does not list are not brought out: they go, and
  // their lines count as refused.
  if (!aduse_scrie(s)) {
    for (const std::string& n : facute) p_sterge_fisier(uneste(ADUSE, n));
    gresite += aduse;
    aduse = 0;
  }
  Buf r;
  JsonScriitor j(r);
  j.obiect().cheie("ok").valoare(true).cheie("aduse").valoare(aduse).cheie("deja").valoare(deja);
  j.cheie("gresite").valoare(gresite).gata();
  return json(std::move(r));
}
