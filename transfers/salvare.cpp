// The disk list and the backup of the cabinet onto a chosen disk.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "cabinet/fs.h"
#include "cabinet/lista.h"
#include "cabinet/sters.h"
#include "core/json.h"
#include "core/api.h"
#include "core/param.h"
#include "core/stare.h"
#include "transfers/transferuri.h"

namespace {

// The `disc` parameter: only its first character counts.
constexpr size_t CAP_DISC = 8;
// Labels are cut to this many UTF-8 bytes.
constexpr size_t MAX_ETICHETA = 199;
// Bytes to whole MiB, remainder dropped.
constexpr int MIB_SHIFT = 20;
constexpr double OCTETI_PE_MB = 1048576.0;
// "%Y-%m-%d %H.%M" fits in this, terminator included.
constexpr size_t CAP_STAMP = 64;
// Counters " (2)" .. " (99)"; the last one is used even when it exists.
constexpr int PRIMUL_CONTOR = 2;
constexpr int CONTOR_LIMITA = 100;

constexpr const char* FOLDERE_SALVATE[] = {"ACTE", "tehnic", "masa"};
// The folders whose documents a backup reads: their files only in the
// cloud are downloaded by it, which the page says before it starts.
constexpr const char* FOLDERE_CU_ACTE[] = {"ACTE", "masa"};
// The files a backup could not read that its answer names, at most.
constexpr size_t MAX_NECITITE = 100;

bool litera_ascii(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Joins a disk's root folder and a name without doubling a trailing SEP.
std::string sub_radacina(const std::string& radacina, const std::string& nume) {
  if (!radacina.empty() && radacina.back() == SEP) return taie(radacina + nume, MAX_CALE);
  return uneste(radacina, nume);
}

// The cabinet's disk: by ROOT's drive letter when it has one; otherwise the
// disk whose root folder is the longest leading part of ROOT (a mount
// point). 0 when none is.
char discul_cabinetului(const std::vector<Disc>& discuri) {
  if (ROOT.size() >= 2 && ROOT[1] == ':') {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(ROOT[0])));
  }
  char gasit = 0;
  size_t cel_mai_lung = 0;
  for (const Disc& d : discuri) {
    std::string r = p_radacina_disc(d.lit);
    if (r.empty()) continue;
    std::string cu_sep = r.back() == SEP ? r : r + SEP;
    bool inauntru = ROOT == r || ROOT.compare(0, cu_sep.size(), cu_sep) == 0;
    if (inauntru && r.size() > cel_mai_lung) {
      gasit = d.lit;
      cel_mai_lung = r.size();
    }
  }
  return gasit;
}

// The counts' two members, the megabytes with one decimal as printf gives
// them.
void numaratoare_json(JsonScriitor& j, int fisiere, int64_t octeti) {
  char t[64];
  std::snprintf(t, sizeof t, "%.1f", static_cast<double>(octeti) / OCTETI_PE_MB);
  j.cheie("fisiere").valoare(fisiere).cheie("mb").brut(t);
}

// Seven lines, each ended by CR LF, written byte for byte; a write that
// fails (a full disk) leaves no cut read-me. False when it was not written.
bool scrie_citeste(const std::string& folder, const std::string& stamp) {
  std::string cale = uneste(folder, "CITESTE.txt");
  Fisier f(deschide_fisier(cale, "wb"));
  if (!f) return false;
  std::string t = "Copie de siguranta OLVI facuta la " + stamp + ", din " + ROOT +
                  "\r\n"
                  "\r\n"
                  "Ca s-o pui inapoi (de ex. pe un calculator nou, dupa ce ai instalat OLVI):\r\n"
                  "  1. inchide OLVI (EXIT);\r\n"
                  "  2. copiaza folderele ACTE, tehnic si masa de aici in folderul OLVI\r\n"
                  "     (inlocuind ce e acolo);\r\n"
                  "  3. porneste OLVI.\r\n";
  bool bun = static_cast<bool>(p_scrie(f.get(), t.data(), t.size()));
  if (std::fclose(f.release()) != 0) bun = false;
  if (!bun) p_sterge_fisier(cale);
  return bun;
}

