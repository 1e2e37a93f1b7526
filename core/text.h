// Text helpers every layer uses: cuts, ASCII case folding, the last path
// component, and the growable JSON text buffer. Pure functions, no state.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// How much of `s` a cut to `max` bytes keeps: `max`, backed up to the start
// of a UTF-8 character the cut would split, so no cut text ends in half a
// letter. Stray continuation bytes are cut where they are.
size_t lungime_taiata(std::string_view s, size_t max);
// At most the first `max` bytes of a text, whole UTF-8 characters only.
inline std::string taie(std::string_view s, size_t max) {
  return std::string(s.substr(0, lungime_taiata(s, max)));
}
// The text with every byte sequence that is not well-formed UTF-8 (a
// stray or missing continuation byte, an overlong form, a surrogate, past
// U+10FFFF) replaced by U+FFFD, one for each maximal invalid part.
std::string utf8_curat(std::string_view s);
// Byte-wise equality with ASCII letters folded to lower case.
bool egal_fara_caz(std::string_view a, std::string_view b);
// Text after the last "/" (all of it when there is none).
std::string ultima_componenta(const std::string& rel);

// The growable text of a JSON answer.
using Buf = std::string;
void b_add(Buf& b, std::string_view text);
// Appends the text as a JSON string literal, quotes included. Control
// bytes become \u00XX; a NUL ends the text.
void b_json(Buf& b, std::string_view text);
