// Scripted sessions of the pipe, plate, tap, differential and bore dialogs.
#include "dialogue/pipe_dialogs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "calc/rounding.h"
#include "dialogue/dialog_test_support.h"

namespace orifice::test {
namespace {

// For dialogs whose screen and limits depend on nothing entered earlier; the case keeps its
// default values.
void noSetup(SizingCase&) {}
void sixInchPipe(SizingCase& c) { c.nominalPipeSizeIn = 6; }
// Gives a bore limit of 0.75 x 4.026 = 3.0195, a product that does not come out even, so the tests
// can tell apart values right beside it.
void pipeId4026(SizingCase& c) {
  c.option = 2;
  c.nominalPipeSizeIn = 4;
  c.pipeIdIn = 4.026f;
}

// Each row gives a label, the setup, the dialog, the texts with their row and column, and the
// entry row. The entry row is two below the last text, which leaves one empty line: texts ending
// on row 13 put the entry on 15, those ending on 16 put it on 18.
TEST(PipeDialogScreens, EachDialogDrawsItsTitleHintsEmptyLineAndEntry) {
  const std::vector<DialogScreen> screens = {
      {"pipe size", noSetup, askPipeSize,
       {{12, 20, "INPUT NOMINAL PIPE SIZE IN INCHES"}, {13, 25, "( 1, 1.5, 3, 6, ETC.) "}}, 15},
      {"schedule", noSetup, askPipeSchedule,
       {{12, 20, "INPUT NOMINAL PIPE SCHEDULE  "}, {13, 25, "(10, 40, 80, ETC.)"}}, 15},
      // 6 x 1.02 through "##.###".
      {"internal diameter", sixInchPipe, askPipeId,
       {{12, 20, "INPUT ACTUAL PIPE INTERNAL DIAMETER"}, {13, 25, "IN INCHES.  ( 6.120 , ETC.)"}}, 15},
      // 4.026 x 0.45 = 1.8117 through "##.###"; the diameter plain, with its spaces.
      {"bore", pipeId4026, askBoreSize,
       {{12, 20, "INPUT ACTUAL ORIFICE BORE SIZE"},
        {13, 20, "     IN INCHES ( 1.812 , ETC.)"},
        {14, 20, "     (PIPE I.D. =  4.026  INCHES)"}},
       16},
      {"plate material", noSetup, askPlateMaterial,
       {{12, 20, "CHOOSE PLATE MATERIAL--"},
        {14, 25, "1.  304/316 STAINLESS STEEL"},
        {15, 25, "2.  CARBON STEEL"},
        {16, 25, "3.  MONEL"}},
       18},
      {"tap location", noSetup, askTapLocation,
       {{12, 20, "CHOOSE TAP LOCATION--"}, {14, 25, "1.  FLANGE TAPS"}, {15, 25, "2.  PIPE TAPS (2.5 & 8 DIA.)"}},
       17},
      {"max differential", noSetup, askMaxDiff, {{12, 20, "INPUT MAXIMUM DIFFERENTIAL INCHES W.C."}}, 14},
  };
  for (const DialogScreen& expected : screens) expectDialogScreen(expected);
}

TEST(PipeDialogScreens, LargeSizesOverflowTheHintMaskWithAPercentSign) {
  DialogSession s;
  s.sizingCase.nominalPipeSizeIn = 120;  // 122.4 does not fit "##.###"
  // No answer is typed, so the dialog draws its screen, runs out of keys at the entry and returns
  // false. The hint can then be read as the user would first see it.
  ASSERT_FALSE(s.ask(askPipeId));
  EXPECT_TRUE(s.textAt(13, 25, "IN INCHES.  (%122.400 , ETC.)")) << s.dump();
}

TEST(PipeDialogBounds, PipeSizeGreaterThanZero) {
  // Only the leading number of an answer counts, so "1.5 INCH" is stored as 1.5. Text without a
  // number and an empty answer both read as 0, which this dialog refuses because a size must be
  // above zero.
  expectNumberCases({"pipe size", noSetup, askPipeSize, &SizingCase::nominalPipeSizeIn, "ILLEGAL VALUE -- REENTER",
                     {{"0", kRefused},
                      {"-1", kRefused},
                      {"ABC", kRefused},
                      {"", kRefused},
                      {"0.125", 0.125f},
                      {"6", 6.0f},
                      {"1.5 INCH", 1.5f},
                      // Would be stored as 0 or infinity.
                      {"1E-50", kRefused},
                      {"1E-40", kRefused},
                      {"1E39", kRefused},
                      {"3.3E38", kRefused}},
                     15});
}

TEST(PipeDialogBounds, ScheduleAndMaxDifferentialTakeAnyNumber) {
  // With no range to check, an answer that is not a number is stored as 0 and a negative one is
  // kept. Only a value too large for a float, such as 1E39, is refused.
  expectNumberCases({"schedule", noSetup, askPipeSchedule, &SizingCase::pipeSchedule, "ILLEGAL VALUE -- REENTER",
                     {{"40", 40.0f}, {"ABC", 0.0f}, {"-10", -10.0f}, {"1E39", kRefused}},
                     15});
  expectNumberCases({"max differential", noSetup, askMaxDiff, &SizingCase::maxDiffInWc, "ILLEGAL VALUE -- REENTER",
                     {{"100", 100.0f}, {"0", 0.0f}, {"-5", -5.0f}, {"", 0.0f}, {"1E39", kRefused}},
                     14});
}

TEST(PipeDialogBounds, InternalDiameterWithin08And12TimesTheNominalSize) {
  // For a 10 inch pipe the limits come out as exactly 8 and 12, and both ends are allowed. 1E300
  // gets the same message as 12.01: a number too big for a float is still reported as a
  // disagreement with the pipe size.
  expectNumberCases({"10 inch", [](SizingCase& c) { c.nominalPipeSizeIn = 10; }, askPipeId, &SizingCase::pipeIdIn,
                     "VALUE DOES NOT AGREE WITH  10  INCH PIPE",
                     {{"8", 8.0f}, {"12", 12.0f}, {"7.99", kRefused}, {"12.01", kRefused}, {"10.02", 10.02f},
                      {"0", kRefused}, {"1E300", kRefused}},
                     15});
  // The bounds are products in single precision: 6 x 0.8f is a little above 4.8,
  // and 6 x 1.2f a little above 7.2.
  expectNumberCases({"6 inch", sixInchPipe, askPipeId, &SizingCase::pipeIdIn, "VALUE DOES NOT AGREE WITH  6  INCH PIPE",
                     {{"4.8", kRefused},
                      {exactText(6.0f * 0.8f), 6.0f * 0.8f},
                      {exactText(std::nextafter(static_cast<double>(6.0f * 0.8f), 0.0)), kRefused},
                      {"7.2", 7.2f},
                      {exactText(6.0f * 1.2f), 6.0f * 1.2f},
                      {exactText(std::nextafter(static_cast<double>(6.0f * 1.2f), 10.0)), kRefused},
                      {"6.065", 6.065f}},
                     15});
  // The limits here are about 0.8 and 1.2, so 1.3 is too wide and 1.049 fits.
  expectNumberCases({"1 inch", [](SizingCase& c) { c.nominalPipeSizeIn = 1; }, askPipeId, &SizingCase::pipeIdIn,
                     "VALUE DOES NOT AGREE WITH  1  INCH PIPE", {{"1.3", kRefused}, {"1.049", 1.049f}}, 15});
}

// 0.75 x 4 is exactly 3 in single precision, so the cases at this bound need no allowance for
// rounding.
void fourInchBore(SizingCase& c) {
  c.option = 3;
  c.pipeIdIn = 4;
}

// 5.5 is above 0.75 of the pipe; x then reads as 0. The second, shorter
// message stands alone on row 22, and after Enter the entry row shows only the
// answer taken, not the tail of the refused 5.5 typed there before.
TEST(PipeDialogRefusals, ShortMessageAfterALongOneAndAShortAnswerAfterARefusedLongOne) {
  DialogSession s;
  fourInchBore(s.sizingCase);
  s.keys.typeLine("5.5");
  s.keys.typeLine("x");
  EXPECT_FALSE(s.ask(askBoreSize));  // the keys run out at the third question
  // The first message has 31 characters and this one 22, so without clearing, columns 23 to 31
  // would still show the tail of the first. The 18 blanks check the row as far as column 40.
  EXPECT_EQ(s.row(kMessageRow, 1, 40), "ILLEGAL VALUE--REENTER" + std::string(18, ' ')) << s.dump();
  // Column 23 is the first one after the short message. It has to be back in normal colours too,
  // not just blank.
  EXPECT_TRUE(s.isNormal(kMessageRow, 23)) << s.dump();

  DialogSession t;
  fourInchBore(t.sizingCase);
  ASSERT_TRUE(t.ask(askBoreSize, {"5.5", "2"}));
  EXPECT_EQ(t.sizingCase.boreIn, 2.0f);
  // The answer starts in column 22, after the question mark and a space. If the refused 5.5 were
  // left under it, this would read "? 2.5".
  EXPECT_EQ(t.row(16, 20, 6), "? 2   ") << t.dump();
}

// While the next answer is typed, the refused one stays visible to its right.
TEST(PipeDialogRefusals, RefusedAnswerStaysVisibleWhileTheNextIsTyped) {
  DialogSession s;
  fourInchBore(s.sizingCase);
  s.keys.typeLine("5.5");
  // No Enter follows, so the entry is still open when the keys run out. The 2 has replaced only
  // the first character of 5.5, which is why the row reads 2.5.
  s.keys.type("2");
  EXPECT_FALSE(s.ask(askBoreSize));
  EXPECT_EQ(s.row(16, 20, 6), "? 2.5 ") << s.dump();
}

TEST(PipeDialogBounds, BoreUpTo075TimesThePipeDiameterRoundedToFourDecimals) {
  // The limit is applied to the number as typed, before rounding. 3.00001 would round to an
  // acceptable 3.0000 but is refused all the same.
  expectNumberCases({"bore above", fourInchBore, askBoreSize, &SizingCase::boreIn, "VALUE > 0.75 PIPE I.D.--REENTER",
                     {{"3", 3.0f}, {"3.0001", kRefused}, {"3.00001", kRefused}, {"4", kRefused}, {"1E300", kRefused}},
                     16});
  // A bore is refused here when it is not positive or when four decimals turn it into 0: 0.00004
  // becomes 0.0000, while 0.00006 becomes 0.0001 and is taken.
  expectNumberCases({"bore not positive", fourInchBore, askBoreSize, &SizingCase::boreIn, "ILLEGAL VALUE--REENTER",
                     {{"0", kRefused},
                      {"-1", kRefused},
                      {"", kRefused},
                      // Would round to 0, which reads as "no bore".
                      {"0.00004", kRefused},
                      {"0.00006", 0.0001f}},
                     16});
  // What is stored is the rounded bore, not the typed one. 2.99996 is below the limit of 3 and
  // rounds up to exactly 3, which is still allowed.
  expectNumberCases({"bore rounding", fourInchBore, askBoreSize, &SizingCase::boreIn, "",
                     {{"1.23456", roundFraction4(1.23456f)},
                      {"1.23454", roundFraction4(1.23454f)},
                      {"2.99996", 3.0f},
                      {"2.5", 2.5f}},
                     16});
  // No bore of four decimals fits a pipe this narrow: a positive bore is taken,
  // stored as 0, rather than asked for without end.
  expectNumberCases({"bore in a pipe too narrow for any bore",
                     [](SizingCase& c) {
                       // The limit is 0.75 x 0.00005 = 0.0000375. Every bore up to that rounds to
                       // 0.0000, so refusing zero results here would leave no answer the dialog
                       // could accept.
                       c.option = 2;
                       c.pipeIdIn = 0.00005f;
                     },
                     askBoreSize, &SizingCase::boreIn, "ILLEGAL VALUE--REENTER",
                     {{"0.00003", 0.0f}, {"0", kRefused}, {"-1", kRefused}},
                     16});
  // The narrowest pipe that takes the smallest bore still refuses one that rounds to 0.
  expectNumberCases({"bore in the narrowest pipe with a bore",
                     [](SizingCase& c) {
                       // The limit is 0.75 x 0.00007 = 0.0000525, just enough to admit 0.00005,
                       // which rounds up to 0.0001. As an acceptable answer exists, the exception
                       // for narrower pipes does not apply and 0.00004 is refused.
                       c.option = 2;
                       c.pipeIdIn = 0.00007f;
                     },
                     askBoreSize, &SizingCase::boreIn, "ILLEGAL VALUE--REENTER",
                     {{"0.00004", kRefused}, {"0.00005", 0.0001f}},
                     16});
  // 0.75 x 4.026 in single precision is the bound.
  const float boundIn = 4.026f * 0.75f;
  // The next double above the product is refused, which shows that the typed value is compared
  // before it is narrowed to a float. 3.0195 passes because the float product lies slightly above
  // it.
  expectNumberCases({"bore bound product", pipeId4026, askBoreSize, &SizingCase::boreIn,
                     "VALUE > 0.75 PIPE I.D.--REENTER",
                     {{exactText(std::nextafter(static_cast<double>(boundIn), 10.0)), kRefused},
                      {"3.0195", 3.0195f}},
                     16});
}

struct MenuCase {
  std::string typed;
  std::string stored;  // empty: refused
};

// Runs each answer in a new session, so neither a stored field nor a message can carry over from
// the case before. A refused answer must leave the field empty and its message on the screen, with
// the dialog still waiting for input.
void expectMenuCases(const char* label, Dialog dialog, std::string SizingCase::*field, const std::string& message,
                     const std::vector<MenuCase>& cases) {
  for (const MenuCase& entry : cases) {
    SCOPED_TRACE(std::string(label) + " typed [" + entry.typed + "]");
    DialogSession s;
    const bool returned = s.ask(dialog, {entry.typed});
    if (!entry.stored.empty()) {
      ASSERT_TRUE(returned) << s.dump();
      EXPECT_EQ(s.sizingCase.*field, entry.stored);
      // A dialog that accepts its answer leaves the cursor at the start of a line, as it would be
      // after Enter.
      EXPECT_EQ(s.con.cursorColumn(), 1);
    } else {
      ASSERT_FALSE(returned);
      expectMessage(s, message);
      EXPECT_EQ(s.sizingCase.*field, "");
    }
  }
}

TEST(PipeDialogMenus, PlateMaterialByTheRoundedChoice) {
  // Halves round up: 0.5 selects 1 and 2.5 selects 3, where rounding halves to even would give 0
  // and 2. 3.5 becomes 4 and is refused. 40000 and 1E300 check that choices far outside the menu
  // are refused like any other.
  expectMenuCases("plate", askPlateMaterial, &SizingCase::plateMaterial, "ENTER 1,2, OR 3",
                  {{"1", "304/316 SS"},
                   {"0.5", "304/316 SS"},
                   {"1.49", "304/316 SS"},
                   {"2", "CARBON STEEL"},
                   {"2.5", "MONEL"},
                   {"3", "MONEL"},
                   {"0.4", ""},
                   {"3.5", ""},
                   {"-1", ""},
                   {"40000", ""},
                   {"1E300", ""},
                   {"", ""}});
}

TEST(PipeDialogMenus, TapLocationByTheRoundedChoice) {
  // The same rounding with two choices: 1.5 becomes 2 and 2.4 stays 2, but 2.5 becomes 3, which is
  // not on this menu.
  expectMenuCases("taps", askTapLocation, &SizingCase::tapLocation, "ENTER 1 OR 2 PLEASE",
                  {{"1", "FLANGE"},
                   {"0.5", "FLANGE"},
                   {"1.5", "PIPE TAPS"},
                   {"2.4", "PIPE TAPS"},
                   {"2.5", ""},
                   {"-1", ""},
                   {"0", ""},
                   {"-1E300", ""}});
}

// Review edits: the cursor at row 12 of a cleared screen, a complete pipe.
struct PipeCase : DialogSession {
  // With every pipe field already filled in, a changed value makes the dialogs that depend on it
  // run again. Both bores lie below the limit of 3.0195 for this diameter.
  explicit PipeCase(int option) {
    sizingCase.option = option;
    sizingCase.nominalPipeSizeIn = 4;
    sizingCase.pipeSchedule = 40;
    sizingCase.pipeIdIn = 4.026f;
    // Option 1 gets a bore that no test types as an answer, so a test can tell that it was left
    // alone.
    sizingCase.boreIn = option == 1 ? 2.1234f : 2.0f;
  }
};

TEST(PipeDialogChains, NominalSizeRunsScheduleInternalDiameterAndBore) {
  {
    PipeCase s(2);
    // False means that a further question came up after the last answer. Each block types one or
    // more answers further, and so stops at the next dialog of the chain.
    ASSERT_FALSE(s.ask(askPipeSize, {"6"}));
    EXPECT_EQ(s.sizingCase.nominalPipeSizeIn, 6.0f);
    EXPECT_TRUE(s.textAt(12, 20, "INPUT NOMINAL PIPE SCHEDULE  ")) << s.dump();
    EXPECT_EQ(s.row(15, 20, 4), "?   ") << "the size entry was cleared\n" << s.dump();
  }
  {
    PipeCase s(2);
    ASSERT_FALSE(s.ask(askPipeSize, {"6", "80"}));
    EXPECT_EQ(s.sizingCase.pipeSchedule, 80.0f);
    // The hint now comes from the pipe table. With no entry for the size and schedule it would be
    // 6 x 1.02 = 6.120, as in the screen test above.
    EXPECT_TRUE(s.textAt(13, 25, "IN INCHES.  ( 5.761 , ETC.)")) << s.dump();  // the table's 6" schedule 80
    EXPECT_EQ(s.row(15, 20, 4), "?   ") << "the schedule entry was cleared\n" << s.dump();
  }
  {
    // The old diameter no longer agrees: refused until one that agrees is typed,
    // then the bore must fit the new diameter.
    PipeCase s(2);
    // A 6 inch pipe allows about 4.8 to 7.2, so 4.026 is refused and 5.761 taken. The answers then
    // run out at the bore question.
    ASSERT_FALSE(s.ask(askPipeSize, {"6", "80", "4.026", "5.761"}));
    EXPECT_EQ(s.sizingCase.pipeIdIn, 5.761f);
    EXPECT_TRUE(s.textAt(14, 20, "     (PIPE I.D. =  5.761  INCHES)")) << s.dump();
    EXPECT_TRUE(s.rowBlank(22)) << "the diameter message went with the cleared rows\n" << s.dump();
  }
  {
    PipeCase s(3);
    // Here the chain is complete. The new limit is 0.75 x 5.761, about 4.32, so a bore of 3.5 is
    // accepted and control returns to the caller.
    ASSERT_TRUE(s.ask(askPipeSize, {"6", "80", "5.761", "3.5"}));
    EXPECT_EQ(s.sizingCase.boreIn, 3.5f);
  }
}

TEST(PipeDialogChains, ANewDiameterAsksForTheBoreAgainForOptions2And3Only) {
  for (int option : {2, 3}) {
    SCOPED_TRACE(option);
    PipeCase s(option);
    // 3.5 agrees with the 4 inch size and lowers the bore limit to 2.625. So 2.7 is refused,
    // although the old diameter would have allowed it, and 2.5 is taken.
    ASSERT_TRUE(s.ask(askPipeId, {"3.5", "2.7", "2.5"}));
    EXPECT_EQ(s.sizingCase.pipeIdIn, 3.5f);
    expectMessage(s, "VALUE > 0.75 PIPE I.D.--REENTER");
    EXPECT_EQ(s.sizingCase.boreIn, 2.5f);
  }
  PipeCase s(1);
  // One answer is enough for option 1. A bore question would have run out of keys and returned
  // false.
  ASSERT_TRUE(s.ask(askPipeId, {"3.5"}));
  EXPECT_EQ(s.sizingCase.boreIn, 2.1234f);
  EXPECT_TRUE(s.textAt(12, 20, "INPUT ACTUAL PIPE INTERNAL DIAMETER"));
}

TEST(PipeDialogChains, ScheduleRunsTheDiameterDialog) {
  PipeCase s(1);
  // 3.826 lies between 3.2 and 4.8, the limits for the unchanged 4 inch size, so the diameter
  // dialog takes it at once.
  ASSERT_TRUE(s.ask(askPipeSchedule, {"80", "3.826"}));
  EXPECT_EQ(s.sizingCase.pipeSchedule, 80.0f);
  EXPECT_EQ(s.sizingCase.pipeIdIn, 3.826f);
}

// The case starts without pipe data, unlike PipeCase, so the later fields are still unset when
// each answer is given. The caller is then left to ask the questions in order, and no dialog
// starts the next one itself.
TEST(PipeDialogChains, FirstPassRunsNoDependentDialog) {
  DialogSession s;
  s.sizingCase.option = 2;
  const std::pair<Dialog, const char*> steps[] = {{askPipeSize, "4"}, {askPipeSchedule, "40"}, {askPipeId, "4.026"}};
  for (const auto& [dialog, typed] : steps) {
    // The dialogs draw from the cursor position, so each step needs the cursor back on row 12 with
    // the rows below cleared.
    s.con.locate(12, 1);
    s.con.clearToBottom();
    // Just one answer is supplied per dialog, so an unwanted follow-up question would find no keys
    // and fail here.
    ASSERT_TRUE(s.ask(dialog, {typed})) << s.dump();
  }
  EXPECT_EQ(s.sizingCase.pipeIdIn, 4.026f);
}

}  // namespace
}  // namespace orifice::test
