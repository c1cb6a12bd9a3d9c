/*
 * Copies input into a message one character at a time, writing bytes unfit for display as hex
 * escapes and stopping at a character limit.
 */
#include "text/echo.h"

#include "text/utf8.h"

namespace orifice {
namespace {

constexpr std::string_view kCutMark = "\u2026";
constexpr char kHexDigits[] = "0123456789ABCDEF";

void appendEscaped(std::string& out, unsigned char byte) {
  out += "\\x";
  out += kHexDigits[byte >> 4];
  out += kHexDigits[byte & 0x0F];
}

}  // namespace

std::string echoText(std::string_view input, std::size_t maxCharacters) {
  std::string out;
  std::size_t characters = 0;
  std::size_t at = 0;
  while (at < input.size()) {
    // Tested only while input remains, so a text of exactly maxCharacters gets no cut mark.
    if (characters == maxCharacters) {
      out += kCutMark;
      break;
    }
    const std::size_t length = utf8CharacterLength(input.substr(at));
    const auto lead = static_cast<unsigned char>(input[at]);
    // U+0085 is the bytes C2 85 and is escaped; U+00A0, C2 A0, is copied as it is.
    const bool c1Control = length == 2 && lead == 0xC2 && static_cast<unsigned char>(input[at + 1]) <= 0x9F;
    if (length == 0 || c1Control) {
      appendEscaped(out, lead);
      at += 1;
      if (c1Control) {
        appendEscaped(out, static_cast<unsigned char>(input[at]));
        at += 1;
      }
    } else if (length == 1 && (lead < 0x20 || lead == 0x7F)) {
      appendEscaped(out, lead);
      at += 1;
    } else {
      out.append(input.substr(at, length));
      at += length;
    }
    ++characters;
  }
  return out;
}

}  // namespace orifice
