// The fingerprint register: FNV-1a content hashes cached by relative path,
// size and last-write time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cabinet/index.h"

constexpr uint64_t FNV_START = 0x14650FB0739D0383ULL;
constexpr uint64_t FNV_PRIM = 0x100000001B3ULL;

struct RegistruAmprente;  // version tag of the rows' paths (cabinet/index.h)

struct Amp {
  Camp<RegistruAmprente> cale;  // empty: dead row
  int64_t marime = 0;
  int64_t modificat = 0;
  std::string valoare;  // 16 hex digits
};

extern std::vector<Amp> AMP;
extern int AMP_SCHIMBAT;

// Folds bytes into a running FNV-1a value.
uint64_t fnv_adauga(uint64_t h, const unsigned char* p, size_t n);
std::string amprenta_hex(uint64_t h);
int calculeaza_amprenta(const std::string& cale, std::string& out);
int amprenta(const std::string& rel, const std::string& cale, int64_t marime,
             int64_t modificat, std::string& out);
void amprente_citeste();
void amprente_scrie();
