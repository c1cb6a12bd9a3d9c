// Steam saturation temperature and density; the three correction factors.
#include <gtest/gtest.h>

#include <cmath>

#include "calc/corrections.h"
#include "calc/steam.h"
#include "support/calc_cases.h"

namespace orifice::test {
namespace {

TEST(SteamSaturation, BoilsAt212AtAtmosphereAndRisesWithPressure) {
  // Expected: the correlation evaluated by hand in double (tests/calc/reference_calc.py
  // gives 212.003, 297.656, 337.867, 365.849, 421.746, 546.377), against steam
  // tables 212, 297.7, 337.9, 365.9, 421.8, 546.4 deg F.
  struct Case {
    float psig;
    float satF;
  };
  const Case cases[] = {{0, 212.0f}, {50, 297.7f}, {100, 337.9f}, {150, 365.8f}, {300, 421.7f}, {1000, 546.4f}};
  float previous = -1000;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.psig);
    SizingCase c;
    c.pressurePsig = k.psig;
    steamSaturationTemp(c);
    EXPECT_FLOAT_EQ(c.steamSatTempF, k.satF);
    EXPECT_FLOAT_EQ(c.steamSatTempF * 10, std::round(c.steamSatTempF * 10));  // one decimal
    EXPECT_GT(c.steamSatTempF, previous);
    previous = c.steamSatTempF;
  }
}

TEST(SteamSaturation, NoPositiveAbsolutePressureGivesAbsoluteZeroNotNaN) {
  for (float psig : {-14.696f, -14.698f, -14.7f}) {
    SCOPED_TRACE(psig);
    SizingCase c;
    c.pressurePsig = psig;
    steamSaturationTemp(c);
    EXPECT_FLOAT_EQ(c.steamSatTempF, -459.7f);
  }
  SizingCase justAbove;
  justAbove.pressurePsig = -14.69f;
  steamSaturationTemp(justAbove);
  EXPECT_TRUE(std::isfinite(justAbove.steamSatTempF));
}

TEST(SteamDensity, SaturatedAtAtmosphereAndFallingWithTemperature) {
  // Hand evaluation of the equation in double: 0.0373318 at 212 F, 0 psig;
  // 0.343151 at 400 F, 150 psig; 1.08661 at 600 F, 600 psig (steam tables:
  // 0.0373, 0.343, 1.087).
  EXPECT_NEAR(steamDensity(212, 0), 0.0373318f, 2e-6f);
  EXPECT_LT(steamDensity(212, 0), 0.04f);
  EXPECT_NEAR(steamDensity(400, 150), 0.343151f, 1e-5f);
  EXPECT_NEAR(steamDensity(600, 600), 1.08661f, 3e-5f);
  float previous = steamDensity(366, 150);
  for (float t : {400.0f, 500.0f, 700.0f, 1000.0f}) {
    SCOPED_TRACE(t);
    const float density = steamDensity(t, 150);
    EXPECT_LT(density, previous);
    previous = density;
  }
}

TEST(SteamDensity, KelvinOffsetIs255Point38) {
  // The equation evaluated in double with theta = T * 0.5555556 + 255.38. The
  // textbook offset 255.372 moves every value by about 2e-5 of itself; single
  // precision stays within 1e-7 of it, so 1e-6 tells the two apart.
  struct Case {
    float temperatureF;
    float pressurePsig;
    double densityLbFt3;
    double with255372;  // the same with the textbook offset, for the record
  };
  const Case cases[] = {
      {212, 0, 0.03733177363854065, 0.03733264269527441},
      {400, 150, 0.3431512688291192, 0.3431589018202927},
      {600, 600, 1.0866116739792606, 1.0866343212107699},
      {1000, 1500, 1.8757903469011055, 1.875814592557373},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.temperatureF) + " F, " + std::to_string(k.pressurePsig) + " psig");
    const double density = steamDensity(k.temperatureF, k.pressurePsig);
    EXPECT_NEAR(density, k.densityLbFt3, k.densityLbFt3 * 1e-6);
    EXPECT_GT(std::fabs(density - k.with255372), k.densityLbFt3 * 1e-5);
  }
}

TEST(SteamDensity, OutsideTheEquationGivesNoDensityRatherThanNaN) {
  EXPECT_EQ(steamDensity(212, -14.7f), 0.0f);  // no absolute pressure
  EXPECT_EQ(steamDensity(212, -14.696f), 0.0f);
  EXPECT_EQ(steamDensity(-460, 0), 0.0f);  // below absolute zero
  EXPECT_EQ(steamDensity(-400, 0), 0.0f);  // 33 K: the exponential overflows
}

TEST(Reynolds, WholeNumberProportionalToFlowInverseToViscosityAndPipe) {
  SizingCase c;
  c.normalMassFlowLbHr = 10000;
  c.viscosityCp = 1;
  c.pipeIdIn = 4.026f;
  reynoldsNumber(c);
  EXPECT_EQ(c.reynoldsRd, 15698.0f);  // 10000 / 4.026 * 6.32 = 15697.96
  const float base = c.reynoldsRd;
  c.normalMassFlowLbHr = 20000;
  reynoldsNumber(c);
  EXPECT_NEAR(c.reynoldsRd, 2 * base, 1);
  c.normalMassFlowLbHr = 10000;
  c.viscosityCp = 2;
  reynoldsNumber(c);
  EXPECT_NEAR(c.reynoldsRd, base / 2, 1);
  c.viscosityCp = 1;
  c.pipeIdIn = 8.052f;
  reynoldsNumber(c);
  EXPECT_NEAR(c.reynoldsRd, base / 2, 1);
}

