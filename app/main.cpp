// Start-up: paths, the cabinet's folders, the single-instance check, the
// banner, the migration, the page's window, then the connection loop.
#include <cstdio>
#include <string>
#include <vector>

#include "cabinet/fs.h"
#include "cabinet/jurnal.h"
#include "core/stare.h"
#include "desktop/fereastra.h"
#include "migration/migrare.h"
#include "server/bucla.h"
#include "server/pornire.h"

namespace {
constexpr int BACKLOG = 16;

bool fara_fereastra() { return !p_env("OLVI_FARA_FEREASTRA").empty(); }
}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arg = p_argumente(argc, argv);
  std::string exe = p_exe();
  size_t sep = exe.rfind(SEP);
  std::string exe_dir = sep == std::string::npos ? exe : exe.substr(0, sep);
  std::string root = arg.empty() ? exe_dir : arg[0];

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

  fixeaza_cai();
  for (const std::string* f : {&ROOT, &ACTE, &MASA, &STERS, &TEHNIC, &ADUSE}) fa_folder(*f);
  if (!este_folder(ACTE)) {
    p_scrie_consola("Nu pot face folderul " + ACTE + "\n");
    return 1;
  }

  Socket asculta(p_asculta(port, BACKLOG));
  if (asculta.get() == SOCK_NUL) {
    char t[128];
    std::snprintf(t, sizeof t, "OLVI este deja pornita (portul %d e ocupat).\n", port);
    p_scrie_consola(t);
    if (!fara_fereastra()) deschide_masa(port, 1);
    return 0;
  }
  char t[1024];
  std::snprintf(t, sizeof t, "OLVI versiunea %d - fisetul: %s - http://127.0.0.1:%d/\n",
                VERSIUNE, ACTE.c_str(), port);
  p_scrie_consola(t);
  p_sterge_fisier(uneste(TEHNIC, FISIER_CORP));  // an upload a crash cut short
  jurnal_reia();
  migreaza_v16();
  if (!fara_fereastra()) deschide_masa(port, 0);
  bucla(asculta.release(), port);
  return 0;
}
