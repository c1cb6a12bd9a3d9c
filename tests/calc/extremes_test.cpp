// Whatever the inputs hold, a calculation ends (completed or stopped) and leaves
// no NaN or infinity in the fields the screens and the sheet show.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>

#include "calc/calculation.h"
#include "calc/miller_steps.h"
#include "calc/spink_steps.h"
#include "support/calc_cases.h"

namespace orifice::test {
namespace {

// One fixed-seed random test feeds both calculation methods and the three options with cases that
// mix this table's values, typical ones and random menu texts. Each run changes a fresh gas case,
// calls runCalculation and checks the case's fields whether it completed or stopped. Zero,
// negative, tiny and huge values therefore meet in combinations that a hand-written table would
// miss.
constexpr std::array<float, 12> kExtremes{0.0f, -1.0f, 1e-30f, 1e-6f, 0.002f, 0.5f, 1.0f, 2.3f, 100.0f, 5000.0f, 1e12f, 1e30f};

TEST(Extremes, AnyMixOfExtremeInputsEndsWithFiniteResults) {
  std::mt19937 random(20261222);
  auto pick = [&](float typical) {
    // The index runs from 0 to 15 and the table holds 12 values, so 12 to 15, one draw in four,
    // give the typical value.
    std::uniform_int_distribution<int> which(0, static_cast<int>(kExtremes.size()) + 3);
    const int i = which(random);
    return i < static_cast<int>(kExtremes.size()) ? kExtremes[i] : typical;  // sometimes a sane value
  };
  auto pickText = [&](auto options) { return options[std::uniform_int_distribution<std::size_t>(0, options.size() - 1)(random)]; };
  int completed = 0;
  for (int run = 0; run < 4000; ++run) {
    SizingCase c = gasBoreCase(run % 2 == 0 ? CalcMethod::kSpink : CalcMethod::kMiller);
    // This is (run / 2) % 3, so runs 0 and 1 take option 1 with either method, 2 and 3 option 2, 4
    // and 5 option 3.
    c.option = 1 + run / 2 % 3;
    c.fluidType = pickText(FluidType::kMenu);
    c.flowUnits = pickText(FlowUnits::kMenu);
    c.plateMaterial = pickText(PlateMaterial::kMenu);
    c.tapLocation = pickText(TapLocation::kMenu);
    c.maxFlow = pick(50000);
    c.normalFlow = pick(40000);
    c.temperatureF = pick(60) * (run % 5 == 0 ? -1.0f : 1.0f);
    c.pressurePsig = pick(100) - (run % 7 == 0 ? 14.7f : 0.0f);
    c.viscosityCp = pick(0.011f);
    c.heatRatio = pick(1.3f);
    c.pipeIdIn = pick(4.026f);
    c.maxDiffInWc = pick(100);
    c.boreIn = pick(2.0f);
    c.densityLbFt3 = pick(0.3637f);
    c.baseDensity = pick(0.0458f);
    SCOPED_TRACE("run " + std::to_string(run));
    const CalcStatus status = runCalculation(c);
    if (status.isOk()) ++completed;
    for (float value : {c.sizingIndex, c.beta, c.reynoldsRd, c.thermalFa, c.expansionY1, c.reynoldsCorrFc,
                        c.dischargeCoeffC, c.massFlowLbHr, c.normalMassFlowLbHr, c.normalDiffInWc, c.maxDiffInWc,
                        c.maxFlow, c.normalFlow, c.boreIn}) {
      ASSERT_TRUE(std::isfinite(value)) << status.message();
    }
  }
  // Without this the test would also pass if nearly every run stopped early.
  EXPECT_GT(completed, 100);
}

}  // namespace
}  // namespace orifice::test
