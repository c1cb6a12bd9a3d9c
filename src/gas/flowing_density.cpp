#include "gas/flowing_density.h"

#include "calc/steam.h"
#include "gas/gas_law.h"

namespace orifice {

float flowingDensityLbFt3(const SizingCase& c, DensityBasis basis, float molecularWeight, float compressibilityZ) {
  switch (basis) {
    case DensityBasis::kTyped: return c.densityLbFt3;
    // A property standard's density is stored in the case as a typed one is
    // (acceptCase evaluates the standard); the case holds it already.
    case DensityBasis::kAga8:
    case DensityBasis::kIf97: return c.densityLbFt3;
    case DensityBasis::kSteam: return roundDensity(steamDensity(c.temperatureF, c.pressurePsig));
    case DensityBasis::kMwZ:
    case DensityBasis::kBaseZ:
    case DensityBasis::kMixture: break;
  }
  return roundDensity(gasLawDensity(molecularWeight, compressibilityZ, c.temperatureF, c.pressurePsig));
}

}  // namespace orifice
