// The brought-out register: copies in masa/aduse and their originals.
#pragma once

#include <string>
#include <vector>

#include "cabinet/index.h"

struct RegistruAduse;  // version tag of the rows' texts (cabinet/index.h)

struct Adus {
  Camp<RegistruAduse> nume;  // copy's name inside ADUSE; empty: dead row
  Camp<RegistruAduse> orig;  // original's relative path, "ACTE/..."
};

extern std::vector<Adus> AD;

// Kills a row of AD (its copy is gone), keeping the lookups' indexes true
// without a rebuild. Clearing `nume` directly is also safe, only slower for
// the lookups that follow.
void adus_omoara(Adus& a);
// First live row whose copy is named `nume` ("" finds none), or nullptr.
Adus* adus_cu_nume(const std::string& nume);
// First live row whose original is `orig`, or nullptr.
Adus* adus_cu_orig(const std::string& orig);

// 1 when a row of this copy name and original is written and read back
// as it is: no tab or line break where the file's line would break, no
// byte-order mark leading the name, each within its field.
bool adus_incape(const std::string& nume, const std::string& orig);

void aduse_citeste();
void aduse_scrie();
