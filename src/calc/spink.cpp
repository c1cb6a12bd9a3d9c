/*
 * Solves one flow equation for bore, mass flow or differential, with the index S a function of
 * beta alone and Y1, Fc and Fa as separate factors. Y1 and Fc depend on the answer, so spinkSteps
 * starts both at 1 and repeats a fixed number of passes; the loop with a convergence test is the
 * inversion of S to beta. The routines share one SizingCase and overwrite it, so beta and the bore
 * must be current before Fc is computed, and Fc and Y1 before the next flow or differential.
 */
#include "calc/spink_steps.h"

#include <cmath>

#include "calc/calc_common.h"
#include "calc/conversions.h"
#include "calc/corrections.h"
#include "calc/rounding.h"

namespace orifice {
namespace {

constexpr float kSpinkConstant = 359.0f;           // lb/hr from in^2, sqrt(in W.C. * lb/ft3)
constexpr float kInverseBaseCoefficient = 1.6666666f;  // 1 / 0.6, the first trial's coefficient
constexpr float kIndexTolerance = 0.00005f;        // relative, on S
constexpr float kRelaxation = 0.8f;
constexpr float kBuckinghamE = 0.000015f;          // the equations' factor on the Reynolds polynomial

float spinkIndex(const SizingCase& c, float beta) {
  return isPipeTaps(c) ? spinkPipeIndex(beta) : spinkFlangeIndex(beta);
}

}  // namespace

float spinkFlangeIndex(float beta) {
  const float b2 = beta * beta;
  // At beta = 0.5 the terms are 0.1495, 0.00125 and 0.00603, together 0.15678.
  return 0.598f * b2 + 0.01f * (b2 * beta) + 0.00001947f * std::pow(10.0f * beta, 4.425f) * b2;
}

float spinkPipeIndex(float beta) {
  const float b2 = beta * beta;
  const float b3 = b2 * beta;
  // At beta = 0.5 the terms are 0.14731, -0.05156, 0.03406 and 0.05469, together 0.1845.
  return 0.58925f * b2 - 0.825f * (b2 * b2) + 0.2725f * b3 + 1.75f * (b3 * b2);
}

float spinkFlangeCoefficient(float beta) {
  // Written with beta^2 divided out instead of as a quotient, so it stays defined at beta = 0,
  // where it gives 0.598. A change to a term of spinkFlangeIndex has to be made here too, or Fc no
  // longer matches S.
  return 0.598f + 0.01f * beta + 0.00001947f * std::pow(10.0f * beta, 4.425f);
}

float spinkPipeCoefficient(float beta) {
  const float b2 = beta * beta;
  return 0.58925f - 0.825f * b2 + 0.2725f * beta + 1.75f * (b2 * beta);
}

CalcStatus spinkIndexFromFlow(SizingCase& c) {
  const float d = c.pipeIdIn;
  // On the first pass Y1 and Fc are still 1; later calls use the values found at the previous
  // bore.
  c.sizingIndex = c.massFlowLbHr / (std::sqrt(c.maxDiffInWc * c.densityLbFt3) * c.expansionY1 * c.reynoldsCorrFc *
                                    c.thermalFa * d * d * kSpinkConstant);
  if (c.sizingIndex > kSpinkFlangeIndexLimit && isFlangeTaps(c)) return CalcStatus::stop(CalcCode::kBetaAbove080);
  if (c.sizingIndex > kSpinkPipeIndexLimit && isPipeTaps(c)) return CalcStatus::stop(CalcCode::kBetaAbove075);
  return CalcStatus::ok();
}

CalcStatus spinkBetaFromIndex(SizingCase& c) {
  const float index = c.sizingIndex;
  // Takes S as 0.6 beta^2 to start: S = 0.15678 gives 0.5112, a little above the root 0.5.
  float trialBeta = std::sqrt(index * kInverseBaseCoefficient);
  for (int pass = 1;; ++pass) {
    // An index of 0 makes the quotient below 0 / 0, and a negative one has already made the trial
    // NaN; both end at the pass limit.
    const float trialIndex = spinkIndex(c, trialBeta);
    // Written as "not above" so that a NaN runs into the pass limit instead of passing.
    if (std::fabs(1.0f - trialIndex / index) <= kIndexTolerance) break;
    if (pass >= kSpinkBetaPassLimit) return CalcStatus::stop(CalcCode::kNoConvergence);
    // S grows roughly as beta^2, so the root of S / s scales the trial towards the solution, and
    // 0.8 damps the step. For S = 0.15678 the trial 0.5112 has s = 0.16454 and moves to 0.5014.
    trialBeta = trialBeta + kRelaxation * (trialBeta * std::sqrt(index / trialIndex) - trialBeta);
  }
  // Rounded first, so that the bore is the one belonging to the stored beta.
  c.beta = roundBeta(trialBeta);
  c.boreIn = roundFraction4(c.beta * c.pipeIdIn);
  return CalcStatus::ok();
}

void spinkIndexFromBore(SizingCase& c) {
  const float trialBeta = c.boreIn / c.pipeIdIn;
  if (isFlangeTaps(c)) {
    c.sizingIndex = spinkFlangeIndex(trialBeta);
  } else if (isPipeTaps(c)) {
    c.sizingIndex = spinkPipeIndex(trialBeta);
  }
  c.beta = roundBeta(trialBeta);
  // With a given bore the normal and maximum values are the same. spinkMassFlow or
  // spinkDifferential then overwrites the one being solved for.
  c.normalDiffInWc = c.maxDiffInWc;
  c.normalMassFlowLbHr = c.massFlowLbHr;
}

void spinkReynoldsCorrection(SizingCase& c) {
  // Works from the stored beta and bore, so one of the routines that set them must have run
  // before.
  const float beta = c.beta;
  const float b2 = beta * beta;
  const float b3 = b2 * beta;
  const float pipeIn = c.pipeIdIn;
  const float boreIn = c.boreIn;
  if (isPipeTaps(c)) {
    const float reynoldsPoly = 905.0f - 5000.0f * beta + 9000.0f * b2 - 4200.0f * b3 + 875.0f / pipeIn;
    const float e = boreIn * reynoldsPoly;
    // The condition keeps a negative base from the fractional power, which would be NaN. The term
    // reaches 0 at beta = 0.25, so it joins without a step.
    const float a = beta < 0.25f ? 1.43f * std::pow(0.25f - beta, 2.5f) / std::sqrt(pipeIn) : 0.0f;
    const float b5 = b3 * b2;
    const float b14 = b5 * b5 * b3 * beta;
    const float ke = 0.5925f + 0.0182f / pipeIn + (0.44f - 0.06f / pipeIn) * b2 + (0.935f + 0.225f / pipeIn) * b5 +
                     1.35f * b14 + a;
    // k0 is the coefficient as RD grows without limit. Dividing by this factor makes K equal ke
    // where RD / beta is d / 0.000015, about 66667 d; below that Reynolds number a positive
    // polynomial puts K above ke.
    const float k0 = ke / (1.0f + kBuckinghamE * reynoldsPoly);
    const float k = (1.0f + e * beta / c.reynoldsRd) * k0;
    // S already contains the base coefficient, so Fc carries just the ratio and S * Fc amounts to
    // K * beta^2.
    c.reynoldsCorrFc = roundDecimals(k / spinkPipeCoefficient(beta), 4);
    return;
  }
  const float rootPipe = std::sqrt(pipeIn);
  const float reynoldsPoly = 830.0f - 5000.0f * beta + 9000.0f * b2 - 4200.0f * b3 + 530.0f / rootPipe;
  const float e = boreIn * reynoldsPoly;
  const float a = pipeIn > 1.6f ? 0.4f * std::pow(1.6f - 1.0f / pipeIn, 5.0f) : 0.0f;
  // The base can round just below 0 when the condition barely holds; a root of it would be NaN.
  const float bBase = 0.5f / pipeIn - beta + 0.07f;
  const float b = 0.5f / pipeIn + 0.07f > beta ? std::pow(std::fmax(bBase, 0.0f), 2.5f) : 0.0f;
  // This term acts below beta = 0.5 and the next above 0.7; between them both are 0. The
  // conditions also keep negative bases from the fractional powers.
  const float cTerm = beta < 0.5f ? std::pow(0.5f - beta, 1.5f) : 0.0f;
  const float eTerm = beta > 0.7f ? std::pow(beta - 0.7f, 2.5f) : 0.0f;
  const float ke = 0.5993f + 0.007f / pipeIn + (0.364f + 0.076f / rootPipe) * (b2 * b2) -
                   (0.009f + 0.034f / pipeIn) * cTerm + a * b + (3.0f + 65.0f / (pipeIn * pipeIn)) * eTerm;
  const float k0 = ke / (1.0f + kBuckinghamE * reynoldsPoly);
  const float k = (1.0f + e * beta / c.reynoldsRd) * k0;
  c.reynoldsCorrFc = roundDecimals(k / spinkFlangeCoefficient(beta), 4);
}

void spinkMassFlow(SizingCase& c) {
  const float d = c.pipeIdIn;
  const float w = std::sqrt(c.maxDiffInWc * c.densityLbFt3) * c.sizingIndex * d * d * c.thermalFa * c.reynoldsCorrFc *
                  c.expansionY1 * kSpinkConstant;
  // The normal mass flow keeps the unrounded W; the maximum gets one decimal.
  c.normalMassFlowLbHr = w;
  c.massFlowLbHr = roundDecimals(w, 1);
}

void spinkDifferential(SizingCase& c) {
  const float d = c.pipeIdIn;
  // q is sqrt(h * rho): q = 25 with rho = 6.25 gives h = 625 / 6.25 = 100.
  const float q =
      c.massFlowLbHr / (c.expansionY1 * c.reynoldsCorrFc * c.thermalFa * d * d * c.sizingIndex * kSpinkConstant);
  // An h below 0.05 rounds to 0, so spinkSteps calls checkDifferential after each use, before h
  // goes into another expansionStep.
  c.maxDiffInWc = roundDecimals(q * q / c.densityLbFt3, 1);
  c.normalDiffInWc = c.maxDiffInWc;
  c.normalFlow = c.maxFlow;
}

namespace {

CalcStatus spinkSteps(SizingCase& c) {
  ORIFICE_RETURN_IF_STOPPED(beginCalculation(c));
  c.expansionY1 = 1.0f;
  c.reynoldsCorrFc = 1.0f;
  ORIFICE_RETURN_IF_STOPPED(thermalStep(c));

  switch (c.option) {
    case CalcOption::kBoreSize:
      ORIFICE_RETURN_IF_STOPPED(reynoldsStep(c));  // at the normal flow
      for (int pass = 0; pass < 2; ++pass) {
        // The order matters: Y1 and Fc are taken at a bore, so S and beta have to be solved first.
        ORIFICE_RETURN_IF_STOPPED(spinkIndexFromFlow(c));
        ORIFICE_RETURN_IF_STOPPED(spinkBetaFromIndex(c));
        ORIFICE_RETURN_IF_STOPPED(expansionStep(c));  // at the normal differential
        spinkReynoldsCorrection(c);
      }
      ORIFICE_RETURN_IF_STOPPED(spinkIndexFromFlow(c));  // the bore with the second pass's Y1 and Fc
      ORIFICE_RETURN_IF_STOPPED(spinkBetaFromIndex(c));
      break;
    case CalcOption::kMaxFlow:
      // S depends on the bore alone and stays outside the loop; the passes refine just RD, Y1 and
      // Fc.
      spinkIndexFromBore(c);
      for (int pass = 0; pass < 2; ++pass) {
        spinkMassFlow(c);
        ORIFICE_RETURN_IF_STOPPED(reynoldsStep(c));
        ORIFICE_RETURN_IF_STOPPED(expansionStep(c));
        spinkReynoldsCorrection(c);
      }
      // Brings in the Y1 and Fc of the second pass, which no flow has used yet.
      spinkMassFlow(c);
      massFlowToFlow(c);
      break;
    default:  // CalcOption::kDiffPressure
      spinkIndexFromBore(c);
      ORIFICE_RETURN_IF_STOPPED(reynoldsStep(c));
      // Flow and bore are given, so Fc is settled once. Y1 depends on h, so h is computed three
      // times: with Y1 = 1, then twice with the Y1 of the h before.
      spinkReynoldsCorrection(c);
      spinkDifferential(c);
      ORIFICE_RETURN_IF_STOPPED(checkDifferential(c));
      ORIFICE_RETURN_IF_STOPPED(expansionStep(c));
      spinkDifferential(c);
      ORIFICE_RETURN_IF_STOPPED(checkDifferential(c));
      ORIFICE_RETURN_IF_STOPPED(expansionStep(c));
      spinkDifferential(c);
      ORIFICE_RETURN_IF_STOPPED(checkDifferential(c));
      break;
  }
  return CalcStatus::ok();
}

}  // namespace

CalcStatus runSpink(SizingCase& c) { return runWithFiniteResults(c, spinkSteps); }

}  // namespace orifice
