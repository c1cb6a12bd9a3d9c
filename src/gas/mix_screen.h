// The mixture composition screen, opened from the density dialog.
#pragma once

#include "case/sizing_case.h"
#include "console/console.h"

namespace orifice {

// Runs the screen until the user leaves it; sets densityLbFt3, molecularWeight,
// compressibilityZ and baseDensity when the mixture's properties were computed.
void mixGasScreen(SizingCase& c, Console& con);

}  // namespace orifice
