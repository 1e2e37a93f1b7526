// The note a running copy leaves for a second start of the same user: the
// page's address with the launch key, in the user's private folder, one
// file per port. The second start (the port's lock is taken) opens its
// window at that address, so it is let in; another account cannot read
// the note.
#pragma once

#include <string>

// The note's file, "olvi-PORT.adresa" in the private folder; "" when the
// user has no private folder.
std::string cale_nota(int port);
// Leaves `adresa` in the note, readable by this user only; false when it
// could not be written (a second start then opens the address without
// the key, which shows where the key is).
bool noteaza_adresa(int port, const std::string& adresa);
// The address the copy on `port` left; a copy that has just taken the
// lock and not yet written its note is waited for up to about two seconds.
// "" when there is no good one.
std::string adresa_notata(int port);
// Deletes the note when it still holds `adresa` (a later copy's note is
// left alone).
void sterge_nota(int port, const std::string& adresa);
