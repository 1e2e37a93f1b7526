// Start-up helpers that are pure text work.
#pragma once

#include <string>

// True and the port when the text is a whole number from 1 to 65535.
bool citeste_port(const std::string& text, int* port);
