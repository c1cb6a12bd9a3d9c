#include "casefile/case_row.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>

#include "calc/steam.h"
#include "gas/gas_law.h"
#include "gas/mixture.h"
#include "rules/accept_case.h"
#include "text/number_cell.h"
#include "rules/acceptance.h"
#include "text/ascii.h"

namespace orifice {

FileStatus readCase(const ColumnMap& map, std::span<const std::string_view> cells, SizingCase& c,
                    DensityBasis& basis) {
  const FileStatus status = acceptCase(map.draftOf(cells), c);
  basis = c.densityBasis;
  return status;
}

DensityBasis densityBasisOf(const SizingCase& c) {
  // A property standard's basis stands while the case still holds its values.
  if (standardInUse(c)) return c.densityBasis;
  const auto gasLawGives = [&](const SizingCase& k) {
    return k.compressibilityZ > 0.0f &&
           roundDensity(gasLawDensity(k.molecularWeight, k.compressibilityZ, k.temperatureF, k.pressurePsig)) ==
               k.densityLbFt3;
  };
  if (isGasOrVapor(c) && !c.mixture.mixtureBasis.empty() && mixtureIsComplete(c.mixture)) {
    SizingCase again = c;
    convertMixture(again);
    const MixtureResult mixed = mixtureProperties(again);
    if (mixed.status == MixtureStatus::kComputed && again.molecularWeight == c.molecularWeight &&
        again.baseDensity == c.baseDensity && again.compressibilityZ == c.compressibilityZ &&
        again.densityLbFt3 == c.densityLbFt3 && again.mixture.mixPercent == c.mixture.mixPercent) {
      return DensityBasis::kMixture;
    }
  }
  if (isGasOrVapor(c) && gasLawGives(c)) {
    const Answer<MolecularWeightValues> fromWeight = acceptMolecularWeight(c.molecularWeight);
    if (fromWeight.accepted() && fromWeight.value().baseDensity == c.baseDensity) return DensityBasis::kMwZ;
    const Answer<MolecularWeightValues> fromBase = acceptBaseDensity(c.baseDensity);
    if (fromBase.accepted() && fromBase.value().molecularWeight == c.molecularWeight) return DensityBasis::kBaseZ;
  }
  if (isSteam(c) && c.molecularWeight == 0.0f && c.compressibilityZ == 0.0f &&
      roundDensity(steamDensity(c.temperatureF, c.pressurePsig)) == c.densityLbFt3) {
    return DensityBasis::kSteam;
  }
  return DensityBasis::kTyped;
}

bool sameTag(std::string_view a, std::string_view b) { return equalsIgnoringCase(trimBlanks(a), trimBlanks(b)); }

}  // namespace orifice
