// Every reason a refusal can give, in one table: each row an identifier
// that programs read (the page branches on it) and the text that people
// read. A handler refuses with a row, never with a free text, so a new
// reason cannot be given without its identifier, and the page's test of
// reasons (`olvi --motive` prints this table) sees every one.
//
// The texts are the program's own, written without diacritics (the page
// gives each its written form, keyed by the identifier). An identifier is
// ASCII, lower case, and never changes once given: the page and any other
// reader of the answers hold it. A text with "%s" has a variable part,
// which the refusal fills in (the read-only refusal names the computer).
#pragma once

#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>

#include "core/json.h"
#include "core/text.h"

enum class Motiv {
  // The request itself.
  CERERE_NECUNOSCUTA,
  CERERE_GRESITA,
  CALE_NEPERMISA,
  FARA_CHEIE,
  FISIER_INCOMPLET,
  // The cabinet as a whole.
  DOAR_CITIRE,
  RETEA,
  NOR,
  NOR_UNELE,
  OCUPAT,
  FISE_NECITITE,
  FISE_NESCRISE,
  ADUSE_NECITITE,
  ADUSE_NESCRISE,
  JURNAL_NESCRIS,
  // One document.
  ACT_LIPSA,
  ACT_SCHIMBAT,
  ACT_DISPARUT,
  ACT_NU_PE_MASA,
  SALVARE_DOAR_MASA,
  FARA_FOLDER,
  FOLDER_ALES_LIPSA,
  DESTINATIE_LIPSA,
  MUTARE_ESUATA,
  STERGERE_ESUATA,
  ACT_FISET_DESCHIS,
  ORIGINAL_DESCHIS,
  ORIGINAL_SCHIMBAT,
  COPIA_RAMASA,
  FOLDER_PLIN,
  CALE_PREA_LUNGA,
  NU_E_ADUS,
  FOLDERELE_NU_SE_STERG,
  FISE_GEMENE,
  // The trash.
  NU_E_IN_COS,
  NU_SE_PUNE_PE_MASA,
  COS_RAMASE,
  LOC_NECUNOSCUT,
  LOC_LIPSA,
  // Conflict copies of the cards.
  COPIE_LIPSA,
  COPIE_NECITITA,
  // The documents' texts.
  FEL_NECUNOSCUT,
  TEXT_INCOMPLET,
  TEXT_NESCRIS,
  // The tree.
  FOLDER_LIPSA,
  STRUCTURA_VECHE,
  NUME_FOLDER_NEPERMIS,
  NUME_NEPERMIS,
  FOLDER_EXISTA,
  PARINTE_PLIN,
  REDENUMIRE_ESUATA,
  FOLDER_NESTERS,
  // Uploads, joined PDFs and printable lists.
  UNIRE_DOAR_MASA,
  TAVA_ACT_LIPSA,
  TAVA_GOALA,
  PDF_INCOMPLET,
  PDF_NUME_EPUIZAT,
  PDF_MASA_NESCRIS,
  PDF_NESCRIS,
  FARA_NUME,
  MASA_NESCRISA,
  DISC_PLIN,
  TEMP_LIPSA,
  TEMP_NEFACUT,
  TEMP_NESCRIS,
  FARA_PROGRAM_PDF,
  // Parameters, the phone folder, export, opening.
  PARAMETRI_NESCRISI,
  TELEFON_NEFACUT,
  COPIE_NEFACUTA,
  FOLDER_NU_PE_DISC,
  COPIERE_ESUATA,
  PROGRAM,
  DESCHIDERE_ESUATA,
  // The backup.
  FARA_DISC,
  SALVARE_NEFACUTA,
  DISC_NESCRIS,
  SALVARE_PARTIALA,
  SALVARE_LEGATURI,
  NUMAR,  // not a reason: the count of rows
};

struct RandMotiv {
  Motiv motiv;
  const char* eroare;  // the identifier
  const char* text;    // what the refusal says, "%s" where it names something
};

