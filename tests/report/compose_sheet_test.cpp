// The sheet composed from the case alone, as a batch run or any other front end
// gets it: byte for byte the lines the screens print.
#include "report/calc_sheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/sheet_support.h"

namespace orifice {
namespace {

TEST(ComposeCalcSheet, GivesTheExpectedSheetsWithoutAConsole) {
  struct Case {
    const char* fixture;
    SizingCase sizingCase;
    const char* company;
  };
  const Case cases[] = {
      {"spink_option1_gas.txt", test::spinkGasBoreCase(), "Acme Refining and Chemicals"},
      {"miller_option3_liquid.txt", test::millerLiquidDiffCase(), "Water Works"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.fixture);
    const std::string sheet = composeCalcSheet(k.sizingCase, k.company, "12-22-2026", "09:30:15");
    EXPECT_TRUE(sheet.ends_with("\r\n\f\r\n"));
    const std::vector<std::string> printed = test::printerLines(sheet);
    const std::vector<std::string> expected = test::fixtureLines(k.fixture);
    ASSERT_FALSE(expected.empty());
    for (std::size_t i = 0; i < std::max(printed.size(), expected.size()); ++i) {
      SCOPED_TRACE("sheet line " + std::to_string(i + 1));
      EXPECT_EQ(i < printed.size() ? printed[i] : "<NONE>", i < expected.size() ? expected[i] : "<NONE>");
    }
  }
}

// A clock still at its power-on default of 1980 prints no date line.
// A named schedule is printed as typed, where a number's digits would stand.
TEST(ComposeCalcSheet, ANamedScheduleIsPrintedAsTyped) {
  SizingCase c = test::spinkGasBoreCase();
  const std::string numbered = composeCalcSheet(c, "", "12-22-2026", "09:30:15");
  c.pipeScheduleName = "STD";
  c.pipeSchedule = 0;
  const std::string named = composeCalcSheet(c, "", "12-22-2026", "09:30:15");
  EXPECT_NE(numbered.find("         Pipe Schedule No.              40 \r\n"), std::string::npos) << numbered;
  EXPECT_NE(named.find("         Pipe Schedule No.              STD\r\n"), std::string::npos) << named;
}

TEST(ComposeCalcSheet, DateLineOnlyAfter1980) {
  const SizingCase c = test::spinkGasBoreCase();
  EXPECT_EQ(composeCalcSheet(c, "", "01-01-1980", "00:00:00").find("Calculation date"), std::string::npos);
  EXPECT_NE(composeCalcSheet(c, "", "01-01-1981", "00:00:00").find("Calculation date    01-01-1981,  00:00:00"),
            std::string::npos);
}

}  // namespace
}  // namespace orifice
