/*
 * Drives the gas mixture screen with queued keys and checks the characters, colours, cursor and
 * case it leaves behind. A visit runs from the basis key through pairs of gas number and
 * percentage to a lone "0", which opens a results page, and one key there decides where to go
 * next. When the queued keys run out the visit ends where it stood, so a test can look at a
 * half-finished screen. Keys must therefore be queued before the visit, and screen checks come
 * after it. The mixture lives in the session's case, which is how a second visit on the same
 * session finds it again.
 */
#include "dialogue/mix_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "gas/gas_table.h"
#include "support/session.h"

namespace orifice {
namespace {

using test::Session;

// The double rule stops at column 79 and leaves column 80 blank. The single rule starts at column
// 5 and ends at 74, so a full row is 4 blanks, 70 rule characters and 6 blanks.
const std::string kDoubleRule(79, glyph::kDoubleHorizontal);
const std::string kSingleRule(70, glyph::kLightHorizontal);

// One visit of the screen on the queued keys; true when it returned by itself.
bool runMixScreen(Session& session) {
  // False means the keys ran out while the screen was still waiting. Many tests expect that on
  // purpose, to inspect the prompt they stopped at.
  return session.run([](Console& con, SizingCase& c) { mixGasScreen(c, con); });
}

// Queues a gas number and its percentage.
void enterGas(Session& session, const std::string& gas, const std::string& percent) {
  // The number has to be queued first, because the screen asks for the percentage of the gas just
  // selected. Both are line inputs, unlike the basis and results page keys, which are single keys.
  session.keys.typeLine(gas);
  session.keys.typeLine(percent);
}

class MixScreenTest : public ::testing::Test {
 protected:
  // Reaches the fixture's own session and no other. A test that creates further sessions has to
  // set their temperature itself.
  void SetUp() override { s.sizingCase.temperatureF = 60; }
  bool runScreen() { return runMixScreen(s); }

