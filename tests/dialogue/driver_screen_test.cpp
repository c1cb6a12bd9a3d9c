// The drivers on the screen: the waiting notice, and the stop as the user sees
// and hears it, for both methods.
#include <gtest/gtest.h>

#include "dialogue/calc_screen.h"
#include "support/calc_cases.h"
#include "support/session.h"

namespace orifice::test {
namespace {

// Runs calcOnScreen in a Session for both calculation methods and checks the text, colours, cursor
// and tones it leaves. The table holds what differs between the methods, and each test walks it
// with a new Session, so no tone or mark carries over. Each outcome variable starts at the
// opposite of the expected value, so a call that never assigned it would fail.
constexpr int kBlinkingReverseFg = kBlink + kBlack;

struct DriverCase {
  const char* name;
  int method;
  // Columns blanked on row 23 counting from column 1: with 60, columns 1 to 60 are spaces and
  // column 61 still holds its mark.
  int blankColumns;
  std::vector<ToneRecord> stopTones;
};

const DriverCase kDrivers[] = {
    {"Spink", CalcMethod::kSpink, 75, {{1000, 10}, {700, 10}}},
    {"Miller", CalcMethod::kMiller, 60, {{1000, 20}}},
};

// Marks on row 23 beyond the banner, to see how far the stop blanks it.
void markRow23(Session& s) {
  s.con.locate(23, 1);
  // 79 marks reach past the wider blanking of 75, so both methods leave a mark to find.
  s.con.printText(std::string(79, '#'));
}

TEST(CalcDrivers, CompletedCalculationLeavesTheWaitingNoticeAndNoTone) {
  for (const DriverCase& d : kDrivers) {
    SCOPED_TRACE(d.name);
    Session s;
    s.sizingCase = gasBoreCase(d.method);
    CalcOutcome outcome = CalcOutcome::Stopped;
    ASSERT_TRUE(s.run([&](Console& con, SizingCase& c) { outcome = calcOnScreen(c, con); }));
    EXPECT_EQ(outcome, CalcOutcome::Completed);
    EXPECT_EQ(s.row(23, 21, 22), "COMPUTING, PLEASE WAIT") << s.dump();
    EXPECT_EQ(s.cell(23, 21).fg, kBlinkingReverseFg);
    EXPECT_EQ(s.cell(23, 21).bg, kLightGrey);
    // The column just left of the notice keeps normal colours: the blinking must not spill over.
    EXPECT_EQ(s.cell(23, 20).fg, kLightGrey);
    EXPECT_EQ(s.con.cursorRow(), 24);
    EXPECT_EQ(s.con.cursorColumn(), 1);
    EXPECT_EQ(s.con.foreground(), kLightGrey);
    EXPECT_EQ(s.con.background(), kBlack);
    EXPECT_TRUE(s.keys.tones().empty());
    EXPECT_GT(s.sizingCase.boreIn, 0.0f);
  }
}

TEST(CalcDrivers, BetaLimitBlanksRow23SoundsTheMethodsTonesAndWarnsOnRow20) {
  for (const DriverCase& d : kDrivers) {
    SCOPED_TRACE(d.name);
    Session s;
    markRow23(s);
    s.sizingCase = gasBoreCase(d.method);
    // Both flows are raised together, far enough that the bore needed passes the beta limit.
    s.sizingCase.maxFlow = 600000;
    s.sizingCase.normalFlow = 600000;
    CalcOutcome outcome = CalcOutcome::Completed;
    ASSERT_TRUE(s.run([&](Console& con, SizingCase& c) { outcome = calcOnScreen(c, con); }));
    EXPECT_EQ(outcome, CalcOutcome::Stopped);
    EXPECT_EQ(s.row(23, 1, d.blankColumns), std::string(d.blankColumns, ' ')) << s.dump();
    EXPECT_EQ(s.row(23, d.blankColumns + 1, 1), "#");
    EXPECT_EQ(s.keys.tones(), d.stopTones);
    const std::string message = "BETA > 0.80, CHANGE YOUR INPUT VALUES";
    EXPECT_EQ(s.row(20, 19, static_cast<int>(message.size())), message);
    EXPECT_EQ(s.row(20, 1, 18), std::string(18, ' '));
    EXPECT_EQ(s.cell(20, 19).fg, kBlinkingReverseFg);
    EXPECT_EQ(s.cell(20, 19).bg, kLightGrey);
    // The message has 37 characters from column 19, so column 55 is its last.
    EXPECT_EQ(s.cell(20, 55).fg, kBlinkingReverseFg);
    EXPECT_EQ(s.con.cursorRow(), 21);
    EXPECT_EQ(s.con.cursorColumn(), 1);
    EXPECT_EQ(s.con.foreground(), kLightGrey);
    EXPECT_EQ(s.con.background(), kBlack);
  }
}

TEST(CalcDrivers, GuardStopsLikeTheBetaLimitWithItsOwnMessage) {
  for (const DriverCase& d : kDrivers) {
    SCOPED_TRACE(d.name);
    Session s;
    s.sizingCase = gasBoreCase(d.method);
    s.sizingCase.maxFlow = 0;
    CalcOutcome outcome = CalcOutcome::Completed;
    ASSERT_TRUE(s.run([&](Console& con, SizingCase& c) { outcome = calcOnScreen(c, con); }));
    EXPECT_EQ(outcome, CalcOutcome::Stopped);
    EXPECT_EQ(s.trimmedRow(20), std::string(18, ' ') + "MAX FLOW MUST BE > 0, CHANGE YOUR INPUT VALUES") << s.dump();
    // No marks were printed here, so an empty row means nothing of the waiting notice is left.
    EXPECT_EQ(s.trimmedRow(23), "");
    EXPECT_EQ(s.keys.tones(), d.stopTones);
  }
}

}  // namespace
}  // namespace orifice::test
