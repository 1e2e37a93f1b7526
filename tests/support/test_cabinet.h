// Test helpers: a fresh cabinet in a temporary folder for each test, and
// small file helpers on UTF-8 relative paths. Tests only.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "cabinet/sesiune.h"
#include "core/api.h"
#include "core/stare.h"

namespace test_cabinet {

namespace fs = std::filesystem;

inline fs::path P(const std::string& utf8) {
  return fs::path(std::u8string(utf8.begin(), utf8.end()));
}
inline std::string S(const fs::path& p) {
  std::u8string u = p.u8string();
  return std::string(u.begin(), u.end());
}
inline bool windows() { return SEP == '\\'; }

// Puts a fault plan in use (OLVI_DEFECTE's form); the test's end takes it away.
inline void defecte(const std::string& text) {
  std::vector<Defect> plan;
  std::string eroare;
  EXPECT_TRUE(p_citeste_defecte(text, plan, eroare)) << eroare;
  p_defecte(plan);
}

// An answer's body, whole.
inline std::string corp(const Raspuns& r) { return corp_intreg(r); }

// A card line: key, then the given values, padded to 19 with empty ones.
inline std::string linie(const std::string& cheie, std::vector<std::string> valori) {
  valori.resize(NCAMPURI);
  std::string s = cheie;
  for (const std::string& v : valori) {
    s += '\t';
    s += v;
  }
  return s + "\n";
}

class Cabinet : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() /
           P("olvi_" + std::string(info->name()).substr(0, 40) + "_" +
             std::to_string(rd()));
    fs::create_directories(dir_);
    ROOT = S(dir_);
    fixeaza_cai();
    for (const std::string* f : {&ACTE, &MASA, &STERS, &TEHNIC, &ADUSE})
      fs::create_directories(P(*f));
    // Nothing an earlier test's requests left behind.
    LASAT = Lasat{};
  }
  void TearDown() override {
    p_defecte({});
    std::error_code ec;
    fs::remove_all(dir_, ec);
    LASAT = Lasat{};
  }

  // Full path of a relative path ("ACTE/05 Casa/03 - x.pdf").
  static std::string cale(const std::string& rel) { return cale_completa(rel); }
  // Writes a file (parents created) and returns its full path.
  static std::string scrie(const std::string& rel, const std::string& text) {
    fs::path p = P(cale(rel));
    fs::create_directories(p.parent_path());
    std::ofstream o(p, std::ios::binary);
    o << text;
    return cale(rel);
  }
  static void folder(const std::string& rel) {
    fs::create_directories(P(cale(rel)));
  }
  static bool exista(const std::string& rel) {
    return fs::exists(P(cale(rel)));
  }
  static std::string citeste(const std::string& full) {
    std::ifstream i(P(full), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(i), {});
  }
  static std::string tehnic(const std::string& nume) {
    return citeste(uneste(TEHNIC, nume));
  }
  static void scrie_tehnic(const std::string& nume, const std::string& text) {
    std::ofstream o(P(uneste(TEHNIC, nume)), std::ios::binary);
    o << text;
  }
  // Names in a folder, sorted bytewise.
  static std::vector<std::string> nume_din(const std::string& full) {
    std::vector<std::string> v;
    for (const auto& e : fs::directory_iterator(P(full)))
      v.push_back(S(e.path().filename()));
    std::sort(v.begin(), v.end());
    return v;
  }
  // Sets a file's last-write time far in the past, so that a rewrite shows.
  static void imbatraneste(const std::string& full) {
    fs::last_write_time(P(full), fs::file_time_type::clock::now() -
                                     std::chrono::hours(24 * 365 * 3));
  }
  static fs::file_time_type ora(const std::string& full) {
    return fs::last_write_time(P(full));
  }

  fs::path dir_;
  // The test's own session, fresh for each test: what its loaders fill and
  // its savers write. Requests through the route tables get their own.
  Sesiune s;
};

}  // namespace test_cabinet
