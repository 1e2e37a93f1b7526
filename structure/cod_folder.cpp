// The folder named by a code, as rename and removal need it.
#include "cabinet/coduri.h"
#include "core/stare.h"
#include "structure/structura.h"

int folder_din_cod_sau_refuza(Raspuns& refuz, const std::string& cod,
                              std::string& out) {
  // A code of dots only (".", "..") resolves to ACTE itself, which would
  // then be renamed or removed.
  if (cod.empty() || !cale_din_cod(cod, out) || out == ACTE) {
    refuz = refuza(Motiv::FOLDER_LIPSA);
    return 0;
  }
  return 1;
}
