#include "calc/calc_common.h"

#include <array>
#include <cmath>

#include "calc/conversions.h"
#include "calc/corrections.h"
#include "calc/rounding.h"
#include "calc/units.h"

namespace orifice {
namespace {

bool notPositive(float value) { return !(value > 0.0f); }  // also true for NaN
bool isOption(const SizingCase& c, int option) { return c.option == option; }
bool usesBaseDensity(const SizingCase& c) {
  return c.flowUnits == FlowUnits::kScfh || c.flowUnits == FlowUnits::kScfd;
}

// One input check: fails(c) true stops the calculation with message.
struct InputCheck {
  bool (*fails)(const SizingCase&);
  std::string_view message;
};

constexpr std::array<InputCheck, 12> kInputChecks{{
    {[](const SizingCase& c) { return c.option < CalcOption::kBoreSize || c.option > CalcOption::kDiffPressure; },
     calcmsg::kOption},
    {[](const SizingCase& c) { return notPositive(c.pipeIdIn); }, calcmsg::kPipeId},
    {[](const SizingCase& c) { return !isOption(c, CalcOption::kMaxFlow) && notPositive(c.maxFlow); },
     calcmsg::kMaxFlow},
    {[](const SizingCase& c) { return isOption(c, CalcOption::kBoreSize) && notPositive(c.normalFlow); },
     calcmsg::kNormalFlow},
    {[](const SizingCase& c) { return !isOption(c, CalcOption::kDiffPressure) && notPositive(c.maxDiffInWc); },
     calcmsg::kMaxDiff},
    {[](const SizingCase& c) { return notPositive(c.densityLbFt3); }, calcmsg::kDensity},
    {[](const SizingCase& c) { return usesBaseDensity(c) && notPositive(c.baseDensity); }, calcmsg::kBaseDensity},
    {[](const SizingCase& c) { return !isOption(c, CalcOption::kBoreSize) && notPositive(c.boreIn); },
     calcmsg::kBore},
    // beta = d / D below 1: the Miller index takes the root of 1 - beta^4.
    {[](const SizingCase& c) { return !isOption(c, CalcOption::kBoreSize) && !(c.boreIn < c.pipeIdIn); },
     calcmsg::kBoreNotBelowPipe},
    {[](const SizingCase& c) { return notPositive(c.viscosityCp); }, calcmsg::kViscosity},
    {[](const SizingCase& c) { return !isLiquid(c) && notPositive(c.heatRatio); }, calcmsg::kHeatRatio},
    // Y1 divides by the absolute pressure.
    {[](const SizingCase& c) { return !isLiquid(c) && notPositive(c.pressurePsig + kAtmospherePsia); },
     calcmsg::kPressure},
}};

constexpr std::array<float SizingCase::*, 14> kResultFields{
    &SizingCase::sizingIndex,  &SizingCase::beta,           &SizingCase::reynoldsRd,
    &SizingCase::thermalFa,    &SizingCase::expansionY1,    &SizingCase::reynoldsCorrFc,
    &SizingCase::dischargeCoeffC, &SizingCase::massFlowLbHr, &SizingCase::normalMassFlowLbHr,
    &SizingCase::normalDiffInWc, &SizingCase::maxDiffInWc,  &SizingCase::maxFlow,
    &SizingCase::normalFlow,   &SizingCase::boreIn,
};
static_assert(kResultFields.size() == std::tuple_size_v<decltype(CalcResultFields::values)>);

}  // namespace

CalcStatus checkCalcInputs(const SizingCase& c) {
  for (const InputCheck& check : kInputChecks) {
    if (check.fails(c)) return CalcStatus::stop(check.message);
  }
  return CalcStatus::ok();
}

CalcStatus checkMassFlow(const SizingCase& c) {
  if (!std::isfinite(c.massFlowLbHr) || !std::isfinite(c.normalMassFlowLbHr)) {
    return CalcStatus::stop(calcmsg::kOutOfRange);
  }
  const bool positive = c.massFlowLbHr > 0.0f && c.normalMassFlowLbHr > 0.0f;
  return positive ? CalcStatus::ok() : CalcStatus::stop(calcmsg::kMassFlow);
}

CalcStatus checkReynolds(const SizingCase& c) {
  if (!std::isfinite(c.reynoldsRd)) return CalcStatus::stop(calcmsg::kOutOfRange);
  return c.reynoldsRd >= 1.0f ? CalcStatus::ok() : CalcStatus::stop(calcmsg::kReynolds);
}

CalcStatus checkThermalFa(const SizingCase& c) {
  return c.thermalFa > 0.0f && std::isfinite(c.thermalFa) ? CalcStatus::ok() : CalcStatus::stop(calcmsg::kThermalFa);
}

CalcStatus checkExpansionY1(const SizingCase& c) {
  return c.expansionY1 > 0.0f ? CalcStatus::ok() : CalcStatus::stop(calcmsg::kExpansionY1);
}

CalcStatus beginCalculation(SizingCase& c) {
  ORIFICE_RETURN_IF_STOPPED(checkCalcInputs(c));
  if (c.option == CalcOption::kBoreSize) {
    const float flowRatio = c.normalFlow / c.maxFlow;
    c.normalDiffInWc = truncateTenths(flowRatio * flowRatio * c.maxDiffInWc);
  }
  if (c.option == CalcOption::kDiffPressure) {
    // The Reynolds number of this option is taken at the maximum flow. A maximum
    // flow raised on the review screen leaves the normal flow below it until
    // the calculation sets it, so it is made equal here first.
    c.normalFlow = c.maxFlow;
  }
  if (c.option != CalcOption::kMaxFlow) {
    flowToMassFlow(c);
    ORIFICE_RETURN_IF_STOPPED(checkMassFlow(c));
  }
  return CalcStatus::ok();
}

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

bool CalcResultFields::allFinite(const SizingCase& c) {
  for (float SizingCase::*field : kResultFields) {
    if (!std::isfinite(c.*field)) return false;
  }
  return true;
}

}  // namespace orifice
