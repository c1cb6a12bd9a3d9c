// console/: the screen model, the keys, the line editor, and the terminal
// protocol as pure functions (the key decoder and the frame encoder); no I/O.
//
// Console: the 80 x 25 colour text screen, the keyboard, the tone generator and
// the clock, as every screen of the program uses them.
//
// The Console holds the whole screen model (cells, colours, cursor) and all of
// its behaviour; a ConsoleBackend only shows the model and supplies keys, tones
// and the time. The terminal back end lives in os/; tests use
// MemoryBackend (memory_backend.h). Positions are (row, column), 1-based.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/keys.h"

namespace orifice {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenColumns = 80;
inline constexpr int kScrollRows = 24;  // rows 1 to 24 scroll; row 25 is never written

// Palette numbers of the 16-colour text palette.
enum Colour : int {
  kBlack = 0, kBlue = 1, kGreen = 2, kCyan = 3, kRed = 4, kMagenta = 5, kBrown = 6, kLightGrey = 7,
  kBlink = 16,  // added to a foreground number for blinking text
};

// Character codes of the screen (code page 437). Text passed to printText is a
// string of these codes: printable ASCII plus the eight drawing characters.
namespace glyph {
inline constexpr char kDarkShade = '\xB2';         // 178
inline constexpr char kDoubleVertical = '\xBA';    // 186
inline constexpr char kDoubleDownLeft = '\xBB';    // 187
inline constexpr char kDoubleUpLeft = '\xBC';      // 188
inline constexpr char kLightHorizontal = '\xC4';   // 196
inline constexpr char kDoubleUpRight = '\xC8';     // 200
inline constexpr char kDoubleDownRight = '\xC9';   // 201
inline constexpr char kDoubleHorizontal = '\xCD';  // 205
}  // namespace glyph

struct Cell {
  unsigned char ch = ' ';  // code page 437 code
  std::uint8_t fg = kLightGrey;  // 0 to 15, plus 16 when blinking
  std::uint8_t bg = kBlack;      // 0 to 7
  friend bool operator==(const Cell&, const Cell&) = default;
};

// What a back end has to show: every cell, the cursor and the border colour.
struct ScreenState {
  std::array<std::array<Cell, kScreenColumns>, kScreenRows> cells{};  // [row - 1][column - 1]
  int cursorRow = 1;
  int cursorColumn = 1;
  int border = kBlack;

  const Cell& at(int row, int column) const { return cells[row - 1][column - 1]; }
  // The characters of one row from column `from` for `count` columns, as code page 437 bytes.
  std::string rowText(int row, int from = 1, int count = kScreenColumns) const;
};

struct LocalTime {
  int year = 1980, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0, millisecond = 0;
};

class ConsoleBackend {
 public:
  virtual ~ConsoleBackend() = default;
  // Shows the screen. Called by Console before every wait for a key, so that the
  // user always sees the current model when asked for input.
  virtual void present(const ScreenState& screen) = 0;
  // Blocks until a key arrives. Returns EndOfInput, Terminate or HangUp when the
  // session must end; never returns garbage for an unknown sequence (Unknown).
  virtual Key readKey() = 0;
  // Queues a tone and returns at once. Duration in clock ticks of 1/18.2 s.
  virtual void tone(int frequencyHz, int durationTicks) = 0;
  virtual LocalTime localTime() = 0;
};

// Thrown by lineInput (on Break and the session-ending keys) and by waitKey (on
// the session-ending keys) to unwind to main(), which restores the terminal and
// exits. It is the program's only exception: nothing else is fatal.
struct SessionEnded {
  KeyCode cause;
};

class Console {
 public:
  explicit Console(ConsoleBackend& backend);

  // Fills all 25 rows with blanks in the current background colour; cursor to (1, 1).
  void clearScreen();
  // Moves the cursor. locateRow/locateColumn keep the other coordinate.
  // REQUIRES: 1 <= row <= 25, 1 <= column <= 80. Out-of-range values are clamped,
  // and rows to 1..24: row 25 is never written, so the cursor never stands there
  // (locate(25, c) puts it on row 24).
  void locate(int row, int column);
  void locateRow(int row);
  void locateColumn(int column);
  int cursorRow() const { return screen_.cursorRow; }
  int cursorColumn() const { return screen_.cursorColumn; }

  // Colours for everything written next, for the blanks of clearScreen and of
  // scrolling. The border colour takes effect at once.
  void setColour(int foreground, int background);
  void setColour(int foreground, int background, int border);
  int foreground() const { return fg_; }
  int background() const { return bg_; }

