// The trash and the tree copy.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "platform/platform.h"

struct Sesiune;

// Full trash path for an entry named `nume`, stamped with the local time
// of the session's clock (s.ceas, which tests set);
// when the trash already holds that name, its first free numbered variant
// ("... x (2).pdf").
std::string nume_in_sters(Sesiune& s, const std::string& nume);
Stare muta_in_sters(Sesiune& s, const std::string& cale, const std::string& nume);
// `prima`, when given, gets the kind of the first failure (PREA_LUNG for a
// name that does not fit, ALTA for a folder that cannot be read), so that a
// caller can tell a full disk from a locked file; one that already holds a
// failure keeps it. A link to a folder (a symbolic link, a junction, a
// mount point) is never followed: it makes the copy partial and is named in
// `necopiate`, but is no failure and leaves `prima` as it is. `necitite`, when given,
// gets the source path of each file that could not be read for a cloud
// provider's or the network's failure (NOR, RETEA), so that a backup
// names them; `necopiate`, when given, the path of everything else not
// copied (a file, a folder that could not be read or made, a folder's
// entry whose name cannot be had as "<folder>/?"). The program's own
// temporary files and the cabinet lock's file are left out; every other
// entry, hidden and system ones included, is copied.
bool copiaza_arbore(const std::string& din, const std::string& in,
                   int& fisiere, int64_t& octeti, Stare* prima = nullptr,
                   std::vector<std::string>* necitite = nullptr,
                   std::vector<std::string>* necopiate = nullptr);
