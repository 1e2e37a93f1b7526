// One-time move of record cards from fingerprint keys to code keys.
#pragma once

#include "cabinet/sesiune.h"

// The start-up migration, on the start-up work's session (its cards and
// fingerprints).
void migreaza_v16(Sesiune& s);
