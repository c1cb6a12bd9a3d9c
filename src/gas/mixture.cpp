// Mixture compositions and properties over the built-in gas table.
#include "gas/mixture.h"

#include <cmath>

#include "gas/flowing_density.h"
#include "units/seed_constants.h"
#include "gas/gas_table.h"

namespace orifice {

namespace {

constexpr float kKelvinPerDegF = 0.5555556f;      // 5 / 9
constexpr float kKelvinAtZeroDegF = 255.3722f;    // 459.67 deg R times 5 / 9
constexpr float kOmegaA = 0.4274802f;             // Soave-Redlich-Kwong attraction constant
constexpr float kOmegaB = 0.08664035f;            // Soave-Redlich-Kwong co-volume constant
constexpr float kSoaveM0 = 0.48f;                 // m(w) = 0.48 + 1.574 w - 0.176 w^2 (Soave 1972)
constexpr float kSoaveM1 = 1.574f;
constexpr float kSoaveM2 = 0.176f;
constexpr float kZTruncationScale = 100000.0f;    // Z is kept to five decimals, truncated
constexpr float kZTruncationStep = 0.00001f;

bool isVolumeBasis(const SizingCase& c) { return c.mixture.mixtureBasis == "VOLUME"; }

// A single-precision running sum whose addition is made in double precision.
float addInDouble(float sum, double term) { return static_cast<float>(static_cast<double>(sum) + term); }

}  // namespace

// Volume basis: weight % = y mw 100 / sum(y mw). Weight basis: volume % =
// w / (mw sum(w / mw)) 100. Sums over all 24 rows in table order.
void convertMixture(SizingCase& c) {
  GasMixture& mix = c.mixture;
  if (isVolumeBasis(c)) {
    float weightSum = 0;
    for (int i = 1; i <= kGasCount; ++i) {
      mix.mixPercent[i] = mix.mixEnteredPercent[i];
      weightSum += mix.mixPercent[i] * gasTable()[i].molecularWeight;
    }
    for (int i = 1; i <= kGasCount; ++i) {
      mix.mixWeightPercent[i] = (mix.mixPercent[i] * gasTable()[i].molecularWeight * 100.0f) / weightSum;
    }
  } else {
    float moleSum = 0;
    for (int i = 1; i <= kGasCount; ++i) {
      mix.mixWeightPercent[i] = mix.mixEnteredPercent[i];
      moleSum += mix.mixWeightPercent[i] / gasTable()[i].molecularWeight;
    }
    for (int i = 1; i <= kGasCount; ++i) {
      mix.mixPercent[i] = mix.mixWeightPercent[i] / (gasTable()[i].molecularWeight * moleSum) * 100.0f;
    }
  }
}

// Newton's method on the Soave-Redlich-Kwong cubic in Z,
//   f(Z)  = Z^3 - Z^2 + (A - B - B^2) Z - A B,
//   f'(Z) = 3 Z^2 - 2 Z - B^2 - B + A,
// from Z = 1 (the ideal gas), so that it settles on the vapour root. Single
// precision, each term in the order written.
ZSolution solveCompressibilityZ(float coeffA, float coeffB) {
  ZSolution solution;
  float z = 1.0f;
  for (int step = 1; step <= kMaxNewtonSteps; ++step) {
    solution.steps = step;
    const float z2 = z * z;
    const float z3 = z2 * z;
    const float f = ((z3 - z2) - coeffA * coeffB) + ((coeffA - coeffB * coeffB) - coeffB) * z;
    const float slope = (((3.0f * z2 - 2.0f * z) - coeffB * coeffB) - coeffB) + coeffA;
    if (slope == 0.0f) {
      solution.status = MixtureStatus::kZeroDerivative;
      solution.z = z;
      return solution;
    }
    const float zNew = z - f / slope;
    solution.z = zNew;
    if (!std::isfinite(zNew)) {
      solution.status = MixtureStatus::kNoConvergence;
      return solution;
    }
    if (!(std::fabs(z - zNew) > kZTolerance)) {
      solution.status = MixtureStatus::kComputed;
      return solution;
    }
    z = zNew;
  }
  solution.status = MixtureStatus::kNoConvergence;
  return solution;
}

// Soave-Redlich-Kwong with the one-fluid mixing rule and no interaction
// coefficients (Soave, Chem. Eng. Sci. 27 (1972) 1197):
//   sqrt(a) = sum y Tc alpha^(1/2) / sqrt(Pc),  b = sum y Tc / Pc  (y as percent / 100),
//   alpha^(1/2) = 1 + m (1 - sqrt(T / Tc)),
//   A = 0.4274802 P sqrt(a)^2 / T^2,  B = 0.08664035 P b / T,
// with T in kelvin and P in standard atmospheres absolute. Worked value:
// 100 % air at 60 deg F and 0 psig gives MW 28.9625, Z 0.99959 and 0.07635 lb/ft3
// in two Newton steps; 100 % methane at 60 deg F and 1000 psig Z 0.87174 in four.
MixtureResult evaluateMixture(const SizingCase& c) {
  MixtureResult result;
  const float pressureAtm = c.pressurePsig * kAtmPerPsi + 1.0f;
  const float temperatureK = c.temperatureF * kKelvinPerDegF + kKelvinAtZeroDegF;

  float molecularWeight = 0;
  float sqrtAttraction = 0;  // sum a: the mole-fraction average of sqrt(a) over Tc / sqrt(Pc)
  float coVolume = 0;        // sum b
  for (int i = 1; i <= kGasCount; ++i) {
    const GasComponent& gas = gasTable()[i];
    const float y = c.mixture.mixPercent[i];
    const float omega = gas.acentricFactor;
    // The weight product in single precision, its share of 100 in double.
    molecularWeight = addInDouble(molecularWeight, static_cast<double>(gas.molecularWeight * y) / 100.0);
    const float m = (kSoaveM0 - omega * omega * kSoaveM2) + omega * kSoaveM1;
    const float alphaHalf = 1.0f + m * (1.0f - std::sqrt(temperatureK / gas.criticalTempK));
    const float sqrtPc = std::sqrt(gas.criticalPressureAtm);
    const double yTc = static_cast<double>(y) * static_cast<double>(gas.criticalTempK);
    sqrtAttraction =
        addInDouble(sqrtAttraction, yTc * static_cast<double>(alphaHalf) / (static_cast<double>(sqrtPc) * 100.0));
    coVolume = addInDouble(coVolume, yTc / (static_cast<double>(gas.criticalPressureAtm) * 100.0));
  }
  result.molecularWeight = molecularWeight;
  result.baseDensity = molecularWeight * kLbMolePerStdFt3;

  // Below absolute zero the square roots and the equation have no meaning.
  if (!(temperatureK > 0.0f) || !(pressureAtm > 0.0f)) {
    result.status = MixtureStatus::kBelowAbsoluteZero;
    return result;
  }

  const float coeffA = ((kOmegaA / (temperatureK * temperatureK)) * pressureAtm) * sqrtAttraction * sqrtAttraction;
  const float coeffB = (kOmegaB * pressureAtm * coVolume) / temperatureK;

  const ZSolution solution = solveCompressibilityZ(coeffA, coeffB);
  result.newtonSteps = solution.steps;
  if (solution.status != MixtureStatus::kComputed) {
    result.status = solution.status;
    return result;
  }
  result.compressibilityZ = std::floor(solution.z * kZTruncationScale) * kZTruncationStep;
  if (!(result.compressibilityZ > 0.0f)) {
    result.status = MixtureStatus::kZNotPositive;
    return result;
  }
  // The gas law with the truncated Z and the gauge pressure and Fahrenheit temperature.
  result.densityLbFt3 = flowingDensityLbFt3(c, DensityBasis::kMixture, molecularWeight, result.compressibilityZ);
  if (!std::isfinite(result.densityLbFt3) || !(result.densityLbFt3 > 0.0f)) {
    result.status = MixtureStatus::kDensityNotPositive;
    return result;
  }
  result.status = MixtureStatus::kComputed;
  return result;
}

MixtureResult mixtureProperties(SizingCase& c) {
  const MixtureResult result = evaluateMixture(c);
  if (result.status == MixtureStatus::kComputed) {
    c.molecularWeight = result.molecularWeight;
    c.baseDensity = result.baseDensity;
    c.compressibilityZ = result.compressibilityZ;
    c.densityLbFt3 = result.densityLbFt3;
  }
  return result;
}

}  // namespace orifice
