// Line input as the user types it: prompt, echo, editing keys, refused keys,
// the answer taken from the line and "?Redo from start".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/line_editor.h"
#include "console/memory_backend.h"
#include "text/numbers.h"
#include "support/session.h"

namespace orifice {
namespace {

// One refused key leaves these two records in this order. Two refused keys leave the pair twice.
const std::vector<ToneRecord> kBeep{{1000, 1}, {500, 1}};

// GoogleTest builds a new fixture for each test, so s starts with no keys, tones or text from
// another test. Tests that loop over cases create their own Session for the same reason. Keys have
// to be queued before the input call, because lineInput reads until Enter and throws SessionEnded
// when the queue runs dry.
class LineInputTest : public ::testing::Test {
 protected:
  // Runs one line input from (12, 20) and returns its answer.
  std::string answer() {
    // The prompt "? " takes columns 20 and 21, so the first typed character stands in column 22.
    // The column checks in the tests count from there.
    s.con.locate(12, 20);
    return s.con.lineInput();
  }
  void expectCursor(int r, int c) {
    // The dump is only built when the check fails, so it costs nothing in a passing run.
    EXPECT_EQ(s.con.cursorRow(), r) << s.dump();
    EXPECT_EQ(s.con.cursorColumn(), c) << s.dump();
  }
  void push(std::initializer_list<KeyCode> codes) {
    for (KeyCode k : codes) s.keys.push(k);
  }
  test::Session s;
};

TEST_F(LineInputTest, PromptEchoAndEnter) {
  s.keys.typeLine("12.5");
  EXPECT_EQ(answer(), "12.5");
  EXPECT_EQ(s.row(12, 20, 7), "? 12.5 ");
  expectCursor(13, 1);
  EXPECT_TRUE(s.keys.tones().empty());
}

// The prompt uses 2 of the 10 columns in shown, which leaves 8 for text. The trailing blanks
// matter: they prove that a deleted character is also gone from the screen.
struct EditCase {
  const char* name;
  std::vector<Key> keys;  // Enter is added
  const char* answer;
  const char* shown;  // row 12 from column 20, 10 columns
};

// The cast keeps a char above 0x7f from being sign-extended into a huge character value.
Key ch(char c) { return Key::character(static_cast<unsigned char>(c)); }
Key k(KeyCode code) { return Key::named(code); }

TEST_F(LineInputTest, EditingKeys) {
  // After A, B, C the cursor stands behind the C, and two Lefts put it on the B. With Insert on, X
  // and Y push the B along: AXYBC. Toggled back after the X, Y replaces the B: AXYC. CtrlEnd drops
  // the character under the cursor too: with ABCDE and three Lefts the cursor is on the C, and AB
  // remains.
  const EditCase cases[] = {
      {"overtype", {ch('A'), ch('B'), ch('C'), k(KeyCode::Left), k(KeyCode::Left), ch('X')}, "AXC", "? AXC     "},
      {"insert",
       {ch('A'), ch('B'), ch('C'), k(KeyCode::Left), k(KeyCode::Left), k(KeyCode::Insert), ch('X'), ch('Y')},
       "AXYBC",
       "? AXYBC   "},
      {"insert toggled back",
       {ch('A'), ch('B'), ch('C'), k(KeyCode::Left), k(KeyCode::Left), k(KeyCode::Insert), ch('X'),
        k(KeyCode::Insert), ch('Y')},
       "AXYC",
       "? AXYC    "},
      {"backspace", {ch('A'), ch('B'), ch('C'), k(KeyCode::Backspace)}, "AB", "? AB      "},
      {"backspace mid-line",
       {ch('A'), ch('B'), ch('C'), k(KeyCode::Left), k(KeyCode::Backspace)},
       "AC",
       "? AC      "},
      {"backspace at start", {k(KeyCode::Backspace), ch('A')}, "A", "? A       "},
      {"delete", {ch('A'), ch('B'), ch('C'), k(KeyCode::Left), k(KeyCode::Left), k(KeyCode::Delete)}, "AC",
       "? AC      "},
      {"delete at end", {ch('A'), ch('B'), k(KeyCode::Delete)}, "AB", "? AB      "},
      {"end", {ch('A'), ch('B'), ch('C'), k(KeyCode::Left), k(KeyCode::Left), k(KeyCode::End), ch('D')}, "ABCD",
       "? ABCD    "},
      {"ctrl+end",
       {ch('A'), ch('B'), ch('C'), ch('D'), ch('E'), k(KeyCode::Left), k(KeyCode::Left), k(KeyCode::Left),
        k(KeyCode::CtrlEnd)},
       "AB",
       "? AB      "},
      {"escape", {ch('A'), ch('B'), ch('C'), k(KeyCode::Escape), ch('X')}, "X", "? X       "},
      {"left at start, right at end",
       {k(KeyCode::Left), ch('A'), ch('B'), k(KeyCode::Right), ch('C')},
       "ABC",
       "? ABC     "},
      {"right within the line",
       {ch('A'), ch('B'), ch('C'), k(KeyCode::Left), k(KeyCode::Left), k(KeyCode::Right), ch('X')},
       "ABX",
       "? ABX     "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Text left on row 12 by the case before would spoil the blanks expected in shown, and its
    // tones would be counted again.
    test::Session fresh;
    for (const Key& key : c.keys) fresh.keys.push(key);
    fresh.keys.push(KeyCode::Enter);
    fresh.con.locate(12, 20);
    EXPECT_EQ(fresh.con.lineInput(), c.answer);
    EXPECT_EQ(fresh.row(12, 20, 10), c.shown) << fresh.dump();
    // Backspace and Left at the start, and Delete and Right at the end, do nothing but are not
    // refused: they stay silent, unlike the keys in RefusedKeysBeepAndChangeNothing.
    EXPECT_TRUE(fresh.keys.tones().empty());
  }
}

TEST_F(LineInputTest, CursorFollowsTheEditingKeys) {
  s.keys.type("ABCD");
  push({KeyCode::Left, KeyCode::Left});
  s.con.locate(12, 20);
  // No Enter is queued, so the input ends when the keys run out and run returns false. That leaves
  // the cursor where editing put it: ABCD fills columns 22 to 25, the cursor is at 26, and two
  // Lefts bring it to 24.
  EXPECT_FALSE(s.run([](Console& con, SizingCase&) { con.lineInput(); }));
  expectCursor(12, 24);  // on the C
}

TEST_F(LineInputTest, RefusedKeysBeepAndChangeNothing) {
  // The character 0x1b is not the same as KeyCode::Escape: the named key empties the line, the
  // character is refused like other unprintable ones.
  const Key refused[] = {k(KeyCode::Home),     k(KeyCode::CtrlHome), k(KeyCode::Up),       k(KeyCode::Down),
                         k(KeyCode::CtrlLeft), k(KeyCode::CtrlRight), k(KeyCode::CtrlEnter), k(KeyCode::Tab),
                         k(KeyCode::PageUp),   k(KeyCode::PageDown), k(KeyCode::Function), k(KeyCode::Unknown),
                         Key::character(U'\u00e9'), Key::character(0x1b), Key::character(0x7f)};
  for (const Key& key : refused) {
    SCOPED_TRACE(static_cast<int>(key.code));
    test::Session fresh;
    fresh.keys.type("AB");
    fresh.keys.push(KeyCode::Left);
    fresh.keys.push(key);
    // Left has put the cursor on the B, so X replaces it and gives AX. Had the refused key moved
    // the cursor, changed the text or switched to inserting, the answer would differ.
    fresh.keys.typeLine("X");
    fresh.con.locate(12, 20);
    EXPECT_EQ(fresh.con.lineInput(), "AX");
    EXPECT_EQ(fresh.keys.tones(), kBeep);
    EXPECT_EQ(fresh.row(12, 20, 5), "? AX ");
  }
}

TEST_F(LineInputTest, At255CharactersTheLineTakesNoMore) {
  const std::string full(LineEditor::kMaxLength, 'A');
  s.keys.type(full);
  s.keys.type("B");  // refused
  // Left puts the cursor on the last A. The refused C leaves it there, so D later replaces that A
  // and the length stays at the limit.
  push({KeyCode::Left, KeyCode::Insert});
  s.keys.type("C");  // refused: inserting would lengthen the line
  push({KeyCode::Insert});
  s.keys.typeLine("D");  // overtyping is fine
  // Starting at the top leaves room for the whole line: 2 prompt columns and 255 characters are
  // 257 cells, three full rows and 17 columns of a fourth.
  s.con.locate(1, 1);
  const std::string text = s.con.lineInput();
  EXPECT_EQ(text, std::string(LineEditor::kMaxLength - 1, 'A') + "D");
  EXPECT_EQ(s.keys.tones(), (std::vector<ToneRecord>{{1000, 1}, {500, 1}, {1000, 1}, {500, 1}}));
}

TEST_F(LineInputTest, AnEarlierAnswerStaysVisibleButIsNotPartOfTheLine) {
  s.con.locate(12, 20);
  s.con.printText("? 123456");
  s.keys.typeLine("9");
  // The 9 replaces only the 1 on the screen. The answer comes from the keys typed, not from the
  // cells of the row, so 23456 is not part of it.
  EXPECT_EQ(answer(), "9");
  EXPECT_EQ(s.row(12, 20, 8), "? 923456");
  expectCursor(13, 1);
}

// An answer typed again at the same place: the earlier one shows to the right
// while typing, and Enter blanks what is left of it, so the row shows the
// line that was taken. (A text that was printed there, not typed, stays: see
// AnEarlierAnswerStaysVisibleButIsNotPartOfTheLine.)
TEST_F(LineInputTest, EnterBlanksWhatIsLeftOfAnEarlierAnswerAtTheSamePlace) {
  s.keys.typeLine("5.5");
  EXPECT_EQ(answer(), "5.5");
  s.keys.type("4");
  s.con.locate(12, 20);
  // Without Enter nothing is blanked yet: the 4 covers the first 5 of "5.5" and the rest of the
  // old answer still shows.
  EXPECT_THROW(s.con.lineInput(), SessionEnded);  // the keys ran out while typing
  EXPECT_EQ(s.row(12, 20, 6), "? 4.5 ");

  test::Session t;
  t.keys.typeLine("123456");
  t.keys.typeLine("4");
  t.con.locate(12, 20);
  EXPECT_EQ(t.con.lineInput(), "123456");
  // Enter moved the cursor to row 13, so it has to be put back for the second input to count as
  // the same place.
  t.con.locate(12, 20);
  EXPECT_EQ(t.con.lineInput(), "4");
  EXPECT_EQ(t.row(12, 20, 9), "? 4      ") << t.dump();

  // An earlier answer long enough to run on to the next row is blanked there too.
  test::Session u;
  // With the prompt in columns 20 and 21, row 12 holds 59 of the 70 characters and row 13 the
  // other 11. Taking "B" therefore has to blank cells on both rows.
  const std::string longAnswer(70, 'A');
  u.keys.typeLine(longAnswer);
  u.keys.typeLine("B");
  u.con.locate(12, 20);
  EXPECT_EQ(u.con.lineInput(), longAnswer);
  u.con.locate(12, 20);
  EXPECT_EQ(u.con.lineInput(), "B");
  EXPECT_EQ(u.trimmedRow(12), std::string(19, ' ') + "? B") << u.dump();
  EXPECT_EQ(u.trimmedRow(13), "") << u.dump();
  EXPECT_EQ(t.con.cursorRow(), 13);
  EXPECT_EQ(t.con.cursorColumn(), 1);
}

TEST_F(LineInputTest, ALongLineWrapsOntoTheNextRow) {
  const std::string text(100, 'W');
  s.keys.typeLine(text);
  s.con.locate(12, 1);
  // The echo goes on from column 80 to the next row: 78 characters fit beside the prompt and 22
  // follow on row 13. Enter leaves from row 13, hence row 14.
  EXPECT_EQ(s.con.lineInput(), text);
  EXPECT_EQ(s.row(12), "? " + std::string(78, 'W'));
  EXPECT_EQ(s.trimmedRow(13), std::string(22, 'W'));
  expectCursor(14, 1);
}

TEST_F(LineInputTest, TheCursorMovesBackAcrossTheRowBoundary) {
  s.keys.type(std::string(80, 'W'));
  // After 80 characters the cursor is on row 13 in column 3. Three Lefts go to index 77, which is
  // column 3 + 77 = 80 on row 12.
  push({KeyCode::Left, KeyCode::Left, KeyCode::Left});
  s.con.locate(12, 1);
  EXPECT_FALSE(s.run([](Console& con, SizingCase&) { con.lineInput(); }));
  expectCursor(12, 80);  // index 77
}

TEST_F(LineInputTest, ALineEndingInColumn80LeavesAnEmptyRowAfterEnter) {
  s.keys.typeLine(std::string(78, 'W'));
  s.con.locate(12, 1);
  // Writing column 80 already moves the cursor to row 13, and Enter then moves it one row further.
  s.con.lineInput();
  EXPECT_EQ(s.row(12), "? " + std::string(78, 'W'));
  EXPECT_EQ(s.trimmedRow(13), "");
  expectCursor(14, 1);
}

TEST_F(LineInputTest, ALongLineOnRow24ScrollsAndEditsStayInPlace) {
  s.con.locate(1, 1);
  // SECOND is the witness for the number of scrolls: after one it would stand on row 1, so an
  // empty row 1 means that both have happened.
  s.con.printText("TOP");
  s.con.locate(2, 1);
  s.con.printText("SECOND");
  const std::string text(100, 'W');
  s.keys.type(text);
  push({KeyCode::Home});  // refused
  // From index 100, 30 Lefts lead to index 70. The line began on row 24 but now begins on row 23,
  // so the editor has to follow the scroll or Backspace would redraw the wrong rows.
  for (int i = 0; i < 30; ++i) s.keys.push(KeyCode::Left);  // back onto the first row of the line
  s.keys.push(KeyCode::Backspace);
  s.keys.push(KeyCode::Enter);
  s.con.locate(24, 1);
  EXPECT_EQ(s.con.lineInput(), std::string(99, 'W'));
  // The line scrolled the screen once while typed and Enter scrolled once more.
  EXPECT_EQ(s.trimmedRow(1), "") << s.dump();
  EXPECT_EQ(s.row(22), "? " + std::string(78, 'W'));
  EXPECT_EQ(s.trimmedRow(23), std::string(21, 'W'));
  EXPECT_EQ(s.trimmedRow(24), "");
  EXPECT_EQ(s.trimmedRow(25), "");
  expectCursor(24, 1);
}

TEST_F(LineInputTest, ACommaAsksForTheLineAgain) {
  s.keys.typeLine("TAR, HEAVY");
  s.keys.typeLine("\"TAR, HEAVY\"");
  EXPECT_EQ(answer(), "TAR, HEAVY");
  EXPECT_EQ(s.row(12, 20, 12), "? TAR, HEAVY");
  EXPECT_EQ(s.trimmedRow(13), "?Redo from start");
  // trimmedRow keeps leading blanks, so this also shows that the new prompt starts in column 1 and
  // not in column 20 again.
  EXPECT_EQ(s.trimmedRow(14), "? \"TAR, HEAVY\"");
  expectCursor(15, 1);
}

TEST_F(LineInputTest, RedoOnRow24Scrolls) {
  s.keys.typeLine("A,B");
  s.keys.typeLine("7");
  s.con.locate(24, 1);
  // Three line ends scroll three times: after the refused line, after the message and after the 7.
  // That takes "? A,B" from row 24 to row 21.
  EXPECT_EQ(s.con.lineInput(), "7");
  EXPECT_EQ(s.trimmedRow(21), "? A,B") << s.dump();
  EXPECT_EQ(s.trimmedRow(22), "?Redo from start");
  EXPECT_EQ(s.trimmedRow(23), "? 7");
  EXPECT_EQ(s.trimmedRow(24), "");
  expectCursor(24, 1);
}

// For a refused line text has no meaning and is left empty.
struct TakeCase {
  const char* line;
  bool accepted;
  const char* text;
};

TEST(TakeInputText, QuotesCommasAndBlanks) {
  // Without an opening quote, blanks at both ends are dropped and a comma refuses the line. Inside
  // quotes both are kept, but after the closing quote only blanks may follow. A quote further in,
  // as in AB"C, is an ordinary character.
  const TakeCase cases[] = {
      {"   50# STEAM   ", true, "50# STEAM"},
      {"", true, ""},
      {"     ", true, ""},
      {"TAR, HEAVY", false, ""},
      {",", false, ""},
      {"12,", false, ""},
      {"\"TAR, HEAVY\"", true, "TAR, HEAVY"},
      {"  \"TAR, HEAVY\"   ", true, "TAR, HEAVY"},
      {"\"  AB  \"", true, "  AB  "},
      {"\"  AB  ", true, "  AB  "},  // no closing quote: to the end, blanks included
      {"\"A\" B", false, ""},
      {"\"A\",B", false, ""},
      {"\"\"", true, ""},
      {"AB\"C", true, "AB\"C"},
      {"mixed Case", true, "mixed Case"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("[") + c.line + "]");
    const auto text = takeInputText(c.line);
    // ASSERT leaves the whole test, so the cases after a wrong verdict are not run.
    ASSERT_EQ(text.has_value(), c.accepted);
    if (text) {
      EXPECT_EQ(*text, c.text);
    }
  }
}

TEST_F(LineInputTest, QuotedTextWithSomethingAfterItIsAskedAgain) {
  s.keys.typeLine("\"A\" B");
  // Blanks after the closing quote are allowed, so this line is taken, and the blanks inside the
  // quotes stay in the answer.
  s.keys.typeLine("\"  A  \"  ");
  EXPECT_EQ(answer(), "  A  ");
  EXPECT_EQ(s.trimmedRow(13), "?Redo from start");
}

TEST_F(LineInputTest, EnterAloneGivesEmptyTextThatReadsAsZero) {
  s.keys.push(KeyCode::Enter);
  const std::string text = answer();
  EXPECT_EQ(text, "");
  EXPECT_EQ(leadingNumber(text), 0.0);
  EXPECT_EQ(s.row(12, 20, 3), "?  ");
  expectCursor(13, 1);
}

TEST_F(LineInputTest, BreakAndTheWaysOutEndTheSession) {
  for (KeyCode way : {KeyCode::Break, KeyCode::EndOfInput, KeyCode::Terminate, KeyCode::HangUp}) {
    SCOPED_TRACE(static_cast<int>(way));
    test::Session fresh;
    fresh.keys.type("12");
    fresh.keys.push(way);
    // These keys tell a missed way out from a noticed one. If the way out were ignored, lineInput
    // would return at this Enter and reach ADD_FAILURE, whereas an empty queue would throw
    // SessionEnded as well.
    fresh.keys.typeLine("3");
    try {
      fresh.con.lineInput();
      ADD_FAILURE() << "no SessionEnded";
    } catch (const SessionEnded& e) {
      EXPECT_EQ(e.cause, way);
    }
  }
  s.keys.type("12\x03");  // Ctrl+C as typed text
  EXPECT_FALSE(s.run([](Console& con, SizingCase&) { con.lineInput(); }));
  // Nothing is left over, so the typed \x03 was itself read as the key that ended the input.
  EXPECT_EQ(s.keys.pendingKeys(), 0u);
}

TEST_F(LineInputTest, TheScreenIsPresentedBeforeEveryKey) {
  s.keys.typeLine("AB");
  const long before = s.keys.presentCount();
  answer();
  // One presentation each for A, B and Enter.
  EXPECT_EQ(s.keys.presentCount(), before + 3);
}

TEST_F(LineInputTest, EchoUsesTheCurrentColours) {
  s.con.setColour(kBlack, kLightGrey);
  s.keys.typeLine("Z");
  answer();
  EXPECT_EQ(s.cell(12, 22), (Cell{'Z', kBlack, kLightGrey}));
  EXPECT_EQ(s.cell(12, 20), (Cell{'?', kBlack, kLightGrey}));
}

TEST_F(LineInputTest, InsertingLastsUntilTheLineEnds) {
  s.keys.push(KeyCode::Insert);
  s.keys.typeLine("A");
  s.keys.type("XY");
  push({KeyCode::Left, KeyCode::Left});
  // If inserting had survived the first Enter, Z would go in before the X and the answer would be
  // ZXY.
  s.keys.typeLine("Z");  // overtypes again on the new line
  EXPECT_EQ(answer(), "A");
  s.con.locate(14, 20);
  EXPECT_EQ(s.con.lineInput(), "ZY");
}

}  // namespace
}  // namespace orifice
