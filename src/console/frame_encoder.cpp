#include "console/frame_encoder.h"

#include <algorithm>
#include <vector>

namespace orifice {
namespace {

// The code page 437 drawing characters of the screens: UTF-8 form and ASCII stand-in.
struct DrawingGlyph {
  unsigned char code;
  std::string_view utf8;
  std::string_view ascii;
};
constexpr std::array kDrawingGlyphs{
    DrawingGlyph{178, "\xE2\x96\x93", "#"},  // U+2593 dark shade
    DrawingGlyph{186, "\xE2\x95\x91", "|"},  // U+2551 double vertical
    DrawingGlyph{187, "\xE2\x95\x97", "+"},  // U+2557 double down and left
    DrawingGlyph{188, "\xE2\x95\x9D", "+"},  // U+255D double up and left
    DrawingGlyph{196, "\xE2\x94\x80", "-"},  // U+2500 light horizontal
    DrawingGlyph{200, "\xE2\x95\x9A", "+"},  // U+255A double up and right
    DrawingGlyph{201, "\xE2\x95\x94", "+"},  // U+2554 double down and right
    DrawingGlyph{205, "\xE2\x95\x90", "="},  // U+2550 double horizontal
};

constexpr std::array<char, 128> kAsciiBytes = [] {
  std::array<char, 128> bytes{};
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i);
  return bytes;
}();

constexpr std::string_view kSubstitute = "?";

// Palette number (0 to 7) to the ANSI colour number: the PC palette has blue
// and red, cyan and brown the other way round.
constexpr std::array<int, 8> kAnsiColour{0, 4, 2, 6, 1, 5, 3, 7};

constexpr std::string_view kResetAndErase = "\033[0m\033[2J";
constexpr std::string_view kHideCursor = "\033[?25l";
constexpr std::string_view kShowCursor = "\033[?25h";
// Frames longer than this are drawn with the cursor hidden, so it does not
// flicker across the screen; a keystroke echo stays far below.
constexpr std::size_t kHideCursorAboveBytes = 64;
// Unchanged cells re-sent instead of a cursor move when the gap is this short
// (ESC [ n C costs 3 or 4 bytes).
constexpr int kMaxGapResent = 3;

void appendNumber(std::string& out, int n) { out += std::to_string(n); }

std::string cursorPosition(int row, int column) {
  if (row == 1 && column == 1) return "\033[H";
  std::string s = "\033[";
  appendNumber(s, row);
  if (column != 1) {
    s += ';';
    appendNumber(s, column);
  }
  s += 'H';
  return s;
}

std::string relativeMove(int count, char direction) {
  std::string s = "\033[";
  if (count != 1) appendNumber(s, count);
  s += direction;
  return s;
}

}  // namespace

std::string_view glyphBytes(unsigned char code, bool utf8) {
  if (code >= 0x20 && code < 0x7F) return {&kAsciiBytes[code], 1};
  for (const DrawingGlyph& g : kDrawingGlyphs) {
    if (g.code == code) return utf8 ? g.utf8 : g.ascii;
  }
  return kSubstitute;
}

std::string tooSmallNotice(TerminalSize size) {
  return "WINDOW TOO SMALL\nORIFICE NEEDS " + std::to_string(kMinimumSize.columns) + " x " +
         std::to_string(kMinimumSize.rows) + ",\nTHIS ONE IS " + std::to_string(size.columns) + " x " +
         std::to_string(size.rows) + ".\nPLEASE ENLARGE IT.";
}

void FrameEncoder::setSize(TerminalSize size) {
  size_ = size;
  invalidate();
}

void FrameEncoder::invalidate() { shadowValid_ = false; }

FrameEncoder::Attributes FrameEncoder::attributesOf(const Cell& cell) {
  return Attributes{cell.fg & 15, cell.bg & 7, (cell.fg & kBlink) != 0};
}

bool FrameEncoder::looksSameWithSent(const Cell& cell) const {
  if (!sent_) return false;
  const Attributes want = attributesOf(cell);
  // A blank shows only its background.
  return want == *sent_ || (cell.ch == ' ' && want.bg == sent_->bg);
}

