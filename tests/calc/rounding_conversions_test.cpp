// The stored roundings and the flow-unit conversions, both ways.
#include <gtest/gtest.h>

#include <cmath>

#include "calc/conversions.h"
#include "calc/rounding.h"
#include "support/calc_cases.h"

namespace orifice::test {
namespace {

TEST(Rounding, NamedRulesRoundAndCutAsStored) {
  struct Case {
    const char* what;
    float actual;
    float expected;
  };
  const Case cases[] = {
      {"one decimal, half up", roundDecimals(2.25f, 1), 2.3f},
      {"one decimal, below half", roundDecimals(2.24f, 1), 2.2f},
      {"one decimal, negative half goes up", roundDecimals(-2.25f, 1), -2.2f},
      {"four decimals", roundDecimals(0.98276f, 4), 0.9828f},
      {"four decimals, carry into the whole", roundDecimals(0.99996f, 4), 1.0f},
      {"bore fraction", roundFraction4(2.24768f), 2.2477f},
      {"bore fraction carries into the whole inch", roundFraction4(2.99996f), 3.0f},
      {"bore below one inch", roundFraction4(0.83386f), 0.8339f},
      {"bore of many inches keeps its whole part", roundFraction4(123.45678f), 123.4568f},
      // The fraction is taken off exactly first: 0.00014997 rounds down, where
      // rounding 1.00014997 * 10000 whole would give 1.0002.
      {"bore fraction rounded apart from the whole inch", roundFraction4(1.00015f), 1.0001f},
      {"bore fraction rounded apart, two inches", roundFraction4(2.11055f), 2.1105f},
      {"beta to five decimals", roundBeta(0.330224f), 0.33022f},
      {"beta half up", roundBeta(0.5000051f), 0.50001f},
      {"Reynolds half up", roundReynolds(15697.5f), 15698.0f},
      {"Reynolds below half", roundReynolds(15697.4f), 15697.0f},
      {"normal differential cut, 0.75^2 * 100", truncateTenths(56.25f), 56.2f},
      {"normal differential cut, just below the next tenth", truncateTenths(56.29f), 56.2f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FLOAT_EQ(c.actual, c.expected);
  }
}

TEST(Rounding, BetaIsMultipliedByTheStepNotDividedByTheCount) {
  // floor(x * 100000 + 0.5) * 0.00001 in single precision; the division would
  // give the float nearest the decimal, which differs for some ratios.
  for (float x : {0.33022f, 0.57439f, 0.70001f, 0.12345f}) {
    SCOPED_TRACE(x);
    EXPECT_EQ(roundBeta(x), std::floor(x * 100000.0f + 0.5f) * 0.00001f);
  }
}

struct ConversionCase {
  const char* what;
  std::string_view units;
  float maxFlow;
  float densityLbFt3;
  float baseDensity;
  float massFlowLbHr;  // expected, one decimal
};

// Hand-worked: 8.02083 ft3/h per GPM, 24 h per day.
const ConversionCase kConversions[] = {
    {"GPM", FlowUnits::kGpm, 100, 62.4f, 0, 50050.0f},  // 100 * 62.4 * 8.02083 = 50049.98
    {"SCFH", FlowUnits::kScfh, 1, 0, 1, 1},
    {"SCFH of natural gas", FlowUnits::kScfh, 50000, 0, 0.0458f, 2290.0f},
    {"SCFD", FlowUnits::kScfd, 24, 0, 1, 1},
    {"SCFD of natural gas", FlowUnits::kScfd, 1.2e6f, 0, 0.0458f, 2290.0f},
    {"pounds per hour", FlowUnits::kLbHr, 1234.56f, 0, 0, 1234.6f},
};

TEST(Conversions, FlowToMassFlowForEveryUnit) {
  for (const ConversionCase& k : kConversions) {
    SCOPED_TRACE(k.what);
    SizingCase c;
    c.flowUnits = k.units;
    c.maxFlow = k.maxFlow;
    c.normalFlow = k.maxFlow;
    c.densityLbFt3 = k.densityLbFt3;
    c.baseDensity = k.baseDensity;
    flowToMassFlow(c);
    EXPECT_FLOAT_EQ(c.massFlowLbHr, k.massFlowLbHr);
    // With the normal flow equal to the maximum, the Reynolds mass flow is the unrounded one.
    EXPECT_NEAR(c.normalMassFlowLbHr, c.massFlowLbHr, 0.05f);
  }
}

TEST(Conversions, MassFlowToFlowForEveryUnitIsTheReverse) {
  for (const ConversionCase& k : kConversions) {
    SCOPED_TRACE(k.what);
    SizingCase c;
    c.flowUnits = k.units;
    c.massFlowLbHr = k.massFlowLbHr;
    c.densityLbFt3 = k.densityLbFt3;
    c.baseDensity = k.baseDensity;
    c.normalFlow = -5;  // whatever it held before
    massFlowToFlow(c);
    // Back to the flow within the one-decimal rounding of the mass flow.
    const float perLbHr = k.maxFlow / k.massFlowLbHr;
    EXPECT_NEAR(c.maxFlow, k.maxFlow, 0.05f * perLbHr + 0.05f);
    EXPECT_FLOAT_EQ(c.maxFlow, roundDecimals(c.maxFlow, 1));
    EXPECT_EQ(c.normalFlow, c.maxFlow);
  }
}

TEST(Conversions, PoundsPerHourRoundsOnlyTheMaxMassFlow) {
  SizingCase c;
  c.flowUnits = FlowUnits::kLbHr;
  c.maxFlow = 1000.06f;
  c.normalFlow = 750.0f;
  flowToMassFlow(c);
  EXPECT_FLOAT_EQ(c.massFlowLbHr, 1000.1f);
  EXPECT_FLOAT_EQ(c.normalMassFlowLbHr, 1000.06f * 750.0f / 1000.06f);  // from the unrounded flow
}

TEST(Conversions, UnknownUnitsKeepThePreviousValueAndStillFinish) {
  SizingCase c;
  c.flowUnits = "BBL/D";
  c.maxFlow = 200;
  c.normalFlow = 100;
  c.massFlowLbHr = 4321.06f;
  flowToMassFlow(c);
  EXPECT_FLOAT_EQ(c.massFlowLbHr, 4321.1f);
  EXPECT_FLOAT_EQ(c.normalMassFlowLbHr, 4321.06f * 100 / 200);

  c.maxFlow = 77.77f;
  c.normalFlow = 3;
  massFlowToFlow(c);
  EXPECT_FLOAT_EQ(c.maxFlow, 77.8f);
  EXPECT_FLOAT_EQ(c.normalFlow, 77.8f);
}

}  // namespace
}  // namespace orifice::test
