// calc/ (pure core): the arithmetic of both sizing methods on the case record
// alone: conversions, steam properties, correction factors, the Spink and
// Miller calculations, one dispatch (calculation.h) and the ISO 5167-2 check.
//
// What both sizing methods share besides the correction factors: their first
// steps, the checks of the inputs their formulas divide by or take roots of and
// of the factors met on the way, and the finiteness of what a calculation stores.
#pragma once

#include <array>

#include "calc/calc_status.h"
#include "case/sizing_case.h"

namespace orifice {

// Before any arithmetic. Reads option, pipeIdIn, maxFlow (options 1 and 3),
// normalFlow (option 1), maxDiffInWc (options 1 and 2), densityLbFt3, baseDensity
// (SCFH and SCFD), boreIn (options 2 and 3: above 0 and below pipeIdIn),
// viscosityCp, and for non-liquids heatRatio and the absolute pressure. The first
// failing check gives its message.
CalcStatus checkCalcInputs(const SizingCase& c);

// After flowToMassFlow: finite (else "RESULT OUT OF RANGE") and positive
// massFlowLbHr and normalMassFlowLbHr.
CalcStatus checkMassFlow(const SizingCase& c);
// After reynoldsNumber: a finite reynoldsRd of at least 1 (both methods divide by it).
CalcStatus checkReynolds(const SizingCase& c);
// After thermalExpansionFa: a positive, finite thermalFa.
CalcStatus checkThermalFa(const SizingCase& c);
// After expansionFactorY1: a positive expansionY1 (it reaches 0 when the
// differential approaches the absolute upstream pressure).
CalcStatus checkExpansionY1(const SizingCase& c);

// The differential maxDiffInWc, given (options 1 and 2) or just computed
// (option 3), below the absolute upstream pressure in inches of water
// (absolutePressureInWc); otherwise "DIFFERENTIAL EXCEEDS UPSTREAM PRESSURE".
// Reads maxDiffInWc, pressurePsig. Every fluid: a liquid's pressure takes no
// other part in its calculation, but no differential can exceed it either.
CalcStatus checkDifferential(const SizingCase& c);

// The start both drivers share: checkCalcInputs; for options 1 and 2 checkDifferential; for option 1 the normal
// differential, normalDiffInWc = truncateTenths((normalFlow / maxFlow)^2 * maxDiffInWc);
// for option 3 normalFlow = maxFlow; for options 1 and 3 flowToMassFlow, then checkMassFlow.
CalcStatus beginCalculation(SizingCase& c);
// thermalExpansionFa, then checkThermalFa.
CalcStatus thermalStep(SizingCase& c);
// reynoldsNumber, then checkReynolds; expansionFactorY1, then checkExpansionY1.
CalcStatus reynoldsStep(SizingCase& c);
CalcStatus expansionStep(SizingCase& c);

// Runs steps (a screen-free calculation) so that no NaN or infinity is left in
// the fields a calculation writes: when one appears, all of them get back the
// values they had before, and a completed calculation becomes a stop with
// "RESULT OUT OF RANGE". Other stops keep what was written before them.
template <typename Steps>
CalcStatus runWithFiniteResults(SizingCase& c, Steps&& steps);

// The fields either method writes, for the snapshot above.
struct CalcResultFields {
  static CalcResultFields take(const SizingCase& c);
  void restore(SizingCase& c) const;
  static bool allFinite(const SizingCase& c);

  std::array<float, 14> values;
};

template <typename Steps>
CalcStatus runWithFiniteResults(SizingCase& c, Steps&& steps) {
  const CalcResultFields before = CalcResultFields::take(c);
  CalcStatus status = steps(c);
  if (!CalcResultFields::allFinite(c)) {
    before.restore(c);
    if (status.isOk()) status = CalcStatus::stop(CalcCode::kOutOfRange);
  }
  return status;
}

}  // namespace orifice