float faFor(std::string_view material, float temperatureF) {
  SizingCase c;
  c.plateMaterial = material;
  c.temperatureF = temperatureF;
  thermalExpansionFa(c);
  return c.thermalFa;
}

TEST(ThermalFa, OneAtRoomTemperatureAndTheStepsOfTheLinearLaws) {
  // Hand values: 1 + (T - T0) * slope, and the stainless cubic, to four decimals.
  struct Case {
    std::string_view material;
    float temperatureF;
    float fa;
  };
  const Case cases[] = {
      {kSs, 68, 1.0f},      {kSs, 69, 1.0f},         {kCs, 68, 1.0f},       {kCs, 69, 1.0f},
      {kMonel, 68, 1.0f},   {kMonel, 69, 1.0f},      {kCs, 400, 1.0047f},   {kCs, 499.9f, 1.0061f},
      {kCs, 500, 1.0062f},  {kMonel, 599.9f, 1.0087f}, {kMonel, 600, 1.0091f}, {kSs, 600, 1.0102f},
      {kCs, -100, 0.9977f}, {kMonel, -100, 0.9977f},  {kSs, -100, 0.9973f},
      {kSs, 452.1275f, 1.0072f},  // the cubic in single precision would give 1.0071 here
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.material) + " at " + std::to_string(k.temperatureF));
    EXPECT_FLOAT_EQ(faFor(k.material, k.temperatureF), k.fa);
  }
}

TEST(ThermalFa, StainlessMovesFastestAndAnUnknownMaterialKeepsTheFactor) {
  for (float t : {-300.0f, 300.0f, 800.0f}) {
    SCOPED_TRACE(t);
    const float ss = std::fabs(faFor(kSs, t) - 1);
    EXPECT_GT(ss, std::fabs(faFor(kCs, t) - 1));
    EXPECT_GT(ss, std::fabs(faFor(kMonel, t) - 1));
  }
  SizingCase c;
  c.plateMaterial = "BRASS";
  c.thermalFa = 1.00234f;
  thermalExpansionFa(c);
  EXPECT_FLOAT_EQ(c.thermalFa, 1.0023f);
}

float y1For(std::string_view fluid, std::string_view taps, float diffInWc, float psig, float k, float beta) {
  SizingCase c;
  c.fluidType = fluid;
  c.tapLocation = taps;
  c.normalDiffInWc = diffInWc;
  c.pressurePsig = psig;
  c.heatRatio = k;
  c.beta = beta;
  c.expansionY1 = 0.5f;
  expansionFactorY1(c);
  return c.expansionY1;
}

TEST(ExpansionY1, HandValuesAndLiquidsAtOne) {
  // x = h / (p * 27.7 + 407.0792); flange 1 - (0.41 + 0.35 b^4) x / k;
  // pipe taps 1 - (0.333 + 1.145 (b^2 + 0.7 b^5 + 12 b^13)) x / k.
  EXPECT_FLOAT_EQ(y1For(FluidType::kGas, kFlange, 100, 50, 1.4f, 0.5f), 0.9828f);    // 0.982786
  EXPECT_FLOAT_EQ(y1For(FluidType::kGas, kPipeTaps, 100, 50, 1.4f, 0.5f), 0.9743f);  // 0.974253
  EXPECT_FLOAT_EQ(y1For(FluidType::kSteam, kFlange, 200, 150, 1.3f, 0.37061f), 0.9860f);  // 0.985951
  for (float diff : {1.0f, 400.0f, 5000.0f}) {
    SCOPED_TRACE(diff);
    EXPECT_EQ(y1For(FluidType::kLiquid, kFlange, diff, 0, 1, 0.7f), 1.0f);
    EXPECT_EQ(y1For(FluidType::kLiquid, kPipeTaps, diff, -14.7f, 0, 0.7f), 1.0f);
  }
  EXPECT_FLOAT_EQ(y1For(FluidType::kGas, "CORNER", 100, 50, 1.4f, 0.5f), 0.5f);  // unknown taps keep it
}

TEST(ExpansionY1, FallsWithDifferentialAndLowerHeatRatio_PipeTapsLowerAboveBetaOfAboutQuarter) {
  const float base = y1For(FluidType::kGas, kFlange, 100, 50, 1.4f, 0.6f);
  EXPECT_LT(y1For(FluidType::kGas, kFlange, 200, 50, 1.4f, 0.6f), base);
  EXPECT_LT(y1For(FluidType::kGas, kFlange, 100, 50, 1.2f, 0.6f), base);
  // The two laws cross near beta 0.26: below it pipe taps give the larger factor.
  for (float beta : {0.3f, 0.4f, 0.5f, 0.6f, 0.7f}) {
    SCOPED_TRACE(beta);
    EXPECT_LT(y1For(FluidType::kGas, kPipeTaps, 200, 10, 1.3f, beta), y1For(FluidType::kGas, kFlange, 200, 10, 1.3f, beta));
  }
  EXPECT_GT(y1For(FluidType::kGas, kPipeTaps, 200, 10, 1.3f, 0.2f), y1For(FluidType::kGas, kFlange, 200, 10, 1.3f, 0.2f));
}

}  // namespace
}  // namespace orifice::test
