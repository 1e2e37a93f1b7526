// The re-keying journal (see jurnal.h). One line per planned step: four
// fields between tabs, then, for every kind but a re-key, a tab and the
// kind: "lipsa" (once the path is gone), "aduse" (the rows follow a folder),
// "sterge" (a document set aside to be deleted) or "copie" (a twin's card
// copied). Lines of four fields
// are re-keys. Which record field each column holds is one table per kind
// (coloane), used both ways by the line codec.
#include "cabinet/jurnal.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

#include "cabinet/aduse.h"
#include "cabinet/coduri.h"
#include "cabinet/fise.h"
#include "cabinet/fs.h"
#include "cabinet/sesiune.h"
#include "core/stare.h"

namespace {

// The entries are core/stare's records (NotaJurnal): those no saved
// "date.txt" covers yet outlive their request there (LASAT), and the
// session holds them meanwhile (s.jurnal: first the `ramase` entries of
// earlier requests whose save failed, then those of the request served;
// `necitit` the start found a journal it could not read).

// The kinds' names on their lines, by their index in NotaJurnal (a
// re-key's line has none).
constexpr const char* NUME_FEL[] = {"", "lipsa", "aduse", "sterge", "copie"};
static_assert(std::size(NUME_FEL) == std::variant_size_v<NotaJurnal>);

// The fields a kind's four columns hold, in order: the one table that the
// line's writer and its reader share, so that they cannot disagree.
template <class P>
auto coloane(P& p) {
  using T = std::remove_const_t<P>;
  if constexpr (std::is_same_v<T, PasMutare>) {
    return std::array{&p.veche, &p.noua, &p.rel, &p.copie};
  } else if constexpr (std::is_same_v<T, PasDisparitie>) {
    return std::array{&p.cheie, &p.gol, &p.rel, &p.copie};
  } else if constexpr (std::is_same_v<T, PasAduse>) {
    return std::array{&p.vechi, &p.nou, &p.loc, &p.gol};
  } else if constexpr (std::is_same_v<T, PasStergere>) {
    return std::array{&p.cheie, &p.gol, &p.deoparte, &p.rel};
  } else {
    static_assert(std::is_same_v<T, PasCopiere>);
    return std::array{&p.veche, &p.noua, &p.rel, &p.gol};
  }
}

// Lines are short: two keys and one path.
constexpr size_t MAX_LINIE_JURNAL = 4095;

std::string cale_jurnal() { return uneste(TEHNIC, "jurnal.txt"); }

// False when the journal could not be written (its old content stays).
bool scrie(Sesiune& s) {
  if (s.jurnal.note.empty()) {
    // The temporary file first: with the journal gone, a whole one left by
    // a failed write would be taken for it at the next start.
    p_sterge_fisier(cale_temporara(cale_jurnal()));
    p_sterge_fisier(cale_jurnal());
    return true;
  }
  std::string t;
  for (const NotaJurnal& e : s.jurnal.note) {
    t += linie_jurnal(e);
    t += '\n';
  }
  return static_cast<bool>(scrie_sigur(cale_jurnal(), t));
}

// ESTE when something is at `rel`, LIPSA when nothing is, NEDESCHIS when
// that cannot be told (a file there that cannot be opened).
Prezenta acolo(const std::string& rel) {
  std::string loc = cale_completa(rel);
  if (este_folder(loc)) return Prezenta::ESTE;
  return se_deschide_sau_lipseste(loc);
}

// Applies, in order, every entry whose step happened: a re-key whose
// document reached its new place and whose card still has the old key, a
// card or row whose document is gone, rows whose folder was renamed; then
// saves. True when nothing is left to save (saved, or nothing changed);
// false when a register cannot be read or written, or a place cannot be told.
bool aplica(Sesiune& s) {
  if (!date_citeste(s) || !aduse_citeste(s)) return false;
  bool schimbat = false, aduse_schimbate = false, nestiut = false;
  // In order, as the handler did: a later move may take a freed place.
  for (NotaJurnal& nota : s.jurnal.note) {
    if (const auto* e = std::get_if<PasStergere>(&nota)) {
      Prezenta a = acolo(e->deoparte);
      Prezenta loc = a == Prezenta::NEDESCHIS ? Prezenta::LIPSA : acolo(e->rel);
      if (a == Prezenta::NEDESCHIS || loc == Prezenta::NEDESCHIS) {
        nestiut = true;
        continue;
      }
      if (a == Prezenta::ESTE && !p_sterge_fisier(cale_completa(e->deoparte))) {
        nestiut = true;
        continue;
      }
      if (loc == Prezenta::ESTE) continue;  // it never moved aside: it keeps its card
      if (Fisa* x = fisa_dupa_cheie(s, e->cheie)) {
        s.fise.recheie(*x, "");
        schimbat = true;
      }
      continue;
    }
    if (const auto* e = std::get_if<PasDisparitie>(&nota)) {
      Prezenta a = acolo(e->rel);
      if (a == Prezenta::NEDESCHIS) {
        nestiut = true;
        continue;
      }
      if (a == Prezenta::ESTE) continue;
      if (Fisa* x = fisa_dupa_cheie(s, e->cheie)) {
        s.fise.recheie(*x, "");
        schimbat = true;
      }
      if (const Adus* r = adus_cu_nume(s, e->copie)) {
        // The copy goes with its row (already gone when `rel` was its own
        // place); one that cannot be deleted stays listed, on its own.
        Stare copia = p_sterge_fisier(uneste(ADUSE, e->copie));
        if (copia || copia.fel == Fel::LIPSA) s.aduse.omoara(*r);
        else s.aduse.desparte(*r);
        aduse_schimbate = true;
      }
      continue;
    }
    if (const auto* e = std::get_if<PasAduse>(&nota)) {
      Prezenta a = acolo(e->loc);
      if (a == Prezenta::NEDESCHIS) nestiut = true;
      if (a != Prezenta::ESTE) continue;
      if (aduse_urmeaza_locul(s, e->vechi, e->nou, true)) aduse_schimbate = true;
      continue;
    }
    if (const auto* e = std::get_if<PasCopiere>(&nota)) {
      // Done again after a save, it copies the same values: the twin's
      // card has not changed since.
      Prezenta a = acolo(e->rel);
      if (a == Prezenta::NEDESCHIS) nestiut = true;
      if (a != Prezenta::ESTE || !fisa_dupa_cheie(s, e->veche)) continue;
      fisa_urmeaza(s, e->veche, e->noua, true);
      schimbat = true;
      continue;
    }
    PasMutare& e = std::get<PasMutare>(nota);
    Prezenta a = acolo(e.rel);
    if (a == Prezenta::NEDESCHIS) nestiut = true;
    if (a != Prezenta::ESTE) continue;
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
  // Steps whose note failed are not taken. With nothing noted before there
  // was no journal (its usual state), and a temporary file left would be
  // replayed as one.
  if (inainte == 0) p_sterge_fisier(cale_temporara(cale_jurnal()));
  return false;
}

}  // namespace

std::string linie_jurnal(const NotaJurnal& nota) {
  std::string t;
  std::visit(
      [&t](const auto& p) {
        auto c = coloane(p);
        t = *c[0] + '\t' + *c[1] + '\t' + *c[2] + '\t' + *c[3];
      },
      nota);
  if (nota.index() != 0) t += std::string("\t") + NUME_FEL[nota.index()];
  return t;
}

std::optional<NotaJurnal> nota_din_linie(std::string_view linie) {
  size_t a = linie.find('\t');
  size_t b = a == std::string_view::npos ? a : linie.find('\t', a + 1);
  size_t c = b == std::string_view::npos ? b : linie.find('\t', b + 1);
  if (c == std::string_view::npos) return std::nullopt;
  size_t d = linie.find('\t', c + 1);
  NotaJurnal nota;  // a re-key, unless a kind follows
  if (d != std::string_view::npos) {
    // Everything after the fourth field is the kind: a line with more
    // fields is of a later version, not understood and not applied.
    std::string_view fel = linie.substr(d + 1);
    if (fel == NUME_FEL[1]) nota = PasDisparitie{};
    else if (fel == NUME_FEL[2]) nota = PasAduse{};
    else if (fel == NUME_FEL[3]) nota = PasStergere{};
    else if (fel == NUME_FEL[4]) nota = PasCopiere{};
    else return std::nullopt;
  }
  const std::string_view campuri[] = {linie.substr(0, a), linie.substr(a + 1, b - a - 1),
                                      linie.substr(b + 1, c - b - 1),
                                      linie.substr(c + 1, d == std::string_view::npos
                                                              ? std::string_view::npos
                                                              : d - c - 1)};
  std::visit(
      [&campuri](auto& p) {
        auto col = coloane(p);
        for (size_t i = 0; i < col.size(); i++) col[i]->assign(campuri[i]);
      },
      nota);
  return nota;
}

bool jurnal_noteaza(Sesiune& s, const std::string& veche, const std::string& noua,
                    const std::string& rel, const std::string& copie) {
  size_t inainte = s.jurnal.note.size();
  s.jurnal.note.push_back(PasMutare{veche, noua, rel, copie});
  return noteaza_de_la(s, inainte);
}

bool jurnal_noteaza(Sesiune& s, const std::vector<std::pair<std::string, std::string>>& chei,
                    const std::string& rel, const std::vector<bool>& copii) {
  if (chei.empty()) return true;
  size_t inainte = s.jurnal.note.size();
  for (size_t i = 0; i < chei.size(); i++) {
    const auto& [veche, noua] = chei[i];
    if (i < copii.size() && copii[i]) s.jurnal.note.push_back(PasCopiere{veche, noua, rel, ""});
    else s.jurnal.note.push_back(PasMutare{veche, noua, rel, ""});
  }
  return noteaza_de_la(s, inainte);
}

bool jurnal_noteaza_copie(Sesiune& s, const std::string& veche, const std::string& noua,
                          const std::string& rel) {
  size_t inainte = s.jurnal.note.size();
  s.jurnal.note.push_back(PasCopiere{veche, noua, rel, ""});
  return noteaza_de_la(s, inainte);
}

bool jurnal_noteaza_disparitie(Sesiune& s, const std::string& cheie, const std::string& rel,
                               const std::string& copie) {
  size_t inainte = s.jurnal.note.size();
  s.jurnal.note.push_back(PasDisparitie{cheie, rel, copie, ""});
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
    if (n.chei.empty()) s.jurnal.note.push_back(PasStergere{"", n.deoparte, n.rel, ""});
    for (const std::string& k : n.chei) s.jurnal.note.push_back(PasStergere{k, n.deoparte, n.rel, ""});
  }
  return noteaza_de_la(s, inainte);
}

