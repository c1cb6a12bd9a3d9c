#include "gas/gas_law.h"

#include <cmath>

#include "units/seed_constants.h"

namespace orifice {

float gasLawDensity(float molecularWeight, float compressibilityZ, float temperatureF, float pressurePsig) {
  const float pressurePsia = pressurePsig + kAtmospherePsia;
  const float zTimesRankine = (temperatureF + kRankineOffsetF) * compressibilityZ;
  return ((pressurePsia / zTimesRankine) * molecularWeight) * kInverseGasConstant;
}

float roundDensity(float densityLbFt3) {
  float scale = 1000000.0f;
  if (densityLbFt3 >= 0.1f) {
    scale = 10000.0f;
  } else if (densityLbFt3 >= 0.01f) {
    scale = 100000.0f;
  }
  const float scaled = scale * densityLbFt3;
  // Beyond 2^24 a float is already whole; an overflowing product must not turn a finite density into infinity.
  if (!std::isfinite(scaled)) return densityLbFt3;
  return std::floor(scaled + 0.5f) / scale;
}

}  // namespace orifice
