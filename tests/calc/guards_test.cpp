// Inputs the formulas cannot take, and values that leave their range during a
// calculation: each stops with its message and leaves no NaN or infinity behind.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "calc/calc_common.h"
#include "calc/calculation.h"
#include "calc/corrections.h"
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

// A liquid needs no heat ratio; its absolute pressure only bounds the
// differential (at -14.7 psig, 0.0 psia, no differential is below it).
TEST(Guards, LiquidsNeedNoHeatRatio) {
  for (int method : {CalcMethod::kSpink, CalcMethod::kMiller}) {
    SCOPED_TRACE(method);
    SizingCase c = liquidBoreCase(method);
    c.heatRatio = 0;
    EXPECT_TRUE(runCalculation(c).isOk());
    c = liquidBoreCase(method);
    c.pressurePsig = -14.7f;
    EXPECT_EQ(runCalculation(c).code(), CalcCode::kDiffNotBelowPressure);
  }
}

// A gas at 0 psig with k = 0.3 and flange taps: 400 in W.C. of differential,
// just below the absolute pressure (407 in W.C.), drives Y1 below 0
// (x = 400 / 407 and 0.41 x / 0.3 > 1), after which the Spink index would go
// negative and the Miller iteration would not settle.
SizingCase runawayCase(int method, int option) {
  SizingCase c = gasBoreCase(method);
  c.option = option;
  c.pressurePsig = 0;
  c.heatRatio = 0.3f;
  c.densityLbFt3 = 0.0763f;
  c.maxDiffInWc = 400;
  c.normalFlow = c.maxFlow;
  c.boreIn = 2.0f;
  if (option == CalcOption::kDiffPressure) {
    c.maxFlow = 100000;  // a first differential of about 344 in W.C.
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
  inside.maxDiffInWc = 100;
  EXPECT_TRUE(runMiller(inside).isOk());
  EXPECT_GT(inside.expansionY1, 0.0f);
}

// Air at 0 psig through a 1-inch bore in a 4-inch line: 20,000 SCFH needs a
// differential above the absolute upstream pressure (407.0792 in W.C. at 0 psig;
// about 660 in W.C. with Y1 = 1), which the expansion factor would otherwise
// carry on with to a result.
SizingCase airAtAtmosphere(int method, int option) {
  SizingCase c = makeCase({method, option, FluidType::kGas, FlowUnits::kScfh, 20000, 20000, 60, 0, 0.018f, 1.4f,
                           4.026f, kSs, kFlange, 100, 1.0f, 0.0764f, 0.0764f});
  return c;
}

TEST(Guards, ADifferentialNotBelowTheAbsolutePressureStops) {
  struct DiffCase {
    const char* what;
    int option;
    float pressurePsig;
    float maxDiffInWc;  // given for options 1 and 2
    float maxFlowScfh;
    bool stops;
  };
  const DiffCase cases[] = {
      {"reached: air at 0 psig, differential", CalcOption::kDiffPressure, 0, 0, 20000, true},
      {"reached, half the flow passes", CalcOption::kDiffPressure, 0, 0, 10000, false},
      {"given equal to 0 psig's 407.0792, bore", CalcOption::kBoreSize, 0, 407.0792f, 2000, true},
      {"given just below it, bore", CalcOption::kBoreSize, 0, 407.0f, 2000, false},
      {"given above it, flow", CalcOption::kMaxFlow, 0, 500, 0, true},
      {"given at 10 psig's 684.0792, flow", CalcOption::kMaxFlow, 10, 684.0792f, 0, true},
      {"given just below it, flow", CalcOption::kMaxFlow, 10, 684.0f, 0, false},
  };
  for (int method : {CalcMethod::kSpink, CalcMethod::kMiller}) {
    for (const DiffCase& d : cases) {
      SCOPED_TRACE(std::string(d.what) + (method == CalcMethod::kSpink ? ", Spink" : ", Miller"));
      SizingCase c = airAtAtmosphere(method, d.option);
      c.pressurePsig = d.pressurePsig;
      if (d.option != CalcOption::kDiffPressure) c.maxDiffInWc = d.maxDiffInWc;
      c.maxFlow = c.normalFlow = d.maxFlowScfh;
      const CalcStatus status = runCalculation(c);
      if (d.stops) {
        EXPECT_EQ(status.code(), CalcCode::kDiffNotBelowPressure);
        EXPECT_EQ(status.message(), "DIFFERENTIAL EXCEEDS UPSTREAM PRESSURE--CHANGE YOUR INPUT VALUES");
        EXPECT_EQ(status.name(), "differential-not-below-upstream-pressure");
      } else {
        EXPECT_TRUE(status.isOk()) << status.message();
        EXPECT_LT(c.maxDiffInWc, absolutePressureInWc(c));
      }
      expectAllResultsFinite(c);
    }
  }
  // A liquid stops as a gas does: 500 in W.C. given at 0 psig (407.0792 in
  // W.C. absolute), and 67,043 in W.C. given or reached at 1 psig.
  for (int method : {CalcMethod::kSpink, CalcMethod::kMiller}) {
    SCOPED_TRACE(method);
    SizingCase water = liquidBoreCase(method);
    water.pressurePsig = 0;
    water.maxDiffInWc = 500;
    EXPECT_EQ(runCalculation(water).message(), calcmsg::kDiffNotBelowPressure);
    water = liquidBoreCase(method);
    water.pressurePsig = 1;
    water.maxDiffInWc = 67043;
    EXPECT_EQ(runCalculation(water).code(), CalcCode::kDiffNotBelowPressure);
    water.maxDiffInWc = 400;
    EXPECT_TRUE(runCalculation(water).isOk());
    // Option 3: the differential reached for the flow through a small bore.
    SizingCase reached = liquidBoreCase(method);
    reached.option = CalcOption::kDiffPressure;
    reached.pressurePsig = 1;
    reached.boreIn = 1.0f;
    reached.maxFlow = reached.normalFlow = 3000;
    EXPECT_EQ(runCalculation(reached).code(), CalcCode::kDiffNotBelowPressure);
    expectAllResultsFinite(reached);
  }
}

TEST(Guards, TheLongStopMessageEndsAtColumn79OfRow20) {
  EXPECT_EQ(calcmsg::messageColumn(calcmsg::kBetaAbove080), 19);
  EXPECT_EQ(calcmsg::messageColumn(calcmsg::kDiffNotBelowPressure) +
                static_cast<int>(calcmsg::kDiffNotBelowPressure.size()) - 1,
            79);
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

namespace orifice {
namespace {

// A seed method's stop as the program's one status value: stopped, its warning the message.
TEST(CalcStatusAsStatus, AStopIsAStoppedStatusWithItsWarning) {
  EXPECT_TRUE(CalcStatus::ok().status().isOk());
  const Status stop = CalcStatus::stop(CalcCode::kBetaAbove080).status();
  EXPECT_EQ(stop.code(), StatusCode::kStopped);
  EXPECT_EQ(stop.message(), "BETA > 0.80, CHANGE YOUR INPUT VALUES");
}

}  // namespace
}  // namespace orifice
