// The archive structure as the page sees it: the tree of numbered folders
// (with documents on request), and the folder-level requests built on it.
#pragma once

#include <string>
#include <vector>

#include "cabinet/nume.h"
#include "core/api.h"

// Folders are listed down to this many levels below ACTE; the nodes one
// level further down are shown with an empty "c".
constexpr int MAX_ADANCIME_ARBORE = 12;
// Document codes hold at most 255 bytes (256-byte buffers).
constexpr size_t MAX_COD_ARBORE = 255;

// Document mode of the tree being built: 0 folders only, 1 with the
// documents of every folder ("a"), 2 with their whole record cards ("f").
// Set only for the duration of one tree request.
extern int ARB_ACTE;

// Appends "[", the folder nodes of the numbered sub-folders of `folder`
// (full path, relative path `rel`, code `cod`, `adancime` levels below
// ACTE), and "]". Gives the folder's unnumbered entries positions on disk
// first. When `lista` is given it receives the folder's sorted listing,
// so the caller can write the folder's documents without listing it again.
void arbore_json(Buf& b, const std::string& folder, const std::string& rel,
                 const std::string& cod, int adancime,
                 std::vector<Intrare>* lista = nullptr);

// 1 and the full path of the archive folder with the code `cod`. Refuses
// (and answers 0) when the code is empty, resolves to nothing, or names
// ACTE itself: ACTE is never renamed or removed.
int folder_din_cod_sau_refuza(Raspuns& refuz, const std::string& cod,
                              std::string& out);

// ---- the routes ----------------------------------------------------------

Raspuns api_structura(const Cerere& c);
Raspuns api_genereaza(const Cerere& c);
Raspuns api_redenumeste(const Cerere& c);
Raspuns api_sterge_folder(const Cerere& c);
