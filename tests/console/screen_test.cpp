// The screen model as the user sees it: fit rule, wrapping, tab, clearing, scrolling.
#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "console/memory_backend.h"
#include "support/session.h"

namespace orifice {
namespace {

// Builds on a Session whose Console is driven directly. Most tests first fill the screen with
// known letters or place the cursor, then do one operation and compare cells and cursor. Rows and
// columns count from 1.
class ScreenTest : public ::testing::Test {
 protected:
  // Rows 1 to 24 filled with a letter per row ('A' on row 1), all 80 columns
  // but the last cell of row 24: writing there would scroll the screen.
  void fillRows() {
    for (int r = 1; r <= kScrollRows; ++r) {
      for (int c = 1; c <= kScreenColumns; ++c) {
        // Row 24 gets letter 'A' + 23 = 'X' in 79 columns only, which is what row24() returns.
        // Filling column 80 as well would scroll the screen and push row 1 out.
        if (r < kScrollRows || c < kScreenColumns) putAt(r, c, static_cast<char>('A' + r - 1));
      }
    }
  }
  static std::string row24() { return std::string(79, 'X') + " "; }
  void putAt(int r, int c, char ch) {
    // Placing the cursor for each character keeps the loop independent of where the last one left
    // it, which after column 80 is the next row. A single character fits in whatever column it
    // starts.
    s.con.locate(r, c);
    s.con.printText(std::string(1, ch));
  }
  void expectCursor(int r, int c) {
    EXPECT_EQ(s.con.cursorRow(), r) << s.dump();
    EXPECT_EQ(s.con.cursorColumn(), c) << s.dump();
  }
  test::Session s;
};

TEST_F(ScreenTest, TextThatDoesNotFitStartsOnTheNextLine) {
  s.con.locate(1, 75);
  s.con.printText("ABCDEFG");  // 7 characters, 6 columns left
  // The text is moved as a whole: columns 75 to 80 stay blank instead of taking the first 6
  // characters.
  EXPECT_EQ(s.row(1, 75, 6), "      ");
  EXPECT_EQ(s.trimmedRow(2), "ABCDEFG");
  expectCursor(2, 8);
}

TEST_F(ScreenTest, TextThatFitsToColumn80MovesToTheNextRowAtOnce) {
  s.con.locate(1, 75);
  s.con.printText("ABCDEF");
  EXPECT_EQ(s.row(1, 75, 6), "ABCDEF");
  expectCursor(2, 1);
  s.con.newLine();  // moves one more row: row 2 stays empty
  expectCursor(3, 1);
  s.con.printText("X");
  EXPECT_EQ(s.trimmedRow(2), "");
  EXPECT_EQ(s.trimmedRow(3), "X");
}

TEST_F(ScreenTest, LongTextFromColumn1WrapsAt80) {
  const std::string text(100, 'Q');
  // From column 1 a new line would give no more room, so text longer than 80 columns is split
  // here: 80 characters, then 20.
  s.con.locate(5, 1);
  s.con.printText(text);
  EXPECT_EQ(s.row(5), std::string(80, 'Q'));
  EXPECT_EQ(s.trimmedRow(6), std::string(20, 'Q'));
  expectCursor(6, 21);
}

TEST_F(ScreenTest, NumberCountsItsTrailingSpaceForTheFitRule) {
  s.con.locate(1, 76);
  s.con.printNumber(25.4f);  // " 25.4 " is 6 columns, 5 left
  EXPECT_EQ(s.trimmedRow(1), "");
  EXPECT_EQ(s.row(2, 1, 6), " 25.4 ");
  expectCursor(2, 7);

  s.con.locate(4, 75);
  s.con.printNumber(25.4f);  // exactly 6 columns left
  EXPECT_EQ(s.row(4, 75, 6), " 25.4 ");
  expectCursor(5, 1);
}

TEST_F(ScreenTest, NumberFollowedByTextShowsTwoSpaces) {
  s.con.locate(12, 20);
  s.con.printNumber(100.0f);
  s.con.printText(" Deg F.");
  // One space ends the number and one begins the text. The number takes 5 columns and the text 7,
  // which makes the 12 compared.
  EXPECT_EQ(s.row(12, 20, 12), " 100  Deg F.");
}

TEST_F(ScreenTest, MaskedNumberNeverMovesToANewLineByItself) {
  s.con.locate(1, 78);
  // The mask yields the 6 characters 0.5000 with 3 columns left. printNumber would move such a
  // text to the next row, printUsing splits it.
  s.con.printUsing("#.####", 0.5f);
  EXPECT_EQ(s.row(1, 78, 3), "0.5");
  EXPECT_EQ(s.row(2, 1, 3), "000");
  expectCursor(2, 4);
}

TEST_F(ScreenTest, TabLeftOfTheCursorContinuesOnTheNextLine) {
  // The letters make the tab's blanks visible. On an empty screen, written spaces and untouched
  // cells would look the same.
  fillRows();
  s.con.locate(3, 30);
  s.con.tab(10);
  expectCursor(4, 10);
  EXPECT_EQ(s.row(4, 1, 10), "         D");  // 9 spaces written over the row
  EXPECT_EQ(s.row(3, 30, 1), "C");           // nothing written on the old row
}

TEST_F(ScreenTest, TabToTheOwnColumnWritesNothingAndForwardOverwrites) {
  fillRows();
  s.con.locate(5, 10);
  s.con.tab(10);
  expectCursor(5, 10);
  EXPECT_EQ(s.row(5), std::string(80, 'E'));
  // Going from column 10 to 15 writes 5 blanks over columns 10 to 14. Column 15, where the cursor
  // ends, keeps its letter.
  s.con.tab(15);
  expectCursor(5, 15);
  EXPECT_EQ(s.row(5, 9, 7), "E     E");
}

TEST_F(ScreenTest, ClearToBottomFromRow12) {
  fillRows();
  // Set after fillRows, so a blue background marks cells written by the clearing and a black one
  // marks cells left alone.
  s.con.setColour(kLightGrey, kBlue);
  s.con.locate(12, 1);
  s.con.clearToBottom();
  expectCursor(12, 1);
  EXPECT_EQ(s.row(11), std::string(80, 'K'));
  for (int r = 12; r <= 23; ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(s.row(r), std::string(79, ' ') + static_cast<char>('A' + r - 1));
    EXPECT_EQ(s.cell(r, 1).bg, kBlue);
    EXPECT_EQ(s.cell(r, 80).bg, kBlack);  // column 80 keeps what it had
  }
  EXPECT_EQ(s.row(24), row24());
}

TEST_F(ScreenTest, ClearToBottomFromRow24ChangesNothing) {
  fillRows();
  // This has to be a copy: a reference to the live screen would change along with it and the
  // comparison could not fail.
  const ScreenState before = s.con.screen();
  s.con.locate(24, 1);
  s.con.clearToBottom();
  EXPECT_EQ(s.con.screen().cells, before.cells);
  expectCursor(24, 1);
}

TEST_F(ScreenTest, ClearToBottomFromRow23EndsWithoutScrolling) {
  fillRows();
  s.con.locate(23, 1);
  s.con.clearToBottom();
  EXPECT_EQ(s.row(22), std::string(80, 'V'));
  EXPECT_EQ(s.row(23), std::string(79, ' ') + "W");
  EXPECT_EQ(s.row(24), row24());
  expectCursor(23, 1);
}

TEST_F(ScreenTest, NewLineOnRow24ScrollsRows1To24AndKeepsRow25) {
  // The order of the colours matters. Cyan reaches row 25 through clearScreen, fillRows then
  // covers rows 1 to 24 in normal colours, and red is set last so that only the row opened by the
  // scroll can have it.
  s.con.setColour(kBlack, kCyan);
  s.con.clearScreen();  // row 25 blank on cyan
  s.con.setNormalColours();
  fillRows();
  s.con.setColour(kLightGrey, kRed);
  s.con.locate(24, 5);
  s.con.newLine();
  expectCursor(24, 1);
  EXPECT_EQ(s.row(1), std::string(80, 'B'));
  EXPECT_EQ(s.row(23), row24());
  EXPECT_EQ(s.row(24), std::string(80, ' '));
  EXPECT_EQ(s.cell(24, 40).bg, kRed);
  EXPECT_EQ(s.row(25), std::string(80, ' '));
  EXPECT_EQ(s.cell(25, 40).bg, kCyan);
}

TEST_F(ScreenTest, WritingColumn80OfRow24ScrollsAtOnce) {
  s.con.locate(24, 79);
  s.con.printText("YZ");
  expectCursor(24, 1);
  // The cursor leaves column 80 as soon as Z is written, so the scroll carries both characters up
  // to row 23.
  EXPECT_EQ(s.row(23, 79, 2), "YZ");
  EXPECT_EQ(s.trimmedRow(24), "");
  EXPECT_EQ(s.trimmedRow(25), "");
}

TEST_F(ScreenTest, ClearScreenUsesTheBackgroundForAll25Rows) {
  s.con.locate(10, 10);
  s.con.setColour(kBlack, kCyan, kBrown);
  s.con.clearScreen();
  expectCursor(1, 1);
  EXPECT_EQ(s.con.screen().border, kBrown);
  for (int r = 1; r <= kScreenRows; ++r) {
    for (int c = 1; c <= kScreenColumns; ++c) {
      // ASSERT stops at the first wrong cell. EXPECT could print a message for each cell of the
      // screen.
      ASSERT_EQ(s.cell(r, c), (Cell{' ', kBlack, kCyan})) << r << "," << c;
    }
  }
}

TEST_F(ScreenTest, LocateKeepsOmittedCoordinatesAndClamps) {
  s.con.locate(12, 20);
  s.con.locateRow(15);
  expectCursor(15, 20);
  s.con.locateColumn(7);
  expectCursor(15, 7);
  s.con.locate(0, -3);
  // Values out of range go to the nearest allowed one: rows to 1 to 24, columns to 1 to 80. Row 25
  // therefore becomes 24.
  expectCursor(1, 1);
  s.con.locate(99, 99);
  expectCursor(24, 80);
  s.con.locate(25, 1);  // row 25 is never written
  expectCursor(24, 1);
  s.con.printText("R");
  EXPECT_EQ(s.trimmedRow(25), "");
  EXPECT_EQ(s.trimmedRow(24), "R");
}

TEST_F(ScreenTest, ColoursOfWrittenCellsAndHighlightedTexts) {
  s.con.locate(22, 1);
  s.con.printReverse("MSG");
  s.con.printText("n");
  s.con.printBlinkingReverse("W");
  EXPECT_EQ(s.cell(22, 1), (Cell{'M', kBlack, kLightGrey}));
  // The plain n after the reverse text shows that printReverse puts the earlier colours back.
  // Blinking is part of the foreground value, as the sum in the next check shows.
  EXPECT_EQ(s.cell(22, 4), (Cell{'n', kLightGrey, kBlack}));
  EXPECT_EQ(s.cell(22, 5), (Cell{'W', kBlack + kBlink, kLightGrey}));
  EXPECT_EQ(s.con.foreground(), kLightGrey);
  EXPECT_EQ(s.con.background(), kBlack);
  // Each argument is limited on its own: 99 becomes 31, -4 becomes 0 and 42 becomes 7.
  s.con.setColour(99, -4, 42);
  EXPECT_EQ(s.con.foreground(), 31);
  EXPECT_EQ(s.con.background(), 0);
  EXPECT_EQ(s.con.screen().border, 7);
}

TEST_F(ScreenTest, ControlBytesAreShownAsQuestionMarks) {
  s.con.locate(3, 1);
  // Each control byte becomes exactly one '?', so 9 bytes take 9 columns and the fit rule counts
  // correctly. The "[2J" stays as plain text because its ESC is gone. The drawing glyphs below are
  // not replaced.
  s.con.printText("A\x1b[2J\a\x7f\x01Z");
  EXPECT_EQ(s.trimmedRow(3), "A?[2J???Z");
  s.con.locate(4, 1);
  const std::string drawing{glyph::kDoubleDownRight, glyph::kDoubleHorizontal, glyph::kDarkShade};
  s.con.printText(drawing);
  EXPECT_EQ(s.row(4, 1, 3), drawing);
}

TEST_F(ScreenTest, OddArgumentsAreHarmless) {
  s.con.locate(5, 5);
  s.con.spaces(-3);
  // From column 5, column 1 lies to the left, so the cursor goes to row 6. The next tab then moves
  // along that row to column 80.
  s.con.tab(0);    // column 1: ends the line
  s.con.tab(500);  // column 80
  expectCursor(6, 80);
  s.con.spaces(1000000);  // scrolls the blanks through, no hang
  EXPECT_EQ(s.trimmedRow(25), "");
  EXPECT_EQ(s.row(1, 1, 0), "");
  // Reading outside the screen gives less text instead of failing: a row that does not exist is
  // empty, and 10 columns from column 78 are cut to 3.
  EXPECT_EQ(s.row(30), "");
  EXPECT_EQ(s.row(1, 78, 10), "   ");
}

TEST_F(ScreenTest, PresentsBeforeEveryKeyWait) {
  s.keys.type("ab");
  const long before = s.keys.presentCount();
  EXPECT_EQ(s.con.waitKey(), Key::character('a'));
  EXPECT_EQ(s.keys.presentCount(), before + 1);
  EXPECT_EQ(s.con.waitKey(), Key::character('b'));
  EXPECT_EQ(s.keys.presentCount(), before + 2);
  expectCursor(1, 1);  // no echo, the cursor stays
  EXPECT_EQ(s.trimmedRow(1), "");
}

TEST_F(ScreenTest, WaitKeyReturnsBreakButEndsOnTheWaysOut) {
  s.keys.push(KeyCode::Break);
  // Here Break is handed to the caller as a key, while lineInput ends the session on it.
  EXPECT_EQ(s.con.waitKey().code, KeyCode::Break);
  for (KeyCode way : {KeyCode::EndOfInput, KeyCode::Terminate, KeyCode::HangUp}) {
    s.keys.push(way);
    try {
      s.con.waitKey();
      ADD_FAILURE() << "no SessionEnded";
    } catch (const SessionEnded& e) {
      EXPECT_EQ(e.cause, way);
    }
  }
  EXPECT_FALSE(s.run([](Console& con, SizingCase&) { con.waitKey(); }));  // keys ran out
}

TEST_F(ScreenTest, TonesAreQueuedThroughTheBackEnd) {
  // Both calls return without a key being read, and the records keep the order of the calls.
  s.con.tone(1000, 10);
  s.con.tone(700, 10);
  EXPECT_EQ(s.keys.tones(), (std::vector<ToneRecord>{{1000, 10}, {700, 10}}));
}

struct ClockCase {
  LocalTime time;
  const char* date;
  const char* clock;
};

// Time is rounded to the nearest second: 499 ms stays at 15 and 500 ms gives 16. The carry goes
// through minutes and hours, so 12:34:59.600 becomes 12:35:00.
TEST(ConsoleClock, DateAndTimeTexts) {
  const ClockCase cases[] = {
      {{2026, 12, 22, 9, 30, 15, 0}, "12-22-2026", "09:30:15"},
      {{2026, 1, 2, 9, 30, 15, 499}, "01-02-2026", "09:30:15"},
      {{2026, 1, 2, 9, 30, 15, 500}, "01-02-2026", "09:30:16"},
      {{2026, 1, 2, 12, 34, 59, 600}, "01-02-2026", "12:35:00"},
      {{2026, 1, 2, 9, 59, 59, 500}, "01-02-2026", "10:00:00"},
      {{1980, 1, 1, 0, 0, 0, 0}, "01-01-1980", "00:00:00"},
      // The date is not advanced, so neither is the time past midnight.
      {{2026, 12, 31, 23, 59, 59, 700}, "12-31-2026", "23:59:59"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.date) + " " + c.clock);
    MemoryBackend backend;
    Console con(backend);
    // Set after con is built, so the Console has to ask the back end at the time of the call and
    // must not keep a time from its construction.
    backend.setTime(c.time);
    EXPECT_EQ(con.dateText(), c.date);
    EXPECT_EQ(con.timeText(), c.clock);
  }
}

// A message written over a longer one: what is left of the longer one is
// blanked in normal colours, up to the first cell that is not reverse video.
TEST(Screen, BlankEarlierMessageTailClearsOnlyTheRestOfTheLongerMessage) {
  test::Session s;
  s.con.locate(22, 1);
  s.con.printReverse("VALUE > 0.75 PIPE I.D.--REENTER");
  s.con.printText(" kept");
  s.con.locate(22, 1);
  s.con.printBlinkingReverse("ILLEGAL VALUE");
  // The first message fills columns 1 to 31 and the second 1 to 13, so columns 14 to 31 are to be
  // blanked. The text " kept" begins in column 32 in normal colours and stops the blanking.
  s.con.blankEarlierMessageTail();
  EXPECT_EQ(s.row(22, 1, 36), "ILLEGAL VALUE                   kept");
  for (int column = 14; column <= 31; ++column) {
    EXPECT_EQ(s.cell(22, column).fg, kLightGrey) << column;
    EXPECT_EQ(s.cell(22, column).bg, kBlack) << column;
  }
  // The blanking starts at the cursor and leaves it there, so printing can go on right behind the
  // message.
  EXPECT_EQ(s.con.cursorColumn(), 14);
  EXPECT_EQ(s.con.foreground(), kLightGrey);
}

}  // namespace
}  // namespace orifice
