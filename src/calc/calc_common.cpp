/*
 * Guards the sizing calculations: inputs are tested before any arithmetic, and each computed
 * factor is tested before the next step uses it. beginCalculation runs first and fills in the
 * flows and the normal differential that the option leaves open; thermalStep, reynoldsStep and
 * expansionStep each compute one factor and pass on its check. All of them work on one SizingCase,
 * and a stop returns at once as a CalcStatus. CalcResultFields copies the written fields out of
 * that record and back, which lets runWithFiniteResults undo a run that produced a NaN or an
 * infinity.
 */
#include "calc/calc_common.h"

#include <array>
#include <cmath>

#include "calc/conversions.h"
#include "calc/corrections.h"
#include "calc/rounding.h"
#include "units/seed_constants.h"

namespace orifice {
namespace {

bool notPositive(float value) { return !(value > 0.0f); }  // also true for NaN
bool isOption(const SizingCase& c, int option) { return c.option == option; }
// With other flow units a base density of 0 passes the input checks.
bool usesBaseDensity(const SizingCase& c) {
  return c.flowUnits == FlowUnits::kScfh || c.flowUnits == FlowUnits::kScfd;
}

// One input check: fails(c) true stops the calculation with code.
struct InputCheck {
  // A plain function pointer is enough because the lambdas below capture nothing, which also lets
  // the table be constexpr.
  bool (*fails)(const SizingCase&);
  CalcCode code;
};

// Order decides which warning is shown: a bore of 0 stops with kBore, and a bore of 6 in a pipe of
// 4 passes that row and stops with kBoreNotBelowPipe. The option comes first because later rows
// depend on it. Positive infinity passes notPositive.
constexpr std::array<InputCheck, 12> kInputChecks{{
    {[](const SizingCase& c) { return c.option < CalcOption::kBoreSize || c.option > CalcOption::kDiffPressure; },
     CalcCode::kOption},
    {[](const SizingCase& c) { return notPositive(c.pipeIdIn); }, CalcCode::kPipeId},
    {[](const SizingCase& c) { return !isOption(c, CalcOption::kMaxFlow) && notPositive(c.maxFlow); },
     CalcCode::kMaxFlow},
    {[](const SizingCase& c) { return isOption(c, CalcOption::kBoreSize) && notPositive(c.normalFlow); },
     CalcCode::kNormalFlow},
    {[](const SizingCase& c) { return !isOption(c, CalcOption::kDiffPressure) && notPositive(c.maxDiffInWc); },
     CalcCode::kMaxDiff},
    {[](const SizingCase& c) { return notPositive(c.densityLbFt3); }, CalcCode::kDensity},
    {[](const SizingCase& c) { return usesBaseDensity(c) && notPositive(c.baseDensity); }, CalcCode::kBaseDensity},
    {[](const SizingCase& c) { return !isOption(c, CalcOption::kBoreSize) && notPositive(c.boreIn); },
     CalcCode::kBore},
    // beta = d / D below 1: the Miller index takes the root of 1 - beta^4.
    {[](const SizingCase& c) { return !isOption(c, CalcOption::kBoreSize) && !(c.boreIn < c.pipeIdIn); },
     CalcCode::kBoreNotBelowPipe},
    {[](const SizingCase& c) { return notPositive(c.viscosityCp); }, CalcCode::kViscosity},
    {[](const SizingCase& c) { return !isLiquid(c) && notPositive(c.heatRatio); }, CalcCode::kHeatRatio},
    // Y1 divides by the absolute pressure.
    {[](const SizingCase& c) { return !isLiquid(c) && notPositive(c.pressurePsig + kAtmospherePsia); },
     CalcCode::kPressure},
}};

// The last entries are also inputs: which of them is solved for depends on the option, so a
// rollback must cover them too. A field newly written by a calculation belongs here, with the
// array size in the header raised to match.
constexpr std::array<float SizingCase::*, 14> kResultFields{
    &SizingCase::sizingIndex,  &SizingCase::beta,           &SizingCase::reynoldsRd,
    &SizingCase::thermalFa,    &SizingCase::expansionY1,    &SizingCase::reynoldsCorrFc,
    &SizingCase::dischargeCoeffC, &SizingCase::massFlowLbHr, &SizingCase::normalMassFlowLbHr,
    &SizingCase::normalDiffInWc, &SizingCase::maxDiffInWc,  &SizingCase::maxFlow,
    &SizingCase::normalFlow,   &SizingCase::boreIn,
};
// Compares the counts only; it cannot tell whether the right fields are listed.
static_assert(kResultFields.size() == std::tuple_size_v<decltype(CalcResultFields::values)>);

}  // namespace

CalcStatus checkCalcInputs(const SizingCase& c) {
  for (const InputCheck& check : kInputChecks) {
    if (check.fails(c)) return CalcStatus::stop(check.code);
  }
  return CalcStatus::ok();
}

CalcStatus checkMassFlow(const SizingCase& c) {
  // Tested before the sign, since an infinite flow would pass as positive and a NaN would be
  // reported as kMassFlow.
  if (!std::isfinite(c.massFlowLbHr) || !std::isfinite(c.normalMassFlowLbHr)) {
    return CalcStatus::stop(CalcCode::kOutOfRange);
  }
  const bool positive = c.massFlowLbHr > 0.0f && c.normalMassFlowLbHr > 0.0f;
  return positive ? CalcStatus::ok() : CalcStatus::stop(CalcCode::kMassFlow);
}

CalcStatus checkReynolds(const SizingCase& c) {
  if (!std::isfinite(c.reynoldsRd)) return CalcStatus::stop(CalcCode::kOutOfRange);
  return c.reynoldsRd >= 1.0f ? CalcStatus::ok() : CalcStatus::stop(CalcCode::kReynolds);
}

CalcStatus checkThermalFa(const SizingCase& c) {
  return c.thermalFa > 0.0f && std::isfinite(c.thermalFa) ? CalcStatus::ok() : CalcStatus::stop(CalcCode::kThermalFa);
}

CalcStatus checkExpansionY1(const SizingCase& c) {
  // A NaN fails this comparison and stops; positive infinity passes it and is left to allFinite.
  return c.expansionY1 > 0.0f ? CalcStatus::ok() : CalcStatus::stop(CalcCode::kExpansionY1);
}

CalcStatus checkDifferential(const SizingCase& c) {
  // Written as "not below" so that a NaN stops too.
  if (!(c.maxDiffInWc < absolutePressureInWc(c))) return CalcStatus::stop(CalcCode::kDiffNotBelowPressure);
  return CalcStatus::ok();
}

CalcStatus beginCalculation(SizingCase& c) {
  ORIFICE_RETURN_IF_STOPPED(checkCalcInputs(c));
  // Option 3 solves for the differential, so there is none to compare yet.
  if (c.option != CalcOption::kDiffPressure) ORIFICE_RETURN_IF_STOPPED(checkDifferential(c));
  if (c.option == CalcOption::kBoreSize) {
    const float flowRatio = c.normalFlow / c.maxFlow;
    // Flow varies with the root of the differential, hence the square: flows of 75 and 100 with a
    // maximum of 50 give 0.5625 * 50 = 28.125 before truncateTenths.
    c.normalDiffInWc = truncateTenths(flowRatio * flowRatio * c.maxDiffInWc);
  }
  if (c.option == CalcOption::kDiffPressure) {
    // The Reynolds number of this option is taken at the maximum flow. A maximum
    // flow raised on the review screen leaves the normal flow below it until
    // the calculation sets it, so it is made equal here first.
    c.normalFlow = c.maxFlow;
  }
  // Option 2 solves for the maximum flow, so there is no flow to convert here.
  if (c.option != CalcOption::kMaxFlow) {
    flowToMassFlow(c);
    ORIFICE_RETURN_IF_STOPPED(checkMassFlow(c));
  }
  return CalcStatus::ok();
}

// The factor is stored before it is checked, so a stop on a zero or negative one leaves that value
// in the record.
CalcStatus thermalStep(SizingCase& c) {
  thermalExpansionFa(c);
  return checkThermalFa(c);
}

CalcStatus reynoldsStep(SizingCase& c) {
  reynoldsNumber(c);
  return checkReynolds(c);
}

CalcStatus expansionStep(SizingCase& c) {
  expansionFactorY1(c);
  return checkExpansionY1(c);
}

CalcResultFields CalcResultFields::take(const SizingCase& c) {
  CalcResultFields snapshot{};
  for (std::size_t i = 0; i < kResultFields.size(); ++i) snapshot.values[i] = c.*kResultFields[i];
  return snapshot;
}

void CalcResultFields::restore(SizingCase& c) const {
  for (std::size_t i = 0; i < kResultFields.size(); ++i) c.*kResultFields[i] = values[i];
}

// Tests every listed field, including those the current option did not write.
bool CalcResultFields::allFinite(const SizingCase& c) {
  for (float SizingCase::*field : kResultFields) {
    if (!std::isfinite(c.*field)) return false;
  }
  return true;
}

}  // namespace orifice
