// The correction factors both sizing methods share. Each reads fields of the
// case and writes one result field; none keeps state. The drivers decide which
// values the read fields hold when a factor is computed.
#pragma once

#include "case/sizing_case.h"

namespace orifice {

// Pipe Reynolds number. Reads normalMassFlowLbHr (lb/hr), viscosityCp (cP),
// pipeIdIn (in); writes reynoldsRd, a whole number (halves up):
//   RD = floor(W / (mu * D) * 6.32 + 0.5)
// 6.32 is the constant this program has always used (6.31 is often quoted).
// Example: 10000 lb/hr, 1 cP, 4.026 in gives 15698.
// REQUIRES: viscosityCp * pipeIdIn != 0 (the drivers check both).
void reynoldsNumber(SizingCase& c);

// Thermal expansion correction of the plate bore. Reads plateMaterial (first
// character "3", "C", "M") and temperatureF (deg F); writes thermalFa (four decimals).
//   304/316 SS: ((-1.15352874e-12 T + 5.36596031e-9) T + 1.61431139e-5) T + 0.998860957,
//               in double precision, then taken to single precision;
//   Monel, carbon steel: piecewise linear 1 + (T - T0) * slope (table in the source).
// An unknown material keeps the previous factor. Exactly 1 at 68 and 69 deg F.
// Example: carbon steel at 400 deg F gives 1.0047.
void thermalExpansionFa(SizingCase& c);

// Absolute upstream pressure in inches of water, as the expansion factor takes
// it: p * 27.7 + 407.0792, with p = pressurePsig [psig], 27.7 in W.C. per psi
// and 407.0792 = 27.7 * 14.696 (the atmosphere), in single precision. Reads
// pressurePsig. Valid for any pressure; a differential [in W.C.] at or above it
// leaves a negative downstream pressure.
// Example: 0 psig gives 407.0792; 50 psig gives 1792.0792.
float absolutePressureInWc(const SizingCase& c);

// Expansion factor of a compressible fluid. Reads fluidType, normalDiffInWc (in
// W.C.), pressurePsig, heatRatio, beta, tapLocation; writes expansionY1.
// Liquids: 1 (no rounding). Otherwise, with x = h / (p * 27.7 + 407.0792), the
// differential over the absolute pressure in inches of water (27.7 in W.C. per psi):
//   flange taps: Y1 = 1 - (0.41 + 0.35 beta^4) x / k
//   pipe taps:   Y1 = 1 - (0.333 + 1.145 (beta^2 + 0.7 beta^5 + 12 beta^13)) x / k
// rounded to four decimals; an unknown tap text keeps the previous factor.
// Example: gas, 100 in W.C., 50 psig, k = 1.4, beta 0.5, flange taps: 0.9828.
// Y1 falls to 0 and below when the differential approaches the absolute
// pressure; the drivers stop there.
// REQUIRES for non-liquids: heatRatio != 0 and pressurePsig != -14.696.
void expansionFactorY1(SizingCase& c);

}  // namespace orifice
