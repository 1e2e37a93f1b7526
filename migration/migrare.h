// One-time move of record cards from fingerprint keys to code keys.
#pragma once

#include <string>

void migreaza_v16();
void mig_folder(const std::string& cale, const std::string& rel,
                const std::string& cod, int adancime);