// The table, in the enum's order (checked below, so a row cannot be left
// out or put in another's place).
inline constexpr RandMotiv MOTIVE[] = {
    {Motiv::CERERE_NECUNOSCUTA, "cerere_necunoscuta", "cerere necunoscuta"},
    {Motiv::CERERE_GRESITA, "cerere_gresita", "cerere gresita (PDF prea mare?)"},
    {Motiv::CALE_NEPERMISA, "cale_nepermisa", "cale nepermisa"},
    {Motiv::FARA_CHEIE, "fara_cheie",
     "cheia de pornire lipseste sau nu e buna: deschide OLVI din iconita lui"},
    {Motiv::FISIER_INCOMPLET, "fisier_incomplet", "fisierul nu a ajuns intreg la olvi.exe"},
    {Motiv::DOAR_CITIRE, "doar_citire", "fisetul e deschis %s: aici doar il poti citi"},
    {Motiv::RETEA, "retea", "fisetul nu mai e accesibil"},
    {Motiv::NOR, "nor", "actul e doar in cloud si nu s-a putut descarca"},
    {Motiv::NOR_UNELE, "nor_unele", "unele acte sunt doar in cloud si nu s-au putut descarca"},
    // A file another program held past every retry: the user can end that.
    {Motiv::OCUPAT, "ocupat", "actul e deschis în alt program; închide-l și încearcă din nou"},
    {Motiv::FISE_NECITITE, "fise_necitite", "nu pot citi tehnic\\date.txt"},
    {Motiv::FISE_NESCRISE, "fise_nescrise", "nu pot scrie tehnic\\date.txt"},
    {Motiv::ADUSE_NECITITE, "aduse_necitite", "nu pot citi tehnic\\aduse.txt"},
    {Motiv::ADUSE_NESCRISE, "aduse_nescrise", "nu pot scrie tehnic\\aduse.txt"},
    {Motiv::JURNAL_NESCRIS, "jurnal_nescris", "nu pot scrie tehnic\\jurnal.txt"},
    {Motiv::ACT_LIPSA, "act_lipsa", "actul nu mai exista"},
    {Motiv::ACT_SCHIMBAT, "act_schimbat", "actul s-a schimbat intre timp"},
    {Motiv::ACT_DISPARUT, "act_disparut", "actul nu mai e - reimprospateaza"},
    {Motiv::ACT_NU_PE_MASA, "act_nu_pe_masa", "actul nu mai e pe masa"},
    {Motiv::SALVARE_DOAR_MASA, "salvare_doar_masa", "se salveaza doar actele de pe masa"},
    {Motiv::FARA_FOLDER, "fara_folder", "alege un folder din fiset"},
    {Motiv::FOLDER_ALES_LIPSA, "folder_ales_lipsa", "folderul ales nu mai exista - reimprospatati"},
    {Motiv::DESTINATIE_LIPSA, "destinatie_lipsa", "folderul ales nu mai exista - reimprospateaza"},
    {Motiv::MUTARE_ESUATA, "mutare_esuata", "nu am putut muta actul (e deschis in alt program?)"},
    {Motiv::STERGERE_ESUATA, "stergere_esuata",
     "nu am putut sterge actul (e deschis in alt program?)"},
    {Motiv::ACT_FISET_DESCHIS, "act_fiset_deschis",
     "actul din fiset e deschis in alt program - inchide-l"},
    {Motiv::ORIGINAL_DESCHIS, "original_deschis", "originalul e deschis in alt program"},
    {Motiv::ORIGINAL_SCHIMBAT, "original_schimbat",
     "originalul din fiset nu mai e actul din care s-a facut copia"},
    {Motiv::COPIA_RAMASA, "copia_ramasa",
     "originalul s-a sters, dar copia nu (e deschisa in alt program?): a ramas pe masa, singura"},
    {Motiv::FOLDER_PLIN, "folder_plin", "folderul are deja 99 de pozitii"},
    {Motiv::CALE_PREA_LUNGA, "cale_prea_lunga",
     "calea actului in fiset ar fi prea lunga - scurteaza denumirea sau alege alt folder"},
    {Motiv::NU_E_ADUS, "nu_e_adus", "actul nu e adus din arhiva"},
    {Motiv::FOLDERELE_NU_SE_STERG, "folderele_nu_se_sterg", "folderele nu se sterg din aplicatie"},
    {Motiv::FISE_GEMENE, "fise_gemene",
     "un act identic are alta fisa si cele doua nu incap intr-una - scurteaza una dintre ele"},
    {Motiv::NU_E_IN_COS, "nu_e_in_cos", "actul nu e in cos"},
    {Motiv::NU_SE_PUNE_PE_MASA, "nu_se_pune_pe_masa",
     "nu s-a putut pune pe masa (e deschis in alt program?)"},
    {Motiv::COS_RAMASE, "cos_ramase", "unele acte nu s-au putut sterge (deschise in alt program?)"},
    {Motiv::LOC_NECUNOSCUT, "loc_necunoscut",
     "nu se stie de unde a venit actul: pune-l inapoi pe masa"},
    {Motiv::LOC_LIPSA, "loc_lipsa",
     "folderul de unde a venit actul nu mai exista: pune-l inapoi pe masa"},
    {Motiv::COPIE_LIPSA, "copie_lipsa", "copia nu mai exista"},
    {Motiv::COPIE_NECITITA, "copie_necitita", "nu pot citi copia"},
    {Motiv::FEL_NECUNOSCUT, "fel_necunoscut", "fel de citire necunoscut"},
    {Motiv::TEXT_INCOMPLET, "text_incomplet", "textul nu a ajuns intreg la olvi.exe"},
    {Motiv::TEXT_NESCRIS, "text_nescris", "nu pot scrie textul in tehnic"},
    {Motiv::FOLDER_LIPSA, "folder_lipsa", "folderul nu mai exista - reimprospateaza"},
    {Motiv::STRUCTURA_VECHE, "structura_veche",
     "folderul ales nu mai exista - reimprospatati structura"},
    {Motiv::NUME_FOLDER_NEPERMIS, "nume_folder_nepermis",
     "nume de folder nepermis (fara \\ / : * ? \" < > |, fara punct la sfarsit)"},
    {Motiv::NUME_NEPERMIS, "nume_nepermis",
     "nume nepermis: fara \\ / : * ? \" < > | si fara punct sau spatiu la sfarsit"},
    {Motiv::FOLDER_EXISTA, "folder_exista", "exista deja un folder cu numele asta acolo"},
    {Motiv::PARINTE_PLIN, "parinte_plin",
     "folderul de deasupra are deja 99 de pozitii: fara un an in nume, folderul ar iesi din "
     "fiset"},
    {Motiv::REDENUMIRE_ESUATA, "redenumire_esuata",
     "nu s-a putut redenumi (e deschis in Explorer sau un act din el e deschis?)"},
    {Motiv::FOLDER_NESTERS, "folder_nesters",
     "folderul nu s-a putut sterge (e deschis in alt program?)"},
    {Motiv::UNIRE_DOAR_MASA, "unire_doar_masa", "se unesc doar actele de pe masa"},
    {Motiv::TAVA_ACT_LIPSA, "tava_act_lipsa", "un act din tava nu mai e pe masa - reimprospateaza"},
    {Motiv::TAVA_GOALA, "tava_goala", "tava e goala"},
    {Motiv::PDF_INCOMPLET, "pdf_incomplet", "PDF-ul nu a ajuns intreg la olvi.exe"},
    {Motiv::PDF_NUME_EPUIZAT, "pdf_nume_epuizat", "prea multe PDF-uri cu numele asta pe masa"},
    {Motiv::PDF_MASA_NESCRIS, "pdf_masa_nescris", "nu pot scrie PDF-ul pe masa"},
    {Motiv::PDF_NESCRIS, "pdf_nescris", "PDF-ul nu s-a putut scrie (disc plin?)"},
    {Motiv::FARA_NUME, "fara_nume", "fisier fara nume"},
    {Motiv::MASA_NESCRISA, "masa_nescrisa", "nu pot scrie pe masa"},
    {Motiv::DISC_PLIN, "disc_plin", "nu s-a putut scrie (disc plin?)"},
    {Motiv::TEMP_LIPSA, "temp_lipsa", "nu gasesc folderul temporar din Windows"},
    {Motiv::TEMP_NEFACUT, "temp_nefacut", "nu pot face folderul temporar"},
    {Motiv::TEMP_NESCRIS, "temp_nescris", "nu pot scrie PDF-ul in folderul temporar"},
    {Motiv::FARA_PROGRAM_PDF, "fara_program_pdf",
     "nu am cu ce deschide PDF-ul - instaleaza un program de PDF (ex. Adobe Reader) "
     "sau seteaza Edge pentru PDF"},
    {Motiv::PARAMETRI_NESCRISI, "parametri_nescrisi", "nu pot scrie parametrii"},
    {Motiv::TELEFON_NEFACUT, "telefon_nefacut", "nu pot face folderul Pentru telefon"},
    {Motiv::COPIE_NEFACUTA, "copie_nefacuta", "copia nu s-a putut face"},
    {Motiv::FOLDER_NU_PE_DISC, "folder_nu_pe_disc", "folderul ales nu e pe disc"},
    {Motiv::COPIERE_ESUATA, "copiere_esuata", "nu s-a putut copia acolo"},
    {Motiv::PROGRAM, "program", "fisierul e un program: OLVI nu deschide programe"},
    {Motiv::DESCHIDERE_ESUATA, "deschidere_esuata", "nu s-a putut deschide"},
    {Motiv::FARA_DISC, "fara_disc", "alege un disc"},
    {Motiv::SALVARE_NEFACUTA, "salvare_nefacuta",
     "nu pot face folderul OLVI_salvare pe discul ales (e protejat la scriere?)"},
    {Motiv::DISC_NESCRIS, "disc_nescris", "nu pot scrie pe discul ales"},
    {Motiv::SALVARE_PARTIALA, "salvare_partiala", "unele fisiere nu s-au putut copia (disc plin?)"},
    // Links to folders elsewhere, named in the answer, are never followed.
    {Motiv::SALVARE_LEGATURI, "salvare_legaturi",
     "unele foldere sunt legaturi spre alte locuri si nu s-au copiat"},
};

