// The record-card store ("date.txt").
#pragma once

#include <string>
#include <vector>

constexpr int NCAMPURI = 19;
constexpr size_t MAX_CHEIE = 719;
constexpr size_t MAX_VALOARE = 299;
extern const char* const CAMPURI[NCAMPURI];

struct Fisa {
  std::string cheie;  // empty: dead card
  std::string valori[NCAMPURI];
};

extern std::vector<Fisa> FIS;

void date_citeste();
int date_scrie();
void fisa_muta(const std::string& veche, const std::string& noua);
int elibereaza_pregateste(const std::string& rel, const std::string& cale,
                          std::string& cheie_cod, std::string& cheie_amp);
// First live card with the key, or nullptr.
Fisa* fisa_dupa_cheie(const std::string& cheie);
// A card with at least one non-empty field.
bool are_date(const Fisa* f);
