// The page's window and front-bringing of windows opened through the shell.
#pragma once

#include <string>

#include "platform/platform.h"

// Waits for the page's window ("OLVI"), maximizes it and brings it to the
// front; gives up after about 15 seconds.
void fir_lateste_masa();
// Waits for a window whose title contains `fragment` and brings it to the
// front; gives up after about 20 seconds.
void fir_aduce_in_fata(std::string fragment);
// Restores the window if minimized and makes it the foreground window.
void fereastra_in_fata(fereastra_t w);
// Starts fir_aduce_in_fata on its own detached thread for the title of the
// file `nume` (cut at its last "."). An empty fragment would match any
// window, so none is started for it.
void aduce_in_fata_fisierul(const std::string& nume);
// Opens the page's window at `adresa` (core/cheie.h adresa_masa: the
// address with the launch key); `asteapta` 1 when another copy already
// serves it (its window is brought to the front instead, if any).
void deschide_masa(const std::string& adresa, int asteapta);
