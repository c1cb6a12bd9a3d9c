// UTF-8 as the case file and the messages take it: well-formed sequences only
// (RFC 3629, section 3): no overlong forms, no surrogates, nothing above
// U+10FFFF.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "text/status.h"

namespace orifice {

// The length of the well-formed UTF-8 character at the start of text (1 to 4),
// or 0 when text is empty or does not start with one.
// Example: utf8CharacterLength("\xC3\xA9t\xC3\xA9") is 2 (the "é").
std::size_t utf8CharacterLength(std::string_view text);

// Where the first byte that is not part of a well-formed character stands,
// counted from 0; std::string_view::npos when the whole text is UTF-8.
// Example: firstNonUtf8Byte("FE-\xFF") is 3.
std::size_t firstNonUtf8Byte(std::string_view text);

// Whether a text cell (a tag, a fluid name, a note) can be taken: ok, or
// kBadText with "CONTROL CHARACTER IN THE TEXT" for a C0 control (below
// 0x20), DEL or a C1 control (U+0080 to U+009F, which a terminal may act on),
// looked for first; then "NOT UTF-8 AT BYTE 4", counting bytes from 1. The
// one check of every reader: a batch run refuses what --list flags, and the
// data sheet escapes.
// Example: textCellStatus("FE\u0085") says "CONTROL CHARACTER IN THE TEXT".
Status textCellStatus(std::string_view text);

}  // namespace orifice