constexpr size_t NUMAR_MOTIVE = static_cast<size_t>(Motiv::NUMAR);

namespace motive_detail {
constexpr bool in_ordine() {
  for (size_t i = 0; i < std::size(MOTIVE); i++)
    if (static_cast<size_t>(MOTIVE[i].motiv) != i) return false;
  return true;
}
constexpr bool identificator_bun(std::string_view e) {
  if (e.empty()) return false;
  for (char c : e)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}
// One text names one reason both ways: a reader may go from the text to
// its identifier (the tests do) as well as back.
// Stops at the first byte that differs (most pairs differ in their
// first): comparing views would measure both strings for every pair,
// past the compilers' step limit for constant evaluation.
constexpr bool acelasi_text(const char* a, const char* b) {
  for (; *a && *a == *b; a++, b++) {
  }
  return *a == *b;
}
constexpr bool fara_dubluri() {
  for (size_t i = 0; i < std::size(MOTIVE); i++) {
    if (!identificator_bun(MOTIVE[i].eroare)) return false;
    for (size_t j = 0; j < i; j++)
      if (acelasi_text(MOTIVE[i].eroare, MOTIVE[j].eroare) ||
          acelasi_text(MOTIVE[i].text, MOTIVE[j].text))
        return false;
  }
  return true;
}
}  // namespace motive_detail
static_assert(std::size(MOTIVE) == NUMAR_MOTIVE, "every reason has one row");
static_assert(motive_detail::in_ordine(), "the rows follow the enum");
static_assert(motive_detail::fara_dubluri(),
              "identifiers are [a-z0-9_]+, and no identifier or text is given twice");

constexpr const RandMotiv& rand_motiv(Motiv m) { return MOTIVE[static_cast<size_t>(m)]; }
constexpr const char* eroare(Motiv m) { return rand_motiv(m).eroare; }

// The reason's text; `parte` fills the "%s" of a row that has one.
std::string motiv_text(Motiv m, std::string_view parte = {});

// Appends `"motiv":"...","eroare":"..."` for an answer built by hand (a
// partial one with more members): the identifier always right after its
// text.
void b_motiv(Buf& b, Motiv m, std::string_view parte = {});
// The same two members, in the writer's open object.
void b_motiv(JsonScriitor& j, Motiv m, std::string_view parte = {});
