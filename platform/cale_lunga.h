// Windows path rules as pure text work, so that they are tested on both
// systems: the \\?\ form that takes wide file calls past 260 characters,
// and the device names Windows reserves. Used by platform/windows.cpp.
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

// 1 when the path needs the current folder to be made absolute (relative,
// rooted without a drive, or a drive without a separator: "C:x").
int cale_nevoie_de_curent(const std::string& cale);

// The \\?\ form of `cale` (UTF-8, "\" or "/" as separators), naming what
// Windows itself would name without the prefix: "C:\a\b" gives
// "\\?\C:\a\b", "\\server\share\a" gives "\\?\UNC\server\share\a";
// relative paths are joined to `curent` (an absolute folder); runs of
// separators collapse, "." and ".." are resolved (never above the drive or
// the share), the last name loses its trailing dots and spaces and every
// other name one trailing dot, as Win32 does. A path already given as
// "\\?\..." is kept as it is. Empty when the path cannot be made absolute,
// is a device path ("\\.\..."), lacks a UNC share, or has a device name
// (nume_dispozitiv) for any of its names: under \\?\ such a name would
// make a file that other programs cannot open, and without it would open
// the device.
std::string cale_extinsa(const std::string& cale, const std::string& curent);
