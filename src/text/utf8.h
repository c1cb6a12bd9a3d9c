// UTF-8 as the case file and the messages take it: well-formed sequences only
// (RFC 3629, section 3): no overlong forms, no surrogates, nothing above
// U+10FFFF.
#pragma once

#include <cstddef>
#include <string_view>

namespace orifice {

// The length of the well-formed UTF-8 character at the start of text (1 to 4),
// or 0 when text is empty or does not start with one.
// Example: utf8CharacterLength("\xC3\xA9t\xC3\xA9") is 2 (the "é").
std::size_t utf8CharacterLength(std::string_view text);

// Where the first byte that is not part of a well-formed character stands,
// counted from 0; std::string_view::npos when the whole text is UTF-8.
// Example: firstNonUtf8Byte("FE-\xFF") is 3.
std::size_t firstNonUtf8Byte(std::string_view text);

}  // namespace orifice
