// Roundings of the calculations, by name.
#pragma once

namespace orifice {

// floor(x * 10^decimals + 0.5) / 10^decimals, in single precision.
float roundDecimals(float x, int decimals);
// x rounded to four decimals.
float roundFraction4(float x);

}  // namespace orifice
