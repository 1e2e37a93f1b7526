// The route tables.
#pragma once

#include <cstddef>
#include <string>

#include "platform/platform.h"

void ruteaza_get(sock_t s, const std::string& cale, const char* q);
void ruteaza_post(sock_t s, const std::string& cale, const char* q,
                  const char* corp, size_t lung);
