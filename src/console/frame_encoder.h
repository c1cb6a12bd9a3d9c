// FrameEncoder: turns the console's screen model into the bytes that bring a
// terminal from the last frame shown to this one.
//
// A shadow holds what the terminal shows. A frame visits every cell, sends only
// the cells that differ from the shadow, skips cursor moves between adjacent
// cells, sends colours as a difference from the last ones sent, and ends with
// the cursor at the model's cursor. invalidate() makes the next frame clear the
// screen and draw every cell (start-up, resize, resume).
//
// The escape sequences this back end emits (the whole vocabulary):
//   ESC [ ? 1049 h / l    enter / leave the alternate screen
//   ESC [ ? 7 l / h       auto-wrap off / on (off: writing column 80 never scrolls)
//   ESC [ ? 25 l / h      hide / show the cursor (hidden while a large frame is drawn)
//   ESC [ 0 m             reset the attributes
//   ESC [ a ; b ... m     colours: 30-37 and 90-97 foreground, 40-47 background,
//                         5 blinking, 25 not blinking
//   ESC [ 2 J             erase the whole screen
//   ESC [ r ; c H         cursor to row r, column c (ESC [ r H for column 1, ESC [ H home)
//   ESC [ n C / ESC [ n D cursor n columns right / left (n omitted when 1)
//   CR, LF                cursor to column 1 / one row down
//   BEL                   the tone
// Nothing else reaches the terminal: every cell is drawn from a fixed table of
// printable glyphs, so no text can move the cursor or change colours.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "console/console.h"

namespace orifice {

struct TerminalSize {
  int rows = 24;
  int columns = 80;
};

// The smallest window the screens fit in: row 25 is never written.
inline constexpr TerminalSize kMinimumSize{kScrollRows, kScreenColumns};

inline constexpr std::string_view kEnterFullScreen = "\033[?1049h\033[?7l";
inline constexpr std::string_view kLeaveFullScreen = "\033[0m\033[?25h\033[?7h\033[?1049l";

// What a code page 437 cell code looks like on the terminal: its UTF-8 form, or
// its plain ASCII stand-in when the terminal is not UTF-8. Printable ASCII is
// itself; control bytes and codes the screens never use are drawn as '?'.
std::string_view glyphBytes(unsigned char code, bool utf8);

// The short notice shown instead of the screen while the window is too small.
std::string tooSmallNotice(TerminalSize size);

class FrameEncoder {
 public:
  explicit FrameEncoder(bool utf8, TerminalSize size = kMinimumSize) : utf8_(utf8), size_(size) {}

  // A new window size; the next frame is drawn in full.
  void setSize(TerminalSize size);
  TerminalSize size() const { return size_; }
  bool windowFits() const { return size_.rows >= kMinimumSize.rows && size_.columns >= kMinimumSize.columns; }

  // The next frame clears the screen and draws every cell.
  void invalidate();

  // Appends the bytes of one frame to `out` (nothing when nothing changed).
  // REQUIRES: windowFits().
  void encode(const ScreenState& screen, std::string& out);

  // Appends the too-small notice; the next frame is drawn in full.
  void encodeTooSmall(std::string& out);

 private:
  struct Attributes {
    int fg = kLightGrey;  // 0 to 15
    int bg = kBlack;      // 0 to 7
    bool blink = false;
    friend bool operator==(const Attributes&, const Attributes&) = default;
  };
  static Attributes attributesOf(const Cell& cell);
  // True when the cell would look the same drawn with the attributes last sent.
  bool looksSameWithSent(const Cell& cell) const;
  void setAttributes(const Cell& cell, std::string& out);
  void moveTo(int row, int column, const ScreenState& screen, std::string& out);
  int rowsShown() const { return size_.rows < kScreenRows ? size_.rows : kScreenRows; }

  bool utf8_;
  TerminalSize size_;
  bool shadowValid_ = false;
  std::array<std::array<Cell, kScreenColumns>, kScreenRows> shadow_{};
  std::optional<Attributes> sent_;  // unknown after a reset
  int cursorRow_ = 0;     // where the terminal's cursor is; 0 = not known
  int cursorColumn_ = 0;  // 0 = not known (the row may still be)
};

}  // namespace orifice
