// The mixture composition screen, opened from the density dialog.
#pragma once

#include "case/sizing_case.h"
#include "console/console.h"

namespace orifice {

// How the user left the screen.
enum class MixScreenExit {
  kDensitySet,  // a computed mixture was confirmed: densityLbFt3, molecularWeight,
                // compressibilityZ and baseDensity are its values
  kOtherBasis,  // the mixture gave no usable Z or density and the user asked for
                // another density basis: the four fields are as they were
};

// Runs the screen until the user leaves it: with a complete mixture whose
// properties were computed, or, from the page that reports a mixture whose Z or
// density cannot be computed, with 'B' for another basis.
MixScreenExit mixGasScreen(SizingCase& c, Console& con);

}  // namespace orifice
