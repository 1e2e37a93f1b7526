// The folder named by a code, as rename and removal need it.
#include "cabinet/coduri.h"
#include "core/stare.h"
#include "structure/structura.h"

Refuz folder_din_cod_sau_refuza(Sesiune& s, const std::string& cod, std::string& out) {
  // A code of dots only (".", "..") resolves to ACTE itself, which would
  // then be renamed or removed.
  if (cod.empty() || !cale_din_cod(s, cod, out) || out == ACTE) return Motiv::FOLDER_LIPSA;
  return {};
}
