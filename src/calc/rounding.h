// Roundings of the calculations, by name. All in single precision; floor() is
// the largest whole number not above x, also for negative x.
#pragma once

namespace orifice {

// floor(x * 10^decimals + 0.5) / 10^decimals, in single precision.
// Flows, mass flows and differentials use one decimal; Fa, Y1 and Fc four.
// REQUIRES: decimals >= 0.
float roundDecimals(float x, int decimals);
// x rounded to four decimals.
// The whole part stays exact and only the fraction is rounded:
// floor(x) + floor((x - floor(x)) * 10000 + 0.5) / 10000. Used for the bore in inches.
float roundFraction4(float x);

// The diameter ratio to five decimals: floor(x * 100000 + 0.5) * 0.00001
// (multiplied by 0.00001, not divided by 100000).
float roundBeta(float x);
// The Reynolds number to a whole number, halves up: floor(x + 0.5).
float roundReynolds(float x);
// Cut to one decimal without rounding: floor(x * 10) / 10. The normal differential
// of the bore calculation (0.75^2 * 100 = 56.25 gives 56.2).
float truncateTenths(float x);

}  // namespace orifice
