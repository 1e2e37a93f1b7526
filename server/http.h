// Answers and the JSON text buffer.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/platform.h"

// The growable text of a JSON answer.
using Buf = std::string;
void b_add(Buf& b, std::string_view text);
// Appends the text as a JSON string literal, quotes included.
void b_json(Buf& b, std::string_view text);

// One complete answer: head and body. 200 goes out as "OK", anything else
// as "Not Found".
void trimite(sock_t s, int status, const char* tip, const char* corp,
             size_t lung);
// 200 with "application/json; charset=utf-8".
void json(sock_t s, const std::string& text);
// {"ok":false,"motiv":...}
void refuza(sock_t s, const char* motiv);
// The 404 "?" answer.
void nu_exista(sock_t s);

// Parses and builds pure text; exposed for tests.
std::string cap_raspuns(int status, const char* tip, size_t lung);
