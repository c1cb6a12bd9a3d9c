// gas/ (pure core): the built-in gas table, the mixture properties and the
// gas law with the rounding of computed densities.
//
// The ideal gas law with a compressibility factor, and the rounding that every
// computed flowing density gets. Shared by the density dialog, the mixture
// properties and any front end that computes a density from a case.
#pragma once

namespace orifice {

// Flowing gas density from the real-gas law
//   rho = P MW / (Z R T),  P = psig + 14.696 psia,  T = deg F + 459.67 deg R,
//   1 / R = 0.0931835 lb-mole deg R / (psia ft3),
// evaluated in single precision in the fixed order ((P / (T Z)) MW) / R.
// Units: molecularWeight in lb/lb-mole, temperatureF in deg F, pressurePsig in
// psig; returns lb/ft3. Valid for a positive absolute pressure and temperature
// and Z > 0; otherwise the result is not a usable density (0, negative or not
// finite) and the caller must refuse it.
// Example: air (MW 28.9625, Z 1) at 60 deg F and 0 psig gives 0.07632144 lb/ft3
// (binary32 0x1.389cd4p-4).
float gasLawDensity(float molecularWeight, float compressibilityZ, float temperatureF, float pressurePsig);

// A computed density rounded half up to 4 decimals, 5 below 0.1 lb/ft3 and 6
// below 0.01 lb/ft3, in single precision. Densities too large to scale are
// returned as they are. Example: roundDensity(0.07632144f) = 0.07632f.
float roundDensity(float densityLbFt3);

}  // namespace orifice
