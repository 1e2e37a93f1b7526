// Structure generation ("/api/structura/genereaza"): walks each line of
// plain folder names down from a base folder, reusing the folders that
// already carry a name (ASCII case folded) and creating the missing ones
// under the next free position, year names under their bare name.
#include <algorithm>
#include <cstdio>
#include <string_view>

#include "cabinet/coduri.h"
#include "cabinet/fs.h"
#include "cabinet/lista.h"
#include "cabinet/sesiune.h"
#include "core/json.h"
#include "core/api.h"
#include "core/param.h"
#include "core/stare.h"

namespace {

constexpr size_t CAP_SUB = 256;   // `sub`, a folder code
constexpr size_t CAP_CAI = 8192;  // `cai`, the path list
// Every name of a line is cut to this many bytes before it is trimmed.
constexpr size_t MAX_NUME_CALE = 255;

// The next folder of the walk for `nume` under `folder`: an existing
// numbered or year folder with that display name, else a new one (created,
// counted in `facute`). False when the walk must stop at this name.
bool pas_sau_opreste(Sesiune& s, const std::string& folder, const std::string& nume,
                    std::vector<Intrare>& f, std::string& urmator,
                    int& facute) {
  if (!nume_bun(nume)) return false;
  bool citit = false;
  citeste_numerotat(s, folder, f, &citit);
  // Unread, the folder would look empty: its names would be made again and
  // its positions taken twice.
  if (!citit) return false;
  for (const Intrare& e : f) {
    size_t rest = 0;
    if (!e.e_folder || numar_intrare(e, &rest) < 0) continue;
    std::string afisat = e.nume.substr(rest);
    if (!afisat.empty() && egal_fara_caz(afisat, nume)) {
      urmator = folder + SEP + e.nume;
      // Too long to be listed or to hold anything: the walk cannot go on.
      return urmator.size() <= MAX_CALE;
    }
  }
  std::string nou;
  if (este_an(nume)) {
    nou = nume;
  } else {
    int maxim = numar_maxim(f);
    if (maxim > MAX_POZITIE_LIBERA) return false;
    char pozitie[16];
    std::snprintf(pozitie, sizeof pozitie, "%02d ", maxim + 1);
    nou = pozitie + nume;
  }
  // A path cut to fit would create the folder under a shortened name.
  urmator = folder + SEP + nou;
  if (urmator.size() > MAX_CALE || !fa_folder(urmator)) return false;
  facute++;
  return true;
}

// Walks every line of `cai` from `baza`. True when every line was done; 0
// when the walk stopped, with the name in `oprit`. `facute` counts the
// folders created, which stay after a stop.
bool genereaza(Sesiune& s, const std::string& baza, const std::string& cai, int& facute,
              std::string& oprit) {
  std::vector<Intrare> f;  // reused for every folder of the walk
  size_t inceput = 0;
  while (inceput < cai.size()) {
    size_t sfarsit = cai.find('\n', inceput);
    if (sfarsit == std::string::npos) sfarsit = cai.size();
    std::string_view linie(cai.data() + inceput, sfarsit - inceput);
    inceput = sfarsit + 1;
    std::string curent = baza;  // every line starts again from the base
    for (size_t p = 0; p <= linie.size();) {
      size_t bara = std::min(linie.find('/', p), linie.size());
      std::string nume = taie(linie.substr(p, bara - p), MAX_NUME_CALE);
      p = bara + 1;
      tai_spatii(nume);
      if (nume.empty()) continue;
      std::string urmator;
      if (!pas_sau_opreste(s, curent, nume, f, urmator, facute)) {
        oprit = nume;
        return false;
      }
      curent = urmator;
    }
  }
  return true;
}

}  // namespace

Raspuns api_genereaza(Sesiune& s, const Cerere& c) {
  std::string sub = param(c.q, "sub", CAP_SUB);
  std::string cai = param(c.q, "cai", CAP_CAI);
  std::string baza = ACTE;
  if (!sub.empty() && !cale_din_cod(s, sub, baza)) {
    return refuza(Motiv::STRUCTURA_VECHE);
  }
  int facute = 0;
  std::string oprit;
  bool bine = genereaza(s, baza, cai, facute, oprit);
  Buf b;
  JsonScriitor j(b);
  j.obiect().cheie("ok").valoare(bine).cheie("facute").valoare(facute);
  if (!bine) {
    b_motiv(j, Motiv::NUME_FOLDER_NEPERMIS);
    j.cheie("nume").valoare(oprit);
  }
  j.gata();
  return json(std::move(b));
}