  Session s;  // at 60 deg F and 0 psig
};

TEST_F(MixScreenTest, FirstVisitDrawsTheGridAndAsksForTheBasis) {
  // No keys are queued, so the visit ends at its first wait.
  EXPECT_FALSE(runScreen());  // waiting for the basis key
  // The dump is taken when this line runs, so it has to follow the visit to show the screen being
  // checked.
  SCOPED_TRACE(s.dump());
  EXPECT_EQ(s.row(1, 25, 24), "MIX GAS COMPOSITION DATA");
  // Comparing the whole trimmed row, not just the title's columns, also proves that nothing stands
  // at column 55, where the basis label goes later.
  EXPECT_EQ(s.trimmedRow(1), std::string(24, ' ') + "MIX GAS COMPOSITION DATA");  // no basis label yet
  EXPECT_EQ(s.row(2, 1, 79), kDoubleRule);
  EXPECT_EQ(s.row(2, 80, 1), " ");
  EXPECT_EQ(s.row(21, 1, 79), kDoubleRule);
  struct Entry {
    int row, column;
    const char* text;
  };
  // Gas n stands at row 3 + 3 * ((n - 1) / 4) and column 1 + 19 * ((n - 1) % 4), in whole-number
  // division. For gas 11 that is row 3 + 3 * 2 = 9 and column 1 + 19 * 2 = 39.
  const Entry entries[] = {
      {3, 1, " 1. Hydrogen"},          {3, 20, " 2. Methane"},        {3, 58, " 4. Propane"},
      {6, 1, " 5. N-Butane"},          {9, 39, " 11. Acetylene"},     {9, 58, " 12. Carbon Monoxide"},
      {12, 58, " 16. Hydrogen Sulfide"}, {15, 39, " 19. Water"},        {15, 58, " 20. Sulfur Dioxide"},
      {18, 39, " 23. Air"},            {18, 58, " 24. Chlorine"},
  };
  for (const Entry& e : entries) {
    SCOPED_TRACE(e.text);
    // One column more than the text is read, so a longer name or a leftover character behind it
    // would fail.
    EXPECT_EQ(s.row(e.row, e.column, static_cast<int>(std::string(e.text).size()) + 1), std::string(e.text) + " ");
    EXPECT_EQ(s.cell(e.row, e.column + 1).bg, kBlack);
  }
  EXPECT_EQ(s.row(22, 5, 34), "Select <W>eight % or <V>olume %  _");
  // The prompt has 34 characters from column 5, which puts its underscore at column 38. It alone
  // blinks; column 37 beside it is plain.
  EXPECT_EQ(s.cell(22, 38).fg, kLightGrey + kBlink);
  EXPECT_EQ(s.cell(22, 38).bg, kBlack);
  EXPECT_EQ(s.cell(22, 37).fg, kLightGrey);
  // No totals before the first percentage.
  EXPECT_EQ(s.row(22, 55, 25), std::string(25, ' '));
  EXPECT_EQ(s.row(23, 1, 79), std::string(79, ' '));
  EXPECT_EQ(s.sizingCase.mixture.mixtureBasis, "");
}

// A wrong letter and Enter are both passed over without ending the question, and the lower-case
// "w" is taken like "W".
TEST_F(MixScreenTest, BasisKeyIsAskedUntilWOrV) {
  s.keys.type("x");
  s.keys.push(KeyCode::Enter);
  s.keys.type("w");
  EXPECT_FALSE(runScreen());
  SCOPED_TRACE(s.dump());
  EXPECT_EQ(s.sizingCase.mixture.mixtureBasis, "WEIGHT");
  EXPECT_EQ(s.row(1, 55, 10), "(WEIGHT %)");
  // The colours cover the ten characters of the label, columns 55 to 64, and stop before column
  // 65.
  EXPECT_EQ(s.cell(1, 55).fg, kBlack);
  EXPECT_EQ(s.cell(1, 55).bg, kRed);
  EXPECT_EQ(s.cell(1, 65).bg, kBlack);
  // The prompt's blanks run to column 52; the line input's "? " stands in them.
  EXPECT_EQ(s.row(22, 5, 48), "Select Gas by NUMBER     ?                      ");
  EXPECT_EQ(s.row(23, 5, 28), "(or ENTER 0 to continue)    ");
  EXPECT_EQ(s.con.cursorRow(), 22);
  // The prompt text with its blanks fills columns 5 to 29, "? " takes 30 and 31, and the typed
  // answer starts at 32.
  EXPECT_EQ(s.con.cursorColumn(), 32);
}

TEST_F(MixScreenTest, EnteringAndReplacingPercentages) {
  // Selects gas 2 a second time without giving a percentage, so the visit stops at Methane's
  // percentage prompt with 60 already entered.
  const auto firstEntry = [](Session& session) {
    session.keys.type("V");
    enterGas(session, "2", "60");
    session.keys.typeLine("2");
  };
  firstEntry(s);
  EXPECT_FALSE(runScreen());
  {
    SCOPED_TRACE(s.dump());
    // Methane is marked in black on cyan and its prompt waits at the end of the text.
    EXPECT_EQ(s.cell(3, 21).fg, kBlack);
    EXPECT_EQ(s.cell(3, 21).bg, kCyan);
    // The entry starts at column 20 with a blank, which stays unmarked. The mark runs from the "2"
    // at column 21 to the last letter at column 30.
    EXPECT_EQ(s.cell(3, 30).bg, kCyan);  // last letter of "Methane"
    EXPECT_EQ(s.cell(3, 31).bg, kBlack);
    EXPECT_EQ(s.row(22, 5, 31), "Enter Methane VOLUME Percent   ");
    // The place of "? " depends on the gas name: with "Methane" the prompt is 31 characters long,
    // columns 5 to 35, so the input starts at 36.
    EXPECT_EQ(s.row(22, 36, 2), "? ");
    // The percentage stands one row below the name and three columns right of the entry's start:
    // 20 + 3 = 23.
    EXPECT_EQ(s.row(4, 23, 10), " 60.0000 %");
    EXPECT_EQ(s.row(22, 55, 22), "Total     =  60.0000 %");
    EXPECT_EQ(s.row(23, 55, 22), "Remaining =  40.0000 %");
  }
  // A fresh session replays the same start, so the replacement is typed in one unbroken visit.
  Session t;
  t.sizingCase.temperatureF = 60;
  firstEntry(t);
  t.keys.typeLine("30");       // replaces the 60
  // The fraction of a gas number is dropped, so 5.7 selects gas 5.
  enterGas(t, "5.7", "12.5");     // gas 5
  // The typed value is held against the last number, 24, with its fraction still on. Dropping the
  // fraction first would select Chlorine and leave a percentage prompt on row 22.
  t.keys.typeLine("24.5");     // no such gas: the selection again
  EXPECT_FALSE(runMixScreen(t));
  SCOPED_TRACE(t.dump());
  EXPECT_EQ(t.sizingCase.mixture.mixEnteredPercent[2], 30.0f);
  EXPECT_EQ(t.sizingCase.mixture.mixEnteredPercent[5], 12.5f);
  EXPECT_EQ(t.row(4, 23, 13), " 30.0000 %   ");
  EXPECT_EQ(t.row(7, 4, 10), " 12.5000 %");
  EXPECT_EQ(t.cell(6, 2).bg, kCyan);
  // The total is 30 + 12.5. Had the replaced 60 stayed in the sum, it would be 102.5 and the entry
  // for gas 5 would be refused.
  EXPECT_EQ(t.row(22, 55, 22), "Total     =  42.5000 %");
  EXPECT_EQ(t.row(23, 55, 22), "Remaining =  57.5000 %");
  EXPECT_EQ(t.row(22, 5, 20), "Select Gas by NUMBER");
  EXPECT_EQ(t.row(22, 30, 2), "? ");
}

// An empty line counts as an entry of 0, which differs from no entry: the gas is marked, 0.0000 is
// shown and the totals appear, though the total is still 0.
TEST_F(MixScreenTest, EmptyPercentageSetsTheGasToZeroAndKeepsItMarked) {
  s.keys.type("v");
  enterGas(s, "3", "");
  EXPECT_FALSE(runScreen());
  SCOPED_TRACE(s.dump());
  EXPECT_EQ(s.row(4, 42, 10), "  0.0000 %");
  EXPECT_EQ(s.cell(3, 40).bg, kCyan);
  EXPECT_EQ(s.row(22, 55, 22), "Total     =   0.0000 %");
  EXPECT_EQ(s.row(23, 55, 22), "Remaining = 100.0000 %");
}

// Both values leave the question for Propane standing and the stored percentage at 0. Row 23 keeps
// its usual hint, which shows that no message was written.
TEST_F(MixScreenTest, OutOfRangePercentagesAreAskedAgainWithoutMessage) {
  s.keys.type("v");
  s.keys.typeLine("4");
  s.keys.typeLine("101");
  s.keys.typeLine("-1");
  EXPECT_FALSE(runScreen());
  SCOPED_TRACE(s.dump());
  EXPECT_EQ(s.row(22, 5, 31), "Enter Propane VOLUME Percent   ");
  EXPECT_EQ(s.row(23, 5, 28), "(or ENTER 0 to continue)    ");
  EXPECT_EQ(s.sizingCase.mixture.mixEnteredPercent[4], 0.0f);
}

TEST_F(MixScreenTest, TotalAboveHundredIsRefusedAndTheGasSetBackToZero) {
  // 60 + 50 = 110, so the second percentage is valid by itself and fails on the total.
  const auto tooMuch = [](Session& session) {
    session.keys.type("v");
    enterGas(session, "2", "60");
    enterGas(session, "3", "50");
  };
  tooMuch(s);
  EXPECT_FALSE(runScreen());
  {
    SCOPED_TRACE(s.dump());
    EXPECT_EQ(s.row(23, 5, 27), "MIXTURE TOTAL > 100 PERCENT");
    EXPECT_EQ(s.cell(23, 5).fg, kBlack);
    EXPECT_EQ(s.cell(23, 5).bg, kLightGrey);
    EXPECT_EQ(s.cell(23, 32).bg, kBlack);
    EXPECT_EQ(s.sizingCase.mixture.mixEnteredPercent[3], 0.0f);
    // The refused percentage must also vanish from the grid, not just from the stored mixture.
    EXPECT_EQ(s.row(4, 42, 13), std::string(13, ' '));
    EXPECT_EQ(s.row(22, 55, 22), "Total     =  60.0000 %");
    EXPECT_EQ(s.row(22, 5, 30), "Enter Ethane VOLUME Percent   ");  // the same gas again
  }
  Session t;
  t.sizingCase.temperatureF = 60;
  tooMuch(t);
  // Answers the repeated percentage prompt directly. The gas number is not typed again, because
  // Ethane is still the selected gas after the refusal.
  t.keys.typeLine("40");
  EXPECT_FALSE(runMixScreen(t));
  SCOPED_TRACE(t.dump());
  EXPECT_EQ(t.sizingCase.mixture.mixEnteredPercent[3], 40.0f);
  EXPECT_EQ(t.row(4, 42, 10), " 40.0000 %");
  EXPECT_EQ(t.row(23, 5, 28), "(or ENTER 0 to continue)    ");  // message gone
  EXPECT_EQ(t.row(22, 55, 22), "Total     = 100.0000 %");
  EXPECT_EQ(t.row(23, 55, 22), "Remaining =   0.0000 %");
}

TEST_F(MixScreenTest, OnlyTheTextZeroWithACompleteTotalLeavesTheComposition) {
  struct Case {
    const char* label;
    const char* percents[3];
    const char* confirm;
    bool leaves;
  };
  // Two conditions are tested apart: the answer must be the text "0", not merely a zero value, and
  // the total must be close enough to 100. Three times 33.3333 gives 99.9999 and passes, while
  // 99.9998 does not.
  const Case cases[] = {
      {"00 at 100", {"100", nullptr, nullptr}, "00", false},
      {"0.0 at 100", {"100", nullptr, nullptr}, "0.0", false},
      {" 0 at 100", {"100", nullptr, nullptr}, " 0", true},  // leading blanks are not part of the text
      {"0 at 99", {"99", nullptr, nullptr}, "0", false},
      {"three thirds", {"33.3333", "33.3333", "33.3333"}, "0", true},
      {"just short of the tolerance", {"33.3333", "33.3333", "33.3332"}, "0", false},
      // Above 100 by less than the refusal bound: accepted, but not confirmed.
      {"100.0003", {"50", "50.0003", nullptr}, "0", false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.label);
    Session session;
    session.sizingCase.temperatureF = 60;
    session.keys.type("v");
    // The percentages go to gases 2, 3 and 4 in turn, and a null pointer ends a shorter list.
    for (int i = 0; i < 3 && k.percents[i] != nullptr; ++i) {
      session.keys.typeLine(std::to_string(i + 2));
      session.keys.typeLine(k.percents[i]);
    }
    session.keys.typeLine(k.confirm);
    // False in both outcomes, since the results page waits for a key just as the composition does.
    // The heading on row 3 tells the two apart.
    EXPECT_FALSE(session.run([](Console& con, SizingCase& c) { mixGasScreen(c, con); }));
    const bool leftComposition = session.row(3, 10, 16) == "GAS COMPOSITION:";
    EXPECT_EQ(leftComposition, k.leaves) << session.dump();
    if (!leftComposition) {
      EXPECT_EQ(session.row(23, 5, 24), "(or ENTER 0 to continue)");
      EXPECT_EQ(session.row(22, 30, 2), "? ");
    }
  }
}

TEST_F(MixScreenTest, ResultsPageShowsCompositionAndProperties) {
  s.keys.type("v");
  enterGas(s, "23", "100");
  s.keys.typeLine("0");
  s.keys.type("b");  // any key but N, also the failure page's 'B'
  // Starts at the value not expected, so the later check passes only if the screen really returned
  // kDensitySet.
  MixScreenExit exit = MixScreenExit::kOtherBasis;
  ASSERT_TRUE(s.run([&exit](Console& con, SizingCase& c) { exit = mixGasScreen(c, con); }));
  SCOPED_TRACE(s.dump());  // left, the page still standing
  EXPECT_EQ(exit, MixScreenExit::kDensitySet);
  EXPECT_EQ(s.trimmedRow(1), "");
  EXPECT_EQ(s.trimmedRow(2), "");
  EXPECT_EQ(s.trimmedRow(3), "         GAS COMPOSITION:           VOL %               WEIGHT %");
  EXPECT_EQ(s.row(4, 1, 80), "    " + kSingleRule + std::string(6, ' '));
  EXPECT_EQ(s.trimmedRow(5), "         Air                       100.0000            100.0000");
  EXPECT_EQ(s.row(6, 5, 70), kSingleRule);
  EXPECT_EQ(s.trimmedRow(7), "");
  EXPECT_EQ(s.trimmedRow(8), std::string(19, ' ') + "Average Molecular Weight =  28.9625");
  EXPECT_EQ(s.trimmedRow(9), std::string(19, ' ') + "Compressibility Factor Z =  .99959");
  EXPECT_EQ(s.trimmedRow(10), std::string(19, ' ') + "Density =  .07635  Lb./Cu.Ft.");
  EXPECT_EQ(s.trimmedRow(11), "");
  EXPECT_EQ(s.trimmedRow(12), std::string(19, ' ') + "FOR NEW GAS MIXTURE STRIKE 'N'");
  EXPECT_EQ(s.row(13, 20, 31), "OR ANY OTHER KEY TO CONTINUE-- ");
  EXPECT_EQ(s.con.cursorRow(), 14);
  EXPECT_EQ(s.con.cursorColumn(), 1);
  // The case carries the mixture's density data.
  EXPECT_EQ(s.sizingCase.molecularWeight, 28.9625f);
  // Exact comparison works because the case holds the figures as rounded for the page, .99959 and
  // .07635.
  EXPECT_EQ(s.sizingCase.compressibilityZ, 0.99959f);
  EXPECT_EQ(s.sizingCase.densityLbFt3, 0.07635f);
  // The base density follows from the molecular weight alone, without Z: 28.9625 * 0.002635185 is
  // about 0.07632. Divided by Z, 0.99959, that gives about 0.07635, the density found at 60 deg F
  // and 0 psig.
  EXPECT_EQ(s.sizingCase.baseDensity, 28.9625f * 0.002635185f);
}

TEST_F(MixScreenTest, AnyKeyButNLeavesAndTheMixtureIsThereOnTheNextVisit) {
  s.keys.type("w");
  enterGas(s, "1", "50");
  enterGas(s, "18", "50");
  s.keys.typeLine("0");
  s.keys.push(KeyCode::Enter);  // any other key
  ASSERT_TRUE(runScreen()) << s.dump();
  // The percentages were typed by weight, and mixPercent holds the shares by volume. With
  // molecular weights of about 2.016 and 28.013, 50 / 2.016 = 24.80 and 50 / 28.013 = 1.785, so
  // hydrogen has 24.80 / 26.59, or 93.29 percent. The average weight is 100 / 26.59, about 3.761.
  EXPECT_NEAR(s.sizingCase.mixture.mixPercent[1], 93.2865f, 1e-3);
  EXPECT_NEAR(s.sizingCase.mixture.mixWeightPercent[18], 50.0f, 1e-4);
  EXPECT_NEAR(s.sizingCase.molecularWeight, 3.76131f, 1e-4);
  EXPECT_GT(s.sizingCase.compressibilityZ, 0.0f);

  // The next visit opens with the same mixture: no basis question, the gases marked.
  s.sizingCase.pressurePsig = 500;
  // Kept before the second visit, because confirming the mixture there overwrites the density.
  const float earlierDensity = s.sizingCase.densityLbFt3;
  EXPECT_FALSE(runScreen());
  {
    SCOPED_TRACE(s.dump());
    EXPECT_EQ(s.row(1, 55, 10), "(WEIGHT %)");
    EXPECT_EQ(s.cell(3, 2).bg, kCyan);
    EXPECT_EQ(s.cell(15, 21).bg, kCyan);  // nitrogen
    EXPECT_EQ(s.cell(3, 21).bg, kBlack);
    // The grid shows the percentage as typed, 50 by weight, not the converted 93.2865 by volume.
    EXPECT_EQ(s.row(4, 4, 10), " 50.0000 %");
    EXPECT_EQ(s.row(16, 23, 10), " 50.0000 %");
    EXPECT_EQ(s.row(22, 55, 22), "Total     = 100.0000 %");
    EXPECT_EQ(s.row(22, 5, 20), "Select Gas by NUMBER");
  }
  // Confirmed again at the new pressure.
  s.keys.typeLine("0");
  s.keys.type(" ");
  ASSERT_TRUE(runScreen()) << s.dump();
  // The absolute pressure rises from about 14.7 to 514.7 psi, some 35 times. A factor of 10 proves
  // that the new pressure was used without depending on the exact Z.
  EXPECT_GT(s.sizingCase.densityLbFt3, earlierDensity * 10);

  // A restart clears the typed mixture and its basis: the question comes back.
  clearForRestart(s.sizingCase);
  EXPECT_FALSE(runScreen());
  SCOPED_TRACE(s.dump());
  EXPECT_EQ(s.row(22, 5, 34), "Select <W>eight % or <V>olume %  _");
  EXPECT_EQ(s.cell(3, 2).bg, kBlack);
  EXPECT_EQ(s.row(1, 55, 10), std::string(10, ' '));
}

TEST_F(MixScreenTest, NOnTheResultsPageReturnsToTheSameMixture) {
  // Ends with "n" on the results page, so whatever is queued after it goes to the composition
  // screen again.
  const auto firstMixture = [](Session& session) {
    session.keys.type("v");
    enterGas(session, "2", "90");
    enterGas(session, "3", "10");
    session.keys.typeLine("0");
    session.keys.type("n");
  };
  firstMixture(s);
  EXPECT_FALSE(runScreen());
  {
    SCOPED_TRACE(s.dump());
    EXPECT_EQ(s.row(1, 25, 24), "MIX GAS COMPOSITION DATA");
    EXPECT_EQ(s.row(1, 55, 10), "(VOLUME %)");
    EXPECT_EQ(s.cell(3, 21).bg, kCyan);
    EXPECT_EQ(s.cell(3, 40).bg, kCyan);
    EXPECT_EQ(s.cell(3, 59).bg, kBlack);
    EXPECT_EQ(s.row(4, 23, 10), " 90.0000 %");
    EXPECT_EQ(s.row(4, 42, 10), " 10.0000 %");
    EXPECT_EQ(s.row(22, 55, 22), "Total     = 100.0000 %");
    EXPECT_EQ(s.row(22, 5, 20), "Select Gas by NUMBER");
  }
  // Change the mixture, look at it again with 'N', and leave with it.
  Session t;
  t.sizingCase.temperatureF = 60;
  firstMixture(t);
  // Methane has to come down before Propane is added: the total is already 100, and 10 more at
  // that point would be refused.
  enterGas(t, "2", "80");
  enterGas(t, "4", "10");
  t.keys.typeLine("0");
  t.keys.type("N");
  // The second "0" confirms the mixture without retyping it, since "N" kept both the percentages
  // and the basis.
  t.keys.typeLine("0");
  t.keys.type("q");
  ASSERT_TRUE(runMixScreen(t)) << t.dump();
  EXPECT_EQ(t.sizingCase.mixture.mixPercent[2], 80.0f);
  EXPECT_EQ(t.sizingCase.mixture.mixPercent[3], 10.0f);
  EXPECT_EQ(t.sizingCase.mixture.mixPercent[4], 10.0f);
  // Gases are listed from row 5 in table order, and those without a share are left out, so the
  // third one stands on row 7.
  EXPECT_EQ(t.row(7, 10, 8), "Propane ");
}

// n gases of equal share (the last takes the rest), confirmed and shown.
void showResultsOf(Session& session, int gasCount) {
  session.sizingCase.temperatureF = 60;
  session.keys.type("w");
  // Whole-number division leaves a rest, which the last gas takes so that the total is exactly 100
  // and can be confirmed. For 11 gases the shares are ten times 9 and one 10.
  const int share = 100 / gasCount;
  for (int gas = 1; gas <= gasCount; ++gas) {
    session.keys.typeLine(std::to_string(gas));
    session.keys.typeLine(std::to_string(gas < gasCount ? share : 100 - share * (gasCount - 1)));
  }
  session.keys.typeLine("0");
  // The result is ignored: with no key queued for the results page the visit ends there, and the
  // caller reads the page from the session.
  session.run([](Console& con, SizingCase& c) { mixGasScreen(c, con); });
}

// Without scrolling, the last prompt line would fall on row 12 plus the number of gases. Eleven
// gases put it on row 23, with row 24 left blank below it. Twelve would put it on row 24, so the
// page moves up by one. With 24 gases the last name moves from row 28 to row 15.
TEST_F(MixScreenTest, ALongResultsPageScrollsUp) {
  Session eleven;
  showResultsOf(eleven, 11);
  {
    SCOPED_TRACE(eleven.dump());
    EXPECT_EQ(eleven.row(3, 10, 16), "GAS COMPOSITION:");
    EXPECT_EQ(eleven.row(5, 10, 8), "Hydrogen");
    EXPECT_EQ(eleven.row(23, 20, 31), "OR ANY OTHER KEY TO CONTINUE-- ");
    EXPECT_EQ(eleven.trimmedRow(24), "");
  }
  Session twelve;
  showResultsOf(twelve, 12);
  {
    SCOPED_TRACE(twelve.dump());
    EXPECT_EQ(twelve.row(2, 10, 16), "GAS COMPOSITION:");  // one row up
    EXPECT_EQ(twelve.row(4, 10, 8), "Hydrogen");
    EXPECT_EQ(twelve.row(15, 10, 15), "Carbon Monoxide");
    EXPECT_EQ(twelve.row(23, 20, 31), "OR ANY OTHER KEY TO CONTINUE-- ");
    EXPECT_EQ(twelve.trimmedRow(24), "");
  }
  Session all;
  showResultsOf(all, 24);
  {
    SCOPED_TRACE(all.dump());
    // Twelve rows up: the page ends on row 23 whatever its length.
    EXPECT_EQ(all.row(15, 10, 8), "Chlorine");  // the last gas of the table
    EXPECT_EQ(all.row(15, 56, 8), "  8.0000");  // 100 - 23 x 4 by weight
    EXPECT_EQ(all.row(18, 20, 27), "Average Molecular Weight = ");
    EXPECT_EQ(all.row(23, 20, 31), "OR ANY OTHER KEY TO CONTINUE-- ");
  }
}

// A state where the cubic gives no usable Z: the page says so, the density data
// stay as they were, 'B' leaves for another density basis, and any other key goes
// back to the composition with the mixture kept.
TEST_F(MixScreenTest, FailedZIsReportedAndLeadsBackToTheMixture) {
  struct Case {
    const char* label;
    int gas;
    float temperatureF, pressurePsig;
    const char* message;
  };
  // Each state ends in a different message. The last one lies just below absolute zero, which is
  // about -459.67 deg F.
  const Case cases[] = {
      {"methane at 1000000 psig", 2, 60, 1000000, "Z IS NOT ABOVE 0 AT THESE CONDITIONS"},
      {"n-heptane at 100000 psig", 10, 0, 100000, "Z DOES NOT CONVERGE AT THESE CONDITIONS"},
      {"air at -460 F", 23, -460, 0, "TEMPERATURE OR PRESSURE BELOW ABSOLUTE ZERO"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.label);
    // Queues a complete mixture up to the failure page. It is run on a new session for each key
    // tried, because a visit uses up its keys and changes the screen.
    const auto failingMixture = [&k](Session& session) {
      session.sizingCase.temperatureF = k.temperatureF;
      session.sizingCase.pressurePsig = k.pressurePsig;
      // These four values differ from what the mixtures would give, so a write to the case on the
      // failure path would show.
      session.sizingCase.densityLbFt3 = 1.5f;
      session.sizingCase.compressibilityZ = 0.9f;
      session.sizingCase.molecularWeight = 20;
      session.sizingCase.baseDensity = 0.05f;
      session.keys.type("v");
      enterGas(session, std::to_string(k.gas), "100");
      session.keys.typeLine("0");
    };
    Session page;
    failingMixture(page);
    EXPECT_FALSE(runMixScreen(page));
    {
      SCOPED_TRACE(page.dump());
      // The average weight depends on the composition alone and is still shown, while the case
      // keeps its earlier 20.
      EXPECT_EQ(page.row(8, 20, 27), "Average Molecular Weight = ");
      const std::string message = k.message;
      EXPECT_EQ(page.row(9, 20, static_cast<int>(message.size())), message);
      EXPECT_EQ(page.cell(9, 20).bg, kLightGrey);
      EXPECT_EQ(page.cell(9, 20).fg, kBlack);
      EXPECT_EQ(page.row(10, 20, 15), "DENSITY NOT SET");
      EXPECT_EQ(page.trimmedRow(11), "");
      EXPECT_EQ(page.trimmedRow(12), std::string(19, ' ') + "FOR ANOTHER DENSITY BASIS STRIKE 'B'");
      EXPECT_EQ(page.row(13, 20, 44), "OR ANY OTHER KEY TO RETURN TO THE MIXTURE-- ");
      EXPECT_EQ(page.cell(12, 20).bg, kBlack);
      EXPECT_EQ(page.trimmedRow(14), "");
      EXPECT_EQ(page.con.cursorRow(), 14);
      EXPECT_EQ(page.sizingCase.densityLbFt3, 1.5f);
      EXPECT_EQ(page.sizingCase.compressibilityZ, 0.9f);
      EXPECT_EQ(page.sizingCase.molecularWeight, 20.0f);
      EXPECT_EQ(page.sizingCase.baseDensity, 0.05f);
    }
    // "n" has no meaning of its own on this page and acts like "x", so the habit from the results
    // page leads to the same place.
    for (const char* key : {"x", "n"}) {
      SCOPED_TRACE(std::string("key ") + key);
      Session back;
      failingMixture(back);
      back.keys.type(key);
      // False shows that the key did not leave the screen.
      EXPECT_FALSE(runMixScreen(back));  // back at the composition, waiting for a gas number
      SCOPED_TRACE(back.dump());
      EXPECT_EQ(back.row(1, 25, 24), "MIX GAS COMPOSITION DATA");
      EXPECT_EQ(back.row(1, 55, 10), "(VOLUME %)");
      EXPECT_EQ(back.row(22, 5, 20), "Select Gas by NUMBER");
      EXPECT_EQ(back.row(22, 55, 22), "Total     = 100.0000 %");
      EXPECT_EQ(back.sizingCase.mixture.mixEnteredPercent[k.gas], 100.0f);
      EXPECT_EQ(back.sizingCase.densityLbFt3, 1.5f);
    }
    for (const char* key : {"b", "B"}) {
      SCOPED_TRACE(std::string("key ") + key);
      Session other;
      failingMixture(other);
      other.keys.type(key);
      // Starts at the opposite value, so the check for kOtherBasis cannot pass by default.
      MixScreenExit exit = MixScreenExit::kDensitySet;
      ASSERT_TRUE(other.run([&exit](Console& con, SizingCase& c) { exit = mixGasScreen(c, con); }));
      EXPECT_EQ(exit, MixScreenExit::kOtherBasis);
      EXPECT_EQ(other.sizingCase.densityLbFt3, 1.5f);
      EXPECT_EQ(other.sizingCase.compressibilityZ, 0.9f);
      EXPECT_EQ(other.sizingCase.molecularWeight, 20.0f);
      EXPECT_EQ(other.sizingCase.baseDensity, 0.05f);
      // Leaving for another density basis drops nothing: the percentage and its basis stay in the
      // case for a later visit.
      EXPECT_EQ(other.sizingCase.mixture.mixEnteredPercent[k.gas], 100.0f);
      EXPECT_EQ(other.sizingCase.mixture.mixtureBasis, "VOLUME");
    }
  }
}

}  // namespace
}  // namespace orifice
