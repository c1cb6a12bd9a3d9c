// The line being typed at a line input: a state record fed one key at a time.
//
// Console::lineInput writes the prompt, feeds keys to a LineEditor until Enter,
// and takes the answer from the line with takeInputText. The editor echoes into
// the console's screen model as it goes.
//
// Editing: printable ASCII keys overtype (or insert, after Insert) at the
// cursor; Left/Right move within the line; Backspace and Delete remove a
// character; End goes to the end; Ctrl+End erases to the end; Escape erases the
// whole line. Insert switches between overtyping and inserting; inserting lasts
// until Insert is pressed again or the line ends (every line starts
// overtyping). A key that would make the line longer than 255 characters, the
// keys that have no use here (Home, Ctrl+Home, Up, Down, Ctrl+Left, Ctrl+Right,
// Ctrl+Enter, Tab, PageUp, PageDown, function keys, unknown keys) and
// characters outside printable ASCII are refused with the two-tone beep.
// Characters of an earlier answer to the right of the line stay on the screen
// while the line is typed and are not part of it; Enter blanks them. A line that runs past column 80 continues on
// the next row, scrolling at row 24.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "console/console.h"

namespace orifice {

class LineEditor {
 public:
  static constexpr std::size_t kMaxLength = 255;
  enum class Outcome { Editing, Refused, Done };

  // The line starts at the console's cursor (just right of the prompt).
  explicit LineEditor(Console& con);

  // Applies one key. Enter ends the line with the cursor at column 1 of the row
  // after it (Done). Throws SessionEnded on Break and the session-ending keys.
  Outcome feed(Key key);

  const std::string& line() const { return line_; }
  std::size_t cursor() const { return cursor_; }
  bool inserting() const { return inserting_; }

 private:
  Outcome typeCharacter(char c);
  Outcome refuse();
  void eraseAt(std::size_t index);  // removes one character and redraws the rest
  void draw(std::size_t from);      // the line's characters from `from` to its end
  void blank(std::size_t from, std::size_t to);  // cells of the indexes [from, to)
  void makeVisible(std::size_t index);           // scrolls until that index is on row 24 or above
  int rowOf(std::size_t index) const;
  int columnOf(std::size_t index) const;
  void placeCursor();

  Console& con_;
  std::string line_;
  std::size_t cursor_ = 0;
  bool inserting_ = false;
  int originRow_;     // screen position of index 0; may go above row 1 as a long line scrolls
  int originColumn_;
  int startRow_;      // originRow_ when the line started
};

// The answer taken from an edited line: leading blanks skipped; a text in
// double quotes runs to the next quote (or the end of the line), blanks
// included; otherwise the text runs to the end of the line, trailing spaces
// removed. Empty when something other than blanks follows the closing quote, or
// the line has a comma outside quotes: the line must be typed again.
std::optional<std::string> takeInputText(std::string_view line);

}  // namespace orifice
