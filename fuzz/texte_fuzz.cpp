// The text register: the input is one part ("texte/ab.txt"). Loading keeps
// only rows of that part with a fingerprint key and a known kind, first
// row of a key winning; saving and loading again gives the same file.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "cabinet/texte.h"
#include "cabinet/sesiune.h"
#include "fuzz/comun.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::cabinet_temporar();
  Sesiune s;  // fresh for each input
  std::filesystem::create_directories(folder_texte());
  const std::string f = fisier_parte_texte("ab00000000000000");
  fuzz::scrie(f, std::string(reinterpret_cast<const char*>(data), size));
  texte_goleste(s);
  text_dupa_amprenta(s, "ab00000000000000");  // loads the part
  std::vector<Text> randuri = s.texte.randuri;
  for (size_t i = 0; i < randuri.size(); i++) {
    const Text& t = randuri[i];
    VERIFICA(amprenta_buna(t.amprenta) && t.amprenta.compare(0, 2, "ab") == 0);
    VERIFICA(fel_text_bun(t.fel));
    VERIFICA(t.text.find_first_of("\r\n") == std::string::npos);
    for (size_t j = 0; j < i; j++) VERIFICA(randuri[j].amprenta != t.amprenta);
  }
  // A change forces the part to be written.
  const std::string nou = "abffffffffffffff";
  bool avea = text_dupa_amprenta(s, nou) != nullptr;
  text_pune(s, nou, "gol", "");
  VERIFICA(texte_scrie(s));
  std::string unu = fuzz::citeste(f);

  texte_goleste(s);
  text_dupa_amprenta(s, nou);
  VERIFICA(s.texte.randuri.size() == randuri.size() + (avea ? 0 : 1));
  for (size_t i = 0; i < randuri.size(); i++) {
    VERIFICA(s.texte.randuri[i].amprenta == randuri[i].amprenta);
    if (randuri[i].amprenta != nou)
      VERIFICA(s.texte.randuri[i].fel == randuri[i].fel && s.texte.randuri[i].text == randuri[i].text);
  }
  text_pune(s, nou, "gol", "");
  VERIFICA(texte_scrie(s));
  VERIFICA(fuzz::citeste(f) == unu);
  return 0;
}
