// The index a register keeps over its rows: a hash map from a row's text
// (a card's key, a fingerprint's path, a copy's name or its original) to
// the FIRST row that holds it, so that a lookup keeps the registers'
// "first match wins" rule for the price of one hash probe instead of a
// pass over every row.
//
// The register owns its rows and tells its index about every change it
// makes to an indexed text (`schimbat`); rows it appends are picked up at
// the next lookup, and a reload rebuilds at the next lookup. Nothing
// outside the register can change an indexed text, so the index is always
// true.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The first row of `randuri` whose text (`text` of the rows and a row
// number; "" for a row that no lookup may find, such as a dead one) equals
// a non-empty text. `Randuri` tells its size(); the text it gives stays
// valid until the rows change. `text` is a template argument so that it is
// inlined: it is asked for every row at every build.
template <class Randuri, std::string_view (*text_)(const Randuri&, size_t)>
class IndexPrim {
 public:
  static constexpr size_t NICIUNUL = SIZE_MAX;

  explicit IndexPrim(const Randuri& randuri) : v_(randuri) {}

  // Position of the first row with the text, or NICIUNUL. The empty text
  // is never found (callers that can ask for it search themselves).
  size_t cauta(std::string_view t) {
    if (t.empty()) return NICIUNUL;
    if (!construit_) construieste();
    extinde();
    Loc* l = gaseste(t);
    return l ? l->rand : NICIUNUL;
  }

  // The rows were loaded anew: build at the next lookup.
  void reincarcat() { construit_ = false; }

  // Row `r`'s text was `vechi` and is now what `text` gives for it.
  void schimbat(size_t r, std::string_view vechi) {
    if (!construit_ || r >= acoperit_) return;  // read whole at the next lookup
    std::string_view nou = text_(v_, r);
    if (vechi == nou) return;
    scoate(r, vechi);
    pune(r, nou);
  }

 private:
  // Open addressing over row numbers: a slot names the first row of a
  // text (the text itself is read from the row) and how many rows hold
  // it, so the table costs a few bytes per row and copies no text.
  struct Loc {
    uint32_t semn = 0;       // the text's hash, to skip most comparisons
    uint32_t rand = GOL;     // first row with the text; GOL / SCOS: none
    uint32_t numar = 0;      // rows with the text
  };
  static constexpr uint32_t GOL = UINT32_MAX;
  static constexpr uint32_t SCOS = UINT32_MAX - 1;

  static uint32_t semn(std::string_view t) {
    return static_cast<uint32_t>(std::hash<std::string_view>()(t));
  }

  // The slot of the text (`r`: a row that held it, whose text may have
  // changed already), or nullptr.
  Loc* gaseste(std::string_view t, size_t r = NICIUNUL) {
    if (loc_.empty()) return nullptr;
    uint32_t h = semn(t);
    size_t masca = loc_.size() - 1;
    for (size_t i = h & masca;; i = (i + 1) & masca) {
      Loc& l = loc_[i];
      if (l.rand == GOL) return nullptr;
      if (l.rand != SCOS && l.semn == h &&
          (l.rand == r || text_(v_, l.rand) == t))
        return &l;
    }
  }

  void construieste() {
    size_t n = 16;
    while (n < 2 * v_.size() + 16) n *= 2;
    loc_.assign(n, Loc());
    folosite_ = 0;
    acoperit_ = 0;
    construit_ = true;
    extinde();
  }

  // Rows appended since: a later row never displaces an earlier one.
  void extinde() {
    for (; acoperit_ < v_.size(); acoperit_++) pune(acoperit_, text_(v_, acoperit_));
  }

  void pune(size_t r, std::string_view t) {
    if (t.empty()) return;
    if (Loc* l = gaseste(t)) {
      l->numar++;
      if (r < l->rand) l->rand = static_cast<uint32_t>(r);
      return;
    }
    if (2 * (folosite_ + 1) > loc_.size()) {
      // Full: rebuild larger from the rows (they are all covered up to r).
      size_t acum = acoperit_;
      size_t n = loc_.size() * 2;
      loc_.assign(n, Loc());
      folosite_ = 0;
      for (acoperit_ = 0; acoperit_ < acum; acoperit_++)
        if (acoperit_ != r) pune(acoperit_, text_(v_, acoperit_));
      acoperit_ = acum;
      if (Loc* l = gaseste(t)) {
        l->numar++;
        if (r < l->rand) l->rand = static_cast<uint32_t>(r);
        return;
      }
    }
    uint32_t h = semn(t);
    size_t masca = loc_.size() - 1;
    size_t i = h & masca;
    while (loc_[i].rand != GOL && loc_[i].rand != SCOS) i = (i + 1) & masca;
    if (loc_[i].rand == GOL) folosite_++;
    loc_[i] = Loc{h, static_cast<uint32_t>(r), 1};
  }

  void scoate(size_t r, std::string_view t) {
    if (t.empty()) return;
    Loc* l = gaseste(t, r);
    if (!l) return;
    if (--l->numar == 0) {
      l->rand = SCOS;
      return;
    }
    if (l->rand != r) return;
    for (size_t i = r + 1; i < acoperit_; i++)
      if (text_(v_, i) == t) {
        l->rand = static_cast<uint32_t>(i);
        return;
      }
    // Only rows not yet covered hold it: extinde() puts them back.
    l->rand = SCOS;
  }

  const Randuri& v_;
  std::vector<Loc> loc_;   // a power of two, at most half used
  size_t folosite_ = 0;     // slots not GOL (SCOS included)
  size_t acoperit_ = 0;     // rows [0, acoperit_) are in the table
  bool construit_ = false;
};
