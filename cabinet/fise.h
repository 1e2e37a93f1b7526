// The record-card store ("date.txt").
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "cabinet/index.h"
#include "core/json.h"
#include "core/text.h"

constexpr int NCAMPURI = 19;
constexpr size_t MAX_CHEIE = 719;
constexpr size_t MAX_VALOARE = 299;
inline constexpr const char* CAMPURI[NCAMPURI] = {
    "den",     "tip",        "emit",    "data",      "exp",
    "suma",    "moneda",     "prima",   "per",       "rate",
    "cu",      "obs",        "titular", "principal", "procent",
    "impozit", "constituit", "luni",    "scadenta"};

// The 19 values of a card, kept as one text and the end of each value in
// it: a card costs about its line in "date.txt" instead of 19 separate
// strings, so a cabinet's cards fit in a few times the file's size.
// Reading a value gives a std::string; writing one goes through `Ref`.
class Valori {
 public:
  class Ref {
   public:
    Ref(Valori* v, size_t i) : v_(v), i_(i) {}
    Ref& operator=(std::string_view t) {
      v_->seteaza(i_, t);
      return *this;
    }
    Ref& operator=(const std::string& t) { return *this = std::string_view(t); }
    Ref& operator=(const char* t) { return *this = std::string_view(t); }
    Ref& operator=(const Ref& o) { return *this = o.vede(); }
    std::string_view vede() const { return v_->vede(i_); }
    operator std::string() const { return std::string(vede()); }
    operator std::string_view() const { return vede(); }
    bool empty() const { return vede().empty(); }
    size_t size() const { return vede().size(); }
    friend bool operator==(const Ref& a, const Ref& b) { return a.vede() == b.vede(); }
    friend bool operator==(const Ref& a, const std::string& b) { return a.vede() == b; }
    friend bool operator==(const Ref& a, const char* b) { return a.vede() == b; }
    friend bool operator==(const Ref& a, std::string_view b) { return a.vede() == b; }
    friend std::ostream& operator<<(std::ostream& o, const Ref& r) { return o << r.vede(); }

   private:
    Valori* v_;
    size_t i_;
  };

  class const_iterator {
   public:
    const_iterator(const Valori* v, size_t i) : v_(v), i_(i) {}
    std::string operator*() const { return std::string(v_->vede(i_)); }
    const_iterator& operator++() {
      i_++;
      return *this;
    }
    bool operator!=(const const_iterator& o) const { return i_ != o.i_; }
    bool operator==(const const_iterator& o) const { return i_ == o.i_; }

   private:
    const Valori* v_;
    size_t i_;
  };

  Valori() = default;
  // The first values in order, as an array of 19 strings is brace-filled.
  Valori(std::initializer_list<std::string_view> l) {
    size_t i = 0;
    for (std::string_view v : l)
      if (i < NCAMPURI) seteaza(i++, v);
  }

  std::string operator[](size_t i) const { return std::string(vede(i)); }
  Ref operator[](size_t i) { return Ref(this, i); }
  const_iterator begin() const { return const_iterator(this, 0); }
  const_iterator end() const { return const_iterator(this, NCAMPURI); }

  std::string_view vede(size_t i) const {
    size_t inceput = i ? sf_[i - 1] : 0;
    return std::string_view(t_).substr(inceput, sf_[i] - inceput);
  }
  friend bool operator==(const Valori& a, const Valori& b) {
    return a.t_ == b.t_ && std::equal(a.sf_, a.sf_ + NCAMPURI, b.sf_);
  }
  // All values at once, the first `n` from `v`, the rest empty.
  void seteaza_toate(const std::string_view* v, size_t n) {
    size_t total = 0;
    for (size_t i = 0; i < n; i++) total += v[i].size();
    t_.clear();
    t_.reserve(total);
    for (size_t i = 0; i < NCAMPURI; i++) {
      if (i < n) t_.append(v[i]);
      sf_[i] = static_cast<uint32_t>(t_.size());
    }
  }
  void seteaza(size_t i, std::string_view nou) {
    std::string v(nou);  // `nou` may point into t_ itself
    size_t inceput = i ? sf_[i - 1] : 0;
    size_t vechi = sf_[i] - inceput;
    if (inceput + vechi == t_.size()) {  // the last non-empty value: append
      t_.resize(inceput);
      t_.append(v);
    } else {
      t_.replace(inceput, vechi, v);
    }
    for (size_t j = i; j < NCAMPURI; j++)
      sf_[j] = static_cast<uint32_t>(sf_[j] - vechi + v.size());
  }

 private:
  std::string t_;
  uint32_t sf_[NCAMPURI] = {};
};

// One record card. Its values may be changed in place; its key only
// through the register (`RegistruFise::recheie`), which keeps the key index true.
class Fisa {
 public:
  Fisa() = default;
  Fisa(const Fisa&) = default;
  Fisa(Fisa&&) noexcept = default;
  // A card is never assigned whole: that would change its key behind the
  // index's back.
  Fisa& operator=(const Fisa&) = delete;

  const std::string& cheie() const { return cheie_; }  // empty: dead card
  Valori valori;

 private:
  friend class RegistruFise;
  std::string cheie_;
};

// The record cards of one request: the rows of "date.txt" in file order,
// with dead cards (empty key) until the next save, and the index from a
// key to its first live card.
class RegistruFise {
 public:
  RegistruFise() : index_(v_, cheie_de) {}
  RegistruFise(const RegistruFise&) = delete;
  RegistruFise& operator=(const RegistruFise&) = delete;

