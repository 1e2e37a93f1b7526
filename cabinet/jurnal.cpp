// The re-keying journal (see jurnal.h). One line per planned step: old key,
// tab, new key, tab, the relative path the step waits for, tab, the
// brought-out copy that goes with it (for "sterge" the document's place),
// and for the later kinds a tab and the kind: "lipsa" (once the path is
// gone), "aduse" (the rows follow a folder) or "sterge" (a document set
// aside to be deleted). Lines of four fields are re-keys.
#include "cabinet/jurnal.h"

#include <vector>

#include "cabinet/aduse.h"
#include "cabinet/coduri.h"
#include "cabinet/fise.h"
#include "cabinet/fs.h"
#include "cabinet/sesiune.h"
#include "core/stare.h"

namespace {

// LA: once `rel` is there, re-key (and the copy goes). DISPARE: once `rel`
// is gone, the card `veche` and the row of `copie` go. ADUSE: once the
// folder is at `rel`, originals below `veche` lie below `noua`. STERGE: the
// document from `copie` set aside at `rel` is deleted, and the card
// `veche` goes, unless the document never left its place.
// The kinds and an entry are core/stare's (PasJurnal, NotaJurnal): the
// entries no saved "date.txt" covers yet outlive their request there
// (LASAT), and the session holds them meanwhile (s.jurnal: first the
// `ramase` entries of earlier requests whose save failed, then those of
// the request served; `necitit` the start found a journal it could not
// read).
using Pas = PasJurnal;
using Notare = NotaJurnal;
constexpr const char* NUME_FEL[] = {"", "lipsa", "aduse", "sterge"};

// Lines are short: two keys and one path.
constexpr size_t MAX_LINIE_JURNAL = 4095;

std::string cale_jurnal() { return uneste(TEHNIC, "jurnal.txt"); }

// False when the journal could not be written (its old content stays).
bool scrie(Sesiune& s) {
  if (s.jurnal.note.empty()) {
    p_sterge_fisier(cale_jurnal());
    return true;
  }
  std::string t;
  for (const Notare& e : s.jurnal.note) {
    t += e.veche + '\t' + e.noua + '\t' + e.rel + '\t' + e.copie;
    if (e.fel != Pas::LA) t += std::string("\t") + NUME_FEL[static_cast<int>(e.fel)];
    t += '\n';
  }
  return static_cast<bool>(scrie_sigur(cale_jurnal(), t));
}

// 1 when something is at `rel`, 0 when nothing is, -1 when that cannot be
// told (a file there that cannot be opened).
int acolo(const std::string& rel) {
  std::string loc = cale_completa(rel);
  if (este_folder(loc)) return 1;
  return se_deschide_sau_lipseste(loc);
}

// Applies, in order, every entry whose step happened: a re-key whose
// document reached its new place and whose card still has the old key, a
// card or row whose document is gone, rows whose folder was renamed; then
// saves. 1 when nothing is left to save (saved, or nothing changed); 0
// when a register cannot be read or written, or a place cannot be told.
int aplica(Sesiune& s) {
  if (!date_citeste(s) || !aduse_citeste(s)) return 0;
  bool schimbat = false, aduse_schimbate = false, nestiut = false;
  // In order, as the handler did: a later move may take a freed place.
  for (Notare& e : s.jurnal.note) {
    int a = acolo(e.rel);
    if (a < 0) {
      nestiut = true;
      continue;
    }
    if (e.fel == Pas::STERGE) {
      int loc = acolo(e.copie);
      if (loc < 0) {
        nestiut = true;
        continue;
      }
      if (a && !p_sterge_fisier(cale_completa(e.rel))) {
        nestiut = true;
        continue;
      }
      if (loc) continue;  // it never moved aside: it keeps its card
      if (Fisa* x = fisa_dupa_cheie(s, e.veche)) {
        s.fise.recheie(*x, "");
        schimbat = true;
      }
      continue;
    }
    if (e.fel == Pas::DISPARE) {
      if (a) continue;
      if (Fisa* x = fisa_dupa_cheie(s, e.veche)) {
        s.fise.recheie(*x, "");
        schimbat = true;
      }
      if (const Adus* r = adus_cu_nume(s, e.copie)) {
        // The copy goes with its row (already gone when `rel` was its own
        // place).
        p_sterge_fisier(uneste(ADUSE, e.copie));
        s.aduse.omoara(*r);
        aduse_schimbate = true;
      }
      continue;
    }
    if (!a) continue;
    if (e.fel == Pas::ADUSE) {
      for (const Adus& r : s.aduse) {
        const std::string& o = r.orig();
        if (r.nume().empty() || o.compare(0, e.veche.size(), e.veche) != 0 ||
            (o.size() > e.veche.size() && o[e.veche.size()] != '/'))
          continue;
        s.aduse.muta_orig(r, e.noua + o.substr(e.veche.size()));
        aduse_schimbate = true;
      }
      continue;
    }
    if (!e.copie.empty()) {
      p_sterge_fisier(uneste(ADUSE, e.copie));
      if (const Adus* r = adus_dupa_rel(s, "masa/aduse/" + e.copie)) {
        s.aduse.omoara(*r);
        aduse_schimbate = true;
      }
      // Done once: a later copy may take the name again.
      e.copie.clear();
    }
    if (e.noua.empty()) continue;
    if (e.veche.empty()) {
      if (Fisa* x = fisa_dupa_cheie(s, e.noua)) {
        s.fise.recheie(*x, "");
        schimbat = true;
      }
    } else if (fisa_dupa_cheie(s, e.veche)) {
      fisa_muta(s, e.veche, e.noua);
      schimbat = true;
    }
  }
  bool bine = !aduse_schimbate || aduse_scrie(s);
  return (!schimbat || date_scrie(s)) && bine && !nestiut;
}

// Replays the whole journal; forgets it once saved, else keeps it all for
// the next request.
void reia_tot(Sesiune& s) {
  if (aplica(s)) s.jurnal.note.clear();
  s.jurnal.ramase = s.jurnal.note.size();
  scrie(s);
}

// Writes the entries noted since `inainte`; when the journal cannot be
// written they are forgotten: the handler must not take a step that a crash
// would leave unfinished with nothing on disk to finish it.
bool noteaza_de_la(Sesiune& s, size_t inainte) {
  if (scrie(s)) return true;
  s.jurnal.note.resize(inainte);
  return false;
}

}  // namespace

