/*
 * Solves one flow equation for the unknown that the option names: bore, mass flow or differential.
 * The routines share the SizingCase and overwrite it in place, while the unrounded diameter ratio
 * travels beside it in MillerTrial because c.beta ends up rounded. The index Sm contains C and Y1,
 * so it has to be rebuilt whenever either changes before a flow or differential is taken from it.
 * millerSteps seeds RD, Y1 and C first, since the first trial already reads them.
 */
#include "calc/miller_steps.h"

#include <cmath>

#include "calc/calc_common.h"
#include "calc/conversions.h"
#include "calc/corrections.h"
#include "calc/rounding.h"

namespace orifice {
namespace {

constexpr float kMillerConstant = 358.927f;       // lb/hr from in^2, sqrt(in W.C. * lb/ft3)
constexpr float kInverseMillerConstant = 0.002786082f;  // 1 / 358.927
// Absolute, on beta: one unit of the fifth decimal, the last that roundBeta keeps.
constexpr float kBetaTolerance = 0.00001f;
constexpr float kStartReynolds = 100000.0f;
constexpr float kStartDischargeCoeff = 0.6f;
constexpr float kFlangeSmallPipeIn = 2.0f;  // below: the small-pipe flange correlation
constexpr float kFlangeLargePipeIn = 2.3f;  // above: the D-dependent corner term

// beta = ((C * Y1 / Sm)^2 + 1)^-0.25, the inverse of Sm = C Y1 beta^2 / sqrt(1 - beta^4).
float betaForIndex(const SizingCase& c) {
  // With C = 0.6, Y1 = 1 and Sm = 0.15, q is 4 and beta is 17^-0.25 = 0.49248. The added 1 keeps
  // the base at 1 or more, so no finite q gives a beta above 1.
  const float q = c.dischargeCoeffC * c.expansionY1 / c.sizingIndex;
  return std::pow(q * q + 1.0f, -0.25f);
}

}  // namespace

CalcStatus millerIndexFromFlow(SizingCase& c) {
  const float d = c.pipeIdIn;
  c.sizingIndex =
      c.massFlowLbHr / (std::sqrt(c.maxDiffInWc * c.densityLbFt3) * c.thermalFa * d * d) * kInverseMillerConstant;
  // An index exactly at its limit passes. A NaN compares false in both tests and is left to the
  // beta iteration to stop.
  if (c.sizingIndex > kMillerFlangeIndexLimit && isFlangeTaps(c)) return CalcStatus::stop(CalcCode::kBetaAbove080);
  if (c.sizingIndex > kMillerPipeIndexLimit && isPipeTaps(c)) return CalcStatus::stop(CalcCode::kBetaAbove075);
  return CalcStatus::ok();
}

CalcStatus millerBetaFromIndex(SizingCase& c, MillerTrial& trial) {
  trial.beta = betaForIndex(c);
  float nextBeta = trial.beta;
  for (int pass = 1;; ++pass) {
    // expansionStep receives the case alone, so the trial has to be in c.beta before the call. Sm
    // stays fixed through the loop; just Y1, C and beta move.
    c.beta = trial.beta;
    ORIFICE_RETURN_IF_STOPPED(expansionStep(c));
    millerDischargeCoeff(c, trial);
    nextBeta = betaForIndex(c);
    // Written as "not above" so that a NaN runs into the pass limit instead of passing.
    if (std::fabs(nextBeta - trial.beta) <= kBetaTolerance) break;
    if (pass >= kMillerBetaPassLimit) return CalcStatus::stop(CalcCode::kNoConvergence);
    trial.beta = nextBeta;
  }
  c.beta = roundBeta(nextBeta);
  // The bore comes from the rounded beta, so the two stored values agree: 0.49248 * 4.026 =
  // 1.98272 gives 1.9827.
  c.boreIn = roundFraction4(c.beta * c.pipeIdIn);
  return CalcStatus::ok();
}

void millerIndexFromBore(SizingCase& c, MillerTrial& trial) {
  // Needs d below D: at beta = 1 the factor 1 - beta^4, a divisor further on, is 0.
  trial.beta = c.boreIn / c.pipeIdIn;
  millerDischargeCoeff(c, trial);
  millerIndexFromBeta(c, trial);
}

void millerIndexFromBeta(SizingCase& c, const MillerTrial& trial) {
  const float b = trial.beta;
  const float b2 = b * b;
  // For beta = 0.5, C = 0.605786 and Y1 = 1: 0.605786 / 0.968246 * 0.25 = 0.15641.
  c.sizingIndex = c.dischargeCoeffC / std::sqrt(1.0f - b2 * b2) * c.expansionY1 * b * b;
  c.beta = roundBeta(b);
  // With a given bore the normal and maximum values coincide. The step that follows overwrites
  // whichever of the two is the unknown.
  c.normalDiffInWc = c.maxDiffInWc;
  c.normalMassFlowLbHr = c.massFlowLbHr;
}

void millerDischargeCoeff(SizingCase& c, const MillerTrial& trial) {
  const float b = trial.beta;
  const float d = c.pipeIdIn;
  const float b2 = b * b;
  const float b4 = b2 * b2;
  const float b8 = b4 * b4;
  if (!isPipeTaps(c) && d < kFlangeSmallPipeIn) {
    const float b12 = b8 * b4;
    c.dischargeCoeffC =
        std::sqrt(1.0f - b4) * (0.598f + 0.468f * (b4 + 10.0f * b12) + (0.87f + 8.1f * b4) * std::pow(c.reynoldsRd, -0.5f));
    return;
  }
  const float b21 = std::pow(b, 2.1f);
  // Adds 0.00288 to C at beta = 0.5 and RD = 100000, and fades as RD grows.
  const float reynoldsTerm = 91.71f * std::pow(b, 2.5f) / std::pow(c.reynoldsRd, 0.75f);
  if (isPipeTaps(c)) {
    c.dischargeCoeffC = 0.5959f + 0.461f * b21 + 0.48f * b8 + 0.039f * b4 / (1.0f - b4) + reynoldsTerm;
    return;
  }
  // 0.09 / D is 0.0391 at D = 2.3, so the two forms nearly meet there; in smaller pipes the factor
  // stays at 0.039 instead of growing.
  const float tapTerm = d > kFlangeLargePipeIn ? 0.09f * b4 / ((1.0f - b4) * d) : 0.039f * b4 / (1.0f - b4);
  c.dischargeCoeffC = 0.5959f + 0.0312f * b21 - 0.184f * b8 - 0.0337f * (b2 * b) / d + tapTerm + reynoldsTerm;
}

void millerMassFlow(SizingCase& c) {
  const float d = c.pipeIdIn;
  const float w = std::sqrt(c.maxDiffInWc * c.densityLbFt3) * c.sizingIndex * d * d * c.thermalFa * kMillerConstant;
  c.normalMassFlowLbHr = w;
  c.massFlowLbHr = roundDecimals(w, 1);
}

void millerDifferential(SizingCase& c) {
  const float d = c.pipeIdIn;
  // q is sqrt(h * rho), so its square over rho is h.
  const float q = (c.massFlowLbHr / (c.thermalFa * d * d * c.sizingIndex)) * kInverseMillerConstant;
  c.maxDiffInWc = roundDecimals(q * q / c.densityLbFt3, 1);
  c.normalDiffInWc = c.maxDiffInWc;
  c.normalFlow = c.maxFlow;
}

namespace {

CalcStatus millerSteps(SizingCase& c) {
  ORIFICE_RETURN_IF_STOPPED(beginCalculation(c));
  c.reynoldsRd = kStartReynolds;
  c.expansionY1 = 1.0f;
  c.dischargeCoeffC = kStartDischargeCoeff;
  ORIFICE_RETURN_IF_STOPPED(thermalStep(c));

  MillerTrial trial;
  switch (c.option) {
    case CalcOption::kBoreSize:
      ORIFICE_RETURN_IF_STOPPED(reynoldsStep(c));  // at the normal flow
      ORIFICE_RETURN_IF_STOPPED(millerIndexFromFlow(c));
      ORIFICE_RETURN_IF_STOPPED(millerBetaFromIndex(c, trial));
      break;
    case CalcOption::kMaxFlow:
      // Flow and RD depend on each other through C. The second pass takes C at the RD, and Sm with
      // the Y1, that the first pass left; there is no convergence test.
      for (int pass = 0; pass < 2; ++pass) {  // the first with RD = 100000 and Y1 = 1
        millerIndexFromBore(c, trial);
        millerMassFlow(c);
        ORIFICE_RETURN_IF_STOPPED(reynoldsStep(c));
        ORIFICE_RETURN_IF_STOPPED(expansionStep(c));
      }
      millerMassFlow(c);
      massFlowToFlow(c);
      break;
    default:  // CalcOption::kDiffPressure
      // The flow is given, so RD and C are settled before h. The first h uses the seeded Y1 = 1,
      // the second the Y1 found at the first h.
      ORIFICE_RETURN_IF_STOPPED(reynoldsStep(c));
      millerIndexFromBore(c, trial);
      millerDifferential(c);
      ORIFICE_RETURN_IF_STOPPED(checkDifferential(c));
      ORIFICE_RETURN_IF_STOPPED(expansionStep(c));
      millerIndexFromBeta(c, trial);  // C is not computed again
      millerDifferential(c);
      ORIFICE_RETURN_IF_STOPPED(checkDifferential(c));
      break;
  }
  return CalcStatus::ok();
}

}  // namespace

CalcStatus runMiller(SizingCase& c) { return runWithFiniteResults(c, millerSteps); }

}  // namespace orifice
