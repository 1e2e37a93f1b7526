// The reasons' texts with their variable parts filled in.
#include "core/json.h"
#include "core/motive.h"

#include <cassert>

std::string motiv_text(Motiv m, std::string_view parte) {
  std::string_view t = rand_motiv(m).text;
  size_t i = t.find("%s");
  // Only a row with a variable part is given one.
  assert(i != std::string_view::npos || parte.empty());
  if (i == std::string_view::npos) return std::string(t);
  std::string r(t.substr(0, i));
  r += parte;
  r += t.substr(i + 2);
  return r;
}

void b_motiv(JsonScriitor& j, Motiv m, std::string_view parte) {
  // The identifier is plain lower-case ASCII: escaping leaves it as it is.
  j.cheie("motiv").valoare(motiv_text(m, parte)).cheie("eroare").valoare(eroare(m));
}

void b_motiv(Buf& b, Motiv m, std::string_view parte) {
  b_add(b, "\"motiv\":");
  b_json(b, motiv_text(m, parte));
  b_add(b, ",\"eroare\":\"");
  b_add(b, eroare(m));
  b_add(b, "\"");
}
