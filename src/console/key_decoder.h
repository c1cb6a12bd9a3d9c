// Key decoder: the bytes a terminal sends for one key, turned into a Key.
//
// Pure functions, no state and no I/O: the terminal back end owns the buffer
// and the escape timer. Each parser answers as tmux's key parsers do:
//   Complete - the key, and how many bytes it took;
//   Partial  - the bytes are the start of a longer key: wait for more;
//   NotMine  - the bytes are no key of this parser (decodeKey never says it).
// When no more bytes came within the escape time, the caller decodes again
// with `final` set: a lone ESC is then the Escape key, and a cut-off sequence
// is swallowed whole as Unknown, never typed into the line as characters.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "console/keys.h"

namespace orifice {

enum class DecodeStatus { Complete, Partial, NotMine };

struct DecodedKey {
  DecodeStatus status = DecodeStatus::NotMine;
  Key key{};
  std::size_t length = 0;  // bytes taken, when Complete
};

// One entry of the sequence table: the exact bytes and the key they mean.
struct KeySequence {
  std::string_view bytes;
  KeyCode code;
};

// The sequences of the xterm, VT220, rxvt and Linux console families that this
// program knows, unmodified and with Ctrl (modifier 5).
std::span<const KeySequence> keySequenceTable();

// How long a partial sequence may wait for its next byte before it is decoded
// as final (a lone ESC becomes Escape).
inline constexpr int kEscapeTimeMs = 50;

// Longest escape sequence accepted; anything longer is swallowed as Unknown.
inline constexpr std::size_t kMaxSequenceBytes = 64;

// An ESC [ (CSI) or ESC O (SS3) sequence at the start of bytes: the table's key,
// or Unknown for a well-formed sequence that is not in it. NotMine when bytes do
// not start with ESC [ or ESC O.
DecodedKey decodeEscapeSequence(std::string_view bytes, bool final);

// One UTF-8 character outside ASCII at the start of bytes, decoded whole.
// NotMine when the first byte is ASCII. A malformed byte is Unknown (1 byte).
DecodedKey decodeUtf8(std::string_view bytes, bool final);

// The first key at the start of bytes (Complete or Partial; empty bytes are Partial).
DecodedKey decodeKey(std::string_view bytes, bool final);

}  // namespace orifice
