// Indexes over the registers' rows: a hash map from a row's text (a card's
// key, a fingerprint's path, a copy's name or its original) to the FIRST
// live row that holds it, so that a lookup keeps the registers' "first
// match wins" rule for the price of one hash probe instead of a pass over
// every row.
//
// The rows stay plain vectors that any handler may change in place. So
// that an index stays true without trusting every caller, the indexed
// texts are `Camp`s: every change to one (assignment, clear, move,
// destruction) bumps its register's version. An index serves lookups only
// at the version it was brought up to. After a change it was not told
// about, it answers by a linear pass, as the registers always did, until
// PRAG_RECONSTRUIRE lookups in a row have seen no further change; then it
// rebuilds. Rows appended into spare capacity change no existing `Camp` and
// are picked up at the next lookup. The registers' own code tells the index
// about each change it makes (`dupa`), which keeps it true without a
// rebuild.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// One indexed text of a register row; reads like a const std::string.
// `Tag` names the register whose version its changes bump.
template <class Tag>
class Camp {
 public:
  static inline uint64_t versiune = 0;

  Camp() = default;
  Camp(std::string s) : s_(std::move(s)) {}  // rows are built from texts
  Camp(const char* s) : s_(s) {}
  // A new object changes no row; an append shows in the rows' count.
  Camp(const Camp& o) : s_(o.s_) {}
  Camp(Camp&& o) noexcept : s_(std::move(o.s_)) {
    o.s_.clear();
    ++versiune;
  }
  Camp& operator=(const Camp& o) {
    s_ = o.s_;
    ++versiune;
    return *this;
  }
  Camp& operator=(Camp&& o) noexcept {
    if (this != &o) {
      s_ = std::move(o.s_);
      o.s_.clear();
    }
    ++versiune;
    return *this;
  }
  Camp& operator=(std::string s) {
    s_ = std::move(s);
    ++versiune;
    return *this;
  }
  Camp& operator=(const char* s) {
    s_ = s;
    ++versiune;
    return *this;
  }
  ~Camp() { ++versiune; }

  void clear() {
    s_.clear();
    ++versiune;
  }

  operator const std::string&() const { return s_; }
  operator std::string_view() const { return s_; }
  const std::string& str() const { return s_; }
  bool empty() const { return s_.empty(); }
  size_t size() const { return s_.size(); }
  size_t length() const { return s_.size(); }
  const char* c_str() const { return s_.c_str(); }
  const char* data() const { return s_.data(); }
  char operator[](size_t i) const { return s_[i]; }
  std::string::const_iterator begin() const { return s_.begin(); }
  std::string::const_iterator end() const { return s_.end(); }
  std::string substr(size_t pos = 0, size_t n = std::string::npos) const {
    return s_.substr(pos, n);
  }
  template <class... A>
  size_t find(A&&... a) const {
    return s_.find(std::forward<A>(a)...);
  }
  template <class... A>
  size_t rfind(A&&... a) const {
    return s_.rfind(std::forward<A>(a)...);
  }
  template <class... A>
  int compare(A&&... a) const {
    return s_.compare(std::forward<A>(a)...);
  }

  friend bool operator==(const Camp& a, const Camp& b) { return a.s_ == b.s_; }
  // One exact overload per text type: a pair of converting overloads
  // would make `camp == "x"` ambiguous.
  friend bool operator==(const Camp& a, const std::string& b) { return a.s_ == b; }
  friend bool operator==(const Camp& a, const char* b) { return a.s_ == b; }
  friend bool operator==(const Camp& a, std::string_view b) { return a.s_ == b; }
  friend std::string operator+(const Camp& a, std::string_view b) {
    return a.s_ + std::string(b);
  }
  friend std::string operator+(std::string_view a, const Camp& b) {
    return std::string(a) + b.s_;
  }
  friend std::string operator+(const Camp& a, char b) { return a.s_ + b; }
  friend std::ostream& operator<<(std::ostream& o, const Camp& c) {
    return o << c.s_;
  }

 private:
  std::string s_;
};

// Lookups in a row of this many entries seen without a change before an
// index that lost track rebuilds itself: a rebuild costs about as much as
// this many linear passes, so handlers that change rows between lookups
// never pay more than a small factor over the plain passes.
constexpr int PRAG_RECONSTRUIRE = 32;

// The first row of `randuri` whose text (`text` of the row; "" for a row
// that no lookup may find, such as a dead one) equals a non-empty text.
template <class Rand, class Tag>
class IndexPrim {
 public:
  using Text = const std::string& (*)(const Rand&);
  static constexpr size_t NICIUNUL = SIZE_MAX;

  IndexPrim(const std::vector<Rand>& randuri, Text text)
      : v_(randuri), text_(text) {}

  // Position of the first row with the text, or NICIUNUL. The empty text
  // is never found (callers that can ask for it search themselves).
  size_t cauta(std::string_view t) {
    if (t.empty()) return NICIUNUL;
    if (!adevarat()) {
      if (Camp<Tag>::versiune != vazut_) {
        vazut_ = Camp<Tag>::versiune;
        liniare_ = 0;
      }
      if (construit_ && ++liniare_ < PRAG_RECONSTRUIRE) return liniar(t);
      construieste();
    }
    extinde();
    Loc* l = gaseste(t);
    return l ? l->rand : NICIUNUL;
  }

  // The rows were loaded anew: build at the next lookup.
  void reincarcat() { construit_ = false; }

  // True when the index knows every row as it is now.
  bool adevarat() const {
    return construit_ && versiune_ == Camp<Tag>::versiune && v_.size() >= acoperit_;
  }

  // After the register's own change to row `r`, whose text was `vechi`
  // (a row appended at the end has no old text): when the index was true
  // before the change (`era`), it is true again afterwards.
  void dupa(bool era, size_t r, std::string_view vechi) {
    if (!era) return;
    if (r < acoperit_) {
      const std::string& nou = text_(v_[r]);
      if (vechi != nou) {
        scoate(r, vechi);
        pune(r, nou);
      }
    }
    versiune_ = Camp<Tag>::versiune;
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

  size_t liniar(std::string_view t) const {
    for (size_t i = 0; i < v_.size(); i++)
      if (text_(v_[i]) == t) return i;
    return NICIUNUL;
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
          (l.rand == r || text_(v_[l.rand]) == t))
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
    versiune_ = Camp<Tag>::versiune;
    extinde();
  }

  // Rows appended since: a later row never displaces an earlier one.
  void extinde() {
    for (; acoperit_ < v_.size(); acoperit_++) pune(acoperit_, text_(v_[acoperit_]));
  }

  void pune(size_t r, const std::string& t) {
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
        if (acoperit_ != r) pune(acoperit_, text_(v_[acoperit_]));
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
      if (text_(v_[i]) == t) {
        l->rand = static_cast<uint32_t>(i);
        return;
      }
    // Only rows not yet covered hold it: extinde() puts them back.
    l->rand = SCOS;
  }

  const std::vector<Rand>& v_;
  Text text_;
  std::vector<Loc> loc_;   // a power of two, at most half used
  size_t folosite_ = 0;     // slots not GOL (SCOS included)
  size_t acoperit_ = 0;     // rows [0, acoperit_) are in the table
  bool construit_ = false;
  uint64_t versiune_ = 0;   // the register's version the map matches
  uint64_t vazut_ = 0;      // version at the last linear lookup
  int liniare_ = 0;         // linear lookups since that version
};
