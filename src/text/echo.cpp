#include "text/echo.h"

namespace orifice {
namespace {

constexpr std::string_view kCutMark = "\u2026";
constexpr char kHexDigits[] = "0123456789ABCDEF";

void appendEscaped(std::string& out, unsigned char byte) {
  out += "\\x";
  out += kHexDigits[byte >> 4];
  out += kHexDigits[byte & 0x0F];
}

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the well-formed UTF-8 character at the start of text (RFC 3629:
// no overlong forms, no surrogates, nothing above U+10FFFF), or 0.
std::size_t characterLength(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80;  // the range of the second byte
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // overlong
    if (lead == 0xED) high = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;   // overlong
    if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  const auto second = static_cast<unsigned char>(text[1]);
  if (second < low || second > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (!isContinuation(static_cast<unsigned char>(text[i]))) return 0;
  }
  return length;
}

}  // namespace

std::string echoText(std::string_view input, std::size_t maxCharacters) {
  std::string out;
  std::size_t characters = 0;
  std::size_t at = 0;
  while (at < input.size()) {
    if (characters == maxCharacters) {
      out += kCutMark;
      break;
    }
    const std::size_t length = characterLength(input.substr(at));
    const auto lead = static_cast<unsigned char>(input[at]);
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
