/*
 * Checks the built-in table of gas properties through gasTable(), the one way in that the tests
 * use. Chosen rows are compared item by item with known figures, then a sweep over rows 1 to
 * kGasCount looks for blank, padded or implausibly small entries. The tests share no state but the
 * table itself, so they can run in any order.
 */
#include "gas/gas_table.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace orifice {
namespace {

class GasTableTest : public ::testing::Test {
 protected:
};

TEST_F(GasTableTest, RowsCarryTheirFiveItemsInOrder) {
  struct Row {
    int number;
    const char* name;
    float molecularWeight, criticalTempK, criticalPressureAtm, acentricFactor;
  };
  // First, last and the rows whose data are easy to shift by one item.
  const Row rows[] = {
      {1, "Hydrogen", 2.016f, 33.2f, 12.8f, -0.22f},
      {2, "Methane", 16.043f, 190.6f, 45.4f, -0.028f},
      {7, "N-Pentane", 72.1514f, 469.6f, 33.3f, 0.251f},
      {10, "N-Heptane", 100.198f, 540.22f, 27.0f, 0.263f},
      {16, "Hydrogen Sulfide", 34.08f, 373.2f, 88.2f, 0.1f},
      {19, "Water", 18.015f, 647.3f, 217.6f, 0.344f},
      {23, "Air", 28.9625f, 132.7f, 37.2f, -0.012f},
      {24, "Chlorine", 70.906f, 417.0f, 76.0f, 0.073f},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE("row " + std::to_string(r.number));
    // The gas number is the index itself, with no shift by one, because row 0 is a blank
    // placeholder.
    const GasComponent& gas = gasTable()[r.number];
    EXPECT_EQ(gas.name, r.name);
    EXPECT_EQ(gas.molecularWeight, r.molecularWeight);
    EXPECT_EQ(gas.criticalTempK, r.criticalTempK);
    EXPECT_EQ(gas.criticalPressureAtm, r.criticalPressureAtm);
    EXPECT_EQ(gas.acentricFactor, r.acentricFactor);
  }
}

TEST_F(GasTableTest, EveryRowIsFilledAndNamesFitTheGrid) {
  std::size_t longest = 0;
  std::size_t shortest = 100;
  int longestRow = 0;
  int shortestRow = 0;
  for (int n = 1; n <= kGasCount; ++n) {
    SCOPED_TRACE("row " + std::to_string(n));
    const GasComponent& gas = gasTable()[n];
    EXPECT_FALSE(gas.name.empty());
    EXPECT_NE(gas.name.front(), ' ');
    EXPECT_NE(gas.name.back(), ' ');
    // The floors sit just under hydrogen's 2.016, 33.2 and 12.8, so an item left at zero or an
    // acentric factor in the wrong place fails.
    EXPECT_GT(gas.molecularWeight, 2.0f);
    EXPECT_GT(gas.criticalTempK, 30.0f);
    EXPECT_GT(gas.criticalPressureAtm, 10.0f);
    // Strict comparison keeps the first row on a tie. "Hydrogen Sulfide" gives 16 and "Air" gives
    // 3.
    if (gas.name.size() > longest) longest = gas.name.size(), longestRow = n;
    if (gas.name.size() < shortest) shortest = gas.name.size(), shortestRow = n;
  }
  EXPECT_EQ(longestRow, 16);
  EXPECT_EQ(longest, 16u);
  EXPECT_EQ(shortestRow, 23);
  EXPECT_EQ(shortest, 3u);
  EXPECT_TRUE(gasTable()[0].name.empty());  // row 0 is not a gas
}

TEST_F(GasTableTest, NegativeAcentricFactorsAndTheTwoButanes) {
  std::string negative;
  for (int n = 1; n <= kGasCount; ++n) {
    // Names are joined in row order, so the one string pins both which gases are negative and
    // their sequence.
    if (gasTable()[n].acentricFactor < 0) negative += std::string(gasTable()[n].name) + ";";
  }
  EXPECT_EQ(negative, "Hydrogen;Methane;Nitrogen;Air;");

  const GasComponent& normal = gasTable()[5];
  const GasComponent& iso = gasTable()[6];
  EXPECT_EQ(normal.name, "N-Butane");
  EXPECT_EQ(iso.name, "I-Butane");
  EXPECT_EQ(normal.molecularWeight, 58.124f);
  // Butane's two isomers share one formula, hence one molecular weight, while their critical data
  // differ.
  EXPECT_EQ(iso.molecularWeight, normal.molecularWeight);
  EXPECT_NE(iso.criticalTempK, normal.criticalTempK);
  EXPECT_NE(iso.criticalPressureAtm, normal.criticalPressureAtm);
  EXPECT_NE(iso.acentricFactor, normal.acentricFactor);
}

// No start-up step fills the table: the first use builds it, and every use
// after that sees the same constant rows.
TEST_F(GasTableTest, FirstUseBuildsTheTableAndLaterUsesShareIt) {
  const GasTable& first = gasTable();
  EXPECT_EQ(first[1].name, "Hydrogen");
  // Comparing addresses means a second table with equal rows would still fail.
  EXPECT_EQ(&gasTable(), &first);
}

}  // namespace
}  // namespace orifice
