// The flowing-density dialog and the gas-law helpers it shares with the mixture calculation.
#pragma once

#include "case/sizing_case.h"
#include "console/console.h"

namespace orifice {

// Gives the case its flowing density (and molecular weight, base density, Z where the basis needs them).
void askDensity(SizingCase& c, Console& con);
// Flowing gas density in lb/ft3 from molecular weight, Z, deg F and psig; single precision, fixed order.
float gasLawDensity(float molecularWeight, float compressibilityZ, float temperatureF, float pressurePsig);
// A computed density rounded to 4 decimals (5 below 0.1, 6 below 0.01).
float roundDensity(float densityLbFt3);

}  // namespace orifice