bool jurnal_noteaza_aduse(Sesiune& s, const std::string& vechi, const std::string& nou) {
  size_t inainte = s.jurnal.note.size();
  s.jurnal.note.push_back(PasAduse{vechi, nou, nou, ""});
  return noteaza_de_la(s, inainte);
}

void jurnal_fa_copie(Sesiune& s, size_t i) {
  JurnalDeschis& j = s.jurnal;
  if (i < j.ramase || i >= j.note.size()) return;
  const auto* e = std::get_if<PasMutare>(&j.note[i]);
  if (e && !e->veche.empty() && e->copie.empty()) j.note[i] = PasCopiere{e->veche, e->noua, e->rel, ""};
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

void jurnal_inchide_de_la(Sesiune& s, size_t inainte, bool salvat) {
  JurnalDeschis& j = s.jurnal;
  if (!salvat) {
    jurnal_inchide(s, false);
    return;
  }
  // What the handler noted before stays until it closes it itself.
  inainte = std::max(inainte, j.ramase);
  if (j.note.size() <= inainte) return;
  j.note.resize(inainte);
  scrie(s);
}

void jurnal_inchide(Sesiune& s, bool salvat) {
  JurnalDeschis& j = s.jurnal;
  if (!salvat) {
    // Kept for the replay. A copy the handler removed is not: a later copy
    // may take its name again. One it could not remove is, since its row
    // stays too when the save failed.
    for (size_t i = j.ramase; i < j.note.size(); i++)
      if (auto* e = std::get_if<PasMutare>(&j.note[i]);
          e && !e->copie.empty() && se_deschide_sau_lipseste(uneste(ADUSE, e->copie)) == Prezenta::LIPSA)
        e->copie.clear();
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
  auto [f, citit] = deschide_registru(cale_jurnal());
  // A journal that is there but cannot be read now is read before the next
  // request instead.
  j.necitit = !citit;
  if (!f) return;
  std::string linie;
  CititorLinii linii(f.get(), MAX_LINIE_JURNAL);
  while (linii.citeste(linie))
    if (std::optional<NotaJurnal> e = nota_din_linie(linie)) j.note.push_back(std::move(*e));
  if (p_ferror(f.get())) {
    // Steps after the failed read would be forgotten with the journal.
    j.note.clear();
    j.necitit = true;
    return;
  }
  f.reset();
  reia_tot(s);
}
