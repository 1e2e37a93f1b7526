// The user parameters. Their loader lives inside the two handlers, so the
// target goes through the handler (its answer is dropped): the input is a
// query, a zero byte, and "parametri.txt". A save with the query, then
// saves without one, must reach a stable file.
#include <cstdint>
#include <string>

#include "cabinet/sesiune.h"
#include "fuzz/comun.h"
#include "transfers/transferuri.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::cabinet_temporar();
  Sesiune s;  // fresh for each input
  std::string in(reinterpret_cast<const char*>(data), size);
  size_t z = in.find('\0');
  std::string query = z == std::string::npos ? "" : in.substr(0, z);
  std::string fisier = z == std::string::npos ? in : in.substr(z + 1);
  const std::string f = fuzz::tehnic("parametri.txt");
  fuzz::scrie(f, fisier);

  Cerere fara;
  Cerere cu;
  cu.q = z == std::string::npos ? nullptr : query.c_str();
  api_parametri(s, fara);
  VERIFICA(fuzz::citeste(f) == fisier);  // reading writes nothing
  api_parametri_salveaza(s, cu);
  std::string unu = fuzz::citeste(f);
  // Three lines, one per parameter, each name=value.
  size_t linii = 0;
  for (char c : unu) linii += c == '\n';
  VERIFICA(linii == 3 && unu.back() == '\n');
  VERIFICA(unu.rfind("curs=", 0) == 0);
  api_parametri_salveaza(s, fara);
  VERIFICA(fuzz::citeste(f) == unu);
  return 0;
}
