// Steam properties used by the temperature, pressure and density dialogs.
#pragma once

#include "case/sizing_case.h"

namespace orifice {

// Reads pressurePsig; stores the saturation temperature of steam (deg F, one decimal) in steamSatTempF.
void steamSaturationTemp(SizingCase& c);
// Density of steam in lb/ft3 at the temperature (deg F) and gauge pressure (psig); unrounded.
float steamDensity(float temperatureF, float pressurePsig);

}  // namespace orifice
