// The brought-out register: copies in masa/aduse and their originals.
#pragma once

#include <string>
#include <vector>

struct Adus {
  std::string nume;  // copy's name inside ADUSE; empty: dead row
  std::string orig;  // original's relative path, "ACTE/..."
};

extern std::vector<Adus> AD;

void aduse_citeste();
void aduse_scrie();
