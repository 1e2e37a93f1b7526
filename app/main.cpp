// Start-up: paths, the launch key, the cabinet's folders, the
// single-instance check, the banner and the key's note, the migration,
// the page's window, then the connection loop.
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "cabinet/blocare.h"
#include "cabinet/fise.h"
#include "cabinet/fs.h"
#include "cabinet/jurnal.h"
#include "cabinet/loc.h"
#include "cabinet/sesiune.h"
#include "core/cheie.h"
#include "core/motive.h"
#include "core/stare.h"
#include "desktop/fereastra.h"
#include "desktop/nota.h"
#include "migration/migrare.h"
#include "server/bucla.h"
#include "server/fiset.h"
#include "server/pornire.h"

namespace {
constexpr int BACKLOG = 16;
// `olvi --motive`: print every refusal's identifier and text, one a line.
constexpr const char* ARG_MOTIVE = "--motive";
// A refused bind is tried again for a few seconds: the port may be between
// two owners (a program letting it go, connections of an earlier run
// winding down). 12 tries 250 ms apart.
constexpr int INCERCARI_PORT = 12;
constexpr int PAUZA_PORT_MS = 250;
// How far past a refused port a free one is looked for: Windows reserves
// ports in blocks of 100 and more, often several in a row.
constexpr int CAUTARE_PORT_LIBER = 2000;

bool fara_fereastra() { return !p_env("OLVI_FARA_FEREASTRA").empty(); }

sock_t asculta_sau_asteapta(int port, Stare& refuz) {
  for (int i = 1;; i++) {
    sock_t s = p_asculta(port, BACKLOG, &refuz);
    if (s != SOCK_NUL) return s;
    if (i == INCERCARI_PORT || (refuz.fel != Fel::OCUPAT && refuz.fel != Fel::INTERZIS))
      return SOCK_NUL;
    std::this_thread::sleep_for(std::chrono::milliseconds(PAUZA_PORT_MS));
  }
}

// The names tests read from the program instead of copying them: with
// "--apeluri" the calls and kinds OLVI_DEFECTE takes ("apel muta",
// "fel ocupat"), with "--campuri" the card's fields in their order, one a
// line, with "--motive" every refusal's identifier and text. False when
// `optiune` is none of them (it is then a cabinet's path).
bool spune_nume(const std::string& optiune) {
  std::string text;
  if (optiune == "--apeluri") {
    for (const Numit<Apel>& a : NUME_APELURI) text += std::string("apel ") + a.nume + "\n";
    for (const Numit<Fel>& f : NUME_FELURI) text += std::string("fel ") + f.nume + "\n";
  } else if (optiune == "--campuri") {
    for (const char* c : CAMPURI) text += std::string(c) + "\n";
  } else if (optiune == ARG_MOTIVE) {
    // The reasons' table, for the tests that hold the page's texts to it.
    for (const RandMotiv& r : MOTIVE) text += std::string(r.eroare) + "\t" + r.text + "\n";
  } else {
    return false;
  }
  p_scrie_consola(text);
  return true;
}

// The first port after `port` that can be taken now, so that the one
// suggested lies past a reserved block rather than inside it (port + 1
// usually is); 0 when none is found.
int port_liber_dupa(int port) {
  for (int p = port + 1; p <= 65535 && p <= port + CAUTARE_PORT_LIBER; p++) {
    sock_t s = p_asculta(p, 1);
    if (s != SOCK_NUL) {
      p_inchide(s);
      return p;
    }
  }
  return 0;
}

// Why the port cannot be used, and which one to use instead.
std::string port_refuzat(int port, const Stare& refuz) {
  int alt = port_liber_dupa(port);
  std::string p = std::to_string(port);
  std::string sfat = alt ? " (al doilea argument, de exemplu " + std::to_string(alt) + ").\n"
                         : " (al doilea argument).\n";
  const char* comanda = p_comanda_porturi_rezervate();
  if (refuz.fel == Fel::INTERZIS && comanda)
    return "Portul " + p + " e intr-un bloc de porturi rezervat de Windows (Hyper-V, WSL). " +
           "Blocurile rezervate se vad cu: " + comanda + "\nPorneste OLVI cu un port din afara " +
           "blocului" + sfat;
  if (refuz.fel == Fel::INTERZIS)
    return "Portul " + p + " nu poate fi folosit: sistemul nu il da acestui program. " +
           "Porneste OLVI cu alt port" + sfat;
  return "Portul " + p + " nu poate fi folosit: il tine alt program. Porneste OLVI cu alt port" +
         sfat;
}

// Another copy serves this port: open its window at the address with the
// key it left for this user, and end. Without a note the address without
// the key shows the page that says where the key is.
int deja_pornita(int port) {
  char t[128];
  std::snprintf(t, sizeof t, "OLVI este deja pornita (portul %d e ocupat).\n", port);
  p_scrie_consola(t);
  if (!fara_fereastra()) {
    std::string adresa = adresa_notata(port);
    if (adresa.empty()) adresa = "http://127.0.0.1:" + std::to_string(port) + "/";
    deschide_masa(adresa, 1);
  }
  return 0;
}
}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arg = p_argumente(argc, argv);
  // Before anything is made, opened or listened on.
  if (arg.size() == 1 && spune_nume(arg[0])) return 0;
  std::string exe = p_exe();
  size_t sep = exe.rfind(SEP);
  std::string exe_dir = sep == std::string::npos ? exe : exe.substr(0, sep);
  std::string root = arg.empty() ? exe_dir : arg[0];

  p_memorie_init();
  p_net_init();
  p_consola_init();
  p_com_init();


  // A cut or empty cabinet path would make the cabinet somewhere else (a
  // sibling folder, the root of the disk): refused before anything is made.
  if (root.empty()) {
    p_scrie_consola("Folderul fisetului e gol: da calea unui folder sau nimic.\n");
    return 2;
  }
  if (root.size() > CAP_ROOT - 1) {
    p_scrie_consola("Calea fisetului e prea lunga (" + std::to_string(root.size()) +
                    " octeti, cel mult " + std::to_string(CAP_ROOT - 1) + "): " + root + "\n");
    return 2;
  }
  // Cut, the program's folder would be another one: its page, not ours.
  if (exe_dir.size() > CAP_EXE_DIR - 1) {
    p_scrie_consola("Calea programului e prea lunga (" + std::to_string(exe_dir.size()) +
                    " octeti, cel mult " + std::to_string(CAP_EXE_DIR - 1) + "): " + exe_dir +
                    "\n");
    return 2;
  }
  EXE_DIR = exe_dir;
  ROOT = root;

  int port = PORT_IMPLICIT;
  if (arg.size() >= 2 && !citeste_port(arg[1], &port)) {
    p_scrie_consola("Portul \"" + arg[1] +
                    "\" nu e bun: scrie un numar intreg intre 1 si 65535.\n");
    return 2;
  }
  // Faults a test plans for this run, before the first file call.
  std::string defecte;
  if (!p_defecte_din_mediu(defecte)) {
    p_scrie_consola("OLVI_DEFECTE nu e bun: " + defecte + "\n");
    return 2;
  }
  // The record of every changing file call a test asks for, over the faults.
  if (!p_inregistrare_din_mediu(defecte)) {
    p_scrie_consola("OLVI_INREGISTRARE nu e bun: " + defecte + "\n");
    return 2;
  }
  // Files a test marks as only in the cloud (OLVI_NOR).
  p_nor_din_mediu();
  // Copies of deep documents that an earlier run opened.
  p_sterge_copiile_vechi();

  std::string eroare;
  const std::string cheie = cheie_de_pornire(eroare);
  if (cheie.empty()) {
    p_scrie_consola(eroare);
    return 2;
  }

  fixeaza_cai();
  for (const std::string* f : {&ROOT, &ACTE, &MASA, &STERS, &TEHNIC, &ADUSE}) fa_folder(*f);
  if (!este_folder(ACTE)) {
    p_scrie_consola("Nu pot face folderul " + ACTE + "\n");
    return 1;
  }
  // A property of the folder for as long as the program runs.
  LOC = loc_folder(ROOT);

  Stare unic = p_singura_copie(port);
  if (unic.fel == Fel::EXISTA) return deja_pornita(port);
  // Before anything under the cabinet changes: one writer per cabinet.
  blocare_ia();
  Stare refuz;
  Socket asculta = Socket(asculta_sau_asteapta(port, refuz));
  if (asculta.get() == SOCK_NUL) {
    blocare_elibereaza();
    // Without a lock to ask, a taken port is taken to be another copy.
    if (!unic) return deja_pornita(port);
    if (DOAR_CITIRE) {
      // Another port would only open a reader of a cabinet that is held.
      p_scrie_consola("Portul " + std::to_string(port) + " e ocupat, iar fisetul e deschis " +
                      (DETINATOR.calculator.empty() ? std::string("in alt program")
                                                    : "pe " + DETINATOR.calculator +
                                                          (DETINATOR.utilizator.empty()
                                                               ? ""
                                                               : " de " + DETINATOR.utilizator)) +
                      ". Foloseste OLVI acolo sau inchide-l acolo si porneste-l din nou aici.\n");
      p_lasa_de_citit();
      return 3;
    }
    p_scrie_consola(port_refuzat(port, refuz));
    p_lasa_de_citit();
    return 3;
  }
  // The whole address with the key, the only place it is ever shown: a
  // user who closed the window can paste it.
  const std::string adresa = adresa_masa(port, cheie);
  p_scrie_consola("OLVI versiunea " + std::to_string(VERSIUNE) + " - fisetul: " + ACTE + " - " +
                  adresa + "\n");
  noteaza_adresa(port, adresa);
  if (DOAR_CITIRE) {
    p_scrie_consola("Fisetul e deschis " +
                    (DETINATOR.calculator.empty() ? std::string("in alt program")
                                                  : "pe " + DETINATOR.calculator) +
                    ": aici doar il poti citi.\n");
  } else {
    if (!PRELUAT.calculator.empty())
      p_scrie_consola("Fisetul ramasese deschis pe " + PRELUAT.calculator +
                      ", de un program care nu mai merge: l-am preluat.\n");
    // The start-up work's own session: what it leaves (a journal whose save
    // failed) goes to the first request.
    SesiuneLegata s;
    pregateste_fiset(s);
  }
  if (!fara_fereastra()) deschide_masa(adresa, 0);
  // The console closed, Ctrl+C, a logoff or a shutdown: the request in
  // progress finishes and the program ends as after "Iesire".
  p_la_oprire([] { OPRESTE = 1; });
  bucla(asculta.release(), port, cheie);
  sterge_nota(port, adresa);
  blocare_elibereaza();
  return 0;
}
