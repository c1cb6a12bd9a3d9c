// A tiny terminal for the frame encoder's tests: it understands exactly the
// escape sequences the back end may send, keeps a grid of glyphs and colours,
// and records anything else as a fault, so a test also proves that nothing
// outside that vocabulary ever reaches the terminal.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orifice::test {

// Plays a byte stream into a grid of cells, so that tests can look at the resulting glyphs,
// colours, cursor and modes. Bytes enter through feed, which handles CR, LF and BEL itself, passes
// each ESC to escape and hands printable characters to put. The cursor, current colours and blink
// carry over from one feed call to the next, and put stamps them into the cell it writes.
// Unexpected input adds a line to the fault list and reading goes on, so a test should check that
// list as well as the grid.
struct VtCell {
  std::string glyph = " ";
  int fg = -1;  // SGR foreground number (30-37, 90-97), -1 = terminal default
  int bg = -1;  // SGR background number (40-47), -1 = terminal default
  bool blink = false;
};

class VtScreen {
 public:
  VtScreen(int rows, int columns) : rows_(rows), columns_(columns), cells_(static_cast<std::size_t>(rows * columns)) {}

  // No unfinished input is kept between calls: an escape sequence split over two calls is a fault,
  // and a split UTF-8 character lands in two cells.
  void feed(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
      const auto b = static_cast<unsigned char>(bytes[i]);
      if (b == 0x1b) {
        i = escape(bytes, i);
      } else if (b == '\r') {
        column_ = 1;
        ++i;
      } else if (b == '\n') {
        // LF keeps the column, so a new line needs CR as well.
        if (row_ < rows_) ++row_; else fault("LF on the last row scrolls");
        ++i;
      } else if (b == '\a') {
        ++bells_;
        ++i;
      } else if (b < 0x20 || b == 0x7f) {
        fault("control byte " + std::to_string(b));
        ++i;
      } else {
        // The lead byte gives the UTF-8 length, so a whole character fills one cell: 0xE2 takes 3
        // bytes and advances the cursor by one column.
        std::size_t len = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
        if (i + len > bytes.size()) len = bytes.size() - i;
        put(std::string(bytes.substr(i, len)));
        i += len;
      }
    }
  }

  // Row and column count from 1: with 80 columns, (2, 3) is index 82.
  const VtCell& at(int row, int column) const {
    return cells_[static_cast<std::size_t>((row - 1) * columns_ + (column - 1))];
  }
  int cursorRow() const { return row_; }
  int cursorColumn() const { return column_; }
  int bells() const { return bells_; }
  bool cursorVisible() const { return cursorVisible_; }
  bool autoWrap() const { return autoWrap_; }
  bool alternateScreen() const { return alternate_; }
  const std::vector<std::string>& faults() const { return faults_; }

  // Glyphs may be several bytes long, so a byte offset in the result need not equal a column.
  std::string rowText(int row) const {
    std::string s;
    for (int c = 1; c <= columns_; ++c) s += at(row, c).glyph;
    return s;
  }

 private:
  void fault(std::string what) { faults_.push_back(std::move(what)); }

  void put(std::string glyph) {
    if (autoWrap_) fault("text written with auto-wrap on");
    VtCell& cell = cells_[static_cast<std::size_t>((row_ - 1) * columns_ + (column_ - 1))];
    cell = VtCell{std::move(glyph), fg_, bg_, blink_};
    // In the last column the cursor stays put, and a further glyph overwrites that cell.
    if (column_ < columns_) ++column_;
  }

  // An empty parameter is kept as -1 to tell it from a typed 0: "5;" gives 5 and -1, and "" gives
  // a single -1.
  std::vector<int> numbers(std::string_view params) {
    std::vector<int> out;
    int n = -1;
    for (char c : params) {
      if (c >= '0' && c <= '9') {
        n = (n < 0 ? 0 : n * 10) + (c - '0');
      } else if (c == ';') {
        out.push_back(n);
        n = -1;
      } else {
        fault(std::string("parameter byte ") + c);
      }
    }
    out.push_back(n);
    return out;
  }

  // Returns the index of the first byte not consumed, where feed resumes.
  std::size_t escape(std::string_view bytes, std::size_t start) {
    if (start + 1 >= bytes.size() || bytes[start + 1] != '[') {
      fault("ESC not followed by [");
      return start + 1;
    }
    std::size_t i = start + 2;
    const bool isPrivate = i < bytes.size() && bytes[i] == '?';
    if (isPrivate) ++i;
    const std::size_t paramsStart = i;
    while (i < bytes.size() && ((bytes[i] >= '0' && bytes[i] <= '9') || bytes[i] == ';')) ++i;
    if (i >= bytes.size()) {
      fault("sequence cut off");
      return i;
    }
    const std::vector<int> p = numbers(bytes.substr(paramsStart, i - paramsStart));
    const char final = bytes[i];
    // A missing or empty parameter takes the default but a typed 0 stays 0, so ESC[H goes to (1,
    // 1) while ESC[0;0H is a fault.
    auto param = [&](std::size_t k, int dflt) { return k < p.size() && p[k] >= 0 ? p[k] : dflt; };
    if (isPrivate) {
      const bool on = final == 'h';
      if (final != 'h' && final != 'l') fault(std::string("private sequence ") + final);
      switch (param(0, 0)) {
        case 25: cursorVisible_ = on; break;
        case 7: autoWrap_ = on; break;
        case 1049: alternate_ = on; break;
        default: fault("private mode " + std::to_string(param(0, 0)));
      }
      return i + 1;
    }
    switch (final) {
      case 'H':
        row_ = param(0, 1);
        column_ = param(1, 1);
        if (row_ < 1 || row_ > rows_ || column_ < 1 || column_ > columns_) fault("cursor off the screen");
        break;
      case 'C': column_ += param(0, 1); if (column_ > columns_) fault("CUF past the edge"); break;
      case 'D': column_ -= param(0, 1); if (column_ < 1) fault("CUB past the edge"); break;
      case 'J':
        if (param(0, 0) != 2) fault("partial erase");
        // Erased cells take the current colours, so a background of 44 set beforehand fills the
        // whole screen; the cursor does not move.
        for (VtCell& c : cells_) c = VtCell{" ", fg_, bg_, false};
        break;
      case 'm':
        // Codes apply from left to right: 0;97;44 resets, then sets both colours, while a 0 at the
        // end would undo them.
        for (std::size_t k = 0; k < p.size(); ++k) {
          const int code = p[k] < 0 ? 0 : p[k];
          if (code == 0) { fg_ = -1; bg_ = -1; blink_ = false; }
          else if (code == 5) blink_ = true;
          else if (code == 25) blink_ = false;
          else if ((code >= 30 && code <= 37) || (code >= 90 && code <= 97)) fg_ = code;
          else if (code >= 40 && code <= 47) bg_ = code;
          else fault("SGR " + std::to_string(code));
        }
        break;
      default: fault(std::string("sequence ending in ") + final);
    }
    return i + 1;
  }

  int rows_, columns_;
  std::vector<VtCell> cells_;
  int row_ = 1, column_ = 1;
  int fg_ = -1, bg_ = -1;
  bool blink_ = false;
  bool cursorVisible_ = true;
  // Starts on, so the stream must send ESC[?7l before its first text or put records a fault.
  bool autoWrap_ = true;
  bool alternate_ = false;
  int bells_ = 0;
  std::vector<std::string> faults_;
};

}  // namespace orifice::test
