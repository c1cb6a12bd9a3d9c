#include "gas/mixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>

#include "gas/gas_table.h"

namespace orifice {
namespace {

constexpr int kHydrogen = 1;
constexpr int kMethane = 2;
constexpr int kNHeptane = 10;
constexpr int kNitrogen = 18;
constexpr int kAir = 23;

class MixtureTest : public ::testing::Test {
 protected:

  // A case holding the given typed percentages, converted, at the given state.
  static SizingCase mixtureCase(const char* basis, std::initializer_list<std::pair<int, float>> percents,
                                float temperatureF, float pressurePsig) {
    SizingCase c;
    c.mixture.mixtureBasis = basis;
    for (auto [row, percent] : percents) c.mixture.mixEnteredPercent[row] = percent;
    c.temperatureF = temperatureF;
    c.pressurePsig = pressurePsig;
    convertMixture(c);
    return c;
  }
};

// Expected values: mole fraction x_H2 = (50 / 2.016) / (50 / 2.016 + 50 / 28.013), and
// weight fraction w_N2 = 28.013 / (28.013 + 2.016), in double precision.
TEST_F(MixtureTest, FiftyFiftyHydrogenNitrogenConvertsBothWays) {
  struct Case {
    const char* basis;
    float hydrogenVolPct, nitrogenVolPct, hydrogenWtPct, nitrogenWtPct, molecularWeight;
  };
  const Case cases[] = {
      {"WEIGHT", 93.286490f, 6.713510f, 50.0f, 50.0f, 3.7613113f},
      {"VOLUME", 50.0f, 50.0f, 6.713510f, 93.286490f, 15.0145f},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.basis);
    SizingCase c;
    // Left over from an earlier mixture: conversion must overwrite every row.
    c.mixture.mixPercent.fill(7.0f);
    c.mixture.mixWeightPercent.fill(7.0f);
    c.mixture.mixtureBasis = k.basis;
    c.mixture.mixEnteredPercent[kHydrogen] = 50.0f;
    c.mixture.mixEnteredPercent[kNitrogen] = 50.0f;
    c.temperatureF = 60;
    convertMixture(c);
    EXPECT_NEAR(c.mixture.mixPercent[kHydrogen], k.hydrogenVolPct, 2e-4);
    EXPECT_NEAR(c.mixture.mixPercent[kNitrogen], k.nitrogenVolPct, 2e-4);
    EXPECT_NEAR(c.mixture.mixWeightPercent[kHydrogen], k.hydrogenWtPct, 2e-4);
    EXPECT_NEAR(c.mixture.mixWeightPercent[kNitrogen], k.nitrogenWtPct, 2e-4);
    for (int i = 1; i <= kGasCount; ++i) {
      if (i == kHydrogen || i == kNitrogen) continue;
      SCOPED_TRACE("row " + std::to_string(i));
      EXPECT_EQ(c.mixture.mixPercent[i], 0.0f);
      EXPECT_EQ(c.mixture.mixWeightPercent[i], 0.0f);
    }
    // The molecular weight is the mole-fraction average whichever basis was typed.
    EXPECT_EQ(mixtureProperties(c).status, MixtureStatus::kComputed);
    EXPECT_NEAR(c.molecularWeight, k.molecularWeight, 2e-5);
  }
}

TEST_F(MixtureTest, OneGasAtHundredPercentKeepsItsMolecularWeight) {
  for (int row : {kHydrogen, kNHeptane, kAir, 24}) {
    for (const char* basis : {"WEIGHT", "VOLUME"}) {
      SCOPED_TRACE(std::string(gasTable()[row].name) + " by " + basis);
      SizingCase c = mixtureCase(basis, {{row, 100.0f}}, 60, 0);
      EXPECT_NEAR(c.mixture.mixPercent[row], 100.0f, 2e-5);
      EXPECT_NEAR(c.mixture.mixWeightPercent[row], 100.0f, 2e-5);
      EXPECT_EQ(mixtureProperties(c).status, MixtureStatus::kComputed);
      EXPECT_FLOAT_EQ(c.molecularWeight, gasTable()[row].molecularWeight);
    }
  }
}

// Reference values from tests/gas/srk_reference.py: the Soave-Redlich-Kwong cubic
// solved in closed form in double precision from reduced properties, with the
// table's Tc, Pc and acentric factors; density = psia * MW / (Z * 10.7316 * degR).
//   methane 60 F 1000 psig:              MW 16.043    Z 0.87174749  3.348411 lb/ft3
//   air 60 F 0 psig:                     MW 28.9625   Z 0.99959231  0.076352 lb/ft3
//   80 % H2 / 20 % N2 by volume, 100 F 500 psig:
//                                        MW 7.2154    Z 1.01658191  0.608236 lb/ft3
//   hydrogen 60 F 1000 psig:             MW 2.016     Z 1.03861511  0.353167 lb/ft3
// Z is truncated to five decimals and computed in single precision, so it may lie
// up to 0.00001 below the reference and a few units of 1e-6 either side of it.
TEST_F(MixtureTest, PropertiesAgreeWithAnIndependentCubicSolution) {
  struct Case {
    const char* label;
    SizingCase c;
    double molecularWeight, z, densityLbFt3, densityTolerance;
    int densityDecimals;
  };
  const Case cases[] = {
      {"air 60 F 0 psig", mixtureCase("VOLUME", {{kAir, 100.0f}}, 60, 0), 28.9625, 0.99959231, 0.076352, 2e-5, 5},
      {"methane 60 F 1000 psig", mixtureCase("VOLUME", {{kMethane, 100.0f}}, 60, 1000), 16.043, 0.87174749,
       3.348411, 2e-4, 4},
      {"80/20 H2/N2 100 F 500 psig", mixtureCase("VOLUME", {{kHydrogen, 80.0f}, {kNitrogen, 20.0f}}, 100, 500),
       7.2154, 1.01658191, 0.608236, 1e-4, 4},
      {"hydrogen 60 F 1000 psig", mixtureCase("WEIGHT", {{kHydrogen, 100.0f}}, 60, 1000), 2.016, 1.03861511,
       0.353167, 1e-4, 4},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.label);
    SizingCase c = k.c;
    const MixtureResult result = mixtureProperties(c);
    ASSERT_EQ(result.status, MixtureStatus::kComputed);
    EXPECT_NEAR(c.molecularWeight, k.molecularWeight, 2e-5);
    EXPECT_EQ(c.baseDensity, c.molecularWeight * 0.002635185f);
    EXPECT_NEAR(c.compressibilityZ, k.z, 1.5e-5);
    EXPECT_NEAR(c.densityLbFt3, k.densityLbFt3, k.densityTolerance);
    const double zScaled = static_cast<double>(c.compressibilityZ) * 1e5;
    EXPECT_NEAR(zScaled, std::round(zScaled), 1e-2) << "Z keeps five decimals";
    const double densityScaled = static_cast<double>(c.densityLbFt3) * std::pow(10.0, k.densityDecimals);
    EXPECT_NEAR(densityScaled, std::round(densityScaled), 1e-2) << "density decimals";
  }
}

