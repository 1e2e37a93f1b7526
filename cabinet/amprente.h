// The fingerprint register: FNV-1a content hashes cached by relative path,
// size and last-write time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cabinet/index.h"

constexpr uint64_t FNV_START = 0x14650FB0739D0383ULL;
constexpr uint64_t FNV_PRIM = 0x100000001B3ULL;

// One fingerprint row, 32 bytes: a register of a hundred thousand rows is
// a large part of a request's memory. The path, and a value that is not
// 16 lowercase hex digits (kept as read, so a save writes it back byte for
// byte), lie in the register's arena; the row is read through its
// register (cale(), valoare()). Its path is set once, by the register.
class Amp {
 public:
  int64_t marime = 0;
  int64_t modificat = 0;

 private:
  friend class RegistruAmprente;
  static constexpr uint8_t NUMAR = 0xFF;  // the value is v_
  uint64_t v_ = 0;          // the fingerprint, when text_ is NUMAR
  uint32_t loc_ = 0;        // arena place of the path, then the kept value
  uint16_t lung_ = 0;       // the path's bytes
  uint8_t text_ = NUMAR;    // else the kept value's bytes (0 to 16)
};

// The fingerprint rows of one request, in file order, with the index from
// a relative path to its first row.
class RegistruAmprente {
 public:
  RegistruAmprente() : index_(*this) {}
  RegistruAmprente(const RegistruAmprente&) = delete;
  RegistruAmprente& operator=(const RegistruAmprente&) = delete;

  size_t size() const { return v_.size(); }
  bool empty() const { return v_.empty(); }
  Amp& operator[](size_t i) { return v_[i]; }
  const Amp& operator[](size_t i) const { return v_[i]; }
  std::vector<Amp>::const_iterator begin() const { return v_.begin(); }
  std::vector<Amp>::const_iterator end() const { return v_.end(); }

  // A row of this register: its path ("" for a dead row; valid until the
  // register is emptied) and its value as text.
  std::string_view cale(const Amp& a) const {
    return a.lung_ ? std::string_view(la(a.loc_), a.lung_) : std::string_view();
  }
  std::string valoare(const Amp& a) const;
  // Appends the value as the file has it.
  void scrie_valoarea(const Amp& a, std::string& t) const;
  // Whether the row's value is the text `v`, byte for byte.
  bool are_valoarea(const Amp& a, std::string_view v) const;
  void pune_valoarea(Amp& a, std::string_view v);

  // First row of the path, or nullptr ("" finds none).
  Amp* cauta(std::string_view cale) {
    size_t i = index_.cauta(cale);
    return i == index_.NICIUNUL ? nullptr : &v_[i];
  }
  // A new row at the end (a path of at most MAX_CALE_ARENA bytes; the value
  // as it will be written, at most 16 bytes).
  Amp& adauga(std::string_view cale, int64_t marime, int64_t modificat,
              std::string_view valoare);
  void goleste();

  static constexpr size_t MAX_CALE_ARENA = UINT16_MAX;

 private:
  // The arena: chunks that never move, so a row's place stays good while
  // rows are added, and growing never holds two copies of it. A place is
  // chunk number * BUCATA + offset.
  static constexpr size_t BUCATA = size_t(1) << 18;
  static constexpr size_t MAX_BUCATI = (size_t(UINT32_MAX) + 1) / BUCATA;
  const char* la(uint32_t loc) const { return bucati_[loc / BUCATA].get() + loc % BUCATA; }
  // Puts `cale` and `text` one after the other; their place.
  uint32_t pune_in_arena(std::string_view cale, std::string_view text);
  static std::string_view cale_de(const RegistruAmprente& r, size_t i) {
    return r.cale(r.v_[i]);
  }
  std::vector<Amp> v_;
  std::vector<std::unique_ptr<char[]>> bucati_;
  size_t folosit_ = BUCATA;  // bytes used of the last chunk
  IndexPrim<RegistruAmprente, cale_de> index_;
};

struct Sesiune;

// Folds bytes into a running FNV-1a value.
uint64_t fnv_adauga(uint64_t h, const unsigned char* p, size_t n);
std::string amprenta_hex(uint64_t h);
bool calculeaza_amprenta(const std::string& cale, std::string& out);
// The cached fingerprint of `rel` through the session's register (see
// amprente.cpp). This and the calls below load the register at their
// first use in a request. A file only in the cloud (p_doar_in_nor) is not read to
// compute one, unless `din_nor`: the user asked for that one document, and
// downloading it is what he wants.
bool amprenta(Sesiune& s, const std::string& rel, const std::string& cale, int64_t marime,
             int64_t modificat, std::string& out, bool din_nor = false);
// The stored fingerprint of `rel` when its row has this size and time;
// never reads the file. False when there is no such row.
bool amprenta_stiuta(Sesiune& s, const std::string& rel, int64_t marime, int64_t modificat,
                    std::string& out);
// Stores `valoare` as the fingerprint of `rel` at this size and time (a
// path a row cannot hold is not stored). Does not save.
void amprenta_pune(Sesiune& s, const std::string& rel, int64_t marime, int64_t modificat,
                   const std::string& valoare);
// The document at `din` now lies at `la` (full path `cale_la`), moved or
// copied with its content: its fingerprint goes with it, so that a search
// by content finds it at its new place before any listing. The value is
// `stiuta` when the caller has it, else the row of `din` when it is for the
// file's size and time, else computed from the file. Loads the register
// if it is not yet and saves it, unless not `incarca` (a batch: the caller
// saves after); nothing is stored when the file cannot be read.
void amprenta_urmeaza(Sesiune& s, const std::string& din, const std::string& la,
                      const std::string& cale_la, const std::string& stiuta = "",
                      bool incarca = true);
// The folder `vechi` (a relative path) now lies at `nou`, its files with
// their content, size and time: their rows go with them. Loads and saves
// the register.
void amprente_urmeaza_folderul(Sesiune& s, const std::string& vechi, const std::string& nou);
// Loads "amprente.txt" into s.amprente, once a request (later calls keep
// the session's rows); one that is there but cannot be read is not tried
// again in the request and is not written over.
void amprente_citeste(Sesiune& s);
// Writes the register when a fingerprint was computed since the last save
// (s.amprente_schimbate, which a failed save leaves set) and the register
// was read whole in this session.
void amprente_scrie(Sesiune& s);

// Another readable document outside `afara` whose current content has the
// fingerprint `amp`. Loads the fingerprint register if it is not yet; saves it.
// With `cheie_amprenta`, only a document whose card is under "A:" and
// that fingerprint counts: not a coded archive document, nor a brought-out
// copy that stands for a coded original. Expects the brought-out register
// loaded then. `inca`, an archive folder (relative path), is looked at
// too: files there that no listing has fingerprinted yet.
bool amprenta_folosita(Sesiune& s, const std::string& amp, const std::vector<std::string>& afara,
                       bool cheie_amprenta = false, const std::string& inca = "");
