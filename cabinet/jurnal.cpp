// The re-keying journal (see jurnal.h). One line per planned re-key:
// old key, tab, new key, tab, the document's relative path after the move,
// tab, the brought-out copy that goes with it.
#include "cabinet/jurnal.h"

#include <vector>

#include "cabinet/aduse.h"
#include "cabinet/coduri.h"
#include "cabinet/fise.h"
#include "cabinet/fs.h"
#include "core/stare.h"

namespace {

struct Notare {
  std::string veche, noua, rel, copie;
};

// Entries no saved "date.txt" covers yet: first the RAMASE entries of
// earlier requests whose save failed, then those of the request served.
std::vector<Notare> JURNAL;
size_t RAMASE = 0;

// Lines are short: two keys and one path.
constexpr size_t MAX_LINIE_JURNAL = 4095;

std::string cale_jurnal() { return uneste(TEHNIC, "jurnal.txt"); }

void scrie() {
  if (JURNAL.empty()) {
    p_sterge_fisier(cale_jurnal());
    return;
  }
  std::string t;
  for (const Notare& e : JURNAL)
    t += e.veche + '\t' + e.noua + '\t' + e.rel + '\t' + e.copie + '\n';
  scrie_sigur(cale_jurnal(), t);
}

// Applies, in order, every entry whose document reached its new place and
// whose card still has the old key, then saves. 1 when nothing is left to
// save (saved, or nothing changed).
int aplica() {
  date_citeste();
  aduse_citeste();
  bool schimbat = false, aduse_schimbate = false;
  // In order, as the handler did: a later move may take a freed place.
  for (Notare& e : JURNAL) {
    std::string loc = cale_completa(e.rel);
    if (!se_deschide(loc) && !este_folder(loc)) continue;
    if (!e.copie.empty()) {
      p_sterge_fisier(uneste(ADUSE, e.copie));
      if (const Adus* r = adus_dupa_rel("masa/aduse/" + e.copie)) {
        AD.omoara(*r);
        aduse_schimbate = true;
      }
      // Done once: a later copy may take the name again.
      e.copie.clear();
    }
    if (e.noua.empty()) continue;
    if (e.veche.empty()) {
      if (Fisa* x = fisa_dupa_cheie(e.noua)) {
        FIS.recheie(*x, "");
        schimbat = true;
      }
    } else if (fisa_dupa_cheie(e.veche)) {
      fisa_muta(e.veche, e.noua);
      schimbat = true;
    }
  }
  if (aduse_schimbate) aduse_scrie();
  return !schimbat || date_scrie();
}

// Replays the whole journal; forgets it once saved, else keeps it all for
// the next request.
void reia_tot() {
  if (aplica()) JURNAL.clear();
  RAMASE = JURNAL.size();
  scrie();
}

}  // namespace

void jurnal_noteaza(const std::string& veche, const std::string& noua,
                    const std::string& rel, const std::string& copie) {
  JURNAL.push_back({veche, noua, rel, copie});
  scrie();
}

void jurnal_noteaza(const std::vector<std::pair<std::string, std::string>>& chei,
                    const std::string& rel) {
  if (chei.empty()) return;
  for (const auto& [veche, noua] : chei) JURNAL.push_back({veche, noua, rel, ""});
  scrie();
}

void jurnal_renunta() {
  if (JURNAL.size() <= RAMASE) return;
  JURNAL.pop_back();
  scrie();
}

void jurnal_inchide(bool salvat) {
  if (!salvat) {
    // Kept for the replay. The handler has removed its copies already, and
    // a later copy may take such a name again: that part is not replayed.
    for (size_t i = RAMASE; i < JURNAL.size(); i++) JURNAL[i].copie.clear();
    RAMASE = JURNAL.size();
    scrie();
    return;
  }
  if (JURNAL.size() == RAMASE) return;
  JURNAL.resize(RAMASE);
  scrie();
}

void jurnal_completeaza() {
  if (RAMASE > 0) reia_tot();
}

void jurnal_reia() {
  JURNAL.clear();
  RAMASE = 0;
  Fisier f(deschide_fisier(cale_jurnal(), "rb"));
  if (!f) return;
  std::string linie;
  while (citeste_linie(f.get(), MAX_LINIE_JURNAL, linie)) {
    size_t a = linie.find('\t');
    size_t b = a == std::string::npos ? a : linie.find('\t', a + 1);
    size_t c = b == std::string::npos ? b : linie.find('\t', b + 1);
    if (c == std::string::npos) continue;
    JURNAL.push_back({linie.substr(0, a), linie.substr(a + 1, b - a - 1),
                      linie.substr(b + 1, c - b - 1), linie.substr(c + 1)});
  }
  f.reset();
  reia_tot();
}
