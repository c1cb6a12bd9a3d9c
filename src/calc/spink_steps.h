// The routines of the Spink universal calculation (Spink's, ninth edition),
// built on the flow equation
//   W = 359 * S * D^2 * Fa * Fc * Y1 * sqrt(h * rho)
// with W in lb/hr, D in inches, h in inches of water, rho in lb/ft3 and the
// sizing index S a polynomial in beta by tap location.
//
// Below, D = pipeIdIn, d = boreIn, W = massFlowLbHr, h = maxDiffInWc,
// rho = densityLbFt3, RD = reynoldsRd.
#pragma once

#include "calc/calc_status.h"
#include "case/sizing_case.h"

namespace orifice {

// Sizing index by tap location, valid for 0 <= beta <= about 0.8:
//   flange taps: Sf = 0.598 b^2 + 0.01 b^3 + 0.00001947 (10 b)^4.425 b^2
//   pipe taps:   Sp = 0.58925 b^2 - 0.825 b^4 + 0.2725 b^3 + 1.75 b^5
// Example: Sf(0.5) = 0.15678, Sp(0.5) = 0.1845.
float spinkFlangeIndex(float beta);
float spinkPipeIndex(float beta);
// The base flow coefficients Ks = S / beta^2.
float spinkFlangeCoefficient(float beta);
float spinkPipeCoefficient(float beta);

// Sizing index limits: Sf(0.80) is about 0.51 and Sp(0.75) about 0.6.
inline constexpr float kSpinkFlangeIndexLimit = 0.51f;
inline constexpr float kSpinkPipeIndexLimit = 0.6f;
// Passes of the beta iteration before it counts as not converging; a valid case needs under 20.
inline constexpr int kSpinkBetaPassLimit = 1000;

// S = W / (sqrt(h * rho) * Y1 * Fc * Fa * D * D * 359), then the limit check:
// stops with "BETA > 0.80, ..." (flange, S > 0.51) or "BETA > 0.75, ..." (pipe taps, S > 0.6).
CalcStatus spinkIndexFromFlow(SizingCase& c);
// beta from sizingIndex by relaxed iteration (trial = sqrt(S / 0.6), then
// trial += 0.8 (trial sqrt(S / s) - trial) until |1 - s / S| <= 0.00005); writes
// beta (five decimals) and boreIn = roundFraction4(beta * D). Stops with
// "BETA DOES NOT CONVERGE" after kSpinkBetaPassLimit passes.
CalcStatus spinkBetaFromIndex(SizingCase& c);
// beta = d / D (rounded to five decimals after S is taken from the unrounded one),
// S = Sf or Sp; then normalDiffInWc = h, normalMassFlowLbHr = W.
void spinkIndexFromBore(SizingCase& c);
// Reynolds number correction Fc = K / Ks, with K from the Buckingham orifice
// coefficient equations for flange and pipe taps; reads beta, D, d, RD; writes
// reynoldsCorrFc (four decimals).
void spinkReynoldsCorrection(SizingCase& c);
// W = sqrt(h * rho) * S * D * D * Fa * Fc * Y1 * 359; normalMassFlowLbHr = W,
// massFlowLbHr = W to one decimal.
void spinkMassFlow(SizingCase& c);
// h = (W / (Y1 * Fc * Fa * D * D * S * 359))^2 / rho to one decimal into
// maxDiffInWc and normalDiffInWc; normalFlow = maxFlow.
void spinkDifferential(SizingCase& c);

// The whole Spink calculation for c.option without the screen: input checks,
// the fixed step sequence of the option, and the finiteness of what it stores.
CalcStatus runSpink(SizingCase& c);

}  // namespace orifice
