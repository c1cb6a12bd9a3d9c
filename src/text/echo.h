// Input repeated in a message: a file name, a tag, a column name or an
// argument that someone typed or a file held, made safe to show on a
// terminal, in a status cell or on standard error.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orifice {

// At most this many characters of the input are repeated.
inline constexpr std::size_t kEchoCharacters = 40;

// The input as a message may repeat it:
// - cut after kEchoCharacters characters (or maxCharacters) (UTF-8 characters, never inside
//   one), with "…" (U+2026) added when it was cut;
// - every control byte (below 0x20, and 0x7F) written as \xNN in upper-case
//   hex, so that a NUL, a CR or an Escape cannot reach the terminal;
// - bytes that are not UTF-8 (a stray continuation byte, a cut or overlong
//   sequence, a surrogate) and the C1 controls U+0080 to U+009F, which a
//   terminal may act on, are written byte by byte as \xNN too; a byte that
//   is not UTF-8 counts as one character, as does a C1 control.
// Example: echoText("FE-1\r\x1b[2J") is "FE-1\x0D\x1B[2J" (with the backslashes).
// maxCharacters other than kEchoCharacters is for listings that show a
// whole cell (see orifice --list).
std::string echoText(std::string_view input, std::size_t maxCharacters = kEchoCharacters);

}  // namespace orifice
