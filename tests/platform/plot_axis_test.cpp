// The plot's axes: round steps that waste the least above the maximum point,
// minor lines that stay legible, and tick and point texts without exponents.
#include "pdf/plot_axis.h"

#include <gtest/gtest.h>

namespace orifice {
namespace {

TEST(PlotAxis, RoundAxisWastesTheLeastAboveItsValue) {
  struct Row {
    double value, step, top;
  };
  const Row rows[] = {
      {106, 20, 120},          // 100 inWC with the plot's headroom
      {47.5, 10, 50},          // 5 x 10 and 10 x 5 tie: the larger step
      {1, 0.2, 1},             // a value on a round top keeps it
      {150000 * 1.02, 20000, 160000},
      {0.0123, 0.002, 0.014},
      {3, 1, 3},
      {9.99, 2, 10},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.value);
    const PlotAxis axis = roundPlotAxis(row.value);
    EXPECT_NEAR(axis.step, row.step, row.step * 1e-12);
    EXPECT_NEAR(axis.top, row.top, row.top * 1e-12);
    const double intervals = axis.top / axis.step;
    EXPECT_GE(intervals, 3 - 1e-9);
    EXPECT_LE(intervals, 10 + 1e-9);
    EXPECT_GE(axis.top, row.value * (1 - 1e-12));
  }
}

TEST(PlotAxis, MinorLinesStayFourPointsApart) {
  EXPECT_EQ(plotMinorLines(40), 10);
  EXPECT_EQ(plotMinorLines(30), 5);
  EXPECT_EQ(plotMinorLines(10), 2);
  EXPECT_EQ(plotMinorLines(6), 1);
}

TEST(PlotAxis, TickAndPointTexts) {
  EXPECT_EQ(plotStepDecimals(20), 0);
  EXPECT_EQ(plotStepDecimals(1), 0);
  EXPECT_EQ(plotStepDecimals(0.5), 1);
  EXPECT_EQ(plotStepDecimals(0.05), 2);
  EXPECT_EQ(plotTickText(2.5, 1), "2.5");
  EXPECT_EQ(plotTickText(160000, 0), "160000");
  EXPECT_EQ(plotPointText(150000), "150000");
  EXPECT_EQ(plotPointText(56.25), "56.25");
  EXPECT_EQ(plotPointText(0.1), "0.1");
  EXPECT_EQ(plotPointText(100), "100");
}

}  // namespace
}  // namespace orifice
