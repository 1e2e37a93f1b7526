// Conflict copies: the files sync tools leave beside a file that two
// computers changed at once, and archive entries that share one position.
//
// Syncthing writes "date.sync-conflict-20240131-101500-ABC1234.txt",
// Dropbox "date (Ana's conflicted copy 2024-01-31).txt", Nextcloud
// "date (conflicted copy 2024-01-31 101500).txt", OneDrive "date-LAPTOP.txt",
// a copy by hand "date (1).txt". The program reads only "date.txt", so the
// cards of the other side would live where nothing looks; the copies are
// found and listed here, by their names only. Nothing here writes, renames
// or deletes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The technical files the program keeps directly in TEHNIC.
extern const char* const REGISTRE[];
extern const size_t NREGISTRE;

// The register (as the program names it, e.g. "date.txt") that the file
// `nume` in TEHNIC is a conflict copy of, or "" when it is none: the
// register's name with a sync tool's addition between the name and ".txt"
// (".sync-conflict-...", " (...)", "(...)", "-NAME"). Letters are compared
// as Windows compares them, so "DATE (1).TXT" counts. Pure.
std::string registru_copiat(std::string_view nume);
// The same for a name in TEHNIC's "texte" folder: the part ("3f.txt") it
// is a copy of, or "".
std::string parte_texte_copiata(std::string_view nume);

// Relative paths ("tehnic/date (1).txt", "tehnic/texte/3f (1).txt",
// "ACTE/01 Casa/03 - Contract.pdf") of every conflict copy in TEHNIC and
// its texts, and of every archive entry whose folder holds another entry
// of its kind (document or folder) at the same position, all of them.
// Sorted bytewise. Lists each folder once and changes nothing on disk.
std::vector<std::string> conflicte_gaseste();
