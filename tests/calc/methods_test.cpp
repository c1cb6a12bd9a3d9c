// Behaviour of the two sizing methods across their options: the options invert
// one another, the tap locations compare as they should, the beta limits hold in
// single precision, and the discharge coefficient switches its pipe-size forms.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "calc/calc_common.h"
#include "calc/calculation.h"
#include "calc/miller_steps.h"
#include "calc/spink_steps.h"
#include "support/calc_cases.h"

namespace orifice::test {
namespace {


struct MethodCase {
  const char* name;
  SizingCase (*make)(int method);
};

// Normal flow equal to the maximum: only then are options 1, 2 and 3 inverses.
SizingCase gasAtMax(int method) {
  SizingCase c = gasBoreCase(method);
  c.normalFlow = c.maxFlow;
  return c;
}
SizingCase liquidAtMax(int method) {
  SizingCase c = liquidBoreCase(method);
  c.normalFlow = c.maxFlow;
  return c;
}
SizingCase steamPipeTapsAtMax(int method) {
  return makeCase({method, CalcOption::kBoreSize, FluidType::kSteam, FlowUnits::kLbHr, 30000, 30000, 450, 200,
                   0.017f, 1.3f, 6.065f, kCs, kPipeTaps, 150, 0, 0.4334f, 0});
}

const MethodCase kRoundTripCases[] = {{"gas", gasAtMax}, {"liquid", liquidAtMax}, {"steam, pipe taps", steamPipeTapsAtMax}};

TEST(Methods, BoreComputedBackGivesTheFlowAndTheDifferentialWithinTheBoreRounding) {
  for (int method : {CalcMethod::kSpink, CalcMethod::kMiller}) {
    for (const MethodCase& mc : kRoundTripCases) {
      SCOPED_TRACE(std::string(mc.name) + (method == CalcMethod::kSpink ? ", Spink" : ", Miller"));
      SizingCase sized = mc.make(method);
      ASSERT_TRUE(runCalculation(sized).isOk());
      const float givenFlow = sized.maxFlow;
      const float givenDiff = sized.maxDiffInWc;
      const float givenMassFlow = sized.massFlowLbHr;

      // The answer of option 2 or 3 for the bore nudged by half its last digit.
      auto withBore = [&](int option, float boreIn) {
        SizingCase c = mc.make(method);
        c.option = option;
        c.boreIn = boreIn;
        if (option == CalcOption::kMaxFlow) c.maxFlow = 0;
        if (option == CalcOption::kDiffPressure) c.maxDiffInWc = 0;
        EXPECT_TRUE(runCalculation(c).isOk());
        return c;
      };
      // The bore is stored to four decimals, and Y1 and Fc are taken to four
      // decimals in each option at slightly different flows, which can tip one
      // of them by a unit: 1e-4 of the flow, twice that of the differential.
      const float half = 0.00005f;
      const float factorTip = 1.5e-4f;
      const SizingCase flowLow = withBore(CalcOption::kMaxFlow, sized.boreIn - half);
      const SizingCase flowHigh = withBore(CalcOption::kMaxFlow, sized.boreIn + half);
      EXPECT_GE(givenFlow, flowLow.maxFlow * (1 - factorTip) - 0.1f);
      EXPECT_LE(givenFlow, flowHigh.maxFlow * (1 + factorTip) + 0.1f);
      EXPECT_GE(givenMassFlow, flowLow.massFlowLbHr * (1 - factorTip) - 0.1f);
      EXPECT_LE(givenMassFlow, flowHigh.massFlowLbHr * (1 + factorTip) + 0.1f);

      const SizingCase diffLow = withBore(CalcOption::kDiffPressure, sized.boreIn + half);
      const SizingCase diffHigh = withBore(CalcOption::kDiffPressure, sized.boreIn - half);
      EXPECT_GE(givenDiff, diffLow.maxDiffInWc * (1 - 2 * factorTip) - 0.1f);
      EXPECT_LE(givenDiff, diffHigh.maxDiffInWc * (1 + 2 * factorTip) + 0.1f);
    }
  }
}

TEST(Methods, BoreOptionTakesTheNormalDifferentialCutNotRounded) {
  for (int method : {CalcMethod::kSpink, CalcMethod::kMiller}) {
    SCOPED_TRACE(method);
    SizingCase c = gasBoreCase(method);
    c.maxFlow = 40000;
    c.normalFlow = 30000;  // (3/4)^2 * 100 = 56.25
    c.maxDiffInWc = 100;
    ASSERT_TRUE(runCalculation(c).isOk());
    EXPECT_FLOAT_EQ(c.normalDiffInWc, 56.2f);
    EXPECT_FLOAT_EQ(c.massFlowLbHr, 1832.0f);  // 40000 SCFH * 0.0458
  }
}

TEST(Methods, PipeTapsGiveTheSmallerBoreAndY1_MillerTheLargerC) {
  for (int method : {CalcMethod::kSpink, CalcMethod::kMiller}) {
    SCOPED_TRACE(method);
    SizingCase flange = gasBoreCase(method);
    flange.maxFlow = 150000;  // beta about 0.57
    flange.normalFlow = 150000;
    SizingCase pipe = flange;
    pipe.tapLocation = TapLocation::kPipeTaps;
    ASSERT_TRUE(runCalculation(flange).isOk());
    ASSERT_TRUE(runCalculation(pipe).isOk());
    EXPECT_GT(flange.beta, 0.5f);
    EXPECT_LT(pipe.beta, flange.beta);
    EXPECT_LT(pipe.boreIn, flange.boreIn);
    EXPECT_LT(pipe.expansionY1, flange.expansionY1);
    if (method == CalcMethod::kMiller) {
      EXPECT_GT(pipe.dischargeCoeffC, flange.dischargeCoeffC);
      EXPECT_NEAR(flange.dischargeCoeffC, 0.6f, 0.01f);
    }
  }
}

TEST(Methods, FlowOptionGivesPoundsPerHourAsTheMassFlowAndLiquidsKeepY1AtOne) {
  for (int method : {CalcMethod::kSpink, CalcMethod::kMiller}) {
    for (int option : {CalcOption::kBoreSize, CalcOption::kMaxFlow, CalcOption::kDiffPressure}) {
      SCOPED_TRACE(std::to_string(method) + "/" + std::to_string(option));
      SizingCase c = liquidBoreCase(method);
      c.option = option;
      c.flowUnits = FlowUnits::kLbHr;
      c.maxFlow = 80000;
      c.normalFlow = 80000;
      c.boreIn = 1.75f;
      c.normalDiffInWc = -3;  // left from before; options 2 and 3 overwrite it
      ASSERT_TRUE(runCalculation(c).isOk());
      EXPECT_EQ(c.expansionY1, 1.0f);
      if (option == CalcOption::kMaxFlow) {
        EXPECT_EQ(c.maxFlow, c.massFlowLbHr);
        EXPECT_EQ(c.normalFlow, c.maxFlow);
        EXPECT_EQ(c.normalDiffInWc, c.maxDiffInWc);
      }
      if (option == CalcOption::kDiffPressure) {
        EXPECT_FLOAT_EQ(c.maxDiffInWc * 10, std::round(c.maxDiffInWc * 10));
        EXPECT_EQ(c.normalDiffInWc, c.maxDiffInWc);
        EXPECT_EQ(c.normalFlow, c.maxFlow);
      }
    }
  }
}

TEST(Methods, DifferentialOptionTakesItsReynoldsNumberAtTheMaximumFlowWhateverNormalFlowHolds) {
  // Raising the maximum flow on the review screen leaves the normal flow of
  // option 3 below it until a calculation has run; the answer must not depend
  // on that, nor change when the same case is computed a second time.
  for (int method : {CalcMethod::kSpink, CalcMethod::kMiller}) {
    SCOPED_TRACE(method);
    SizingCase fresh = gasBoreCase(method);
    fresh.option = CalcOption::kDiffPressure;
    fresh.boreIn = 2.0f;
    fresh.maxFlow = 60000;
    fresh.normalFlow = 60000;
    SizingCase stale = fresh;
    stale.normalFlow = 20000;  // the maximum flow raised from 20000
    ASSERT_TRUE(runCalculation(fresh).isOk());
    ASSERT_TRUE(runCalculation(stale).isOk());
    EXPECT_EQ(stale.reynoldsRd, fresh.reynoldsRd);
    EXPECT_EQ(stale.sizingIndex, fresh.sizingIndex);
    EXPECT_EQ(stale.maxDiffInWc, fresh.maxDiffInWc);
    EXPECT_EQ(stale.normalFlow, stale.maxFlow);
    SizingCase again = stale;
    ASSERT_TRUE(runCalculation(again).isOk());
    EXPECT_EQ(again.maxDiffInWc, stale.maxDiffInWc);
  }
}

TEST(Methods, SizingIndexFormulasMatchHandValues) {
  // Sf(0.5) = 0.598/4 + 0.01/8 + 0.00001947 * 5^4.425 / 4; Sp(0.5) = 0.1845.
  EXPECT_NEAR(spinkFlangeIndex(0.5f), 0.1567790f, 2e-7f);
  EXPECT_NEAR(spinkPipeIndex(0.5f), 0.1845f, 2e-7f);
  EXPECT_NEAR(spinkFlangeIndex(0.8f), 0.5113548f, 1e-6f);  // the limit 0.51 sits at beta 0.80
  EXPECT_NEAR(spinkPipeIndex(0.75f), 0.6006621f, 1e-6f);   // and 0.6 at 0.75
  EXPECT_NEAR(spinkFlangeCoefficient(0.5f) * 0.25f, spinkFlangeIndex(0.5f), 1e-7f);
  EXPECT_NEAR(spinkPipeCoefficient(0.5f) * 0.25f, spinkPipeIndex(0.5f), 1e-7f);
}

// The index check in isolation: D = 1, h = rho = 1 and unit factors make the
// index W / 359 (Spink) or W * 0.002786082 (Miller).
SizingCase unitIndexCase(std::string_view taps) {
  SizingCase c;
  c.tapLocation = taps;
  c.pipeIdIn = 1;
  c.maxDiffInWc = 1;
  c.densityLbFt3 = 1;
  c.thermalFa = 1;
  c.expansionY1 = 1;
  c.reynoldsCorrFc = 1;
  return c;
}

TEST(Methods, IndexExactlyAtTheLimitPassesAndTheNextFloatStops) {
  struct Case {
    const char* what;
    std::function<CalcStatus(SizingCase&)> indexFromFlow;
    std::string_view taps;
    float limit;
    std::string_view message;
  };
  const Case cases[] = {
      {"Spink flange", spinkIndexFromFlow, kFlange, 0.51f, calcmsg::kBetaAbove080},
      {"Spink pipe taps", spinkIndexFromFlow, kPipeTaps, 0.6f, calcmsg::kBetaAbove075},
      {"Miller flange", millerIndexFromFlow, kFlange, 0.51f, calcmsg::kBetaAbove080},
      {"Miller pipe taps", millerIndexFromFlow, kPipeTaps, 0.6f, calcmsg::kBetaAbove075},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    SizingCase c = unitIndexCase(k.taps);
    // Walk the mass flow up one float at a time from just under the limit.
    c.massFlowLbHr = 1;
    c.sizingIndex = 0;
    k.indexFromFlow(c);
    c.massFlowLbHr = k.limit / c.sizingIndex * 0.9999f;
    bool sawLimit = false;
    for (int step = 0; step < 100000; ++step) {
      const CalcStatus status = k.indexFromFlow(c);
      if (c.sizingIndex == k.limit) {
        sawLimit = true;
        EXPECT_TRUE(status.isOk());
      } else if (c.sizingIndex > k.limit) {
        EXPECT_EQ(status.message(), k.message);
        break;
      } else {
        EXPECT_TRUE(status.isOk());
      }
      c.massFlowLbHr = std::nextafter(c.massFlowLbHr, 1e30f);
    }
    EXPECT_TRUE(sawLimit);
  }
}

TEST(Methods, BetaLimitStopsTheBoreOptionAndKeepsWhatWasWritten) {
  for (int method : {CalcMethod::kSpink, CalcMethod::kMiller}) {
    for (std::string_view taps : {kFlange, kPipeTaps}) {
      SCOPED_TRACE(std::to_string(method) + " " + std::string(taps));
      SizingCase c = gasBoreCase(method);
      c.tapLocation = taps;
      c.maxFlow = 600000;  // beta above 0.8
      c.normalFlow = 450000;
      const CalcStatus status = runCalculation(c);
      EXPECT_EQ(status.message(), taps == kFlange ? calcmsg::kBetaAbove080 : calcmsg::kBetaAbove075);
      EXPECT_FLOAT_EQ(c.massFlowLbHr, 27480.0f);
      EXPECT_FLOAT_EQ(c.normalDiffInWc, 56.2f);
      EXPECT_GT(c.sizingIndex, taps == kFlange ? 0.51f : 0.6f);  // the index that failed
      EXPECT_EQ(c.thermalFa, 0.9998f);
    }
  }
}

TEST(Methods, SpinkLimitCanStopALaterPassAfterTheFirstBore) {
  // Near the limit the first pass passes with Y1 = Fc = 1 and a later pass,
  // with the corrections below 1, goes over: the first pass's bore stays.
  SizingCase c = gasBoreCase(CalcMethod::kSpink);
  c.maxDiffInWc = 50;
  float flow = 100000;
  for (; flow < 1e6f; flow += 100) {
    c = gasBoreCase(CalcMethod::kSpink);
    c.maxDiffInWc = 50;
    c.maxFlow = flow;
    c.normalFlow = flow;
    c.boreIn = 0;
    if (!runSpink(c).isOk()) break;
  }
  EXPECT_EQ(runSpink(c).message(), calcmsg::kBetaAbove080);
  EXPECT_GT(c.boreIn, 0.0f);
  EXPECT_NEAR(c.beta, 0.8f, 0.01f);
  EXPECT_LT(c.expansionY1, 1.0f);
}

TEST(Methods, MillerFlangeCoefficientSwitchesFormsAtTwoAndTwoPointThreeInches) {
  // Hand values of the three flange forms at beta 0.5, RD 100000 (reference_calc.py's discharge()).
  struct Case {
    float pipeIdIn;
    double c;
  };
  const Case cases[] = {
      {2.3f, 0.6061104},                      // 2 to 2.3 inclusive: 0.039 b^4 / (1 - b^4)
      {std::nextafter(2.3f, 3.0f), 0.6061191}, // above 2.3: 0.09 b^4 / ((1 - b^4) D)
      {2.0f, 0.6058356},                      // 2 itself takes the middle form
      {std::nextafter(2.0f, 1.0f), 0.6126524}, // below 2: the small-pipe correlation
      {1.5f, 0.6126524},                      // which does not depend on D
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.pipeIdIn);
    SizingCase c;
    c.tapLocation = TapLocation::kFlange;
    c.pipeIdIn = k.pipeIdIn;
    c.reynoldsRd = 100000;
    millerDischargeCoeff(c, MillerTrial{0.5f});
    EXPECT_NEAR(c.dischargeCoeffC, k.c, 1e-6);
  }
  // Pipe taps: D enters only through RD.
  SizingCase a;
  a.tapLocation = TapLocation::kPipeTaps;
  a.reynoldsRd = 100000;
  a.pipeIdIn = 1.5f;
  SizingCase b = a;
  b.pipeIdIn = 10;
  millerDischargeCoeff(a, MillerTrial{0.5f});
  millerDischargeCoeff(b, MillerTrial{0.5f});
  EXPECT_EQ(a.dischargeCoeffC, b.dischargeCoeffC);
}

}  // namespace
}  // namespace orifice::test
