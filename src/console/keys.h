// Keys as the program sees them, whatever the keyboard or terminal sends.
#pragma once

#include <cstdint>

namespace orifice {

enum class KeyCode : std::uint8_t {
  Char,  // a printable character, in Key::ch
  Enter,
  Backspace,
  Delete,
  Insert,
  Left,
  Right,
  Up,
  Down,
  Home,
  End,
  CtrlHome,
  CtrlEnd,
  CtrlLeft,
  CtrlRight,
  CtrlEnter,
  Escape,
  Tab,
  PageUp,
  PageDown,
  Function,  // F1 to F12 and other keys the program has no use for
  Unknown,   // a sequence that was recognised as one key but means nothing here
  // The ways out. Break is Ctrl+C; it ends the program at a line input and is an
  // ordinary key elsewhere. The other three end the program wherever it waits.
  Break,
  EndOfInput,  // the terminal went away (end of file or read error)
  Terminate,   // SIGTERM
  HangUp,      // SIGHUP
};

struct Key {
  KeyCode code = KeyCode::Char;
  char32_t ch = 0;  // for KeyCode::Char: the character (printable ASCII or a Unicode scalar)

  static constexpr Key character(char32_t c) { return Key{KeyCode::Char, c}; }
  static constexpr Key named(KeyCode k) { return Key{k, 0}; }
  friend constexpr bool operator==(const Key&, const Key&) = default;
};

// True for the keys after which the program must stop wherever it is waiting.
constexpr bool endsSessionAnywhere(KeyCode k) {
  return k == KeyCode::EndOfInput || k == KeyCode::Terminate || k == KeyCode::HangUp;
}

}  // namespace orifice
