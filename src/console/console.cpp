// The screen model: cells, colours, cursor, wrapping and scrolling.
#include "console/console.h"

#include <algorithm>
#include <cstdio>

#include "text/numbers.h"

namespace orifice {
namespace {

// Keeps the text screen as a grid of cells in memory; drawing changes only this model, which the
// back end sees when present() runs, as nextKey does before each read. Printed text passes the fit
// rule, then goes byte by byte through putChar, which stores a cell and advances the cursor,
// wrapping and scrolling as needed. The current colours are shared state that each write picks up,
// so they must be set first. Typed answers are remembered by their starting place so that a
// shorter one can clear the rest of a longer one.
constexpr int kLastWritableRow = kScrollRows;  // row 25 is never written
constexpr int kClearColumns = 79;              // clearToBottom leaves column 80 alone
constexpr int kLastClearedRow = 23;
// More spaces than this only scroll the same blanks through the screen again.
constexpr int kMostSpaces = kScreenRows * kScreenColumns;

// A byte that would be a control character on the terminal is shown as '?'.
unsigned char visible(unsigned char ch) { return (ch < 32 || ch == 127) ? static_cast<unsigned char>('?') : ch; }

}  // namespace

// Out-of-range requests are shortened rather than refused: from 75 with count 10 gives the 6
// characters of columns 75 to 80, and a start past column 80 gives an empty string.
std::string ScreenState::rowText(int row, int from, int count) const {
  if (row < 1 || row > kScreenRows) return {};
  from = std::clamp(from, 1, kScreenColumns + 1);
  count = std::clamp(count, 0, kScreenColumns + 1 - from);
  std::string out;
  out.reserve(static_cast<std::size_t>(count));
  for (int c = from; c < from + count; ++c) out.push_back(static_cast<char>(at(row, c).ch));
  return out;
}

Console::Console(ConsoleBackend& backend) : backend_(backend) {}

void Console::clearScreen() {
  const Cell blank{' ', static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)};
  for (auto& row : screen_.cells) row.fill(blank);
  screen_.cursorRow = 1;
  screen_.cursorColumn = 1;
  // The remembered answers have just been wiped from the screen, so nothing of them is left to
  // blank later.
  typedLines_.clear();
}

void Console::locate(int row, int column) {
  screen_.cursorRow = std::clamp(row, 1, kLastWritableRow);
  screen_.cursorColumn = std::clamp(column, 1, kScreenColumns);
}

void Console::locateRow(int row) { locate(row, screen_.cursorColumn); }

void Console::locateColumn(int column) { locate(screen_.cursorRow, column); }

void Console::setColour(int foreground, int background) {
  // The upper limit is 31 because blinking adds 16 to a colour of 0 to 15.
  fg_ = std::clamp(foreground, 0, 31);
  bg_ = std::clamp(background, 0, 7);
}

void Console::setColour(int foreground, int background, int border) {
  setColour(foreground, background);
  screen_.border = std::clamp(border, 0, 7);
}

void Console::putCell(int row, int column, unsigned char ch) {
  if (row < 1 || row > kLastWritableRow || column < 1 || column > kScreenColumns) return;
  screen_.cells[row - 1][column - 1] = Cell{visible(ch), static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)};
}

void Console::putChar(unsigned char ch) {
  putCell(screen_.cursorRow, screen_.cursorColumn, ch);
  if (screen_.cursorColumn < kScreenColumns) {
    ++screen_.cursorColumn;
  } else {
    newLine();
  }
}

void Console::writeText(std::string_view text) {
  for (char c : text) putChar(static_cast<unsigned char>(c));
}

// With the cursor in column 75 there are 6 columns left: an item of 6 stays on the row, one of 7
// starts the next. An item longer than a whole row is not moved from column 1; putChar wraps it.
void Console::fitItem(std::size_t length) {
  const auto columnsLeft = static_cast<std::size_t>(kScreenColumns + 1 - screen_.cursorColumn);
  if (length > columnsLeft && screen_.cursorColumn != 1) newLine();
}

void Console::printText(std::string_view text) {
  fitItem(text.size());
  writeText(text);
}

void Console::printNumber(float value) {
  // The trailing space is part of the item, so it counts in the fit rule too.
  const std::string item = numberText(value) + " ";
  fitItem(item.size());
  writeText(item);
}

void Console::printUsing(std::string_view mask, float value) { writeText(usingText(mask, value)); }

// From column 10, tab(5) ends the line and writes 4 spaces, which leaves the cursor in column 5 of
// the next row. Moving right overwrites the cells passed over with blanks.
void Console::tab(int column) {
  column = std::clamp(column, 1, kScreenColumns);
  if (screen_.cursorColumn == column) return;
  if (screen_.cursorColumn > column) {
    newLine();
    spaces(column - 1);
  } else {
    spaces(column - screen_.cursorColumn);
  }
}

void Console::spaces(int count) {
  count = std::clamp(count, 0, kMostSpaces);
  for (int i = 0; i < count; ++i) putChar(' ');
}

void Console::newLine() {
  screen_.cursorColumn = 1;
  if (screen_.cursorRow < kLastWritableRow) {
    ++screen_.cursorRow;
  } else {
    screen_.cursorRow = kLastWritableRow;
    scrollUp();
  }
}

