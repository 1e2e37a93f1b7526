// The brought-out register: copies in masa/aduse and their originals.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cabinet/index.h"

// One brought-out copy and its original. Both texts are indexed: they are
// set by the register only.
class Adus {
 public:
  Adus() = default;
  Adus(const Adus&) = default;
  Adus(Adus&&) noexcept = default;
  Adus& operator=(const Adus&) = delete;

  const std::string& nume() const { return nume_; }  // copy's name in ADUSE; empty: dead row
  const std::string& orig() const { return orig_; }  // original's relative path, "ACTE/..."
  // The original's fingerprint when the copy was made: the copy stands for
  // the document at `orig` only while that document still has it. "" not
  // known (a row of an older version); ORIGINAL_PLECAT the original left
  // its place through the program, and nothing at `orig` is it any more.
  const std::string& amp() const { return amp_; }
  bool plecat() const { return amp_ == ORIGINAL_PLECAT; }
  static constexpr const char* ORIGINAL_PLECAT = "-";
  // The original's length in UTF-16 units: two paths the system takes for
  // one (in any letter case) have the same, so a search by letter case
  // compares only the rows that may match.
  size_t unitati_orig() const { return unitati_orig_; }

 private:
  friend class RegistruAduse;
  std::string nume_, orig_, amp_;
  size_t unitati_orig_ = 0;
};

// The brought-out copies of one request, in file order, with the indexes
// from a copy's name and from an original to their first live row.
class RegistruAduse {
 public:
  RegistruAduse() : nume_(v_, nume_de), orig_(v_, orig_de) {}
  RegistruAduse(const RegistruAduse&) = delete;
  RegistruAduse& operator=(const RegistruAduse&) = delete;

  size_t size() const { return v_.size(); }
  bool empty() const { return v_.empty(); }
  const Adus& operator[](size_t i) const { return v_[i]; }
  std::vector<Adus>::const_iterator begin() const { return v_.begin(); }
  std::vector<Adus>::const_iterator end() const { return v_.end(); }

  // First live row whose copy is named `nume` ("" finds none), or nullptr.
  const Adus* cu_nume(std::string_view nume);
  // First live row whose original is `orig`, or nullptr.
  const Adus* cu_orig(std::string_view orig);
  // The rows, dead ones too, whose originals have `unitati` UTF-16 units,
  // as (units, row number) in file order: a search by letter case, asked
  // for every document of the tree, compares only these instead of every
  // row. Valid until the register next changes.
  std::span<const std::pair<size_t, size_t>> cu_unitati(size_t unitati);
  void adauga(std::string_view nume, std::string_view orig, std::string_view amp = "");
  // The copy is gone: the row dies (and vanishes at the next save).
  void omoara(const Adus& a);
  // The original lies elsewhere now (a folder was renamed).
  void muta_orig(const Adus& a, std::string_view orig);
  // The original's fingerprint is known now (a row of an older version).
  void pune_amp(const Adus& a, std::string_view amp);
  // The original left its place (trash, deleted): the copy stays, on its
  // own, and the document that next takes that path is not out.
  void desparte(const Adus& a);
  void goleste();

 private:
  static const std::string& nume_de(const Adus& a) { return a.nume_; }
  // A dead row's original is found by no lookup.
  static const std::string& orig_de(const Adus& a);
  Adus& rand(const Adus& a) { return v_[static_cast<size_t>(&a - v_.data())]; }
  std::vector<Adus> v_;
  IndexPrim<Adus> nume_, orig_;
  // (units of the original, row number), sorted; made again at the first
  // cu_unitati after a row was added or an original changed.
  std::vector<std::pair<size_t, size_t>> unitati_;
  bool unitati_bune_ = false;
};

struct Sesiune;

// omoara, cu_nume and cu_orig of the session's register.
void adus_omoara(Sesiune& s, const Adus& a);
const Adus* adus_cu_nume(Sesiune& s, const std::string& nume);
const Adus* adus_cu_orig(Sesiune& s, const std::string& orig);

// 1 when a row of this copy name and original is written and read back
// as it is: no tab or line break where the file's line would break, no
// byte-order mark leading the name, each within its field.
bool adus_incape(const std::string& nume, const std::string& orig);

// Loads the register into s.aduse, with each row's fingerprint from
// "aduse_amprente.txt". False when "aduse.txt" is there but could not be read:
// the register is then empty and aduse_scrie refuses until a load
// succeeds. A fingerprint file that cannot be read leaves the fingerprints
// unknown.
bool aduse_citeste(Sesiune& s);
// True when the register was written: first the fingerprints (a line without
// its row is never read), then "aduse.txt".
bool aduse_scrie(Sesiune& s);
// The original `orig` is about to leave its place through the program:
// every live row of it is parted from it (desparte) and the register
// saved, before the original moves, so that no crash or failed save leaves
// a row tied to a path that another document may take. `parti` gets each
// parted row with the fingerprint it had. False when the save failed: nothing
// is parted then.
bool aduse_desparte(Sesiune& s, const std::string& orig,
                    std::vector<std::pair<size_t, std::string>>& parti);
// The place `vechi` (a relative path: a document, or a folder with what
// lies below it) now lies at `nou`: the live rows whose originals are at or
// below it follow (`muta` false: only tells whether any would). Expects the
// register loaded; does not save.
bool aduse_urmeaza_locul(Sesiune& s, const std::string& vechi, const std::string& nou, bool muta);
// The original stayed after all: the rows are tied to it again and the
// register saved (a failed save leaves the copies standing alone).
void aduse_leaga_iar(Sesiune& s, const std::vector<std::pair<size_t, std::string>>& parti);
