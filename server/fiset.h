// The cabinet as a whole: the start-up work a writer does on it, and what
// the page learns of it (who writes it, conflict copies).
#pragma once

#include <string>

#include "cabinet/sesiune.h"
#include "core/api.h"

// What a program that writes the cabinet does before serving: deletes what
// a crash left half made, completes the journal, migrates old cards. Also
// run when a reader takes the cabinet over later.
void pregateste_fiset(Sesiune& s);
// The refusal of a changing request while another program holds the
// cabinet, naming it.
Raspuns refuza_doar_citire();
// /api/stare: {"ok":true,"scriere":...,"deschis_pe":...,"utilizator":...,
// "din":...,"calculator":...,"preluat":...,"preluat_din":...,"loc":...,
// "conflicte":[...]}; "loc" says where the cabinet lives: "" on a local
// disk, "retea", or the sync tool's name.
// A reader tries to take the cabinet first (its holder may have gone).
Raspuns api_stare(Sesiune& s, const Cerere& c);