void Console::scrollUp() {
  // Going from the top down, each row is copied before it is overwritten itself. Row 25 takes no
  // part.
  for (int r = 1; r < kScrollRows; ++r) screen_.cells[r - 1] = screen_.cells[r];
  const Cell blank{' ', static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)};
  screen_.cells[kScrollRows - 1].fill(blank);
}

void Console::clearToBottom() {
  const int firstRow = screen_.cursorRow;
  // Returns before the cursor is touched, so on row 24 its column stays as it was too.
  if (firstRow > kLastClearedRow) return;
  for (int r = firstRow; r <= kLastClearedRow; ++r) {
    for (int c = 1; c <= kClearColumns; ++c) putCell(r, c, ' ');
  }
  screen_.cursorRow = firstRow;
  screen_.cursorColumn = 1;
}

void Console::printReverse(std::string_view text) {
  setColour(kBlack, kLightGrey);
  printText(text);
  setNormalColours();
}

void Console::printBlinkingReverse(std::string_view text) {
  setColour(kBlack + kBlink, kLightGrey);
  printText(text);
  setNormalColours();
}

Key Console::nextKey() {
  present();
  return backend_.readKey();
}

Key Console::waitKey() {
  const Key key = nextKey();
  if (endsSessionAnywhere(key.code)) throw SessionEnded{key.code};
  return key;
}

void Console::tone(int frequencyHz, int durationTicks) {
  backend_.tone(std::max(0, frequencyHz), std::max(0, durationTicks));
}

void Console::beep() {
  // Short: one clock tick each.
  tone(1000, 1);
  tone(500, 1);
}

std::string Console::dateText() { return dateTextOf(backend_.localTime()); }
std::string Console::timeText() { return timeTextOf(backend_.localTime()); }

std::string dateTextOf(const LocalTime& t) {
  char buffer[32];
  // The clamps keep each field within its width, so the text always has ten characters.
  std::snprintf(buffer, sizeof buffer, "%02d-%02d-%04d", std::clamp(t.month, 1, 12), std::clamp(t.day, 1, 31),
                std::clamp(t.year, 0, 9999));
  return buffer;
}

// Rounds to the nearest second and carries upwards: 09:59:59.500 becomes 10:00:00, while
// 09:59:59.499 stays 09:59:59.
std::string timeTextOf(const LocalTime& t) {
  int hour = std::clamp(t.hour, 0, 23);
  int minute = std::clamp(t.minute, 0, 59);
  int second = std::clamp(t.second, 0, 59);
  if (t.millisecond >= 500) {
    if (hour == 23 && minute == 59 && second == 59) {
      // The date beside it is not advanced, so the time does not roll over into
      // the next day either: the last half second of the day stays 23:59:59.
    } else if (++second == 60) {
      second = 0;
      if (++minute == 60) {
        minute = 0;
        // Cannot reach 24, since 23:59:59 was taken out by the branch above.
        ++hour;
      }
    }
  }
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", hour, minute, second);
  return buffer;
}

// Each text ends with newLine, so one placed on row 24 scrolls the screen and moves the texts
// already written up a row.
void printPlacedLines(Console& con, std::span<const PlacedText> lines) {
  for (const PlacedText& line : lines) {
    con.locate(line.row, line.column);
    con.printText(line.text);
    con.newLine();
  }
}

namespace {

// Matches exactly the two colour pairs that printReverse and printBlinkingReverse set.
bool isReverseVideo(const Cell& cell) { return cell.bg == kLightGrey && (cell.fg == kBlack || cell.fg == kBlack + kBlink); }

}  // namespace

void Console::blankEarlierMessageTail() {
  const int row = screen_.cursorRow;
  if (screen_.cursorColumn == 1) return;  // the message filled its row to column 80
  const int savedFg = fg_;
  const int savedBg = bg_;
  // putCell writes in the current colours, so they are switched for the blanks and put back after
  // the loop.
  setNormalColours();
  for (int column = screen_.cursorColumn; column <= kScreenColumns; ++column) {
    if (!isReverseVideo(screen_.at(row, column))) break;
    putCell(row, column, ' ');
  }
  fg_ = savedFg;
  bg_ = savedBg;
}

void Console::endTypedLine(int row, int column, const std::string& line) {
  auto earlier = std::find_if(typedLines_.begin(), typedLines_.end(),
                              [&](const TypedLine& t) { return t.row == row && t.column == column; });
  if (earlier != typedLines_.end()) {
    // Only cells that still show the earlier answer (a long one continued on
    // the rows below): anything written over them since is not part of it.
    for (std::size_t i = line.size(); i < earlier->text.size(); ++i) {
      // Counts cells from column 1 of the starting row, so that division gives the row and the
      // remainder the column. From column 78, index 5 gives offset 82: one row down, column 3.
      const int offset = column - 1 + static_cast<int>(i);
      const int atRow = row + offset / kScreenColumns;
      const int atColumn = offset % kScreenColumns + 1;
      if (atRow > kScrollRows) break;
      if (screen_.at(atRow, atColumn).ch == static_cast<unsigned char>(earlier->text[i])) {
        putCell(atRow, atColumn, ' ');
      }
    }
    // Removed here and added again at the end, which keeps one entry per starting place and the
    // list ordered from oldest to latest.
    typedLines_.erase(earlier);
  }
  // The front entry is the oldest; dropping it bounds the list, and a later answer at that place
  // then blanks nothing.
  if (typedLines_.size() >= kTypedLinesKept) typedLines_.erase(typedLines_.begin());
  typedLines_.push_back({row, column, line});
}

}  // namespace orifice