bool jurnal_noteaza(Sesiune& s, const std::string& veche, const std::string& noua,
                    const std::string& rel, const std::string& copie) {
  size_t inainte = s.jurnal.note.size();
  s.jurnal.note.push_back({veche, noua, rel, copie});
  return noteaza_de_la(s, inainte);
}

bool jurnal_noteaza(Sesiune& s, const std::vector<std::pair<std::string, std::string>>& chei,
                    const std::string& rel) {
  if (chei.empty()) return true;
  size_t inainte = s.jurnal.note.size();
  for (const auto& [veche, noua] : chei) s.jurnal.note.push_back({veche, noua, rel, ""});
  return noteaza_de_la(s, inainte);
}

bool jurnal_noteaza_disparitie(Sesiune& s, const std::string& cheie, const std::string& rel,
                               const std::string& copie) {
  size_t inainte = s.jurnal.note.size();
  s.jurnal.note.push_back({cheie, "", rel, copie, Pas::DISPARE});
  return noteaza_de_la(s, inainte);
}

bool jurnal_noteaza_stergere(Sesiune& s, const std::vector<std::string>& chei,
                             const std::string& deoparte, const std::string& rel) {
  return jurnal_noteaza_stergeri(s, {{chei, deoparte, rel}});
}

bool jurnal_noteaza_stergeri(Sesiune& s, const std::vector<StergereNotata>& v) {
  if (v.empty()) return true;
  size_t inainte = s.jurnal.note.size();
  for (const StergereNotata& n : v) {
    if (n.chei.empty()) s.jurnal.note.push_back({"", "", n.deoparte, n.rel, Pas::STERGE});
    for (const std::string& k : n.chei) s.jurnal.note.push_back({k, "", n.deoparte, n.rel, Pas::STERGE});
  }
  return noteaza_de_la(s, inainte);
}

bool jurnal_noteaza_aduse(Sesiune& s, const std::string& vechi, const std::string& nou) {
  size_t inainte = s.jurnal.note.size();
  s.jurnal.note.push_back({vechi, nou, nou, "", Pas::ADUSE});
  return noteaza_de_la(s, inainte);
}

void jurnal_renunta(Sesiune& s, size_t cate) {
  JurnalDeschis& j = s.jurnal;
  bool schimbat = false;
  while (cate-- > 0 && j.note.size() > j.ramase) {
    j.note.pop_back();
    schimbat = true;
  }
  if (schimbat) scrie(s);
}

void jurnal_inchide(Sesiune& s, bool salvat) {
  JurnalDeschis& j = s.jurnal;
  if (!salvat) {
    // Kept for the replay. The handler has removed its copies already, and
    // a later copy may take such a name again: that part is not replayed.
    for (size_t i = j.ramase; i < j.note.size(); i++)
      if (j.note[i].fel == Pas::LA) j.note[i].copie.clear();
    j.ramase = j.note.size();
    scrie(s);
    return;
  }
  if (j.note.size() == j.ramase) return;
  j.note.resize(j.ramase);
  scrie(s);
}

void jurnal_completeaza(Sesiune& s) {
  if (s.jurnal.necitit) {
    jurnal_reia(s);
  } else if (s.jurnal.ramase > 0) {
    reia_tot(s);
  }
}

void jurnal_reia(Sesiune& s) {
  JurnalDeschis& j = s.jurnal;
  j.note.clear();
  j.ramase = 0;
  bool citit = true;
  Fisier f(deschide_registru(cale_jurnal(), citit));
  // A journal that is there but cannot be read now is read before the next
  // request instead.
  j.necitit = !citit;
  if (!f) return;
  std::string linie;
  CititorLinii linii(f.get(), MAX_LINIE_JURNAL);
  while (linii.citeste(linie)) {
    size_t a = linie.find('\t');
    size_t b = a == std::string::npos ? a : linie.find('\t', a + 1);
    size_t c = b == std::string::npos ? b : linie.find('\t', b + 1);
    if (c == std::string::npos) continue;
    size_t d = linie.find('\t', c + 1);
    Notare e{linie.substr(0, a), linie.substr(a + 1, b - a - 1),
             linie.substr(b + 1, c - b - 1), linie.substr(c + 1, d - c - 1)};
    if (d != std::string::npos) {
      std::string fel = linie.substr(d + 1);
      if (fel == NUME_FEL[1]) e.fel = Pas::DISPARE;
      else if (fel == NUME_FEL[2]) e.fel = Pas::ADUSE;
      else if (fel == NUME_FEL[3]) e.fel = Pas::STERGE;
      else continue;  // a kind of a later version: not understood, not applied
    }
    j.note.push_back(std::move(e));
  }
  if (p_ferror(f.get())) {
    // Steps after the failed read would be forgotten with the journal.
    j.note.clear();
    j.necitit = true;
    return;
  }
  f.reset();
  reia_tot(s);
}
