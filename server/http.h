// Answers and the JSON text buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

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
// 200 with the bytes of an open file of `marime` bytes (its size when it
// was opened; negative: unknown), streamed block by block instead of read
// whole: the same bytes as reading the file into memory and sending them,
// while the file does not change meanwhile. A file that fits in one block
// is read whole first, so its answer is exactly the bytes read.
void trimite_fisier(sock_t s, const char* tip, FILE* f, int64_t marime);
// 200 with "application/json; charset=utf-8".
void json(sock_t s, const std::string& text);
// 200 JSON whose text is the pieces in order, sent one after another
// under one head: the same answer as their joined text, without holding
// the joined copy (a long tree in one growing string peaks at twice its
// size while it grows).
void json_bucati(sock_t s, const std::vector<std::string>& bucati);
// {"ok":false,"motiv":...}
void refuza(sock_t s, const char* motiv);
// The 404 "?" answer.
void nu_exista(sock_t s);

// Parses and builds pure text; exposed for tests.
std::string cap_raspuns(int status, const char* tip, size_t lung);
