// The structure tree ("/api/structura"): folder nodes built level by level
// through the numbered listing, and in modes 1 and 2 the documents of each
// folder with their record-card summary and the brought-out mark.
#include <vector>

#include "cabinet/aduse.h"
#include "cabinet/amprente.h"
#include "cabinet/coduri.h"
#include "cabinet/fise.h"
#include "cabinet/lista.h"
#include "core/json.h"
#include "core/motive.h"
#include "core/param.h"
#include "core/stare.h"
#include "structure/structura.h"

namespace {

// `acte` is read into 4 bytes; only its first character counts.
constexpr size_t CAP_PARAM_ACTE = 4;
// The tree's answer goes out in pieces of about this size as it is made,
// so that a server of a hundred thousand documents never holds it whole.
constexpr size_t MARIME_BUCATA = 256 * 1024;
// One tree request: its session, its document mode (0 folders only, 1 with
// the documents of every folder ("a"), 2 with their whole record cards
// ("f")), where its pieces go, the piece being written with the writer that
// writes it, and whether the connection was lost (the walk then stops).
struct Arbore {
  Sesiune& s;
  int acte = 0;
  const Varsa& varsa;
  bool rupt = false;
  Buf b;
  JsonScriitor j{b};
  Arbore(Sesiune& sesiune, int mod, const Varsa& v) : s(sesiune), acte(mod), varsa(v) {
    b.reserve(MARIME_BUCATA + MARIME_BUCATA / 2);
  }
  Arbore(const Arbore&) = delete;  // the writer points at `b`
};

// Hands the text built so far on as a piece; the writer keeps its place in
// the nesting across the cut.
void varsa(Arbore& a) {
  if (!a.rupt && !a.varsa(a.b)) a.rupt = true;
  a.b.clear();
}

// Once the text built so far is large enough, hands it on.
void poate_varsa(Arbore& a) {
  if (a.b.size() >= MARIME_BUCATA) varsa(a);
}

// Writes the member "a":[...] with the documents of one folder, in archive
// order (`lista` is the folder's sorted listing), into the folder's open
// object.
void acte_json(Arbore& a, const std::string& folder, const std::string& rel,
               const std::string& cod, std::vector<Intrare>& lista) {
  JsonScriitor& j = a.j;
  j.cheie("a").lista();
  for (Intrare& e : lista) {
    // A name too long to list cannot be addressed: joined, it would name
    // the folder itself.
    if (e.e_folder || e.nume.empty()) continue;
    std::string cale = uneste(folder, e.nume);
    std::string r = rel_in_arbore(rel, e.nume);
    const Fisa* f = fisa_act_fiset(a.s, r, cale, e);
    if (!are_date(f)) f = nullptr;
    act_arbore_json(a.s, j, e, cod, r, f, a.acte == 2);
    j.gata();
  }
  j.gata();
}

// Writes the list of the folder nodes of the numbered sub-folders of
// `folder` (full path, relative path `rel`, code `cod`, `adancime` levels
// below ACTE) as the writer's next value. Gives the folder's unnumbered
// entries positions on disk first. When `lista` is given it receives the
// folder's sorted listing, so the caller can write the folder's documents
// without listing it again.
void arbore_json(Arbore& a, const std::string& folder, const std::string& rel,
                 const std::string& cod, int adancime, std::vector<Intrare>* lista = nullptr) {
  std::vector<Intrare> propria;
  std::vector<Intrare>& f = lista ? *lista : propria;
  // Sizes and times only for the documents whose cards need them.
  citeste_numerotat(a.s, folder, f, nullptr, nullptr, Urmeaza::FISE_SI_ADUSE, Info::LA_CERERE);
  JsonScriitor& j = a.j;
  j.lista();
  for (const Intrare& e : f) {
    if (a.rupt) return;
    size_t rest = 0;
    int numar = e.e_folder ? numar_intrare(e, &rest) : -1;
    if (numar < 0) continue;
    std::string c = cod_in_arbore(cod, e);
    std::string cale = uneste(folder, e.nume);
    std::string r = rel_in_arbore(rel, e.nume);
    j.obiect().cheie("cod").valoare(c);
    j.cheie("nume").valoare(std::string_view(e.nume).substr(rest));
    j.cheie("cale").valoare(r);
    j.cheie("fisa").valoare(false).cheie("tip").valoare("").cheie("c");
    // The sub-folder's own listing serves its documents too: it is the
    // same folder, already renumbered.
    std::vector<Intrare> copil;
    if (adancime == MAX_ADANCIME_ARBORE) {
      j.lista().gata();
      // The deepest nodes are not renumbered: their documents come from a
      // plain listing.
      if (a.acte) {
        lista_intrari(cale, copil, CAP_LISTA, nullptr, Info::LA_CERERE);
        sorteaza(copil);
      }
    } else {
      arbore_json(a, cale, r, c, adancime + 1, a.acte ? &copil : nullptr);
    }
    if (a.acte) acte_json(a, cale, r, c, copil);
    j.gata();
    poate_varsa(a);
  }
  j.gata();
}

// ---- one folder ("folder"): its children as the tree shows them ----------

// The folder's path as a tree answer names it: at most MAX_CALE bytes.
constexpr size_t CAP_PARAM_FOLDER = MAX_CALE + 1;

// A folder the tree shows, found by its path: its full path, code and
// level (-1 for ACTE itself, 0 for ACTE's own folders), walked from ACTE
// through the numbered listings the tree makes (renumbering them as the
// tree does), each step a numbered folder of the listing above.
struct FolderGasit {
  std::string cale = ACTE, rel = "ACTE", cod;
  int adancime = -1;
};

bool gaseste_folder(Sesiune& s, const std::string& cerut, FolderGasit& g) {
  if (cerut == "ACTE") return true;
  if (cerut.rfind("ACTE/", 0) != 0) return false;
  std::vector<Intrare> lista;
  size_t inceput = 5;
  while (inceput <= cerut.size()) {
    size_t bara = cerut.find('/', inceput);
    if (bara == std::string::npos) bara = cerut.size();
    std::string_view nume(cerut.data() + inceput, bara - inceput);
    inceput = bara + 1;
    // Below the deepest level the tree lists no folder.
    if (nume.empty() || g.adancime + 1 > MAX_ADANCIME_ARBORE) return false;
    citeste_numerotat(s, g.cale, lista, nullptr, nullptr, Urmeaza::FISE_SI_ADUSE, Info::LA_CERERE);
    const Intrare* gasit = nullptr;
    for (const Intrare& e : lista)
      if (e.e_folder && e.nume == nume && numar_intrare(e) >= 0) {
        gasit = &e;
        break;
      }
    if (!gasit) return false;
    g.cod = cod_in_arbore(g.cod, *gasit);
    g.cale = uneste(g.cale, gasit->nume);
    g.rel = rel_in_arbore(g.rel, gasit->nume);
    g.adancime++;
  }
  return g.rel == cerut;
}

// The listing the tree takes a folder's children from: numbered above the
// deepest level, plain at it.
void lista_folder(Sesiune& s, const std::string& cale, int adancime, std::vector<Intrare>& lista) {
  if (adancime < MAX_ADANCIME_ARBORE) {
    citeste_numerotat(s, cale, lista, nullptr, nullptr, Urmeaza::FISE_SI_ADUSE, Info::LA_CERERE);
  } else {
    lista_intrari(cale, lista, CAP_LISTA, nullptr, Info::LA_CERERE);
    sorteaza(lista);
  }
}

// {"ok","radacina","folder","cod","c":[...]} and, with documents asked
// for and below ACTE, "a":[...] as the tree has it. Each child folder is
// the tree's node without its "c" and "a", with how many folders
// ("foldere") and documents ("acte") it holds in the tree.
void un_folder(Arbore& a, const FolderGasit& g) {
  std::vector<Intrare> lista;
  lista_folder(a.s, g.cale, g.adancime, lista);
  JsonScriitor& j = a.j;
  j.obiect().cheie("ok").valoare(true).cheie("radacina").valoare(ACTE);
  j.cheie("folder").valoare(g.rel).cheie("cod").valoare(g.cod).cheie("c").lista();
  if (g.adancime < MAX_ADANCIME_ARBORE) {
    std::vector<Intrare> copil;
    for (const Intrare& e : lista) {
      if (a.rupt) break;
      size_t rest = 0;
      int numar = e.e_folder ? numar_intrare(e, &rest) : -1;
      if (numar < 0) continue;
      int adancime = g.adancime + 1;
      lista_folder(a.s, uneste(g.cale, e.nume), adancime, copil);
      int foldere = 0, acte = 0;
      for (const Intrare& x : copil) {
        if (x.e_folder) foldere += adancime < MAX_ADANCIME_ARBORE && numar_intrare(x) >= 0;
        else acte += !x.nume.empty();
      }
      j.obiect().cheie("cod").valoare(cod_in_arbore(g.cod, e));
      j.cheie("nume").valoare(std::string_view(e.nume).substr(rest));
      j.cheie("cale").valoare(rel_in_arbore(g.rel, e.nume));
      j.cheie("fisa").valoare(false).cheie("tip").valoare("");
      j.cheie("foldere").valoare(foldere).cheie("acte").valoare(acte).gata();
      poate_varsa(a);
    }
  }
  j.gata();
  if (a.acte && g.adancime >= 0 && !a.rupt) acte_json(a, g.cale, g.rel, g.cod, lista);
  j.gata();
}

void tot_arborele(Arbore& a) {
  a.j.obiect().cheie("ok").valoare(true).cheie("radacina").valoare(ACTE).cheie("arbore");
  arbore_json(a, ACTE, "ACTE", "", 0);
  a.j.gata();
}

}  // namespace

