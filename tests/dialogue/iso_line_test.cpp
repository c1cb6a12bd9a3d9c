// Row 24 of the results screen: the ISO 5167-2 cross-check as the user reads
// it, and rows 1 to 23 exactly as they are without it.
#include "dialogue/iso_line.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "calc/calculation.h"
#include "dialogue/results_screen.h"
#include "support/calc_cases.h"
#include "support/session.h"

namespace orifice::test {
namespace {

// Checks the cross-check line in two ways. Screen tests run the calculation, pass the computed
// case to crossCheckIso5167 and draw the results twice, with and without the line, to show that
// row 24 is the sole difference. Text tests hand isoCrossCheckLine a solution, in most of them
// filled in by hand, so that exact wording, colour choice and cutting can be tested without
// depending on calculated figures. The calculation must come first, since both the results screen
// and the cross-check read what it stored in the case.
bool isReverse(const Session& s, int row, int column) {
  return s.cell(row, column).fg == kBlack && s.cell(row, column).bg == kLightGrey;
}

// The results screen of a computed case with and without the cross-check line.
struct Results {
  Session with;
  Session without;
};

// Draws the passed case, not the session's own, in both sessions. The line is written after the
// results, as it goes onto a finished screen.
void showBoth(const SizingCase& computed, Results& r) {
  r.with.run([&](Console& con, SizingCase&) {
    showResults(computed, con);
    showIsoCrossCheck(computed, crossCheckIso5167(computed), con);
  });
  r.without.run([&](Console& con, SizingCase&) { showResults(computed, con); });
}

void expectRowsAbove24Unchanged(const Results& r) {
  for (int row = 1; row <= 23; ++row) {
    SCOPED_TRACE("row " + std::to_string(row));
    EXPECT_EQ(r.with.row(row), r.without.row(row));
    for (int column = 1; column <= kScreenColumns; ++column) {
      // Compares whole cells, so a changed colour under unchanged text is found too. The ASSERT
      // leaves the function at the first difference instead of reporting the rest of the screen.
      ASSERT_EQ(r.with.cell(row, column), r.without.cell(row, column)) << "column " << column;
    }
  }
  // Writing row 24 must also put the cursor back, or whatever is printed next would land
  // elsewhere.
  EXPECT_EQ(r.with.con.cursorRow(), r.without.con.cursorRow());
  EXPECT_EQ(r.with.con.cursorColumn(), r.without.con.cursorColumn());
}

TEST(IsoLine, InRangeCaseShowsTheAnswerFlowDeviationAndUncertainty) {
  for (const int method : {CalcMethod::kSpink, CalcMethod::kMiller}) {
    SCOPED_TRACE("method " + std::to_string(method));
    SizingCase c = gasBoreCase(method);
    ASSERT_TRUE(runCalculation(c).isOk());
    const IsoSolution check = crossCheckIso5167(c);
    ASSERT_EQ(check.status, IsoStatus::kOk) << check.statusText;
    Results r;
    showBoth(c, r);
    expectRowsAbove24Unchanged(r);
    char deviation[32];
    // The sign is always printed, with two decimals, so a deviation of 0.5 reads "+0.50 %".
    std::snprintf(deviation, sizeof deviation, ", FLOW %+.2f %%, ", check.answer->flowDeviationPct);
    const std::string line = r.with.trimmedRow(24);
    EXPECT_TRUE(line.starts_with("ISO 5167-2 BORE ")) << line;
    EXPECT_NE(line.find(deviation), std::string::npos) << line;
    EXPECT_LE(line.size(), 79u);
    // Uses the unrounded figures, so the colour can differ from what the two printed decimals
    // suggest.
    const bool within = std::abs(check.answer->flowDeviationPct) <= check.answer->uncertaintyPct;
    EXPECT_EQ(isReverse(r.with, 24, 1), !within);
    EXPECT_EQ(r.with.con.foreground(), kLightGrey);
  }
}

TEST(IsoLine, EachOptionGivesItsAnswerInTheResultsScreensUnits) {
  SizingCase flow = gasBoreCase(CalcMethod::kMiller);
  flow.option = CalcOption::kMaxFlow;
  // With the flow as the unknown, the bore becomes an input and has to be given.
  flow.boreIn = 1.5f;
  SizingCase diff = liquidBoreCase(CalcMethod::kSpink);
  diff.option = CalcOption::kDiffPressure;
  diff.boreIn = 1.4f;
  const std::array<std::pair<SizingCase, const char*>, 2> cases{{{flow, "ISO 5167-2 MASS FLOW "},
                                                                 {diff, "ISO 5167-2 MAX DIFF. "}}};
  // The binding copies each pair, which lets runCalculation write into c although the array is
  // const.
  for (auto [c, start] : cases) {
    SCOPED_TRACE(start);
    ASSERT_TRUE(runCalculation(c).isOk());
    const IsoLine line = isoCrossCheckLine(c, crossCheckIso5167(c));
    EXPECT_TRUE(line.text.starts_with(start)) << line.text;
    EXPECT_NE(line.text.find(c.option == CalcOption::kMaxFlow ? " LB/HR, FLOW " : " INCHES WATER, FLOW "),
              std::string::npos)
        << line.text;
  }
}

TEST(IsoLine, OutsideTheLimitsIsReverseVideoAndNamesThem) {
  // A 1.5-inch line: D below 50 mm.
  SizingCase c = makeCase({CalcMethod::kSpink, CalcOption::kBoreSize, FluidType::kLiquid, FlowUnits::kGpm, 30, 25,
                           70, 50, 1.0f, 0, 1.61f, kSs, kFlange, 100, 0, 62.3f, 0});
  ASSERT_TRUE(runCalculation(c).isOk());
  Results r;
  showBoth(c, r);
  expectRowsAbove24Unchanged(r);
  const std::string line = r.with.trimmedRow(24);
  EXPECT_TRUE(line.starts_with("ISO 5167-2 OUTSIDE LIMITS: ")) << line;
  // The line's 1.61 inches are about 40.9 mm, under the 50 mm limit. The answer is still given
  // after the limit that was broken.
  EXPECT_NE(line.find("D < 50 mm; BORE "), std::string::npos) << line;
  EXPECT_NE(line.find(" INCHES, FLOW "), std::string::npos) << line;
  EXPECT_TRUE(isReverse(r.with, 24, 1));
  EXPECT_LE(line.size(), 79u);
}

TEST(IsoLine, PipeTapsAreNotCoveredInNormalColours) {
  SizingCase c = gasBoreCase(CalcMethod::kMiller);
  c.tapLocation = TapLocation::kPipeTaps;
  ASSERT_TRUE(runCalculation(c).isOk());
  Results r;
  showBoth(c, r);
  expectRowsAbove24Unchanged(r);
  EXPECT_EQ(r.with.trimmedRow(24), "ISO 5167-2 DOES NOT COVER PIPE TAPS");
  // Having no answer to compare is not a warning, so the colours stay normal.
  EXPECT_FALSE(isReverse(r.with, 24, 1));
}

// The line as a user reads it, and its video by the flow deviation against
// the uncertainty: within it (on it too) normal, beyond it reverse.
TEST(IsoLine, ReverseVideoWhenTheFlowDeviationIsBeyondTheUncertainty) {
  // 0.5 is exact in binary, so the second row tests true equality with the uncertainty, which
  // counts as within. The -0.51 row shows that the size of the deviation decides, not its sign.
  const struct {
    double flowDeviationPct;
    const char* text;
    bool reverse;
  } kCases[] = {
      {-0.15, "ISO 5167-2 BORE 1.8917 INCHES, FLOW -0.15 %, UNCERTAINTY 0.50 %", false},
      {0.5, "ISO 5167-2 BORE 1.8917 INCHES, FLOW +0.50 %, UNCERTAINTY 0.50 %", false},
      {-0.51, "ISO 5167-2 BORE 1.8917 INCHES, FLOW -0.51 %, UNCERTAINTY 0.50 %", true},
      {2.35, "ISO 5167-2 BORE 1.8917 INCHES, FLOW +2.35 %, UNCERTAINTY 0.50 %", true},
  };
  for (const auto& k : kCases) {
    SCOPED_TRACE(k.text);
    IsoSolution check;
    check.status = IsoStatus::kOk;
    check.answer = IsoAnswer{};
    check.answer->result = 1.8917;
    check.answer->flowDeviationPct = k.flowDeviationPct;
    check.answer->uncertaintyPct = 0.5;
    const IsoLine line = isoCrossCheckLine(gasBoreCase(CalcMethod::kSpink), check);
    EXPECT_EQ(line.text, k.text);
    EXPECT_EQ(line.reverse, k.reverse);
  }
}

TEST(IsoLine, OutsideTheLimitsGivesTheFlowDeviation) {
  IsoSolution check;
  check.status = IsoStatus::kOutsideLimits;
  check.brokenLimits.set(static_cast<std::size_t>(IsoLimit::kPressureRatioBelow));
  check.answer = IsoAnswer{};
  check.answer->result = 4.967;
  check.answer->flowDeviationPct = -6.94;
  const IsoLine line = isoCrossCheckLine(gasBoreCase(CalcMethod::kSpink), check);
  // The result is padded to four decimals, and no uncertainty follows the deviation when a limit
  // is broken.
  EXPECT_EQ(line.text, "ISO 5167-2 OUTSIDE LIMITS: p2/p1 < 0.75; BORE 4.9670 INCHES, FLOW -6.94 %");
  EXPECT_TRUE(line.reverse);
}

// Every broken limit named would run past column 79: the line is cut there.
TEST(IsoLine, ALongLineIsCutAt79Columns) {
  IsoSolution check;
  check.status = IsoStatus::kOutsideLimits;
  // Without an argument, set turns on all the bits, which gives the longest list of limits.
  check.brokenLimits.set();
  check.answer = IsoAnswer{};
  const IsoLine line = isoCrossCheckLine(gasBoreCase(CalcMethod::kSpink), check);
  EXPECT_EQ(line.text.size(), 79u);
  EXPECT_TRUE(line.reverse);
}

}  // namespace
}  // namespace orifice::test
