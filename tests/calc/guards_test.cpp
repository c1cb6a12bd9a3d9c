// Inputs the formulas cannot take, and values that leave their range during a
// calculation: each stops with its message and leaves no NaN or infinity behind.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "calc/calc_common.h"
#include "calc/calculation.h"
#include "calc/miller_steps.h"
#include "calc/spink_steps.h"
#include "support/calc_cases.h"

namespace orifice::test {
namespace {


void expectAllResultsFinite(const SizingCase& c) {
  for (float value : {c.sizingIndex, c.beta, c.reynoldsRd, c.thermalFa, c.expansionY1, c.reynoldsCorrFc,
                      c.dischargeCoeffC, c.massFlowLbHr, c.normalMassFlowLbHr, c.normalDiffInWc, c.maxDiffInWc,
                      c.maxFlow, c.normalFlow, c.boreIn}) {
    EXPECT_TRUE(std::isfinite(value)) << value;
  }
}

struct GuardCase {
  const char* what;
  int option;
  void (*spoil)(SizingCase&);
  std::string_view message;
};

// Each starts from a gas case that computes, for the option given.
const GuardCase kGuards[] = {
    {"option out of range", 4, [](SizingCase& c) { c.option = 4; }, calcmsg::kOption},
    {"no pipe I.D.", 1, [](SizingCase& c) { c.pipeIdIn = 0; }, calcmsg::kPipeId},
    {"zero max flow, bore", 1, [](SizingCase& c) { c.maxFlow = 0; }, calcmsg::kMaxFlow},
    {"negative max flow, differential", 3, [](SizingCase& c) { c.maxFlow = -100; c.normalFlow = -100; },
     calcmsg::kMaxFlow},
    {"zero normal flow", 1, [](SizingCase& c) { c.normalFlow = 0; }, calcmsg::kNormalFlow},
    {"negative normal flow", 1, [](SizingCase& c) { c.normalFlow = -10; }, calcmsg::kNormalFlow},
    {"zero differential, bore", 1, [](SizingCase& c) { c.maxDiffInWc = 0; }, calcmsg::kMaxDiff},
    {"negative differential, flow", 2, [](SizingCase& c) { c.maxDiffInWc = -5; }, calcmsg::kMaxDiff},
    {"no density", 1, [](SizingCase& c) { c.densityLbFt3 = 0; }, calcmsg::kDensity},
    {"no density, flow", 2, [](SizingCase& c) { c.densityLbFt3 = 0; }, calcmsg::kDensity},
    {"no base density, SCFH", 1, [](SizingCase& c) { c.baseDensity = 0; }, calcmsg::kBaseDensity},
    {"no base density, SCFD flow", 2, [](SizingCase& c) { c.flowUnits = FlowUnits::kScfd; c.baseDensity = 0; },
     calcmsg::kBaseDensity},
    {"no bore, flow", 2, [](SizingCase& c) { c.boreIn = 0; }, calcmsg::kBore},
    {"no bore, differential", 3, [](SizingCase& c) { c.boreIn = 0; }, calcmsg::kBore},
    {"bore as large as the pipe", 2, [](SizingCase& c) { c.boreIn = c.pipeIdIn; }, calcmsg::kBoreNotBelowPipe},
    {"no viscosity", 3, [](SizingCase& c) { c.viscosityCp = 0; }, calcmsg::kViscosity},
    {"no heat ratio for a gas", 1, [](SizingCase& c) { c.heatRatio = 0; }, calcmsg::kHeatRatio},
    {"no absolute pressure for a gas", 2, [](SizingCase& c) { c.pressurePsig = -14.696f; }, calcmsg::kPressure},
    // Met during the calculation.
    {"mass flow beyond single precision", 3,
     [](SizingCase& c) { c.flowUnits = FlowUnits::kGpm; c.maxFlow = 1e37f; c.normalFlow = 1e37f; c.densityLbFt3 = 100; },
     calcmsg::kOutOfRange},
    {"mass flow rounds to nothing", 1, [](SizingCase& c) { c.flowUnits = FlowUnits::kLbHr; c.maxFlow = 0.04f; c.normalFlow = 0.04f; },
     calcmsg::kMassFlow},
    {"Reynolds number rounds to nothing", 1,
     [](SizingCase& c) { c.flowUnits = FlowUnits::kLbHr; c.maxFlow = 1000; c.normalFlow = 0.001f; }, calcmsg::kReynolds},
    {"stainless far above its range", 2, [](SizingCase& c) { c.temperatureF = 1e6f; }, calcmsg::kThermalFa},
    {"plate material never chosen", 3, [](SizingCase& c) { c.plateMaterial.clear(); c.thermalFa = 0; },
     calcmsg::kThermalFa},
};

TEST(Guards, EachUnusableInputStopsWithItsMessageInBothMethods) {
  for (int method : {CalcMethod::kSpink, CalcMethod::kMiller}) {
    for (const GuardCase& g : kGuards) {
      SCOPED_TRACE(std::string(g.what) + (method == CalcMethod::kSpink ? ", Spink" : ", Miller"));
      SizingCase c = gasBoreCase(method);
      c.option = g.option;
      c.boreIn = 2.0f;
      g.spoil(c);
      const CalcStatus status = runCalculation(c);
      EXPECT_EQ(status.message(), g.message);
      expectAllResultsFinite(c);
    }
  }
}

TEST(Guards, LiquidsNeedNeitherHeatRatioNorAbsolutePressure) {
  for (int method : {CalcMethod::kSpink, CalcMethod::kMiller}) {
    SCOPED_TRACE(method);
    SizingCase c = liquidBoreCase(method);
    c.heatRatio = 0;
    c.pressurePsig = -14.7f;
    EXPECT_TRUE(runCalculation(c).isOk());
  }
}

// A gas at 0 psig with k = 1 and flange taps: about 1000 in W.C. of differential
// drives Y1 to 0 (x = 1000 / 407 and 0.41 x > 1), after which the Spink index
// would go negative and the Miller iteration would not settle.
SizingCase runawayCase(int method, int option) {
  SizingCase c = gasBoreCase(method);
  c.option = option;
  c.pressurePsig = 0;
  c.heatRatio = 1;
  c.densityLbFt3 = 0.0763f;
  c.maxDiffInWc = 1000;
  c.normalFlow = c.maxFlow;
  c.boreIn = 2.0f;
  if (option == CalcOption::kDiffPressure) {
    c.maxFlow = 200000;  // a differential of thousands of inches
    c.normalFlow = c.maxFlow;
  }
  return c;
}

TEST(Guards, RunawayExpansionFactorStopsEveryOptionOfBothMethods) {
  for (int method : {CalcMethod::kSpink, CalcMethod::kMiller}) {
    for (int option : {CalcOption::kBoreSize, CalcOption::kMaxFlow, CalcOption::kDiffPressure}) {
      SCOPED_TRACE(std::to_string(method) + "/" + std::to_string(option));
      SizingCase c = runawayCase(method, option);
      const CalcStatus status = runCalculation(c);
      EXPECT_EQ(status.message(), calcmsg::kExpansionY1);
      EXPECT_LE(c.expansionY1, 0.0f);
      expectAllResultsFinite(c);
    }
  }
  // Just inside the range the same case computes.
  SizingCase inside = runawayCase(CalcMethod::kMiller, CalcOption::kBoreSize);
  inside.maxDiffInWc = 500;
  EXPECT_TRUE(runMiller(inside).isOk());
  EXPECT_GT(inside.expansionY1, 0.0f);
}

TEST(Guards, BetaIterationsStopAtTheirPassLimitInsteadOfStoringNaN) {
  for (float index : {0.0f, std::numeric_limits<float>::quiet_NaN()}) {
    SCOPED_TRACE(index);
    SizingCase spink = gasBoreCase(CalcMethod::kSpink);
    spink.sizingIndex = index;
    spink.beta = 0.4f;
    EXPECT_EQ(spinkBetaFromIndex(spink).message(), calcmsg::kNoConvergence);
    EXPECT_EQ(spink.beta, 0.4f);

    SizingCase miller = liquidBoreCase(CalcMethod::kMiller);
    miller.sizingIndex = std::numeric_limits<float>::quiet_NaN();
    miller.dischargeCoeffC = 0.6f;
    miller.expansionY1 = 1;
    miller.reynoldsRd = 100000;
    MillerTrial trial;
    EXPECT_EQ(millerBetaFromIndex(miller, trial).message(), calcmsg::kNoConvergence);
  }
}

TEST(Guards, OverflowingResultIsNotStoredAndThePreviousValuesStay) {
  for (int method : {CalcMethod::kSpink, CalcMethod::kMiller}) {
    SCOPED_TRACE(method);
    SizingCase c = liquidBoreCase(method);
    c.option = CalcOption::kDiffPressure;
    c.flowUnits = FlowUnits::kLbHr;
    c.maxFlow = 1e25f;  // finite mass flow, but a differential beyond single precision
    c.normalFlow = 1e25f;
    c.boreIn = 0.5f;
    c.maxDiffInWc = 42;
    c.massFlowLbHr = 7;
    EXPECT_EQ(runCalculation(c).message(), calcmsg::kOutOfRange);
    EXPECT_EQ(c.maxDiffInWc, 42.0f);
    EXPECT_EQ(c.massFlowLbHr, 7.0f);
    expectAllResultsFinite(c);
  }
}

}  // namespace
}  // namespace orifice::test
