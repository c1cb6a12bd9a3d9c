// Key streams from bytes, for the fuzzers and the soak.
//
// Every byte is one key, so that a fuzzer's mutations stay meaningful and a
// seed session can be written as plain text ('\n' is Enter). The half of the
// byte space above 0x7f is digits, the point, the minus sign, E and Enter:
// most prompts want a number, and a stream that mostly types numbers gets
// through the dialogs to the deep screens.
//
// Not typeable: 'A', 'a', 'I' and 'i', so that no typed text can spell "NAN"
// or "INF" and any such text on the screen or the sheet is the program's own.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/keys.h"

namespace orifice::test {

// The named keys and odd characters reached through the control bytes.
inline constexpr std::array<Key, 32> kControlByteKeys{{
    Key::named(KeyCode::Enter),      // 0x00
    Key::named(KeyCode::Left),       // 0x01
    Key::named(KeyCode::Right),      // 0x02
    Key::named(KeyCode::Break),      // 0x03 Ctrl+C
    Key::named(KeyCode::Delete),     // 0x04
    Key::named(KeyCode::End),        // 0x05
    Key::named(KeyCode::Home),       // 0x06
    Key::named(KeyCode::Insert),     // 0x07
    Key::named(KeyCode::Backspace),  // 0x08
    Key::named(KeyCode::Tab),        // 0x09
    Key::named(KeyCode::Enter),      // 0x0a '\n'
    Key::named(KeyCode::Up),         // 0x0b
    Key::named(KeyCode::Down),       // 0x0c
    Key::named(KeyCode::Enter),      // 0x0d '\r'
    Key::named(KeyCode::CtrlHome),   // 0x0e
    Key::named(KeyCode::CtrlEnd),    // 0x0f
    Key::named(KeyCode::CtrlLeft),   // 0x10
    Key::named(KeyCode::CtrlRight),  // 0x11
    Key::named(KeyCode::CtrlEnter),  // 0x12
    Key::named(KeyCode::PageUp),     // 0x13
    Key::named(KeyCode::PageDown),   // 0x14
    Key::named(KeyCode::Function),   // 0x15
    Key::named(KeyCode::Unknown),    // 0x16
    Key::character(0x01),            // 0x17 a control character as a character
    Key::character(0xE9),            // 0x18 e acute
    Key::character(0x20AC),          // 0x19 euro sign
    Key::character(0x1F600),         // 0x1a outside the basic plane
    Key::named(KeyCode::Escape),     // 0x1b
    Key::character(0xB2),            // 0x1c a drawing character's code as a character
    Key::character(0x7F),            // 0x1d
    Key::named(KeyCode::Enter),      // 0x1e
    Key::named(KeyCode::Enter),      // 0x1f
}};

// Digits, point, minus, exponent and Enter for the upper half of the bytes.
inline constexpr std::string_view kNumberKeys = "0123456789.-E\n\n\n";

constexpr Key keyFromByte(std::uint8_t byte) {
  if (byte < 0x20) return kControlByteKeys[byte];
  if (byte == 0x7F) return Key::named(KeyCode::Backspace);
  if (byte > 0x7F) {
    const char c = kNumberKeys[byte % kNumberKeys.size()];
    return c == '\n' ? Key::named(KeyCode::Enter) : Key::character(static_cast<unsigned char>(c));
  }
  switch (byte) {
    case 'A': return Key::character('B');
    case 'a': return Key::character('b');
    case 'I': return Key::character('J');
    case 'i': return Key::character('j');
    default: return Key::character(byte);
  }
}

// Upper case of a letter; other bytes unchanged.
constexpr unsigned char upperCase(unsigned char c) { return c >= 'a' && c <= 'z' ? c - 32 : c; }
constexpr bool isLetterOrDigit(unsigned char c) {
  const unsigned char u = upperCase(c);
  return (u >= 'A' && u <= 'Z') || (c >= '0' && c <= '9');
}

// "NAN" or "INF" (in any mix of cases) as a number formatter would write it,
// at index i of `count` bytes: not run on from a word or a number before it
// and, unless it is "INFINITY", no letter after it. So "CANNOT" or
// "INFORMATION" are not taken for one, while "-nan", " inf " and "1.#INF" are.
template <typename At>
bool nonFiniteWordAt(At at, std::size_t i, std::size_t count) {
  if (i + 3 > count) return false;
  const unsigned char first = upperCase(at(i));
  if (first != 'N' && first != 'I') return false;
  const unsigned char second = upperCase(at(i + 1));
  const unsigned char third = upperCase(at(i + 2));
  if (first == 'N' ? second != 'A' || third != 'N' : second != 'N' || third != 'F') return false;
  if (i > 0 && isLetterOrDigit(at(i - 1))) return false;
  if (i + 3 == count) return true;
  const unsigned char next = upperCase(at(i + 3));
  if (next < 'A' || next > 'Z') return true;
  if (first != 'I' || i + 8 > count) return false;
  for (std::size_t k = 3; k < 8; ++k) {
    if (upperCase(at(i + k)) != static_cast<unsigned char>("INFINITY"[k])) return false;
  }
  return true;
}

// Text a formatter writes for a value that is not finite ("nan", "INF",
// "-nan", "inf", "INFINITY"), anywhere in the text; see nonFiniteWordAt.
inline bool hasNonFiniteText(std::string_view text) {
  const auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (nonFiniteWordAt(at, i, text.size())) return true;
  }
  return false;
}

