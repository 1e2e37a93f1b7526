// Windows path rules as pure text work, so that they are tested on both
// systems: the \\?\ form that takes wide file calls past 260 characters,
// and the names Windows reserves or reads as others. Used by
// platform/windows.cpp, and by cabinet/nume for the names the program
// makes, which avoid device names on both systems.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// 1 for a listed entry that links to a folder elsewhere (a symbolic link,
// a junction, a mount point: the reparse tags Windows calls name
// surrogates), given its attributes and its reparse tag. Cloud
// placeholders (OneDrive files on demand) and deduplicated files are
// reparse points too, but stand for themselves.
int legatura_de_folder(uint32_t atribute, uint32_t eticheta);

// 1 when `nume` (one name, no separators) names a device on Windows: CON,
// PRN, AUX, NUL, CONIN$, CONOUT$, COM0-9 and LPT0-9 (also with the
// superscript digits 1-3), in any letter case, with or without an
// extension, with trailing spaces before it ("nul .txt", "COM1.pdf").
int nume_dispozitiv(std::string_view nume);

// 1 when Windows would not take `nume` (one name) as written: it ends in a
// dot or a space (Win32 drops them: "x.pdf. ." is x.pdf), holds a colon (a
// stream of another entry) or names a device. "." and ".." are the
// caller's: they are no names.
int nume_rescris(std::string_view nume);

// 1 when the path needs the current folder to be made absolute (relative,
// rooted without a drive, or a drive without a separator: "C:x").
int cale_nevoie_de_curent(const std::string& cale);

// The \\?\ form of `cale` (UTF-8, "\" or "/" as separators), naming what
// Windows itself would name without the prefix: "C:\a\b" gives
// "\\?\C:\a\b", "\\server\share\a" gives "\\?\UNC\server\share\a";
// relative paths are joined to `curent` (an absolute folder); runs of
// separators collapse, "." and ".." are resolved (never above the drive or
// the share). A path already given as "\\?\..." is kept as it is. Empty
// when the path cannot be made absolute, is a device path ("\\.\..."),
// lacks a UNC share, or has a name that Win32 would read as another
// (nume_rescris: a device, a stream, a trailing dot or space): with the
// prefix such a name would make a file that other programs cannot open, or name
// another entry than Win32 does ("x.pdf." is x.pdf there), and without the
// prefix it would open the device or that other entry.
std::string cale_extinsa(const std::string& cale, const std::string& curent);
