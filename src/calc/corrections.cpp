#include "calc/corrections.h"

#include <array>
#include <limits>

#include "calc/rounding.h"
#include "units/seed_constants.h"

namespace orifice {
namespace {

constexpr float kReynoldsFactor = 6.32f;  // lb/hr, cP and inches to the pipe Reynolds number

// One piece of a piecewise-linear expansion law: Fa = 1 + (T - zeroGrowthF) * perDegF,
// for temperatures below belowF (the pieces are tried in order).
struct ExpansionPiece {
  float belowF;
  float zeroGrowthF;
  float perDegF;
};
constexpr float kAbove = std::numeric_limits<float>::infinity();

constexpr std::array<ExpansionPiece, 3> kMonelPieces{{
    {69.0f, 69.0f, 1.346e-5f},
    {600.0f, 69.0f, 1.64e-5f},
    {kAbove, 129.0f, 1.923e-5f},  // joins the middle piece only roughly: a step of about 0.0004 at 600
}};
constexpr std::array<ExpansionPiece, 3> kCarbonSteelPieces{{
    {69.0f, 69.0f, 1.346e-5f},
    {500.0f, 69.0f, 1.418e-5f},
    {kAbove, 143.0f, 1.727e-5f},  // a step of about 0.0001 at 500
}};

float piecewiseFa(const std::array<ExpansionPiece, 3>& pieces, float temperatureF) {
  for (const ExpansionPiece& piece : pieces) {
    if (temperatureF < piece.belowF) return 1.0f + (temperatureF - piece.zeroGrowthF) * piece.perDegF;
  }
  return 1.0f + (temperatureF - pieces.back().zeroGrowthF) * pieces.back().perDegF;  // NaN only
}

// 304/316 stainless steel, cubic in T, evaluated in double precision.
float stainlessFa(float temperatureF) {
  const double t = temperatureF;
  return static_cast<float>(((-1.15352874e-12 * t + 5.36596031e-9) * t + 1.61431139e-5) * t + 0.998860957);
}

constexpr float kAtmosphereInWc = 407.0792f;  // 27.7 * 14.696

}  // namespace

void reynoldsNumber(SizingCase& c) {
  c.reynoldsRd = roundReynolds(c.normalMassFlowLbHr / (c.viscosityCp * c.pipeIdIn) * kReynoldsFactor);
}

void thermalExpansionFa(SizingCase& c) {
  float fa = c.thermalFa;
  switch (c.plateMaterial.empty() ? '\0' : c.plateMaterial.front()) {
    case '3': fa = stainlessFa(c.temperatureF); break;
    case 'M': fa = piecewiseFa(kMonelPieces, c.temperatureF); break;
    case 'C': fa = piecewiseFa(kCarbonSteelPieces, c.temperatureF); break;
    default: break;
  }
  c.thermalFa = roundDecimals(fa, 4);
}

float absolutePressureInWc(const SizingCase& c) { return c.pressurePsig * kInWcPerPsi + kAtmosphereInWc; }

void expansionFactorY1(SizingCase& c) {
  if (isLiquid(c)) {
    c.expansionY1 = 1.0f;
    return;
  }
  const float x = c.normalDiffInWc / absolutePressureInWc(c);
  const float b = c.beta;
  const float k = c.heatRatio;
  float y1 = c.expansionY1;
  if (isFlangeTaps(c)) {
    const float b4 = b * b * b * b;
    y1 = 1.0f - (0.41f + 0.35f * b4) * x / k;
  } else if (isPipeTaps(c)) {
    const float b2 = b * b;
    const float b5 = b2 * b2 * b;
    const float b13 = b5 * b5 * b2 * b;
    y1 = 1.0f - (0.333f + 1.145f * (b2 + 0.7f * b5 + 12.0f * b13)) * x / k;
  }
  c.expansionY1 = roundDecimals(y1, 4);
}

}  // namespace orifice
