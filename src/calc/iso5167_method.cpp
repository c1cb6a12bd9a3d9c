/*
 * Answers one orifice sizing case: solveIso5167 refuses what the equations cannot take, then hands
 * the case to iso5167SizeCase, which solves for the one unknown and derives the rest from it.
 * Diameters arrive at 68 deg F, are expanded to the flowing temperature for the equations, and the
 * bore is brought back to 68 deg F for the answer. A single IsoFlowInputs record carries the
 * state: the solved value is written into it before C, epsilon, the data sheet and the limits are
 * computed. Failures travel as a status with its text, not as exceptions thrown here.
 */
#include "calc/iso5167_method.h"

#include <cmath>
#include <string_view>
#include <utility>

#include "calc/iso5167_solve.h"
#include "text/status.h"
#include "units/seed_constants.h"
#include "case/sizing_case.h"

namespace orifice {
namespace {

// Kelvin to degrees Fahrenheit: T(F) = 1.8 (T(K) - 273.15) + 32, so that
// 293.15 K is 68 deg F exactly.
double fahrenheitOfKelvin(double kelvin) { return 1.8 * (kelvin - 273.15) + 32.0; }

// Sets only the status and its text; the other members keep their defaults, so a refused case
// carries no partly filled answer.
IsoSolution refused(IsoStatus status, std::string text) {
  IsoSolution s;
  s.status = status;
  s.statusText = std::move(text);
  return s;
}

Status notComputable(std::string_view symbol, std::string_view why) {
  return Status::error(StatusCode::kStopped,
                       std::string(isotext::kNotComputablePrefix) + std::string(symbol) + std::string(why));
}

// The first input the equations cannot take, its status text the message; ok when all pass.
Status firstUnusableInput(const IsoCase& c) {
  const bool boreKnown = c.option != CalcOption::kBoreSize;
  const bool diffKnown = c.option != CalcOption::kDiffPressure;
  const bool flowKnown = c.option != CalcOption::kMaxFlow;
  const struct {
    // The needed flag skips the option's own unknown, so whatever stands in that field cannot
    // refuse the case. Kappa is needed only for a gas with a nonzero value: 0 selects epsilon = 1,
    // while a negative or NaN kappa of a gas is refused.
    std::string_view symbol;
    double value;
    bool needed;
  } kPositive[] = {
      {"D", c.pipeIdM68, true},
      {"d", c.boreM68, boreKnown},
      {"T", c.temperatureK, true},
      {"rho1", c.densityKgM3, true},
      {"mu", c.viscosityPaS, true},
      {"kappa", c.heatRatio, !c.liquid && c.heatRatio != 0},
      {"p1", c.pressurePa, true},
      {"dp", c.maxDiffPa, diffKnown},
      {"qm", c.maxMassFlowKgS, flowKnown},
  };
  for (const auto& p : kPositive) {
    if (!p.needed) continue;
    // Finiteness is tested first so that a NaN is reported as not finite; the next test would
    // otherwise name it as <= 0.
    if (!std::isfinite(p.value)) return notComputable(p.symbol, " not finite");
    if (!(p.value > 0)) return notComputable(p.symbol, " <= 0");
  }
  const struct {
    std::string_view symbol;
    double value;
  } kNotNegative[] = {
      {"qm normal", c.normalMassFlowKgS}, {"u", c.uPipeIdPct}, {"u", c.uBorePct},
      {"u", c.uDiffPct},                  {"u", c.uDensityPct},
  };
  for (const auto& n : kNotNegative) {
    if (!std::isfinite(n.value)) return notComputable(n.symbol, " not finite");
    if (n.value < 0) return notComputable(n.symbol, " < 0");
  }
  // A liquid too: no differential reaches the absolute upstream pressure.
  if (diffKnown && !(c.maxDiffPa < c.pressurePa)) {
    return Status::error(StatusCode::kStopped, std::string(isotext::kNoDownstreamPressure));
  }
  return Status::ok();
}

// An enum can hold a value that has no row, for instance after a cast from an integer, so
// membership is decided by the table.
bool knownTaps(IsoTaps taps) {
  for (const IsoTapRow& row : kIsoTaps) {
    if (row.taps == taps) return true;
  }
  return false;
}

bool knownMaterial(IsoMaterial material) {
  for (const IsoMaterialRow& row : kIsoMaterials) {
    if (row.material == material) return true;
  }
  return false;
}

bool allFinite(const IsoAnswer& a) {
  // The normal-flow values are optional; an absent one counts as 0 and passes.
  for (double x : {a.boreM68, a.boreM, a.pipeIdM, a.beta, a.dischargeC, a.epsilon, a.reynoldsD, a.massFlowKgS,
                   a.maxDiffPa, a.result, a.flowDeviationPct, a.normalDiffPa.value_or(0), a.normalReynoldsD.value_or(0),
                   a.cUncertaintyPct, a.epsilonUncertaintyPct, a.uncertaintyPct, a.sheet.pressureLossPa,
                   a.sheet.combinedUncertaintyPct, a.sheet.thickness.orificeMinM, a.sheet.thickness.orificeMaxM,
                   a.sheet.thickness.plateMaxM}) {
    if (!std::isfinite(x)) return false;
  }
  return true;
}

}  // namespace

// Copies the field of the option's unknown as well, whatever it holds; iso5167SizeCase overwrites
// it once solved. A gas with kappa 0 is marked as not a gas, so that epsilon stays 1.
IsoFlowInputs isoFlowInputsOf(const IsoCase& c, double temperatureF) {
  IsoFlowInputs in;
  in.taps = c.taps;
  in.gas = !c.liquid && c.heatRatio != 0;
  in.pipe = c.pipeIdM68 * isoExpansionFactor(c.pipeMaterial, temperatureF);
  in.bore = c.boreM68 * isoExpansionFactor(c.plateMaterial, temperatureF);
  in.rho = c.densityKgM3;
  in.mu = c.viscosityPaS;
  in.kappa = c.heatRatio;
  in.p1 = c.pressurePa;
  in.dp = c.maxDiffPa;
  in.qm = c.maxMassFlowKgS;
  return in;
}

IsoSolution iso5167SizeCase(const IsoCase& c, double temperatureF, const IsoWording& wording) {
  // Kept so that the bore at flowing temperature can be divided back to 68 deg F with the same
  // factor that expands a given bore.
  const double plateExpansion = isoExpansionFactor(c.plateMaterial, temperatureF);
  IsoFlowInputs in = isoFlowInputsOf(c, temperatureF);
  const bool gas = in.gas;
  if (!std::isfinite(in.pipe) || !(in.pipe > 0)) return refused(IsoStatus::kNotComputable, notComputable("D", " not finite").text());
  // Plate and pipe may be of different materials and expand differently, so d < D at 68 deg F does
  // not ensure it here. With the bore as the unknown there is nothing to compare yet.
  if (c.option != CalcOption::kBoreSize && !(in.bore < in.pipe)) {
    return refused(IsoStatus::kNotComputable, std::string(isotext::kBoreNotBelowPipe));
  }

  // The option's unknown.
  if (c.option == CalcOption::kBoreSize) {
    // ReD depends on the flow, D and the viscosity but not on the bore, so it is fixed before beta
    // is known.
    const IsoRoot beta = iso5167SolveBeta(in, iso5167ReynoldsD(in.qm, in.pipe, in.mu));
    if (!beta.isOk()) return refused(IsoStatus::kNoSolution, beta.status().text());
    in.bore = beta.value() * in.pipe;
  } else if (c.option == CalcOption::kMaxFlow) {
    const IsoRoot flow = iso5167SolveMassFlow(in);
    if (!flow.isOk()) return refused(IsoStatus::kNoSolution, flow.status().text());
    in.qm = flow.value();
  } else {
    const IsoRoot diff = iso5167SolveDiff(in);
    if (!diff.isOk()) return refused(IsoStatus::kNoSolution, diff.status().text());
    in.dp = diff.value();
  }

  IsoAnswer a;
  a.boreM = in.bore;
  a.boreM68 = in.bore / plateExpansion;
  a.pipeIdM = in.pipe;
  a.beta = in.bore / in.pipe;
  a.massFlowKgS = in.qm;
  a.maxDiffPa = in.dp;
  a.reynoldsD = iso5167ReynoldsD(in.qm, in.pipe, in.mu);
  // C and epsilon are evaluated again from the solved inputs, so that they belong to the same
  // bore, flow and differential as the answer.
  a.dischargeC = iso5167CForTaps(c.taps, in.bore, in.pipe, a.reynoldsD);
  a.epsilon = gas ? iso5167Epsilon(in.bore, in.pipe, in.p1, in.dp, in.kappa) : 1.0;
  switch (c.option) {
    case CalcOption::kBoreSize: a.result = a.boreM68 / si::kMetrePerInch; break;
    case CalcOption::kMaxFlow: a.result = a.massFlowKgS / si::kKgSPerLbHr; break;
    default: a.result = a.maxDiffPa / si::kPaPerInWc; break;
  }
  if (c.normalMassFlowKgS > 0) {
    // The copy already holds the solved bore; only the flow is replaced, and the differential is
    // solved anew. The maximum-flow values in the original stay untouched. If no root is found,
    // the whole case is refused, not just its normal-flow part.
    IsoFlowInputs normal = in;
    normal.qm = c.normalMassFlowKgS;
    const IsoRoot diff = iso5167SolveDiff(normal);
    if (!diff.isOk()) return refused(IsoStatus::kNoSolution, diff.status().text());
    a.normalDiffPa = diff.value();
    a.normalReynoldsD = iso5167ReynoldsD(normal.qm, in.pipe, in.mu);
  }
  a.cUncertaintyPct = iso5167CUncertaintyPct(a.beta, in.pipe, a.reynoldsD);
  a.epsilonUncertaintyPct = gas ? iso5167EpsilonUncertaintyPct(in.dp, in.p1, in.kappa) : 0.0;
  a.uncertaintyPct = iso5167UncertaintyPct(a.cUncertaintyPct, a.epsilonUncertaintyPct);
  // The initializer follows the member order of IsoSheetInputs. The pipe diameter passed is the
  // one at 68 deg F, for the plate thicknesses, while beta is at the flowing temperature.
  a.sheet = iso5167DataSheet({a.beta, a.dischargeC, in.dp, a.cUncertaintyPct, a.epsilonUncertaintyPct, c.pipeIdM68,
                              {c.uPipeIdPct, c.uBorePct, c.uDiffPct, c.uDensityPct}, c.fitting});
  if (!allFinite(a) || !(a.boreM68 > 0) || !(a.massFlowKgS > 0) || !(a.maxDiffPa > 0)) {
    return refused(IsoStatus::kNoSolution, std::string(isotext::kOutOfRange));
  }

  IsoSolution s;
  // Not the same test as gas: a case with kappa 0 that is not a liquid has epsilon 1 but still
  // gets its pressure ratio checked. For p1 = 2e6 Pa and dp = 25760 Pa the ratio is 0.98712.
  const bool hasPressure = !c.liquid && c.pressurePa > 0;
  s.brokenLimits = iso5167Limits(c.taps, in.bore, in.pipe, a.reynoldsD,
                                 hasPressure ? std::optional<double>((in.p1 - in.dp) / in.p1) : std::nullopt);
  if (s.brokenLimits.none()) {
    s.status = IsoStatus::kOk;
    s.statusText = std::string(isotext::kOk);
  } else {
    s.status = IsoStatus::kOutsideLimits;
    s.statusText = std::string(isotext::kOutsidePrefix) + isoLimitsText(s.brokenLimits, wording.limitSeparator);
    // Only the flag and the basis text change; the computed percentages stay in the sheet, so a
    // reader must look at uncertaintyDefined first.
    if (!wording.uncertaintyOutsideLimits) {
      // The uncertainties of 5.3.3 hold within the limits of use only.
      a.sheet.uncertaintyDefined = false;
      a.sheet.uncertaintyBasis = std::string(kUncertaintyNotDefined);
    }
  }
  // An answer outside the limits is still returned, with kOutsideLimits as its status.
  s.answer = a;
  return s;
}

IsoSolution solveIso5167(const IsoCase& c) {
  // The option is a plain int, and iso5167SizeCase treats any value other than bore or maximum
  // flow as the differential, so unknown values must stop here.
  if (c.option != CalcOption::kBoreSize && c.option != CalcOption::kMaxFlow &&
      c.option != CalcOption::kDiffPressure) {
    return refused(IsoStatus::kNotComputable, std::string(isotext::kOption));
  }
  if (!knownTaps(c.taps)) return refused(IsoStatus::kNotComputable, std::string(isotext::kTaps));
  if (!knownMaterial(c.plateMaterial) || !knownMaterial(c.pipeMaterial)) {
    return refused(IsoStatus::kNotComputable, std::string(isotext::kMaterial));
  }
  if (const Status usable = firstUnusableInput(c); !usable.isOk()) {
    return refused(IsoStatus::kNotComputable, usable.text());
  }
  const double temperatureF = fahrenheitOfKelvin(c.temperatureK);
  // D at the flowing temperature first, then d < D as listed (and, in the sizing, as flowing).
  const double pipeM = c.pipeIdM68 * isoExpansionFactor(c.pipeMaterial, temperatureF);
  // An unusable expanded D skips this test on purpose: iso5167SizeCase then reports D itself
  // instead of blaming the bore.
  if (std::isfinite(pipeM) && pipeM > 0 && c.option != CalcOption::kBoreSize && !(c.boreM68 < c.pipeIdM68)) {
    return refused(IsoStatus::kNotComputable, std::string(isotext::kBoreNotBelowPipe));
  }
  return iso5167SizeCase(c, temperatureF, kSizingWording);
}

}  // namespace orifice
