// Sending answers on a connection: the only code besides the loop that
// touches a socket.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/api.h"
#include "platform/platform.h"

// One complete answer: head and body. 200 goes out as "OK", 303 as "See
// Other", 403 as "Forbidden", anything else as "Not Found". `antete`: more
// head lines, each ending with CR LF.
void trimite(sock_t s, int status, const char* tip, const char* corp,
             size_t lung, const std::string& antete = "");
// Sends a handler's answer. A file's answer (Raspuns::fisier) is streamed
// block by block instead of read whole: the same bytes as reading the file
// into memory and sending them, while the file does not change meanwhile.
// A file that fits in one block is read whole first, so its answer is
// exactly the bytes read. A read that fails once the head is out cuts the
// answer short, so the peer sees a failed download. A body made while it
// is sent (Raspuns::flux) goes out in chunks once it outgrows one.
void trimite_raspuns(sock_t s, Raspuns& r);

// The answer head; pure text, exposed for tests. `in_bucati`: the body
// follows in chunks ("Transfer-Encoding: chunked") instead of `lung` bytes.
std::string cap_raspuns(int status, const char* tip, size_t lung,
                        const std::string& antete = "", bool in_bucati = false);

// The page's framing rules: no other site may show it in a frame (its
// buttons would be clicked through a disguise).
constexpr const char* ANTETE_CADRU =
    "X-Frame-Options: DENY\r\nContent-Security-Policy: frame-ancestors 'none'\r\n";
