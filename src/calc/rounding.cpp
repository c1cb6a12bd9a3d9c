/*
 * Rounds by adding a half and taking the floor, so halves go up even below zero: -2.5 becomes -2.
 */
#include "calc/rounding.h"

#include <cmath>

namespace orifice {

float roundDecimals(float x, int decimals) {
  float scale = 1.0f;
  for (int i = 0; i < decimals; ++i) scale *= 10.0f;  // exact up to 10^10 in float
  return std::floor(x * scale + 0.5f) / scale;
}

float roundFraction4(float x) {
  const float whole = std::floor(x);
  // A fraction that rounds to 1 carries into the whole part: 2.99996 gives 3.
  return whole + std::floor((x - whole) * 10000.0f + 0.5f) / 10000.0f;
}

float roundBeta(float x) { return std::floor(x * 100000.0f + 0.5f) * 0.00001f; }

float roundReynolds(float x) { return std::floor(x + 0.5f); }

float truncateTenths(float x) { return std::floor(x * 10.0f) / 10.0f; }

}  // namespace orifice
