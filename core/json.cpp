// The JSON writer (core/json.h).
#include "core/json.h"

// Runs before a value is written. After a key it adds nothing, as cheie() has dealt with the
// comma; in an array, the first value just sets the flag and the second gets the comma.
void JsonScriitor::virgula() {
  if (dupa_cheie_) {
    dupa_cheie_ = false;
    return;
  }
  if (niveluri_.empty()) return;
  // Inside an object every value comes after its key.
  assert(!niveluri_.back().obiect);
  if (niveluri_.back().cu_virgula) b_ += ',';
  niveluri_.back().cu_virgula = true;
}

JsonScriitor& JsonScriitor::deschide(char c, bool obiect) {
  // Must precede the push, so that the comma is decided by the enclosing level.
  virgula();
  b_ += c;
  niveluri_.push_back({obiect ? '}' : ']', obiect, false});
  return *this;
}

JsonScriitor& JsonScriitor::gata() {
  assert(!niveluri_.empty() && !dupa_cheie_);
  b_ += niveluri_.back().inchide;
  niveluri_.pop_back();
  return *this;
}

JsonScriitor& JsonScriitor::cheie(std::string_view k) {
  assert(!niveluri_.empty() && niveluri_.back().obiect && !dupa_cheie_);
  Nivel& n = niveluri_.back();
  if (n.cu_virgula) b_ += ',';
  n.cu_virgula = true;
  b_json(b_, k);
  b_ += ':';
  dupa_cheie_ = true;
  return *this;
}
