#include "console/frame_encoder.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>

#include "support/vt_screen.h"

namespace orifice {
namespace {

using test::VtScreen;

constexpr std::array<int, 8> kSgrOfPalette{0, 4, 2, 6, 1, 5, 3, 7};  // PC number -> ANSI number

int fgSgr(int fg) { return (fg & 15) < 8 ? 30 + kSgrOfPalette[fg & 7] : 90 + kSgrOfPalette[fg & 7]; }
int bgSgr(int bg) { return 40 + kSgrOfPalette[bg & 7]; }

ScreenState blankScreen(int fg = kLightGrey, int bg = kBlack) {
  ScreenState s;
  for (auto& row : s.cells) row.fill(Cell{' ', static_cast<std::uint8_t>(fg), static_cast<std::uint8_t>(bg)});
  return s;
}

void write(ScreenState& s, int row, int column, std::string_view text, int fg, int bg) {
  for (char c : text) {
    s.cells[row - 1][column - 1] = Cell{static_cast<unsigned char>(c), static_cast<std::uint8_t>(fg),
                                        static_cast<std::uint8_t>(bg)};
    ++column;
  }
}

// The title screen's frame and box, as the main dialogue draws them.
ScreenState titleScreen() {
  ScreenState s = blankScreen();
  write(s, 5, 3, std::string(76, glyph::kDarkShade), kBlack, kCyan);
  for (int r = 6; r <= 18; ++r) {
    write(s, r, 3, std::string(4, glyph::kDarkShade), kBlack, kCyan);
    write(s, r, 75, std::string(4, glyph::kDarkShade), kBlack, kCyan);
  }
  write(s, 19, 3, std::string(76, glyph::kDarkShade), kBlack, kCyan);
  write(s, 7, 35, std::string(1, glyph::kDoubleDownRight) + std::string(9, glyph::kDoubleHorizontal) +
                      glyph::kDoubleDownLeft, kBlack, kCyan);
  write(s, 8, 35, std::string(1, glyph::kDoubleVertical) + " ORIFICE " + glyph::kDoubleVertical, kBlack, kCyan);
  write(s, 9, 35, std::string(1, glyph::kDoubleUpRight) + std::string(9, glyph::kDoubleHorizontal) +
                      glyph::kDoubleUpLeft, kBlack, kCyan);
  write(s, 15, 28, " PRESS ANY KEY TO CONTINUE ", kBlack, kCyan);
  s.cursorRow = 15;
  s.cursorColumn = 55;
  return s;
}

// The glyphs a terminal shows in a row from column `from`, `count` cells.
std::string glyphsAt(const VtScreen& vt, int row, int from, int count) {
  std::string s;
  for (int c = from; c < from + count; ++c) s += vt.at(row, c).glyph;
  return s;
}

// A terminal and an encoder side by side; every frame is fed to the terminal.
struct Fixture {
  explicit Fixture(bool useUtf8 = true, TerminalSize size = {24, 80})
      : vt(size.rows, size.columns), encoder(useUtf8, size), utf8(useUtf8) {
    vt.feed(kEnterFullScreen);
  }
  std::string frame(const ScreenState& s) {
    std::string out;
    encoder.encode(s, out);
    vt.feed(out);
    return out;
  }
  // The terminal shows exactly the model: glyphs, colours that show, cursor.
  void expectShows(const ScreenState& s, int rows = 24) {
    EXPECT_TRUE(vt.faults().empty()) << (vt.faults().empty() ? "" : vt.faults().front());
    for (int r = 1; r <= rows; ++r) {
      for (int c = 1; c <= kScreenColumns; ++c) {
        const Cell& want = s.at(r, c);
        const test::VtCell& got = vt.at(r, c);
        SCOPED_TRACE(testing::Message() << "cell (" << r << ", " << c << ")");
        ASSERT_EQ(got.glyph, glyphBytes(want.ch, utf8));
        ASSERT_EQ(got.bg, bgSgr(want.bg));
        if (want.ch != ' ') {
          ASSERT_EQ(got.fg, fgSgr(want.fg));
          ASSERT_EQ(got.blink, (want.fg & kBlink) != 0);
        }
      }
    }
    EXPECT_EQ(vt.cursorRow(), std::min(s.cursorRow, rows));
    EXPECT_EQ(vt.cursorColumn(), s.cursorColumn);
    EXPECT_TRUE(vt.cursorVisible());
  }
  VtScreen vt;
  FrameEncoder encoder;
  bool utf8;
};

TEST(FrameEncoder, FirstFrameDrawsTheTitleScreen) {
  for (bool utf8 : {true, false}) {
    SCOPED_TRACE(utf8 ? "UTF-8" : "ASCII");
    Fixture f(utf8);
    const ScreenState title = titleScreen();
    const std::string bytes = f.frame(title);
    f.expectShows(title);
    if (utf8) {
      EXPECT_EQ(glyphsAt(f.vt, 7, 35, 11), "╔═════════╗");
      EXPECT_EQ(glyphsAt(f.vt, 8, 35, 11), "║ ORIFICE ║");
      EXPECT_EQ(glyphsAt(f.vt, 9, 35, 11), "╚═════════╝");
      EXPECT_EQ(glyphsAt(f.vt, 5, 3, 2), "▓▓");
    } else {
      EXPECT_EQ(glyphsAt(f.vt, 7, 35, 11), "+=========+");
      EXPECT_EQ(glyphsAt(f.vt, 8, 35, 11), "| ORIFICE |");
      EXPECT_EQ(glyphsAt(f.vt, 9, 35, 11), "+=========+");
      EXPECT_EQ(glyphsAt(f.vt, 5, 3, 76), std::string(76, '#'));
      for (char c : bytes) EXPECT_LT(static_cast<unsigned char>(c), 0x80);
    }
    EXPECT_EQ(f.vt.at(5, 3).fg, 30);
    EXPECT_EQ(f.vt.at(5, 3).bg, 46);
    // Nothing changed: the next frame sends nothing.
    EXPECT_EQ(f.frame(title), "");
  }
}

TEST(FrameEncoder, KeystrokeEchoCostsAFewBytes) {
  Fixture f;
  ScreenState s = blankScreen();
  write(s, 12, 20, "PLEASE CHOOSE CALCULATION OPTION--", kLightGrey, kBlack);
  write(s, 23, 1, "CHOOSE 1,2, OR 3 PLEASE", kBlack, kLightGrey);
  write(s, 22, 20, "? ", kLightGrey, kBlack);
  s.cursorRow = 22;
  s.cursorColumn = 22;
  f.frame(s);

  // Typing a character: the cell at the cursor, and the cursor moves on by itself.
  write(s, 22, 22, "2", kLightGrey, kBlack);
  s.cursorColumn = 23;
  const std::string typed = f.frame(s);
  EXPECT_LT(typed.size(), 32u);
  // The last colours sent were those of row 23; only the foreground differs.
  EXPECT_EQ(typed, "\033[37m2");
  f.expectShows(s);
  write(s, 22, 23, ".", kLightGrey, kBlack);
  s.cursorColumn = 24;
  EXPECT_EQ(f.frame(s), ".");

  // Backspace: a blank at column 22 and the cursor back on it.
  write(s, 22, 22, " ", kLightGrey, kBlack);
  s.cursorColumn = 22;
  const std::string erased = f.frame(s);
  EXPECT_LT(erased.size(), 32u);
  f.expectShows(s);

  // Typing in another colour than the last one sent costs one colour change.
  write(s, 22, 22, "7", kBlack, kLightGrey);
  s.cursorColumn = 23;
  const std::string coloured = f.frame(s);
  EXPECT_LT(coloured.size(), 32u);
  f.expectShows(s);
}

TEST(FrameEncoder, PaletteMapsToTheTerminalColours) {
  struct Case {
    int fg, bg;
    std::string_view sgr;  // as sent for the first cell of a frame
  };
  constexpr Case kCases[] = {
      {kBlack, kCyan, "0;30;46"},        {kBlue, kBlack, "0;34;40"},
      {kGreen, kBlack, "0;32;40"},       {kRed, kBlue, "0;31;44"},
      {kMagenta, kBlack, "0;35;40"},     {kBrown, kBrown, "0;33;43"},
      {kLightGrey, kLightGrey, "0;37;47"}, {8, kBlack, "0;90;40"},
      {9, kBlack, "0;94;40"},            {12, kBlack, "0;91;40"},
      {14, kRed, "0;93;41"},             {15, kGreen, "0;97;42"},
      {kBlack + kBlink, kLightGrey, "0;30;47;5"}, {kLightGrey + kBlink, kBlack, "0;37;40;5"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.sgr);
    Fixture f;
    ScreenState s = blankScreen();
    write(s, 1, 1, "X", c.fg, c.bg);
    const std::string bytes = f.frame(s);
    EXPECT_NE(bytes.find("\033[" + std::string(c.sgr) + "mX"), std::string::npos) << bytes;
    f.expectShows(s);
  }
}

TEST(FrameEncoder, ColoursGoOutAsDifferences) {
  Fixture f;
  ScreenState s = blankScreen();
  f.frame(s);
  // The cursor follows the text, as it does while the console writes.
  auto typeAt = [&s](int column, std::string_view text, int fg, int bg) {
    write(s, 23, column, text, fg, bg);
    s.cursorRow = 23;
    s.cursorColumn = column + static_cast<int>(text.size());
  };
  // A run in one colour pair: one colour change for the whole run.
  typeAt(1, "CHOOSE 1,2, OR 3 PLEASE", kBlack, kLightGrey);
  EXPECT_EQ(f.frame(s), "\033[23H\033[30;47mCHOOSE 1,2, OR 3 PLEASE");
  // Only the background differs: only the background is sent.
  typeAt(30, "A", kBlack, kCyan);
  EXPECT_EQ(f.frame(s), "\033[6C\033[46mA");
  // Blinking on, then off again.
  typeAt(31, "B", kBlack + kBlink, kCyan);
  EXPECT_EQ(f.frame(s), "\033[5mB");
  typeAt(32, "C", kBlack, kCyan);
  EXPECT_EQ(f.frame(s), "\033[25mC");
  // A blank shows only its background: its foreground is not sent.
  typeAt(33, " ", kRed, kCyan);
  EXPECT_EQ(f.frame(s), " ");
  // Two unchanged cells between changes are sent again rather than skipped with a move.
  typeAt(36, "D", kBlack, kCyan);
  write(s, 23, 34, "xy", kBlack, kCyan);
  f.frame(s);
  typeAt(37, "E", kBlack, kCyan);
  write(s, 23, 34, "z", kBlack, kCyan);
  EXPECT_EQ(f.frame(s), "\033[3DzyDE");
  f.expectShows(s);
}

TEST(FrameEncoder, CellsTheScreensNeverUseAreDrawnSafely) {
  // Control bytes and stray codes must never move the cursor or change colours.
  for (bool utf8 : {true, false}) {
    SCOPED_TRACE(utf8 ? "UTF-8" : "ASCII");
    Fixture f(utf8);
    ScreenState s = blankScreen();
    for (int code = 0; code < 256; ++code) {
      s.cells[code / 80][code % 80].ch = static_cast<unsigned char>(code);
    }
    f.frame(s);
    f.expectShows(s);
    for (int code : {0x00, 0x07, 0x08, 0x0A, 0x0D, 0x1B, 0x7F, 0x9B, 0xB0, 0xDB, 0xFF}) {
      EXPECT_EQ(glyphBytes(static_cast<unsigned char>(code), utf8), "?");
    }
  }
}

TEST(FrameEncoder, DrawingCharacters) {
  struct Case {
    unsigned char code;
    std::string_view utf8, ascii;
  };
  constexpr Case kCases[] = {
      {178, "▓", "#"}, {186, "║", "|"}, {187, "╗", "+"}, {188, "╝", "+"},
      {196, "─", "-"}, {200, "╚", "+"}, {201, "╔", "+"}, {205, "═", "="},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(static_cast<int>(c.code));
    EXPECT_EQ(glyphBytes(c.code, true), c.utf8);
    EXPECT_EQ(glyphBytes(c.code, false), c.ascii);
  }
  for (int code = 0x20; code < 0x7F; ++code) {
    EXPECT_EQ(glyphBytes(static_cast<unsigned char>(code), true), std::string(1, static_cast<char>(code)));
  }
}

TEST(FrameEncoder, RandomEditsAlwaysLeaveTheTerminalShowingTheModel) {
  // Scattered cells, runs, colour changes, scrolls and cursor jumps: after every
  // frame the terminal must show the model exactly, whatever the diff skipped.
  std::mt19937 random(20261222);
  auto pick = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  for (TerminalSize size : {TerminalSize{24, 80}, TerminalSize{30, 100}}) {
    SCOPED_TRACE(size.rows);
    Fixture f(true, size);
    ScreenState s = blankScreen();
    constexpr std::array<unsigned char, 9> kChars{' ', ' ', 'A', '7', '.', 178, 186, 205, 0x1B};
    for (int step = 0; step < 300; ++step) {
      const int edits = pick(0, 3) == 0 ? pick(50, 400) : pick(1, 4);
      for (int e = 0; e < edits; ++e) {
        const int row = pick(1, 25);
        const int column = pick(1, 80);
        const int length = pick(1, 12);
        const int fg = pick(0, 31);
        const int bg = pick(0, 7);
        const unsigned char ch = kChars[static_cast<std::size_t>(pick(0, static_cast<int>(kChars.size()) - 1))];
        for (int c = column; c < column + length && c <= 80; ++c) {
          s.cells[row - 1][c - 1] = Cell{ch, static_cast<std::uint8_t>(fg), static_cast<std::uint8_t>(bg)};
        }
      }
      if (pick(0, 9) == 0) {  // a scroll: every row changes
        for (int r = 0; r < 23; ++r) s.cells[r] = s.cells[r + 1];
      }
      s.cursorRow = pick(1, 24);
      s.cursorColumn = pick(1, 80);
      if (pick(0, 19) == 0) f.encoder.invalidate();
      f.frame(s);
      SCOPED_TRACE(step);
      f.expectShows(s, size.rows < 25 ? size.rows : 25);
      if (testing::Test::HasFatalFailure()) return;
    }
  }
}

TEST(FrameEncoder, InvalidateRedrawsEverything) {
  Fixture f;
  const ScreenState title = titleScreen();
  const std::string first = f.frame(title);
  EXPECT_EQ(f.frame(title), "");
  f.encoder.invalidate();
  const std::string again = f.frame(title);
  EXPECT_EQ(again, first);
  EXPECT_EQ(again.rfind("\033[?25l\033[0m\033[2J", 0), 0u) << "a full redraw starts by clearing";
  f.expectShows(title);
}

TEST(FrameEncoder, Row25IsDrawnOnlyWhenTheWindowHasIt) {
  ScreenState s = blankScreen(kBlack, kCyan);
  write(s, 25, 1, "Z", kBlack, kCyan);
  s.cursorRow = 25;
  {
    Fixture f(true, {24, 80});
    f.frame(s);
    f.expectShows(s, 24);  // the cursor is kept on row 24
  }
  {
    Fixture f(true, {25, 80});
    f.frame(s);
    f.expectShows(s, 25);
    EXPECT_EQ(f.vt.at(25, 1).glyph, "Z");
  }
}

TEST(FrameEncoder, TooSmallWindowGetsANotice) {
  EXPECT_EQ(tooSmallNotice({20, 60}),
            "WINDOW TOO SMALL\nORIFICE NEEDS 80 x 24,\nTHIS ONE IS 60 x 20.\nPLEASE ENLARGE IT.");
  FrameEncoder encoder(true, {20, 60});
  EXPECT_FALSE(encoder.windowFits());
  VtScreen vt(20, 60);
  vt.feed(kEnterFullScreen);
  std::string out;
  encoder.encodeTooSmall(out);
  vt.feed(out);
  EXPECT_TRUE(vt.faults().empty());
  EXPECT_EQ(vt.rowText(1).substr(0, 16), "WINDOW TOO SMALL");
  EXPECT_EQ(vt.rowText(4).substr(0, 18), "PLEASE ENLARGE IT.");

  // A very narrow window: the lines are cut, nothing is written past the edge.
  VtScreen narrow(3, 10);
  narrow.feed(kEnterFullScreen);
  FrameEncoder tiny(true, {3, 10});
  out.clear();
  tiny.encodeTooSmall(out);
  narrow.feed(out);
  EXPECT_TRUE(narrow.faults().empty());
  EXPECT_EQ(narrow.rowText(1), "WINDOW TO ");

  // Enlarged: the screen is drawn in full.
  encoder.setSize({24, 80});
  EXPECT_TRUE(encoder.windowFits());
  out.clear();
  encoder.encode(titleScreen(), out);
  EXPECT_NE(out.find("\033[2J"), std::string::npos);
}

}  // namespace
}  // namespace orifice
