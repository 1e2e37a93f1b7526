// A document as the structure tree shows it: its path and code as the tree
// cuts them, and its object, written by the tree and by the desk listing's
// deadlines alike, so that the two never differ.
#pragma once

#include <cstddef>
#include <string>

#include "cabinet/fise.h"
#include "cabinet/nume.h"
#include "cabinet/sesiune.h"
#include "core/json.h"

// Folders are listed down to this many levels below ACTE; the nodes one
// level further down are shown with an empty "c".
constexpr int MAX_ADANCIME_ARBORE = 12;
// Document codes hold at most 255 bytes.
constexpr size_t MAX_COD_ARBORE = 255;

// The code of a numbered entry of the folder whose code is `cod`, cut as
// the tree cuts codes.
std::string cod_in_arbore(const std::string& cod, const Intrare& e);
// The relative path of the entry `nume` of the folder at `rel`, cut to
// MAX_CALE as the tree cuts paths.
std::string rel_in_arbore(const std::string& rel, const std::string& nume);

// Opens the object of the document `e` (listing entry) of the folder whose
// tree code is `cod`, at the tree path `rel`, with its card `f` (nullptr
// when it has none with data), as the writer's next value: "cale", "nume"
// (without its position), "cod", "den", "exp", with `cu_fisa` the whole
// card as "f", "masa" (brought out), and "nor" when true. The object is
// left open for the caller's own members.
void act_arbore_json(Sesiune& s, JsonScriitor& j, const Intrare& e, const std::string& cod,
                     const std::string& rel, const Fisa* f, bool cu_fisa);

// A card the page may read a deadline from: an expiry, a maturity, or a
// start and a number of months. Wider than the page's rule, which stays
// the page's.
bool poate_avea_termen(const Fisa* f);
