// Properties of a gas mixture composed from the built-in gas table: both
// compositions, the average molecular weight, the base density, the
// compressibility Z of a Soave-Redlich-Kwong cubic and the flowing density.
#pragma once

#include "case/sizing_case.h"

namespace orifice {

// Fills mixPercent (by volume) and mixWeightPercent (by weight) for rows 1 to 24
// from mixEnteredPercent, typed in mixtureBasis ("VOLUME"; anything else is
// taken as weight). Single precision throughout.
// REQUIRES: the typed percentages add up to about 100, so their sum is above 0.
void convertMixture(SizingCase& c);

// How the compressibility came out.
enum class MixtureStatus {
  kComputed,          // Z above 0 and a density above 0: all four fields set
  kNoConvergence,     // Newton's method did not settle within kMaxNewtonSteps, or left the finite range
  kZeroDerivative,    // Newton's method met a zero slope of the cubic
  kZNotPositive,      // Z came out at or below 0
  kDensityNotPositive,  // the gas-law density came out at or below 0 (or not finite)
  kBelowAbsoluteZero,   // flowing temperature or absolute pressure not above 0
};

// The values of one evaluation of the mixture, whether or not they are stored.
struct MixtureResult {
  MixtureStatus status = MixtureStatus::kComputed;
  float molecularWeight = 0;   // mole-fraction average of the table's weights
  float baseDensity = 0;       // lb/ft3 at 60 deg F and 14.7 psia
  float compressibilityZ = 0;  // truncated to five decimals; meaningful when computed
  float densityLbFt3 = 0;      // rounded as computed densities are; meaningful when computed
  int newtonSteps = 0;         // Newton iterations made
};

// Newton's method on Z^3 - Z^2 + (A - B - B^2) Z - A B = 0, from Z = 1, in
// single precision; stops when a step moves Z by 0.0001 or less.
inline constexpr float kZTolerance = 0.0001f;
// The cubic settles in a handful of steps from Z = 1 at any sensible state; a
// state that needs more is reported as not converging instead of looping on.
inline constexpr int kMaxNewtonSteps = 200;

struct ZSolution {
  MixtureStatus status = MixtureStatus::kComputed;  // kComputed, kNoConvergence or kZeroDerivative
  float z = 1;      // the last Newton value (not truncated)
  int steps = 0;
};
ZSolution solveCompressibilityZ(float coeffA, float coeffB);

// Evaluates the mixture of mixPercent at temperatureF and pressurePsig without
// storing anything.
MixtureResult evaluateMixture(const SizingCase& c);

// Reads mixPercent, temperatureF, pressurePsig. When the status is kComputed,
// sets molecularWeight, baseDensity, compressibilityZ and densityLbFt3;
// otherwise leaves all four as they were.
MixtureResult mixtureProperties(SizingCase& c);

}  // namespace orifice
