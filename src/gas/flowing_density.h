// The flowing density a case's density basis computes, as every front end
// stores it: the one place where the gas law or the steam correlation meets
// the rounding of computed densities.
#pragma once

#include "case/sizing_case.h"

namespace orifice {

// The flowing density in lb/ft3 that `basis` computes for the case's flowing
// conditions (c.temperatureF in deg F, c.pressurePsig in psig), rounded by
// roundDensity:
//   kMwZ, kBaseZ, kMixture: roundDensity(gasLawDensity(molecularWeight, compressibilityZ, T, P))
//   kSteam:                 roundDensity(steamDensity(T, P))
//   kTyped:                 c.densityLbFt3, the typed density, as it is.
// molecularWeight (lb/lb-mole) and compressibilityZ are passed apart from the
// case so that a value not yet stored (a Z just typed, a mixture's own) can be
// tried first. The result is not checked: a density that is 0, negative or
// not finite is not usable and the caller refuses it.
// Example: kMwZ, MW 28.9625, Z 1, 60 deg F, 0 psig gives 0.07632 lb/ft3.
float flowingDensityLbFt3(const SizingCase& c, DensityBasis basis, float molecularWeight, float compressibilityZ);

// The same for the basis and values the case holds.
inline float flowingDensityLbFt3(const SizingCase& c) {
  return flowingDensityLbFt3(c, c.densityBasis, c.molecularWeight, c.compressibilityZ);
}

}  // namespace orifice
