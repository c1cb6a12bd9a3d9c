// Steam properties used by the temperature, pressure and density dialogs.
#pragma once

#include "case/sizing_case.h"

namespace orifice {

// Saturation temperature of steam. Reads pressurePsig; stores the saturation
// temperature in deg F, rounded to one decimal, in steamSatTempF.
//   x = log10(p + 14.696 psia), taken as ln(.) * 0.4342944
//   t = 101.7441 + 77.05257 x + 11.95154 x^2 + 2.056205 x^3 + 0.420705 x^4
//       - 0.0684109 x^5 + 0.0625368 x^6 - 0.0065948 x^7
// Example: 0 psig gives 212.0 deg F.
// Without a positive absolute pressure (the pressure dialog admits down to
// -14.7 psig) there is no saturation temperature; absolute zero, -459.7 deg F,
// is stored so that the temperature dialog's minimum admits every temperature
// it otherwise accepts and nothing undefined is shown.
void steamSaturationTemp(SizingCase& c);

// Density of steam in lb/ft3 at the temperature (deg F) and gauge pressure (psig);
// unrounded. Keenan-Keyes equation of state for the specific volume in cm3/g,
// with theta in kelvin (deg F * 0.5555556 + 255.38) and p in atm (psig / 14.696 + 1):
//   a  = 10^(80870 / theta^2) * 2641.62 / theta,   B0 = 1.89 - a,   y = B0 / theta^2 * p
//   B  = B0 (1 + y (82.546 - 162460 / theta + (0.21828 theta - 126970 / theta) y B0 p))
//   v  = 4.55504 theta / p + B,   density = 62.45901 / v
// Example: 212 deg F, 0 psig gives 0.03733 lb/ft3.
// Returns 0 (the case's "no density yet") when the absolute pressure is not
// positive, the temperature is not above absolute zero, or the equation gives no
// positive finite density (far below its range); never NaN or infinity.
float steamDensity(float temperatureF, float pressurePsig);

}  // namespace orifice
