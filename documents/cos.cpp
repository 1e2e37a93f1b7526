// The trash as the page sees it: listing what lies in STERS, putting one
// document back onto the desk, and emptying the trash for good.
//
// A document in the trash is keyed by its content (deleting to the trash
// re-keys a coded card to "A:" and its fingerprint), so putting it back is
// a move to a free name on the desk: the desk listing finds its card again
// by the fingerprint. Emptying deletes each document's card first and then
// the file, and puts back the card of a file that could not be deleted, as
// a deletion for good does. Only files are listed and handled; a folder
// someone left in STERS stays where it is.
#include <vector>

#include "cabinet/aduse.h"
#include "cabinet/amprente.h"
#include "cabinet/coduri.h"
#include "cabinet/fise.h"
#include "cabinet/fs.h"
#include "cabinet/jurnal.h"
#include "cabinet/lista.h"
#include "cabinet/loc_cos.h"
#include "cabinet/nume.h"
#include "cabinet/texte.h"
#include "core/json.h"
#include "core/param.h"
#include "core/stare.h"
#include "documents/documente.h"

namespace {

// The trash view lists every file, as the tree copy does: emptying must
// reach them all.
constexpr size_t CAP_LISTA_COS = CAP_LISTA_COPIE;
// `nume`: a trash entry's name, at most 255 bytes as every file name.
constexpr size_t CAP_NUME_COS = 256;
// "YYYYMMDD-HHMMSS " at the head of a trash name (cabinet/sters).
constexpr size_t LUNG_STAMP = 16;

bool e_cifra(char c) { return c >= '0' && c <= '9'; }

// 1 when `nume` begins with the trash stamp.
bool are_stamp(const std::string& nume) {
  if (nume.size() <= LUNG_STAMP) return false;
  for (size_t i = 0; i < LUNG_STAMP; i++) {
    char c = nume[i];
    bool ok = i == 8 ? c == '-' : i == 15 ? c == ' ' : e_cifra(c);
    if (!ok) return false;
  }
  return true;
}

// The name the entry had before the trash: without its stamp.
std::string nume_original(const std::string& nume) {
  return are_stamp(nume) ? nume.substr(LUNG_STAMP) : nume;
}

// "YYYY-MM-DD HH:MM:SS" of the stamp, "" without one.
std::string cand(const std::string& nume) {
  if (!are_stamp(nume)) return "";
  const std::string& s = nume;
  return s.substr(0, 4) + "-" + s.substr(4, 2) + "-" + s.substr(6, 2) + " " + s.substr(9, 2) +
         ":" + s.substr(11, 2) + ":" + s.substr(13, 2);
}

// A name from the page may only name an entry of STERS itself: no
// separator, no drive colon, no dot segment, and none of the names the
// listing leaves out.
bool nume_din_cos_bun(const std::string& nume) {
  if (nume.empty() || nume == "." || nume == "..") return false;
  if (nume.find_first_of("/\\:") != std::string::npos) return false;
  return !nume_ascuns(nume);
}

// The files of the trash, in the system's order; `citit` false when the
// trash could not be read.
std::vector<Intrare> acte_din_cos(bool* citit = nullptr) {
  std::vector<Intrare> lista;
  lista_intrari(STERS, lista, CAP_LISTA_COS, citit);
  std::vector<Intrare> acte;
  for (Intrare& e : lista)
    if (!e.e_folder && !e.nume.empty()) acte.push_back(std::move(e));
  return acte;
}

}  // namespace

// /api/sters: {"ok":true,"acte":[{nume,original,cand,marime[,loc]}...]},
// where `nume` is the name in STERS, `original` the name before it, `cand`
// the time it was sent there ("" when its name has no stamp), `marime` its
// size in bytes and `loc`, when known, the relative path it had in the
// archive, with `cod_loc` the code of that folder. Never refuses; reads
// only.
Raspuns api_sters(Sesiune&, const Cerere&) {
  bool citit = true;
  std::vector<LocCos> locuri = locuri_cos_citeste(citit);
  Buf b;
  JsonScriitor j(b);
  j.obiect().cheie("ok").valoare(true).cheie("acte").lista();
  for (const Intrare& e : acte_din_cos()) {
    j.obiect().cheie("nume").valoare(e.nume).cheie("original").valoare(nume_original(e.nume));
    j.cheie("cand").valoare(cand(e.nume)).cheie("marime").valoare(e.marime);
    if (std::string loc = loc_din_cos(locuri, e.nume); !loc.empty())
      j.cheie("loc").valoare(loc).cheie("cod_loc").valoare(cod_folder_loc(loc));
    j.gata();
  }
  j.gata().gata();
  return json(std::move(b));
}

// /api/sters/inapoi?nume=...: moves the trash entry `nume` onto the desk
// under its name before the trash, without its stamp and position number
// and made visible (nume_vizibil: "~Scan.pdf" would be put back where no
// listing shows it), or the first free numbered variant of it when that is
// taken, by a file, a folder or a reserved name ("x (2).pdf"). Answers
// {"ok":true,"cale":"masa/..."}; nothing has changed after a refusal.
Raspuns api_sters_inapoi(Sesiune& s, const Cerere& c) {
  std::string nume = param(c.q, "nume", CAP_NUME_COS);
  if (!nume_din_cos_bun(nume)) return refuza(Motiv::CALE_NEPERMISA);
  std::string din = uneste(STERS, nume);
  if (este_folder(din) || !se_deschide(din)) return refuza(Motiv::NU_E_IN_COS);
  std::string pe_masa = nume_vizibil(fara_numar(nume_original(nume)));
  if (pe_masa.empty()) pe_masa = nume_vizibil(nume);
  std::string tinta;
  if (!loc_liber(MASA, pe_masa, tinta)) return refuza(Motiv::MASA_NESCRISA);
  if (!redenumeste(din, tinta)) return refuza(Motiv::NU_SE_PUNE_PE_MASA);
  loc_cos_uita(nume);
  // Emptying the trash next must see it has the content of a twin left there.
  amprenta_urmeaza(s, "STERS/" + nume, "masa/" + tinta.substr(MASA.size() + 1), tinta);
  Buf b;
  JsonScriitor j(b);
  j.obiect().cheie("ok").valoare(true).cheie("cale").valoare("masa/" + tinta.substr(MASA.size() + 1));
  j.gata();
  return json(std::move(b));
}

