// The re-keying journal (see jurnal.h). One line per planned re-key:
// old key, tab, new key, tab, the document's relative path after the move.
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

// The entries of the request being served.
std::vector<Notare> JURNAL;

// Lines are short: two keys and one path.
constexpr size_t MAX_LINIE_JURNAL = 4095;

std::string cale_jurnal() { return uneste(TEHNIC, "jurnal.txt"); }

void scrie() {
  std::string t;
  for (const Notare& e : JURNAL)
    t += e.veche + '\t' + e.noua + '\t' + e.rel + '\t' + e.copie + '\n';
  scrie_sigur(cale_jurnal(), t);
}

}  // namespace

void jurnal_noteaza(const std::string& veche, const std::string& noua,
                    const std::string& rel, const std::string& copie) {
  JURNAL.push_back({veche, noua, rel, copie});
  scrie();
}

void jurnal_renunta() {
  if (JURNAL.empty()) return;
  JURNAL.pop_back();
  scrie();
}

void jurnal_inchide() {
  if (JURNAL.empty()) return;
  JURNAL.clear();
  p_sterge_fisier(cale_jurnal());
}

void jurnal_reia() {
  JURNAL.clear();
  Fisier f(deschide_fisier(cale_jurnal(), "rb"));
  if (!f) return;
  std::vector<Notare> v;
  std::string linie;
  while (citeste_linie(f.get(), MAX_LINIE_JURNAL, linie)) {
    size_t a = linie.find('\t');
    size_t b = a == std::string::npos ? a : linie.find('\t', a + 1);
    size_t c = b == std::string::npos ? b : linie.find('\t', b + 1);
    if (c == std::string::npos) continue;
    v.push_back({linie.substr(0, a), linie.substr(a + 1, b - a - 1),
                 linie.substr(b + 1, c - b - 1), linie.substr(c + 1)});
  }
  f.reset();
  date_citeste();
  aduse_citeste();
  bool schimbat = false, aduse_schimbate = false;
  // In order, as the handler did: a later move may take a freed place.
  for (const Notare& e : v) {
    if (!se_deschide(cale_completa(e.rel))) continue;
    if (!e.copie.empty()) {
      p_sterge_fisier(uneste(ADUSE, e.copie));
      if (Adus* r = adus_dupa_rel("masa/aduse/" + e.copie)) {
        r->nume.clear();
        aduse_schimbate = true;
      }
    }
    if (e.noua.empty()) continue;
    if (e.veche.empty()) {
      if (Fisa* x = fisa_dupa_cheie(e.noua)) {
        x->cheie.clear();
        schimbat = true;
      }
    } else if (fisa_dupa_cheie(e.veche)) {
      fisa_muta(e.veche, e.noua);
      schimbat = true;
    }
  }
  if (aduse_schimbate) aduse_scrie();
  if (!schimbat || date_scrie()) p_sterge_fisier(cale_jurnal());
}
