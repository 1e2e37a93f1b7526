// The export copy into a folder picked by the user, and opening a cabinet
// file or folder with its default program.
#include <string>

#include "cabinet/fs.h"
#include "cabinet/nume.h"
#include "desktop/fereastra.h"
#include "server/globale.h"
#include "server/handlers.h"
#include "server/http.h"
#include "server/param.h"

namespace {

constexpr size_t CAP_CALE = 1024;
constexpr size_t CAP_NUME = 260;
// The copy's name taken from `cale` holds at most this many bytes.
constexpr size_t MAX_NUME_COPIE = 259;
// The remembered folder is the first line of "export.txt", at most this long.
constexpr size_t MAX_FOLDER_AMINTIT = 1023;
constexpr const char* TITLU_ALEGERE = "Unde pun copia actului?";

std::string fisier_export() { return uneste(TEHNIC, "export.txt"); }

std::string folder_amintit() {
  Fisier f(deschide_fisier(fisier_export(), "rb"));
  std::string linie;
  if (!f || !citeste_linie(f.get(), MAX_FOLDER_AMINTIT, linie)) return "";
  return linie;
}

// A picked drive root already ends with SEP ("E:\"): join without doubling.
std::string fara_sep_final(std::string folder) {
  if (!folder.empty() && folder.back() == SEP) folder.pop_back();
  return folder;
}

}  // namespace

void api_exporta(sock_t s, const char* q) {
  std::string rel = param(q, "cale", CAP_CALE);
  std::string nume = param(q, "nume", CAP_NUME);
  nume_curat(nume);
  if (!cale_relativa_buna(rel)) {
    refuza(s, "cale nepermisa");
    return;
  }
  std::string sursa = cale_completa(rel);
  if (!se_deschide(sursa) || este_folder(sursa)) {
    refuza(s, "actul nu mai e - reimprospateaza");
    return;
  }
  if (nume.empty()) nume = taie(ultima_componenta(rel), MAX_NUME_COPIE);

  std::string ales;
  Alegere a = p_alege_folder(TITLU_ALEGERE, folder_amintit(), ales);
  if (a == Alegere::ANULAT) {
    json(s, "{\"ok\":false,\"anulat\":true}");
    return;
  }
  if (a == Alegere::FARA_CALE) {
    refuza(s, "folderul ales nu e pe disc");
    return;
  }
  // Remembered even when the copy then fails; a failed write goes unsaid.
  scrie_sigur(fisier_export(), ales + "\n");

  std::string tinta;
  if (!loc_liber(fara_sep_final(ales), nume, tinta) || !copiaza(sursa, tinta)) {
    refuza(s, "nu s-a putut copia acolo");
    return;
  }
  Buf b = "{\"ok\":true,\"unde\":";
  b_json(b, tinta);
  b_add(b, "}");
  json(s, b);
}

void api_deschide(sock_t s, const char* q) {
  std::string rel = param(q, "cale", CAP_CALE);
  if (!cale_relativa_buna(rel)) {
    refuza(s, "cale nepermisa");
    return;
  }
  if (!p_deschide(cale_completa(rel))) {
    refuza(s, "nu s-a putut deschide");
    return;
  }
  aduce_in_fata_fisierul(ultima_componenta(rel));
  json(s, "{\"ok\":true}");
}
