// The three uploads: the single PDF joined from desk documents, a file
// dropped on the page, and a printable list opened with the PDF program.
#include <string>
#include <vector>

#include "cabinet/aduse.h"
#include "cabinet/amprente.h"
#include "cabinet/coduri.h"
#include "cabinet/fise.h"
#include "cabinet/fs.h"
#include "cabinet/nume.h"
#include "cabinet/sters.h"
#include "core/json.h"
#include "core/api.h"
#include "core/param.h"
#include "core/stare.h"
#include "transfers/corp.h"
#include "transfers/transferuri.h"

namespace {

constexpr size_t CAP_NUME_UNIC = 200;
constexpr size_t CAP_NUME = 260;
constexpr size_t CAP_BUCATI = 16384;
// Tray lines after this many paths are ignored.
constexpr size_t MAX_BUCATI = 200;
// File names built from `nume` hold at most this many bytes.
constexpr size_t MAX_NUME_FISIER = 299;
// Numbered variants " (2)" .. " (999)" of the single PDF; past the last one
// the request is refused rather than searching without end.
constexpr int MAX_VARIANTA_UNIC = 999;
constexpr const char* NUME_UNIC_IMPLICIT = "PDF unic";
constexpr const char* LISTE = "OLVI liste";

bool interzis(unsigned char c) {
  return c < 0x20 || std::string_view("\\/:*?\"<>|").find(static_cast<char>(c)) !=
                         std::string_view::npos;
}

// Unlike nume_curat, only trailing dots go; spaces they uncover stay. The
// leading dots and tildes go too, as nume_vizibil takes them: the desk
// listing would not show the file.
std::string nume_unic_curat(std::string n) {
  for (char& c : n) {
    if (interzis(static_cast<unsigned char>(c))) c = '-';
  }
  tai_spatii(n);
  while (!n.empty() && n.back() == '.') n.pop_back();
  n.erase(0, n.find_first_not_of(".~ "));  // all of it when nothing else
  return n.empty() ? NUME_UNIC_IMPLICIT : n;
}

// The accepted tray paths in `tava`, or the refusal.
Refuz tava_sau_refuza(const std::string& bucati, std::vector<std::string>& tava) {
  size_t i = 0;
  while (i < bucati.size() && tava.size() < MAX_BUCATI) {
    size_t j = bucati.find('\n', i);
    if (j == std::string::npos) j = bucati.size();
    std::string rel = bucati.substr(i, j - i);
    i = j + 1;
    if (!cale_relativa_buna(rel) || rel.compare(0, 5, "masa/") != 0 ||
        rel.find('/', 5) != std::string::npos)
      return Motiv::UNIRE_DOAR_MASA;
    if (!se_deschide(cale_completa(rel))) return Motiv::TAVA_ACT_LIPSA;
    tava.push_back(rel);
  }
  if (tava.empty()) return Motiv::TAVA_GOALA;
  return {};
}

// "%s.pdf", else "%s (%d).pdf" from 2 up: the first name on the desk that
// is not taken (loc_ocupat: by a file, a folder or a reserved name such as
// "NUL.pdf"). Empty when all are taken.
std::string nume_liber_unic(const std::string& baza) {
  std::string nume = taie(baza + ".pdf", MAX_NUME_FISIER);
  for (int n = 2; loc_ocupat(MASA, nume); n++) {
    if (n > MAX_VARIANTA_UNIC) return "";
    nume = taie(baza + " (" + std::to_string(n) + ").pdf", MAX_NUME_FISIER);
  }
  return nume;
}

// The first card with data among the tray documents goes to the new file.
void da_fisa_mai_departe(Sesiune& s, const std::string& cale_noua, const std::vector<std::string>& tava) {
  if (!date_citeste(s) || !aduse_citeste(s)) return;
  amprente_citeste(s);
  std::string amp;
  if (!calculeaza_amprenta(cale_noua, amp)) return;
  std::string cheie_noua = cheie_amprenta(amp).text();
  for (const std::string& rel : tava) {
    std::string cheie;
    if (!cheie_pentru(s, rel, cheie, nullptr)) continue;
    const Fisa* f = fisa_dupa_cheie(s, cheie);
    if (!are_date(f)) continue;
    Valori valori = f->valori;  // copied before the append may move the cards
    if (Fisa* t = fisa_dupa_cheie(s, cheie_noua))
      t->valori = valori;
    else
      s.fise.adauga(cheie_noua, valori);
    date_scrie(s);
    return;
  }
}

bool termina_in_pdf(const std::string& n) {
  if (n.size() < 4) return false;
  std::string e = n.substr(n.size() - 4);
  for (char& c : e) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return e == ".pdf";
}

}  // namespace