// With "folder" (a folder's "cale" from an answer, or "ACTE"), only that
// folder's children (un_folder); without it, the whole tree. The folder is
// found before the answer starts, so that a wrong one is refused whole;
// the rest is written as it is sent, and the fingerprints the walk computed
// are saved at its end.
Raspuns api_structura(Sesiune& s, const Cerere& c) {
  std::string acte = param(c.q, "acte", CAP_PARAM_ACTE);
  int mod = acte.empty() ? 0 : acte[0] == '1' ? 1 : acte[0] == '2' ? 2 : 0;
  // The fingerprint register is read only if a document without a code
  // asks for it.
  date_citeste(s);
  aduse_citeste(s);
  std::string folder = param(c.q, "folder", CAP_PARAM_FOLDER);
  Sesiune* sesiune = &s;
  if (!folder.empty()) {
    FolderGasit g;
    if (!gaseste_folder(s, folder, g)) return refuza(Motiv::FOLDER_LIPSA);
    return json_flux([sesiune, mod, g](const Varsa& v) {
      Arbore a(*sesiune, mod, v);
      un_folder(a, g);
      varsa(a);
      amprente_scrie(a.s);
    });
  }
  return json_flux([sesiune, mod](const Varsa& v) {
    Arbore a(*sesiune, mod, v);
    tot_arborele(a);
    varsa(a);
    amprente_scrie(a.s);
  });
}
