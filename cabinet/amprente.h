// The fingerprint register: FNV-1a content hashes cached by relative path,
// size and last-write time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cabinet/index.h"

constexpr uint64_t FNV_START = 0x14650FB0739D0383ULL;
constexpr uint64_t FNV_PRIM = 0x100000001B3ULL;

// One fingerprint row. Its path is set once, by the register.
class Amp {
 public:
  Amp() = default;
  Amp(const Amp&) = default;
  Amp(Amp&&) noexcept = default;
  Amp& operator=(const Amp&) = delete;  // the path stays the register's

  const std::string& cale() const { return cale_; }  // empty: dead row
  int64_t marime = 0;
  int64_t modificat = 0;
  std::string valoare;  // 16 hex digits

 private:
  friend class RegistruAmprente;
  std::string cale_;
};

// The fingerprint rows of one request, in file order, with the index from
// a relative path to its first row.
class RegistruAmprente {
 public:
  RegistruAmprente() : index_(v_, cale_de) {}
  RegistruAmprente(const RegistruAmprente&) = delete;
  RegistruAmprente& operator=(const RegistruAmprente&) = delete;

  size_t size() const { return v_.size(); }
  bool empty() const { return v_.empty(); }
  Amp& operator[](size_t i) { return v_[i]; }
  const Amp& operator[](size_t i) const { return v_[i]; }
  std::vector<Amp>::const_iterator begin() const { return v_.begin(); }
  std::vector<Amp>::const_iterator end() const { return v_.end(); }

  // First row of the path, or nullptr ("" finds none).
  Amp* cauta(std::string_view cale) {
    size_t i = index_.cauta(cale);
    return i == index_.NICIUNUL ? nullptr : &v_[i];
  }
  Amp& adauga(std::string_view cale, int64_t marime, int64_t modificat,
              std::string valoare) {
    Amp& a = v_.emplace_back();
    a.cale_ = std::string(cale);
    a.marime = marime;
    a.modificat = modificat;
    a.valoare = std::move(valoare);
    return a;
  }
  void goleste() {
    v_.clear();
    index_.reincarcat();
  }

 private:
  static const std::string& cale_de(const Amp& a) { return a.cale_; }
  std::vector<Amp> v_;
  IndexPrim<Amp> index_;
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
// file's size and time, else computed from the file. Loads and saves the
// register, unless not `incarca` (a batch: the caller loads before and
// saves after); nothing is stored when the file cannot be read.
void amprenta_urmeaza(Sesiune& s, const std::string& din, const std::string& la,
                      const std::string& cale_la, const std::string& stiuta = "",
                      bool incarca = true);
// The folder `vechi` (a relative path) now lies at `nou`, its files with
// their content, size and time: their rows go with them. Loads and saves
// the register.
void amprente_urmeaza_folderul(Sesiune& s, const std::string& vechi, const std::string& nou);
// Loads "amprente.txt" into s.amprente, once a request (later calls keep
// the session's rows); one that is there but cannot be read is tried again
// at the next call and is not written over.
void amprente_citeste(Sesiune& s);
// Writes the register when a fingerprint was computed since the last save
// (s.amprente_schimbate, which a failed save leaves set).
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
