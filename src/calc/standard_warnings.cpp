/*
 * Compares what a property standard computed with what the case holds now, and warns where a gas's
 * heat ratio has moved too far from it. Unless a standard is in use, both tests are false and no
 * warning is added.
 */
#include "calc/standard_warnings.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "text/number_cell.h"
#include "text/numbers.h"
#include "units/units.h"

namespace orifice {

bool heatRatioIsKappa(const SizingCase& c) {
  // The case holds single precision, so the standard's double is narrowed before the exact
  // comparison. A typed value equal to it counts as the standard's.
  return standardInUse(c) && c.standard.heatRatioFromStandard && c.heatRatio == toSingle(c.standard.isentropicExponent);
}

bool viscosityIsStandards(const SizingCase& c) {
  return standardInUse(c) && c.standard.viscosityFromStandard &&
         c.viscosityCp == toSingle(fromSi(c.standard.viscosityPaS, Unit::kCp));
}

void addStandardWarnings(const SizingCase& c, std::vector<CaseWarning>& warnings) {
  const StandardProperties& s = c.standard;
  if (!standardInUse(c)) return;
  if (!s.rangeStatus.empty()) warnings.push_back(CaseWarning{CaseField::kDensityBasis, s.rangeStatus});
  // The test above 0 guards the division. 1.3 against 1.3811 is 5.9 % low and warns; 1.32 is 4.4 %
  // low and does not.
  if (!isLiquid(c) && !heatRatioIsKappa(c) && s.isentropicExponent > 0 &&
      std::fabs(static_cast<double>(c.heatRatio) / s.isentropicExponent - 1) > kHeatRatioKappaTolerance) {
    char kappa[32];
    std::snprintf(kappa, sizeof kappa, "%.4f", s.isentropicExponent);
    warnings.push_back(CaseWarning{CaseField::kHeatRatio, shortestPlainText(c.heatRatio) +
                                                              " IS MORE THAN 5 % FROM THE ISENTROPIC EXPONENT " + kappa});
  }
}

double standardVolumeMolarMass(const SizingCase& c) {
  const StandardProperties& s = c.standard;
  // For example, M = 20 and Z = 0.998 give 20.04. Without a positive Z the molecular weight is
  // used.
  if (standardInUse(c) && s.basis == DensityBasis::kAga8 && s.baseZ > 0) return s.molarMassKgKmol / s.baseZ;
  return static_cast<double>(c.molecularWeight);
}

}  // namespace orifice