  size_t size() const { return v_.size(); }
  bool empty() const { return v_.empty(); }
  Fisa& operator[](size_t i) { return v_[i]; }
  const Fisa& operator[](size_t i) const { return v_[i]; }
  std::vector<Fisa>::iterator begin() { return v_.begin(); }
  std::vector<Fisa>::iterator end() { return v_.end(); }
  std::vector<Fisa>::const_iterator begin() const { return v_.begin(); }
  std::vector<Fisa>::const_iterator end() const { return v_.end(); }

  // First live card with the key, or nullptr ("" finds none).
  Fisa* cauta(std::string_view cheie) {
    size_t i = index_.cauta(cheie);
    return i == index_.NICIUNUL ? nullptr : &v_[i];
  }
  // A new card at the end, with the key (cut to MAX_CHEIE) and values.
  Fisa& adauga(std::string_view cheie, const Valori& valori = Valori()) {
    Fisa& f = v_.emplace_back();
    f.cheie_ = std::string(cheie.substr(0, MAX_CHEIE));
    f.valori = valori;
    return f;
  }
  // Gives a card of this register a new key (cut to MAX_CHEIE); "" kills it.
  void recheie(Fisa& f, std::string_view cheie) {
    std::string vechi = std::move(f.cheie_);
    f.cheie_ = std::string(cheie.substr(0, MAX_CHEIE));
    index_.schimbat(static_cast<size_t>(&f - v_.data()), vechi);
  }
  // Drops every card; room for `n` (loading a file whose lines are known).
  void goleste(size_t n = 0) {
    v_.clear();
    v_.shrink_to_fit();
    v_.reserve(n);
    index_.reincarcat();
  }

 private:
  static const std::string& cheie_de(const Fisa& f) { return f.cheie_; }
  std::vector<Fisa> v_;
  IndexPrim<Fisa> index_;
};

struct Intrare;
struct Sesiune;

// Loads the cards into the session (`s.fise`). False when "date.txt" is there
// but could not be read: the store is then empty and date_scrie refuses
// until a load succeeds.
bool date_citeste(Sesiune& s);
bool date_scrie(Sesiune& s);
// Loads another file of the "date.txt" form (a sync tool's copy) into `r`,
// converted as date_citeste converts, and never writes it. False when the file
// is there but could not be read (`r` is then empty); a missing file gives
// no cards.
bool fise_citeste_copie(const std::string& cale, RegistruFise& r);
// Between two values of one field joined by fise_unite.
constexpr const char* SEPARATOR_UNIRE = " / ";
// Two cards of one content made one: field by field, the value of
// `ramane` (the card that stays), the one of `vine` where `ramane` has
// none, and both, joined by SEPARATOR_UNIRE, where they differ. False when
// a joined value would pass MAX_VALOARE (it is cut in `out` then).
bool fise_unite(const Valori& ramane, const Valori& vine, Valori& out);
// Re-keys the card under `veche` to `noua`. A card there before is
// dropped (a code's card is stale once another document takes the code),
// unless `noua` is a fingerprint key whose card has data: that card is a
// content's, still another file's, and the moving card is joined into it
// (fise_unite) instead. Does not save.
void fisa_muta(Sesiune& s, const std::string& veche, const std::string& noua);
// False when fisa_muta(veche, noua) would join two cards and cut a value
// doing so: the caller refuses the move that re-keys it.
bool fise_se_unesc(Sesiune& s, const std::string& veche, const std::string& noua);
bool elibereaza_pregateste(Sesiune& s, const std::string& rel, const std::string& cale,
                          std::string& cheie_cod, std::string& cheie_amp);
// First live card of the session's cards with the key, or nullptr.
Fisa* fisa_dupa_cheie(Sesiune& s, const std::string& cheie);
// s.fise.recheie for a card of the session's cards.
void fisa_recheie(Sesiune& s, Fisa* f, const std::string& cheie);
// A card with at least one non-empty field.
bool are_date(const Fisa* f);

// The record card of an archived document at `rel` (full path `cale`, `e`
// its entry in its folder's listing): under "C:<code>" when the path has a
// code, else under "A:<fingerprint>", found by the entry's size and time
// (read then, when the listing left them: intrare_info); nullptr when
// there is none. Expects the record cards loaded (the fingerprint register
// is loaded if a fingerprint is needed).
Fisa* fisa_act_fiset(Sesiune& s, const std::string& rel, const std::string& cale, Intrare& e);
// The card object as the writer's next value: the 19 CAMPURI members in
// order ("" each when `f` is null).
void fisa_json(JsonScriitor& j, const Fisa* f);

// Whether a card moving from `veche` (its document's key before a move) is
// shared: a fingerprint key that another readable document outside `afara`
// (the document's places) still has; `inca` as for amprenta_folosita.
// Loads and saves the fingerprint register.
bool fisa_are_geaman(Sesiune& s, const std::string& veche, const std::vector<std::string>& afara,
                     const std::string& inca = "");
// The card follows its document from `veche` to `noua`: re-keyed
// (fisa_muta), or, when `geaman` (the old key stays another document's),
// copied under `noua`, a card there before dropped. Does not save.
void fisa_urmeaza(Sesiune& s, const std::string& veche, const std::string& noua, bool geaman);