// /api/sters/goleste: deletes every file of the trash for good, with the
// card of its content unless another document still has that content.
// {"ok":true,"sterse":N}; when some file could not be deleted it stays,
// with its card, and the answer is the refusal below with `sterse` and
// `ramase` added. Each file first moves aside into the technical folder,
// then the cards are saved, then what was set aside is deleted; the
// journal holds each step, so a crash leaves every file with its card or
// neither. Cards that cannot be saved would outlive their files: the files
// go back and nothing is deleted then.
Raspuns api_sters_goleste(Sesiune& s, const Cerere&) {
  bool citit = false;
  std::vector<Intrare> acte = acte_din_cos(&citit);
  if (!citit) return refuza(Motiv::COS_RAMASE);
  if (!date_citeste(s)) return refuza(Motiv::FISE_NECITITE);
  amprente_citeste(s);
  // Which copies stand for their originals (unread: every copy keeps its
  // content's card).
  aduse_citeste(s);
  std::vector<std::string> afara;
  for (const Intrare& e : acte) afara.push_back("STERS/" + e.nume);
  std::vector<std::pair<Fisa*, std::string>> fise(acte.size(), {nullptr, ""});
  std::vector<std::string> amprente(acte.size()), deoparte(acte.size());
  std::vector<StergereNotata> note;
  // A file whose content cannot be read (no fingerprint) stays: its card
  // could not be found.
  for (size_t i = 0; i < acte.size(); i++) {
    std::string& amp = amprente[i];
    deoparte[i] = "tehnic/de_sters " + std::to_string(i + 1) + ".nou";
    StergereNotata n{{}, deoparte[i], "STERS/" + acte[i].nume};
    if (!calculeaza_amprenta(uneste(STERS, acte[i].nume), amp)) continue;
    std::string cheie = cheie_amprenta(amp).text();
    if (Fisa* f = sterge_fisa(s, cheie, afara)) {
      fise[i] = {f, cheie};
      n.chei.push_back(cheie);
    }
    note.push_back(std::move(n));
  }
  for (const std::string& d : deoparte) p_sterge_fisier(cale_completa(d));  // left by a crash
  if (!jurnal_noteaza_stergeri(s, note)) {
    for (auto& [f, cheie] : fise)
      if (f) s.fise.recheie(*f, cheie);
    return refuza(Motiv::JURNAL_NESCRIS);
  }
  // A file that cannot be moved aside stays in the trash with its card.
  int ramase = 0;
  bool schimbat = false;  // a card went with a file moved aside
  std::vector<bool> mutat(acte.size(), false);
  for (size_t i = 0; i < acte.size(); i++) {
    mutat[i] = !amprente[i].empty() &&
               redenumeste(uneste(STERS, acte[i].nume), cale_completa(deoparte[i]));
    if (mutat[i]) {
      if (fise[i].first) schimbat = true;
      continue;
    }
    ramase++;
    if (fise[i].first) s.fise.recheie(*fise[i].first, fise[i].second);
  }
  if (schimbat && !date_scrie(s)) {
    bool inapoi = true;
    for (size_t i = 0; i < acte.size(); i++) {
      if (fise[i].first) s.fise.recheie(*fise[i].first, fise[i].second);
      if (mutat[i] && !redenumeste(cale_completa(deoparte[i]), uneste(STERS, acte[i].nume)))
        inapoi = false;  // the journal finishes its deletion
    }
    jurnal_inchide(s, inapoi);
    return refuza(Motiv::FISE_NESCRISE);
  }
  int sterse = 0;
  bool salvat = true;
  std::vector<std::string> fara_text;  // contents gone with their files
  for (size_t i = 0; i < acte.size(); i++) {
    if (!mutat[i]) continue;
    sterse++;
    // One that cannot be deleted now is deleted by the journal's replay.
    if (!p_sterge_fisier(cale_completa(deoparte[i]))) salvat = false;
    fara_text.push_back(amprente[i]);
  }
  jurnal_inchide(s, salvat);
  loc_cos_uita("");  // the places of what went
  // A document's text goes with the last file of its content.
  texte_goleste(s);
  bool texte_schimbate = false;
  for (const std::string& amp : fara_text)
    if (!amprenta_folosita(s, amp, afara) && text_uita(s, amp)) texte_schimbate = true;
  if (texte_schimbate) texte_scrie(s);
  Buf b;
  JsonScriitor j(b);
  j.obiect().cheie("ok").valoare(!ramase);
  if (ramase) b_motiv(j, Motiv::COS_RAMASE);
  j.cheie("sterse").valoare(sterse);
  if (ramase) j.cheie("ramase").valoare(ramase);
  j.gata();
  return json(std::move(b));
}