// The marks of a backup's folder name: one still being written (or cut by
// a closed window, a pulled stick, a power cut), and one that ran to its
// end without every file.
constexpr const char* NETERMINATA = " (neterminata)";
constexpr const char* PARTIALA = " (partiala)";

bool se_termina_cu(const std::string& s, std::string_view sf) {
  return s.size() >= sf.size() && s.compare(s.size() - sf.size(), sf.size(), sf) == 0;
}

// Deletes a tree, read-only files included; what cannot go stays.
void sterge_arbore(const std::string& folder) {
  std::vector<IntrareOS> v;
  p_listeaza(folder, [&](const IntrareOS& o) {
    if (!o.necitibil && !o.nume.empty()) v.push_back(o);
    return true;
  });
  for (const IntrareOS& o : v) {
    std::string c = uneste(folder, o.nume);
    if (o.folder) {
      sterge_arbore(c);
    } else if (!p_sterge_fisier(c)) {
      p_atribute_normale(c);
      p_sterge_fisier(c);
    }
  }
  p_sterge_folder(folder);
}

// What earlier backups left unfinished: their folders, whole (a link
// there is not listed, so never followed). Nothing else: a finished
// backup's copies were all made inside its unfinished folder, and its
// read-me is written straight, so a "~x.nou" at its top is the user's.
void curata_neterminate(const std::string& radacina) {
  std::vector<std::string> foldere;
  p_listeaza(radacina, [&](const IntrareOS& o) {
    if (o.folder && !o.necitibil && se_termina_cu(o.nume, NETERMINATA)) foldere.push_back(o.nume);
    return true;
  });
  for (const std::string& n : foldere) sterge_arbore(uneste(radacina, n));
}

}  // namespace

// /api/discuri: {ok,discuri}, and "nor":N when N of the cabinet's
// documents are only in the cloud (a backup downloads them). Reads no
// document.
Raspuns api_discuri(Sesiune&, const Cerere&) {
  std::vector<Disc> discuri = p_discuri();
  size_t nor = 0;
  for (const char* nume : FOLDERE_CU_ACTE) nor += numara_doar_in_nor(uneste(ROOT, nume));
  char al_cabinetului = discul_cabinetului(discuri);
  Buf b;
  JsonScriitor j(b);
  j.obiect().cheie("ok").valoare(true).cheie("discuri").lista();
  for (const Disc& d : discuri) {
    // The letter and the kind go in unescaped, as they always have: a
    // letter is A to Z, and the kind one of three words (OLVI_DISCURI's
    // kind is taken as given).
    const char lit[] = {'"', d.lit, '"', 0};
    std::string tip = "\"";
    tip += d.tip;
    tip += '"';
    j.obiect().cheie("lit").brut(lit);
    j.cheie("tip").brut(tip);
    j.cheie("eticheta").valoare(taie(d.eticheta, MAX_ETICHETA));
    j.cheie("liber_mb").valoare(static_cast<long long>(d.liber >> MIB_SHIFT));
    j.cheie("olvi").valoare(d.lit == al_cabinetului).gata();
  }
  j.gata();
  // Only when there are, so that the answer for a cabinet on the disk
  // stays as it was.
  if (nor) j.cheie("nor").valoare(nor);
  j.gata();
  return json(std::move(b));
}