// Row 25 blank and the cursor on rows 1 to 24 and columns 1 to 80. Returns an
// empty string when that holds, else what is wrong.
inline std::string frameFault(const ScreenState& screen) {
  for (int column = 1; column <= kScreenColumns; ++column) {
    if (screen.at(kScreenRows, column).ch != ' ') return "row 25 written at column " + std::to_string(column);
  }
  if (screen.cursorRow < 1 || screen.cursorRow > kScrollRows || screen.cursorColumn < 1 ||
      screen.cursorColumn > kScreenColumns) {
    return "cursor off the screen at (" + std::to_string(screen.cursorRow) + ", " +
           std::to_string(screen.cursorColumn) + ")";
  }
  return {};
}

// What must hold on every screen the user is shown: the frame as above and no
// not-a-number or infinity text (also across the end of a row, as a number
// may wrap at column 80). Returns an empty string when it holds, else what is
// wrong. Cheap enough to run at every key.
inline std::string screenFault(const ScreenState& screen) {
  if (std::string fault = frameFault(screen); !fault.empty()) return fault;
  // Cell i of rows 1 to 24 read as one text, so that a word may run on from
  // one row to the next.
  constexpr std::size_t kCells = static_cast<std::size_t>(kScrollRows) * kScreenColumns;
  const auto at = [&](std::size_t i) { return screen.cells[i / kScreenColumns][i % kScreenColumns].ch; };
  for (std::size_t row = 0; row < static_cast<std::size_t>(kScrollRows); ++row) {
    for (std::size_t column = 0; column < static_cast<std::size_t>(kScreenColumns); ++column) {
      const unsigned char c = upperCase(screen.cells[row][column].ch);
      if (c != 'N' && c != 'I') continue;  // most cells: no word can start here
      const std::size_t i = row * kScreenColumns + column;
      if (nonFiniteWordAt(at, i, kCells)) {
        return "non-finite text on row " + std::to_string(row + 1) + ": " + screen.rowText(static_cast<int>(row) + 1);
      }
    }
  }
  return {};
}

// The screen, one numbered line per row, for fault reports.
inline std::string screenDump(const ScreenState& screen) {
  std::string out;
  for (int row = 1; row <= kScreenRows; ++row) {
    std::string text = screen.rowText(row);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    out += (row < 10 ? " " : "") + std::to_string(row) + "|" + text + "\n";
  }
  out += "cursor (" + std::to_string(screen.cursorRow) + ", " + std::to_string(screen.cursorColumn) + ")\n";
  return out;
}

}  // namespace orifice::test
