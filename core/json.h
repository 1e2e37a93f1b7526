// The JSON writer: objects, lists, keys and values appended to a Buf, with
// the commas between members placed by the writer instead of by a
// first-item flag at each call site. Strings are escaped by b_json, so the
// text is byte for byte what the hand-joined fragments made. All inline:
// the big tree calls it about twenty times per document.
#pragma once

#include <cassert>
#include <concepts>
#include <string>
#include <string_view>
#include <vector>

#include "core/text.h"

class JsonScriitor {
 public:
  // Writes into `b`, after what it holds. The writer keeps only the
  // nesting, so its owner may move the text out of `b` between two calls
  // (the tree hands it on in pieces) and the writer goes on in the emptied
  // buffer.
  explicit JsonScriitor(Buf& b) : b_(b) {}

  // "{" and "[" as the next value; gata() closes the innermost one.
  JsonScriitor& obiect() { return deschide('{', true); }
  JsonScriitor& lista() { return deschide('[', false); }
  JsonScriitor& gata() {
    assert(!niveluri_.empty() && !dupa_cheie_);
    b_ += niveluri_.back().inchide;
    niveluri_.pop_back();
    return *this;
  }
  // A member's key inside an object; the next value is its value. Keys are
  // the program's own ASCII names, written as given: nothing in them needs
  // escaping, and the big tree writes about ten per document.
  JsonScriitor& cheie(std::string_view k) {
    assert(!niveluri_.empty() && niveluri_.back().obiect && !dupa_cheie_);
    assert(k.find_first_of("\"\\") == std::string_view::npos);
    Nivel& n = niveluri_.back();
    if (n.cu_virgula) b_ += ',';
    n.cu_virgula = true;
    b_ += '"';
    b_.append(k);
    b_ += "\":";
    dupa_cheie_ = true;
    return *this;
  }
  // A string value (b_json's escaping; a NUL ends it).
  JsonScriitor& valoare(std::string_view s) {
    virgula();
    b_json(b_, s);
    return *this;
  }
  JsonScriitor& valoare(const char* s) { return valoare(std::string_view(s)); }
  JsonScriitor& valoare(const std::string& s) { return valoare(std::string_view(s)); }
  JsonScriitor& valoare(bool v) { return brut(v ? "true" : "false"); }
  JsonScriitor& nul() { return brut("null"); }
  template <std::integral T>
    requires(!std::same_as<T, bool>)
  JsonScriitor& valoare(T v) {
    return brut(std::to_string(v));
  }
  // An already made value (a number, a card object made elsewhere),
  // appended as it is.
  JsonScriitor& brut(std::string_view text) {
    virgula();
    b_.append(text);
    return *this;
  }
  // Places the separator for one value that the caller then appends to
  // text() itself (a card object written straight into the buffer).
  Buf& valoare_in_text() {
    virgula();
    return b_;
  }
  // The text written so far; every value and container is finished when
  // nivel() is 0.
  Buf& text() { return b_; }
  size_t nivel() const { return niveluri_.size(); }

 private:
  struct Nivel {
    char inchide;     // '}' or ']'
    bool obiect;      // members need keys
    bool cu_virgula;  // a member was written, so the next one needs a comma
  };
  JsonScriitor& deschide(char c, bool obiect) {
    virgula();
    b_ += c;
    niveluri_.push_back({obiect ? '}' : ']', obiect, false});
    return *this;
  }
  // Before a value: the comma a list member needs, or nothing right after
  // a key (whose comma was placed with the key).
  void virgula() {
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

  Buf& b_;
  std::vector<Nivel> niveluri_;
  bool dupa_cheie_ = false;
};