  // Writes text at the cursor after the fit rule: when the text is longer than
  // the columns left on the line (cursor to column 80) and the cursor is not in
  // column 1, the line is ended first. Writing in column 80 moves the cursor to
  // column 1 of the next row at once (scrolling on row 24). Bytes below 32 and
  // 127 are shown as '?': no text can carry a control character to the terminal.
  void printText(std::string_view text);
  // The plain form of the value (numberText) and one space, after the fit rule.
  void printNumber(float value);
  // The value through the mask (usingText); no fit rule, no trailing space.
  void printUsing(std::string_view mask, float value);
  // Moves to column n by writing spaces; to the right of n: ends the line, then n - 1 spaces.
  void tab(int column);
  void spaces(int count);
  // Column 1 of the next row; on row 24 scrolls rows 1 to 24 up by one instead.
  void newLine();
  // Blanks 79 columns of every row from the cursor's row to row 23, then puts the
  // cursor back at column 1 of that row. From row 24 or below nothing changes.
  void clearToBottom();

  // Reverse video (0 on 7) and blinking reverse video (16 on 7): sets the pair,
  // writes the text, and returns to normal colours (7 on 0).
  void printReverse(std::string_view text);
  void printBlinkingReverse(std::string_view text);
  // After a message written in reverse or blinking reverse video: the cells to
  // the right of the cursor on its row that still hold such a message (an
  // earlier, longer one) are blanked in normal colours, up to the first cell
  // that is not reverse video. The cursor and the colours are kept.
  void blankEarlierMessageTail();
  void setNormalColours() { setColour(kLightGrey, kBlack); }

  // Writes "? ", reads one edited line with echo, moves to column 1 of the next
  // row and returns the text taken from the line (quotes, comma, trailing spaces;
  // "?Redo from start" and a new line when something follows the text).
  // While the line is typed, an earlier answer at the same place stays visible
  // to its right; when Enter ends the line, what is left of it is blanked, so
  // the row shows exactly the line that was taken.
  // Editing keys, refused keys and insert mode: see line_editor.h.
  // Throws SessionEnded on Break (Ctrl+C) and on the session-ending keys.
  std::string lineInput();
  // Waits for one key without echo; the cursor does not move.
  // Throws SessionEnded on the session-ending keys (Break is returned as a key).
  Key waitKey();
  // Queues a tone and returns at once.
  void tone(int frequencyHz, int durationTicks);

  // dateTextOf and timeTextOf of the clock's time.
  std::string dateText();
  std::string timeText();
  LocalTime localTime() { return backend_.localTime(); }

  const ScreenState& screen() const { return screen_; }
  // Shows the model now (Console also does this before every key wait).
  void present() { backend_.present(screen_); }

 private:
  friend class LineEditor;  // echoes the line being edited straight into the model

  void putChar(unsigned char ch);  // one cell at the cursor, advancing (and wrapping at column 80)
  void writeText(std::string_view text);  // putChar for each byte, no fit rule
  void fitItem(std::size_t length);       // the fit rule for an item of that many columns
  // One cell in the current colours; rows outside 1 to 24 are not written.
  void putCell(int row, int column, unsigned char ch);
  void scrollUp();
  void beep();    // the two-tone refusal of a line-input key
  Key nextKey();  // present, then read

  // An answer typed at a line input, as it stands on the screen from its origin.
  struct TypedLine {
    int row;
    int column;
    std::string text;
  };
  static constexpr std::size_t kTypedLinesKept = 16;
  // Where the line being ended started, and what an earlier answer there left
  // to the right of it: blanked if those cells still show that answer.
  void endTypedLine(int row, int column, const std::string& line);

  ConsoleBackend& backend_;
  ScreenState screen_;
  std::vector<TypedLine> typedLines_;  // the latest answers, one per origin
  int fg_ = kLightGrey;
  int bg_ = kBlack;
};

// "MM-DD-YYYY" and "HH:MM:SS" (seconds rounded, halves up, carrying), as the
// calculation sheet's date line shows them. The last half second of the day
// shows 23:59:59, as the date is not advanced.
std::string dateTextOf(const LocalTime& t);
std::string timeTextOf(const LocalTime& t);

// A fixed text at its place on the screen.
struct PlacedText {
  int row;
  int column;
  std::string_view text;
};

// Writes each text at its place and ends its line; rows between them are left as they are.
void printPlacedLines(Console& con, std::span<const PlacedText> lines);

}  // namespace orifice
