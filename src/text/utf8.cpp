/*
 * Checks text against well-formed UTF-8 and decides whether a cell can be taken.
 * utf8CharacterLength judges one character, firstNonUtf8Byte steps through the text by its
 * answers, and textCellStatus looks for controls before asking for the first bad byte.
 */
#include "text/utf8.h"

namespace orifice {
namespace {

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

std::size_t utf8CharacterLength(std::string_view text) {
  if (text.empty()) return 0;
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80;  // the range of the second byte
  unsigned char high = 0xBF;
  // C0 and C1 could only start overlong forms of ASCII, so two-byte leads begin at C2; a stray
  // continuation byte, 80 to BF, ends in the last branch.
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
  // A character cut off by the end of the text stops here, before text[1] is read.
  if (text.size() < length) return 0;
  const auto second = static_cast<unsigned char>(text[1]);
  if (second < low || second > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (!isContinuation(static_cast<unsigned char>(text[i]))) return 0;
  }
  return length;
}

std::size_t firstNonUtf8Byte(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    // ASCII runs are most of every cell.
    if (static_cast<unsigned char>(text[at]) < 0x80) {
      ++at;
      continue;
    }
    const std::size_t length = utf8CharacterLength(text.substr(at));
    // Without this return a length of 0 would leave the loop standing still.
    if (length == 0) return at;
    at += length;
  }
  return std::string_view::npos;
}

Status textCellStatus(std::string_view text) {
  for (std::size_t at = 0; at < text.size(); ++at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x20 || byte == 0x7F) return Status::error(StatusCode::kBadText, "CONTROL CHARACTER IN THE TEXT");
    // A C1 control is the well-formed pair C2 80 to C2 9F; a lone byte 0x80 to 0x9F is not UTF-8.
    if (byte == 0xC2 && at + 1 < text.size() && static_cast<unsigned char>(text[at + 1]) <= 0x9F &&
        static_cast<unsigned char>(text[at + 1]) >= 0x80) {
      return Status::error(StatusCode::kBadText, "CONTROL CHARACTER IN THE TEXT");
    }
  }
  // The control scan has covered the whole text by now, so FF followed by a line feed is reported
  // as a control character, not as byte 1.
  if (const std::size_t bad = firstNonUtf8Byte(text); bad != std::string_view::npos) {
    return Status::error(StatusCode::kBadText, "NOT UTF-8 AT BYTE " + std::to_string(bad + 1));
  }
  return Status::ok();
}

}  // namespace orifice