// Process streams by weight and by volume from one to twelve gases, -40 F to
// 600 F and 0 to 3000 psig. Expected values from tests/gas/mixture_float_reference.py,
// which repeats every single-precision step in binary32 apart from the program:
// the bits must agree, since the screen shows seven digits of them.
TEST_F(MixtureTest, ProcessMixturesMatchASinglePrecisionReference) {
  struct Case {
    const char* label;
    SizingCase c;
    float molecularWeight, z, densityLbFt3;
  };
  const Case cases[] = {
      {"natural gas", mixtureCase("VOLUME", {{2, 90.5f}, {3, 4.2f}, {4, 1.3f}, {5, 0.4f}, {6, 0.3f}, {7, 0.15f},
                                             {9, 0.05f}, {18, 2.1f}, {8, 1.0f}}, 60, 500),
       17.9416714f, 0.915439963f, 1.80879998f},
      {"fuel gas with hydrogen", mixtureCase("WEIGHT", {{1, 10}, {2, 45}, {3, 20}, {13, 10}, {4, 8}, {12, 5}, {18, 2}},
                                             150, 50),
       10.8481379f, 0.999329984f, 0.107299998f},
      {"acid gas", mixtureCase("VOLUME", {{16, 65}, {8, 30}, {19, 4}, {2, 1}}, 120, 15),
       36.2360306f, 0.988869965f, 0.174899995f},
      {"air", mixtureCase("VOLUME", {{kAir, 100}}, -40, 0), 28.9624996f, 0.998640001f, 0.0946400017f},
      {"refinery stream", mixtureCase("WEIGHT", {{1, 2}, {2, 10}, {3, 8}, {4, 15}, {14, 10}, {5, 12}, {6, 8}, {7, 10},
                                                 {9, 10}, {10, 8}, {15, 5}, {16, 2}}, 600, 250),
       30.670187f, 0.994499981f, 0.717800021f},
      {"synthesis gas", mixtureCase("VOLUME", {{1, 70}, {12, 25}, {8, 3}, {2, 2}}, 300, 3000),
       10.0548601f, 1.09720993f, 3.38879991f},
      {"cold dense gas", mixtureCase("WEIGHT", {{2, 80}, {3, 12}, {4, 5}, {18, 3}}, -40, 3000),
       17.8375607f, 0.66929996f, 17.8397999f},
      {"ethylene stream", mixtureCase("VOLUME", {{13, 60}, {3, 25}, {11, 1}, {14, 9}, {2, 5}}, 100, 1500),
       29.1997204f, 0.402769983f, 18.2833004f},
      {"moist air", mixtureCase("WEIGHT", {{17, 23.14f}, {18, 75.53f}, {8, 0.05f}, {19, 1.28f}}, 100, 0),
       28.6402988f, 0.999689996f, 0.070100002f},
      {"chlorine", mixtureCase("VOLUME", {{24, 97}, {17, 1}, {18, 1.5f}, {8, 0.5f}}, -40, 80),
       69.7390518f, 0.842939973f, 1.73959994f},
      // Shows a product formed in single precision where the sums want double.
      {"hot butanes and pentane",
       mixtureCase("VOLUME", {{3, 16.4f}, {5, 18.78f}, {6, 11.44f}, {7, 24.29f}, {8, 29.09f}}, 600, 3000),
       52.8246346f, 0.934029996f, 14.993f},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.label);
    SizingCase c = k.c;
    ASSERT_EQ(mixtureProperties(c).status, MixtureStatus::kComputed);
    EXPECT_EQ(c.molecularWeight, k.molecularWeight);
    EXPECT_EQ(c.compressibilityZ, k.z);
    EXPECT_EQ(c.densityLbFt3, k.densityLbFt3);
  }
}

