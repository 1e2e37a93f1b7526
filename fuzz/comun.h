// Shared by the fuzz targets: a check that stops the run with a message,
// and a scratch cabinet in a temporary folder whose registers a target
// writes, loads and saves. Standard library and project headers only.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/stare.h"

// A broken property is a finding: print it and abort so libFuzzer keeps
// the input as a crash.
#define VERIFICA(cond)                                                   \
  do {                                                                   \
    if (!(cond)) {                                                       \
      std::fprintf(stderr, "property failed: %s (%s:%d)\n", #cond,       \
                   __FILE__, __LINE__);                                  \
      std::abort();                                                      \
    }                                                                    \
  } while (0)

namespace fuzz {

// A fresh cabinet once per process: ROOT and its folders under the
// system's temporary folder, removed at exit.
inline void cabinet_temporar() {
  static bool gata = false;
  if (gata) return;
  gata = true;
  namespace fs = std::filesystem;
  fs::path d = fs::temp_directory_path() /
               ("olvi_fuzz_" + std::to_string(std::rand()) + "_" +
                std::to_string(reinterpret_cast<uintptr_t>(&gata) & 0xffffff));
  fs::create_directories(d);
  ROOT = d.string();
  fixeaza_cai();
  for (const std::string& f : {ACTE, MASA, STERS, TEHNIC, ADUSE})
    fs::create_directories(f);
  static struct Curata {
    std::string d;
    ~Curata() {
      std::error_code ec;
      std::filesystem::remove_all(d, ec);
    }
  } curata{d.string()};
}

inline void scrie(const std::string& cale, const std::string& s) {
  std::ofstream o(cale, std::ios::binary | std::ios::trunc);
  o.write(s.data(), static_cast<std::streamsize>(s.size()));
}

inline std::string citeste(const std::string& cale) {
  std::ifstream i(cale, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(i), {});
}

inline std::string tehnic(const char* nume) { return uneste(TEHNIC, nume); }

}  // namespace fuzz