Raspuns api_pdfunic(Sesiune& s, const Cerere& c) {
  std::string nume = param(c.q, "nume", CAP_NUME_UNIC);
  std::string bucati = param(c.q, "bucati", CAP_BUCATI);
  if (!este_pdf(c)) {
    return refuza(Motiv::PDF_INCOMPLET);
  }
  std::string baza = nume_unic_curat(nume);
  std::vector<std::string> tava;
  if (Refuz r = tava_sau_refuza(bucati, tava)) return r.raspuns();

  std::string nou = nume_liber_unic(baza);
  if (nou.empty()) {
    return refuza(Motiv::PDF_NUME_EPUIZAT);
  }
  std::string cale_noua = uneste(MASA, nou);
  if (Refuz r = scrie_corp_sau_refuza(cale_noua, c, Motiv::PDF_MASA_NESCRIS, Motiv::PDF_NESCRIS))
    return r.raspuns();
  da_fisa_mai_departe(s, cale_noua, tava);

  int nemutate = 0;
  for (const std::string& rel : tava) {
    if (!muta_in_sters(s, cale_completa(rel), ultima_componenta(rel))) nemutate++;
  }
  Buf b;
  JsonScriitor j(b);
  j.obiect().cheie("ok").valoare(true).cheie("cale").valoare("masa/" + nou);
  j.cheie("nemutate").valoare(nemutate).gata();
  return json(std::move(b));
}

Raspuns api_importa(Sesiune&, const Cerere& c) {
  // A file the listing would hide ("~Scan.pdf") is saved where it is shown.
  std::string nume = nume_vizibil(param(c.q, "nume", CAP_NUME));
  if (nume.empty()) {
    return refuza(Motiv::FARA_NUME);
  }
  std::string tinta;
  if (!loc_liber(MASA, nume, tinta)) {
    return refuza(Motiv::MASA_NESCRISA);
  }
  if (Refuz r = scrie_corp_sau_refuza(tinta, c, Motiv::MASA_NESCRISA, Motiv::DISC_PLIN))
    return r.raspuns();
  Buf b;
  JsonScriitor j(b);
  j.obiect().cheie("ok").valoare(true).cheie("nume").valoare(tinta.substr(tinta.rfind(SEP) + 1));
  j.gata();
  return json(std::move(b));
}

Raspuns api_pdflista(Sesiune&, const Cerere& c) {
  std::string nume = nume_vizibil(param(c.q, "nume", CAP_NUME));
  if (!este_pdf(c) || nume.empty()) {
    return refuza(Motiv::PDF_INCOMPLET);
  }
  if (!termina_in_pdf(nume)) nume += ".pdf";
  std::string temp = p_temp();
  if (temp.empty()) {
    return refuza(Motiv::TEMP_LIPSA);
  }
  std::string folder = taie(temp + LISTE, MAX_CALE);
  if (!fa_folder(folder)) {
    return refuza(Motiv::TEMP_NEFACUT);
  }
  // The same list replaces the previous one, unless a viewer holds it.
  std::string tinta = uneste(folder, nume);
  bool rezervat = nume_rezervat(nume);  // "NUL.pdf" would name the device
  if ((rezervat || (se_deschide(tinta) && !p_sterge_fisier(tinta))) &&
      !loc_liber(folder, nume, tinta)) {
    return refuza(Motiv::TEMP_NESCRIS);
  }
  if (Refuz r = scrie_corp_sau_refuza(tinta, c, Motiv::TEMP_NESCRIS, Motiv::DISC_PLIN))
    return r.raspuns();
  if (!p_deschide(tinta)) {
    return refuza(Motiv::FARA_PROGRAM_PDF);
  }
  Raspuns r = json("{\"ok\":true}");
  r.in_fata = tinta.substr(tinta.rfind(SEP) + 1);
  return r;
}