TEST_F(MixtureTest, ZBelowOneForAirAndMethaneAboveOneForHydrogenRich) {
  SizingCase air = mixtureCase("VOLUME", {{kAir, 100.0f}}, 60, 0);
  SizingCase methane = mixtureCase("VOLUME", {{kMethane, 100.0f}}, 60, 1000);
  SizingCase hydrogenRich = mixtureCase("VOLUME", {{kHydrogen, 80.0f}, {kNitrogen, 20.0f}}, 100, 500);
  const MixtureResult airResult = mixtureProperties(air);
  const MixtureResult methaneResult = mixtureProperties(methane);
  mixtureProperties(hydrogenRich);

  EXPECT_LT(air.compressibilityZ, 1.0f);
  EXPECT_GT(air.compressibilityZ, 0.999f);
  EXPECT_LE(airResult.newtonSteps, 2);
  EXPECT_LT(methane.compressibilityZ, 0.9f);
  EXPECT_GT(methaneResult.newtonSteps, airResult.newtonSteps);
  EXPECT_GT(hydrogenRich.compressibilityZ, 1.0f);
}

// States where the cubic gives no usable Z or density: nothing of the case's
// density data may change, and the status says why.
TEST_F(MixtureTest, FailedStatesLeaveTheDensityFieldsAlone) {
  struct Case {
    const char* label;
    SizingCase c;
    MixtureStatus status;
  };
  const Case cases[] = {
      // Newton's method wanders among the roots of the cubic and never settles.
      {"n-heptane 0 F 100000 psig", mixtureCase("VOLUME", {{kNHeptane, 100.0f}}, 0, 100000),
       MixtureStatus::kNoConvergence},
      // Newton's method settles on a negative root.
      {"methane 60 F 1000000 psig", mixtureCase("VOLUME", {{kMethane, 100.0f}}, 60, 1000000),
       MixtureStatus::kZNotPositive},
      {"air at -460 F", mixtureCase("VOLUME", {{kAir, 100.0f}}, -460, 0), MixtureStatus::kBelowAbsoluteZero},
      {"air at -14.7 psig", mixtureCase("VOLUME", {{kAir, 100.0f}}, 60, -14.7f), MixtureStatus::kBelowAbsoluteZero},
      // A near vacuum: the density rounds to 0 at six decimals.
      {"hydrogen at -14.6959 psig", mixtureCase("VOLUME", {{kHydrogen, 100.0f}}, 60, -14.6959f),
       MixtureStatus::kDensityNotPositive},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.label);
    SizingCase c = k.c;
    c.densityLbFt3 = 0.5f;
    c.molecularWeight = 20.0f;
    c.baseDensity = 0.05f;
    c.compressibilityZ = 0.95f;
    const MixtureResult result = mixtureProperties(c);
    EXPECT_EQ(result.status, k.status);
    EXPECT_EQ(c.densityLbFt3, 0.5f);
    EXPECT_EQ(c.molecularWeight, 20.0f);
    EXPECT_EQ(c.baseDensity, 0.05f);
    EXPECT_EQ(c.compressibilityZ, 0.95f);
    EXPECT_TRUE(std::isfinite(result.molecularWeight));
    EXPECT_GT(result.molecularWeight, 2.0f);
  }
}

