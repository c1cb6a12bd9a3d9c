/*
 * Computes two steam properties from fitted correlations in single precision. One reads the case's
 * gauge pressure and writes the saturation temperature back into the case; the other depends on
 * its arguments alone. Both test for input outside the correlation's domain first and then give a
 * fixed fallback value.
 */
#include "calc/steam.h"

#include <cmath>

#include "calc/rounding.h"
#include "units/seed_constants.h"

namespace orifice {
namespace {

constexpr float kLog10OfE = 0.4342944f;       // log10(x) = ln(x) * 0.4342944, as the correlation was fitted
constexpr float kAbsoluteZeroF = -459.7f;     // one decimal, as steamSatTempF is kept

constexpr float kKelvinPerDegF = 0.5555556f;
constexpr float kKelvinAtZeroF = 255.38f;     // the correlation's constant, not 255.372
constexpr float kDensityLbFt3PerGCm3 = 62.45901f;  // the correlation's factor, not 62.428

}  // namespace

void steamSaturationTemp(SizingCase& c) {
  const float absolutePsia = c.pressurePsig + kAtmospherePsia;
  // Written as a negation so that a NaN pressure also takes this branch.
  if (!(absolutePsia > 0.0f)) {
    c.steamSatTempF = kAbsoluteZeroF;
    return;
  }
  const float x = std::log(absolutePsia) * kLog10OfE;
  const float x4 = x * x * x * x;
  const float t = ((2.056205f * x + 11.95154f) * x + 77.05257f) * x - x * x * x * x4 * 0.0065948f +
                  ((0.0625368f * x - 0.0684109f) * x + 0.420705f) * x4 + 101.7441f;
  c.steamSatTempF = roundDecimals(t, 1);
}

float steamDensity(float temperatureF, float pressurePsig) {
  const float thetaK = temperatureF * kKelvinPerDegF + kKelvinAtZeroF;
  const float pAtm = pressurePsig * kAtmPerPsi + 1.0f;
  if (!(thetaK > 0.0f) || !(pAtm > 0.0f)) return 0.0f;
  const float theta2 = thetaK * thetaK;
  const float a = std::pow(10.0f, 80870.0f / theta2) * 2641.62f / thetaK;
  const float b0 = 1.89f - a;
  const float y = b0 / theta2 * pAtm;
  // y already carries one factor of pAtm, so the innermost term grows with the cube of the
  // pressure.
  const float b = b0 * (1.0f + y * (82.546f - 162460.0f / thetaK + (0.21828f * thetaK - 126970.0f / thetaK) * y * b0 * pAtm));
  const float volumeCm3G = 4.55504f * thetaK / pAtm + b;
  const float densityLbFt3 = kDensityLbFt3PerGCm3 / volumeCm3G;
  // At 40 K the power of ten above is about 50, past float's limit near 38, so infinity or NaN can
  // arrive here.
  if (!std::isfinite(densityLbFt3) || !(densityLbFt3 > 0.0f)) return 0.0f;
  return densityLbFt3;
}

}  // namespace orifice