void FrameEncoder::setAttributes(const Cell& cell, std::string& out) {
  if (looksSameWithSent(cell)) return;
  Attributes want = attributesOf(cell);
  std::vector<int> codes;
  if (!sent_) {
    codes.push_back(0);
  } else if (cell.ch == ' ') {
    want.fg = sent_->fg;  // keep what is set; only the background shows
    want.blink = sent_->blink;
  }
  const int fgCode = want.fg < 8 ? 30 + kAnsiColour[want.fg] : 90 + kAnsiColour[want.fg - 8];
  const int bgCode = 40 + kAnsiColour[want.bg];
  if (!sent_ || sent_->fg != want.fg) codes.push_back(fgCode);
  if (!sent_ || sent_->bg != want.bg) codes.push_back(bgCode);
  if (!sent_ ? want.blink : sent_->blink != want.blink) codes.push_back(want.blink ? 5 : 25);
  out += "\033[";
  for (std::size_t i = 0; i < codes.size(); ++i) {
    if (i > 0) out += ';';
    appendNumber(out, codes[i]);
  }
  out += 'm';
  sent_ = want;
}

void FrameEncoder::moveTo(int row, int column, const ScreenState& screen, std::string& out) {
  if (cursorRow_ == row && cursorColumn_ == column) return;
  std::string best = cursorPosition(row, column);
  auto consider = [&best](std::string candidate) {
    if (candidate.size() < best.size()) best = std::move(candidate);
  };
  if (cursorRow_ == row) {
    if (column == 1) consider("\r");
    if (cursorColumn_ != 0 && column > cursorColumn_) {
      consider(relativeMove(column - cursorColumn_, 'C'));
      // Re-sending a few unchanged cells is shorter than a move.
      const int gap = column - cursorColumn_;
      bool resendable = shadowValid_ && gap <= kMaxGapResent;
      std::string cells;
      for (int c = cursorColumn_; resendable && c < column; ++c) {
        const Cell& cell = screen.cells[row - 1][c - 1];
        const std::string_view g = glyphBytes(cell.ch, utf8_);
        resendable = shadow_[row - 1][c - 1] == cell && looksSameWithSent(cell) && g.size() == 1;
        cells += g;
      }
      if (resendable) consider(std::move(cells));
    }
    if (cursorColumn_ != 0 && column < cursorColumn_) consider(relativeMove(cursorColumn_ - column, 'D'));
  } else if (cursorRow_ != 0 && row == cursorRow_ + 1) {
    std::string down = "\r\n";
    if (column > 1) down += relativeMove(column - 1, 'C');
    consider(std::move(down));
  }
  out += best;
  cursorRow_ = row;
  cursorColumn_ = column;
}

void FrameEncoder::encode(const ScreenState& screen, std::string& out) {
  const std::size_t start = out.size();
  if (!shadowValid_) {
    out += kResetAndErase;
    sent_.reset();
  }
  const int rows = rowsShown();
  for (int r = 1; r <= rows; ++r) {
    if (shadowValid_ && shadow_[r - 1] == screen.cells[r - 1]) continue;  // most rows of most frames
    for (int c = 1; c <= kScreenColumns; ++c) {
      const Cell& cell = screen.cells[r - 1][c - 1];
      Cell& shown = shadow_[r - 1][c - 1];
      if (shadowValid_ && shown == cell) continue;
      moveTo(r, c, screen, out);
      setAttributes(cell, out);
      out += glyphBytes(cell.ch, utf8_);
      shown = cell;
      // With auto-wrap off the cursor stays in the last column of the window.
      cursorColumn_ = c < size_.columns ? c + 1 : 0;
    }
  }
  shadowValid_ = true;
  const bool large = out.size() - start > kHideCursorAboveBytes;
  moveTo(std::clamp(screen.cursorRow, 1, rows), std::clamp(screen.cursorColumn, 1, kScreenColumns), screen, out);
  if (large) {
    out.insert(start, kHideCursor);
    out += kShowCursor;
  }
}

void FrameEncoder::encodeTooSmall(std::string& out) {
  out += kResetAndErase;
  sent_.reset();
  const std::string notice = tooSmallNotice(size_);
  int row = 1;
  std::size_t begin = 0;
  while (begin <= notice.size() && row <= size_.rows) {
    std::size_t end = notice.find('\n', begin);
    if (end == std::string::npos) end = notice.size();
    out += cursorPosition(row, 1);
    out += notice.substr(begin, std::min<std::size_t>(end - begin, static_cast<std::size_t>(std::max(size_.columns - 1, 0))));
    begin = end + 1;
    ++row;
  }
  cursorRow_ = 0;
  cursorColumn_ = 0;
  invalidate();
}

}  // namespace orifice
