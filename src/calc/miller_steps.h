// The routines of the ISO/ASME calculation after R.W. Miller's handbook, built on
//   W = 358.927 * Sm * D^2 * Fa * sqrt(h * rho),   Sm = C * Y1 * beta^2 / sqrt(1 - beta^4)
// with the discharge coefficient C of the Stolz equation for flange taps and
// taps at 2.5 and 8 pipe diameters (and a separate correlation for flange taps
// in pipes below 2 inches, which does not join the others at 2 inches).
//
// Below, D = pipeIdIn, d = boreIn, W = massFlowLbHr, h = maxDiffInWc,
// rho = densityLbFt3, RD = reynoldsRd, C = dischargeCoeffC, Y1 = expansionY1,
// Sm = sizingIndex.
#pragma once

#include "calc/calc_status.h"
#include "case/sizing_case.h"

namespace orifice {

// The diameter ratio the routines of one calculation share, not rounded.
struct MillerTrial {
  float beta = 0.0f;
};

inline constexpr float kMillerFlangeIndexLimit = 0.51f;  // as the Spink limits
inline constexpr float kMillerPipeIndexLimit = 0.6f;
// Passes of the beta iteration before it counts as not converging; a valid case needs under 10.
inline constexpr int kMillerBetaPassLimit = 1000;

// Sm = W / (sqrt(h * rho) * Fa * D * D) * 0.002786082, then the limit check
// ("BETA > 0.80, ..." flange above 0.51, "BETA > 0.75, ..." pipe taps above 0.6).
CalcStatus millerIndexFromFlow(SizingCase& c);
// beta from Sm: trial = ((C * Y1 / Sm)^2 + 1)^-0.25, then per pass beta = trial,
// Y1, C for the trial and the next trial, until the trials differ by at most
// 0.00001; beta to five decimals, boreIn = roundFraction4(beta * D). C and Y1 are
// those of the last trial. Stops when Y1 comes out at or below 0 and after
// kMillerBetaPassLimit passes.
CalcStatus millerBetaFromIndex(SizingCase& c, MillerTrial& trial);
// trial beta = d / D, C for it, then millerIndexFromBeta.
void millerIndexFromBore(SizingCase& c, MillerTrial& trial);
// Sm = C / sqrt(1 - beta^4) * Y1 * beta * beta with the trial beta; beta to five
// decimals; normalDiffInWc = h, normalMassFlowLbHr = W.
void millerIndexFromBeta(SizingCase& c, const MillerTrial& trial);
// C for the trial beta (Stolz with the Reynolds term 91.71 beta^2.5 / RD^0.75,
// by tap location and, for flange taps, pipe size: D > 2.3, 2 <= D <= 2.3, D < 2).
// Example: flange taps, D = 4.026, beta = 0.5, RD = 100000: C = 0.605786.
void millerDischargeCoeff(SizingCase& c, const MillerTrial& trial);
// W = sqrt(h * rho) * Sm * D * D * Fa * 358.927; normalMassFlowLbHr = W,
// massFlowLbHr = W to one decimal.
void millerMassFlow(SizingCase& c);
// h = ((W / (Fa * D * D * Sm)) * 0.002786082)^2 / rho to one decimal into
// maxDiffInWc and normalDiffInWc; normalFlow = maxFlow.
void millerDifferential(SizingCase& c);

// The whole Miller calculation for c.option without the screen.
CalcStatus runMiller(SizingCase& c);

}  // namespace orifice
