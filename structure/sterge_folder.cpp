// Folder removal ("/api/structura/sterge_folder"): only a folder that holds
// nothing a user files (the shell's "desktop.ini" and "Thumbs.db" are
// removed with it); the card under its folder key goes too.
#include <string>
#include <vector>

#include "cabinet/coduri.h"
#include "cabinet/fise.h"
#include "cabinet/jurnal.h"
#include "cabinet/lista.h"
#include "core/api.h"
#include "core/param.h"
#include "core/stare.h"
#include "structure/structura.h"

namespace {

constexpr size_t CAP_COD = 256;  // `cod`, the folder's code

}  // namespace

Raspuns api_sterge_folder(Sesiune& s, const Cerere& c) {
  std::string cod = param(c.q, "cod", CAP_COD);
  std::string folder;
  if (Refuz r = folder_din_cod_sau_refuza(s, cod, folder)) return r.raspuns();
  std::vector<Intrare> lista;
  if (lista_intrari(folder, lista, CAP_LISTA) > 0) {
    return json("{\"ok\":false,\"plin\":true}");
  }
  // The shell's files in any letter case: on Linux "THUMBS.DB" is not
  // "Thumbs.db", and the listing passed over both.
  std::vector<std::string> ale_shellului;
  p_listeaza(folder, [&](const IntrareOS& o) {
    if (!o.folder && (egal_fara_caz(o.nume, "desktop.ini") || egal_fara_caz(o.nume, "Thumbs.db")))
      ale_shellului.push_back(o.nume);
    return true;
  });
  for (const std::string& n : ale_shellului) p_sterge_fisier(uneste(folder, n));
  p_atribute_normale(folder);
  // The folder's card goes with it, once it is gone: the journal drops it
  // should the save fail or a crash come between. The key is formed from
  // the code as received, not its resolved form.
  if (!date_citeste(s)) return refuza(Motiv::FISE_NECITITE);
  std::string cheie = cheie_folder(cod).text();
  Fisa* f = fisa_dupa_cheie(s, cheie);
  std::string rel = "ACTE" + folder.substr(ACTE.size());
  for (char& ch : rel)
    if (ch == SEP) ch = '/';
  if (f && !jurnal_noteaza_disparitie(s, cheie, rel)) return refuza(Motiv::JURNAL_NESCRIS);
  if (!p_sterge_folder(folder)) {
    jurnal_inchide(s);
    return refuza(Motiv::FOLDER_NESTERS);
  }
  if (f) {
    s.fise.recheie(*f, "");
    jurnal_inchide(s, date_scrie(s));
  }
  return json("{\"ok\":true}");
}