// Over every state the dialogs admit (down to -460 F and -14.7 psig, up to
// extremes), a computed mixture has a finite Z and density above 0; any other
// outcome is a failure status that leaves the case alone.
TEST_F(MixtureTest, NoStateStoresANonFiniteOrNonPositiveValue) {
  const float temperaturesF[] = {-460.0f, -459.67f, -459.6f, -400.0f, -250.0f, 0.0f, 60.0f, 500.0f, 3000.0f, 1e6f, 3e38f};
  const float pressuresPsig[] = {-14.7f, -14.696f, -14.69f, -10.0f, 0.0f, 100.0f, 3000.0f, 30000.0f, 1e5f, 1e7f, 3e38f};
  const SizingCase mixtures[] = {
      mixtureCase("VOLUME", {{kHydrogen, 100.0f}}, 0, 0),
      mixtureCase("VOLUME", {{kMethane, 85.0f}, {3, 10.0f}, {4, 5.0f}}, 0, 0),
      mixtureCase("WEIGHT", {{kNHeptane, 50.0f}, {19, 30.0f}, {24, 20.0f}}, 0, 0),
  };
  int computed = 0;
  for (const SizingCase& mixture : mixtures) {
    for (float temperatureF : temperaturesF) {
      for (float pressurePsig : pressuresPsig) {
        SizingCase c = mixture;
        c.temperatureF = temperatureF;
        c.pressurePsig = pressurePsig;
        c.densityLbFt3 = 0.5f;
        const MixtureResult result = mixtureProperties(c);
        SCOPED_TRACE(std::to_string(temperatureF) + " F, " + std::to_string(pressurePsig) + " psig");
        EXPECT_TRUE(std::isfinite(result.molecularWeight));
        if (result.status == MixtureStatus::kComputed) {
          ++computed;
          EXPECT_TRUE(std::isfinite(c.compressibilityZ));
          EXPECT_GT(c.compressibilityZ, 0.0f);
          EXPECT_TRUE(std::isfinite(c.densityLbFt3));
          EXPECT_GT(c.densityLbFt3, 0.0f);
        } else {
          EXPECT_EQ(c.densityLbFt3, 0.5f);
        }
      }
    }
  }
  EXPECT_GT(computed, 50);  // the ordinary states do compute
}

TEST_F(MixtureTest, NewtonStopsOnAZeroSlopeAndAtItsStepLimit) {
  // f'(1) = 3 - 2 - B^2 - B + A = 0 for A = B^2 + B - 1.
  const ZSolution flat = solveCompressibilityZ(-0.25f, 0.5f);
  EXPECT_EQ(flat.status, MixtureStatus::kZeroDerivative);
  EXPECT_EQ(flat.steps, 1);

  // A cubic on which Newton's method from Z = 1 cycles chaotically.
  const ZSolution cycling = solveCompressibilityZ(227.0f, 20.7f);
  EXPECT_EQ(cycling.status, MixtureStatus::kNoConvergence);
  EXPECT_EQ(cycling.steps, kMaxNewtonSteps);

  // The ideal gas is its own root: one step.
  const ZSolution ideal = solveCompressibilityZ(0.0f, 0.0f);
  EXPECT_EQ(ideal.status, MixtureStatus::kComputed);
  EXPECT_EQ(ideal.z, 1.0f);
  EXPECT_EQ(ideal.steps, 1);
}

}  // namespace
}  // namespace orifice
