// The figures behind the program's units, as the manual page (docs/orifice.1)
// states them. Each row names the constant the arithmetic uses; a test reads
// the page and finds every row's text there, written from the constant.
//
// To add a row: name the constant the code uses, say in a few words what it
// is, and quote the figure in the manual page's CONVENTIONS section.
#pragma once

#include <array>
#include <string_view>

#include "units/seed_constants.h"

namespace orifice {

struct Convention {
  std::string_view what;
  double value;  // the code's constant, widened to double
};

inline constexpr std::array kConventions{
    Convention{"standard temperature of SCFH, SCFD and the base density, deg F", kStandardTemperatureF},
    Convention{"standard pressure of SCFH, SCFD and the base density, psia", kStandardPressurePsia},
    Convention{"standard cubic feet per pound-mole", kStdFt3PerLbMole},
    Convention{"pressure of the standard cubic feet per pound-mole, psia", kMolarVolumePressurePsia},
    Convention{"atmospheric pressure added to a gauge pressure, psia", kAtmospherePsia},
    Convention{"inches of water per psi in the expansion factor", kInWcPerPsi},
    Convention{"pascal per inch of water in the ISO 5167-2 check", si::kPaPerInWc},
    Convention{"the plate's reference temperature, deg F", kPlateReferenceTemperatureF},
    Convention{"degrees Rankine at 0 deg F", kRankineOffsetF},
};

}  // namespace orifice