Raspuns api_salvare(Sesiune&, const Cerere& c) {
  std::string disc = param(c.q, "disc", CAP_DISC);
  if (disc.empty() || !litera_ascii(disc[0])) {
    return refuza(Motiv::FARA_DISC);
  }
  char lit = static_cast<char>(std::toupper(static_cast<unsigned char>(disc[0])));
  std::string radacina_disc = p_radacina_disc(lit);
  std::string radacina = sub_radacina(radacina_disc, "OLVI_salvare");
  if (radacina_disc.empty() || !fa_folder(radacina)) {
    return refuza(Motiv::SALVARE_NEFACUTA);
  }

  std::tm t{};
  p_ora_locala(std::time(nullptr), &t);
  char stamp[CAP_STAMP];
  if (std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H.%M", &t) == 0) stamp[0] = 0;

  curata_neterminate(radacina);
  std::string baza = uneste(radacina, stamp);
  std::string folder = baza;
  auto luat = [](const std::string& f) {
    return este_folder(f) || este_folder(f + PARTIALA) || este_folder(f + NETERMINATA);
  };
  for (int n = PRIMUL_CONTOR; luat(folder) && n < CONTOR_LIMITA; n++) {
    folder = taie(baza + " (" + std::to_string(n) + ")", MAX_CALE);
  }
  // Written under a name that says it is unfinished, and given its own
  // once it is: a backup cut on the way never passes for a whole one.
  std::string in_lucru = folder + NETERMINATA;
  if (in_lucru.size() > MAX_CALE || !fa_folder(in_lucru)) {
    return refuza(Motiv::DISC_NESCRIS);
  }

  int fisiere = 0;
  int64_t octeti = 0;
  bool partial = false;
  // The first failure's kind (a full disk, a locked file, a path too long);
  // the answer keeps its one reason text. None while only links to
  // folders were left out.
  Stare prima;
  // The files a cloud provider or the network did not give.
  std::vector<std::string> necitite;
  // Everything else not copied, named too: a partial answer says what
  // the backup lacks.
  std::vector<std::string> necopiate;
  for (const char* nume : FOLDERE_SALVATE) {
    std::string din = uneste(ROOT, nume);
    if (!este_folder(din)) continue;
    if (!copiaza_arbore(din, uneste(in_lucru, nume), fisiere, octeti, &prima, &necitite,
                        &necopiate))
      partial = true;
  }
  if (!scrie_citeste(in_lucru, stamp)) {
    if (prima) prima = Stare{Fel::ALTA, 0};
    partial = true;
    necopiate.push_back(uneste(ROOT, "CITESTE.txt"));
  }
  if (partial) folder += PARTIALA;
  if (!redenumeste(in_lucru, folder)) {
    // Whole or not, it stays marked unfinished, and so it is answered.
    if (prima) prima = Stare{Fel::ALTA, 0};
    partial = true;
    folder = in_lucru;
  }

  // A full disk is the usual reason; a document that stayed in the cloud
  // or a share that went away is not the backup disk's fault, nor is a
  // link that was not followed.
  Motiv motiv = prima.fel == Fel::NOR     ? Motiv::NOR_UNELE
                : prima.fel == Fel::RETEA ? Motiv::RETEA
                : prima                   ? Motiv::SALVARE_LEGATURI
                                          : Motiv::SALVARE_PARTIALA;
  Buf b;
  JsonScriitor j(b);
  j.obiect().cheie("ok").valoare(!partial);
  if (partial) {
    j.cheie("partial").valoare(true);
    b_motiv(j, motiv);
  }
  j.cheie("unde").valoare(folder);
  // Named as the cabinet names its documents ("ACTE/05 Casa/03 - x.pdf").
  auto nume_lista = [&](const char* cheie, const std::vector<std::string>& v) {
    if (v.empty()) return;
    j.cheie(cheie).lista();
    for (size_t i = 0; i < v.size() && i < MAX_NECITITE; i++) {
      std::string rel = v[i].substr(std::min(v[i].size(), ROOT.size() + 1));
      for (char& c : rel)
        if (c == SEP) c = '/';
      j.valoare(rel);
    }
    j.gata();
  };
  nume_lista("necitite", necitite);
  nume_lista("necopiate", necopiate);
  numaratoare_json(j, fisiere, octeti);
  j.gata();
  return json(std::move(b));
}
