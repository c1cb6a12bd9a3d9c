#include "calc/compute_case.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <system_error>
#include <utility>

#include "calc/calculation.h"
#include "calc/sheet_input_warnings.h"
#include "calc/standard_warnings.h"
#include "text/number_cell.h"
#include "text/numbers.h"
#include "units/pipe_schedule.h"

namespace orifice {
namespace {

// A double in its shortest plain form, or with a fixed number of places.
std::string plain(double value, std::optional<int> places = std::nullopt) {
  char digits[kPlainTextMax];
  if (!places) return std::string(digits, writePlainShortest(value, digits));
  const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, *places);
  return ec == std::errc() ? std::string(digits, end) : std::string();
}

// A pipe I.D. more than the tolerance off the schedule table's for its size
// and schedule: "6.065 IS NOT SCHEDULE 80 (5.761)", in the unit it was given in.
std::optional<CaseWarning> pipeIdWarning(const SizingCase& c) {
  const std::optional<double> tableIdIn = scheduleTableIdIn(c);
  if (!tableIdIn || c.pipeIdIn <= 0.0f) return std::nullopt;
  const bool givenHere = c.given.pipeId.given() && givenHolds(c.given.pipeId, c.pipeIdIn, Unit::kInch);
  const Unit unit = givenHere ? c.given.pipeId.unit : Unit::kInch;
  const double pipeIdIn = givenHere ? convertUnits(c.given.pipeId.value, unit, Unit::kInch) : c.pipeIdIn;
  if (std::fabs(pipeIdIn - *tableIdIn) <= kScheduleIdTolerance * *tableIdIn) return std::nullopt;
  const std::string schedule = scheduleText(c);
  const std::string typed = givenHere ? plain(c.given.pipeId.value) : shortestPlainText(c.pipeIdIn);
  const std::string table = plain(convertUnits(*tableIdIn, Unit::kInch, unit), unit == Unit::kInch ? 3 : 2);
  return CaseWarning{CaseField::kPipeId, typed + " IS NOT SCHEDULE " + schedule + " (" + table + ")"};
}

// The bounds of plausible values, in SI, for inputs the dialogs' rules take
// but a careful engineer would question. Each gives a warning naming its input
// and value; the case is still computed. To add a bound: a row here and its
// check in conditionWarnings or densityWarnings.
struct PlausibleRange {
  double lowest;   // SI; a value below it is warned of
  double highest;  // SI; a value above it is warned of
};
constexpr PlausibleRange kHeatRatioRange{1.0, 1.7};
constexpr PlausibleRange kGasMolecularWeightRange{2.0, 200.0};
constexpr double kMaxGasDensityKgM3 = 500.0;
constexpr PlausibleRange kLiquidDensityKgM3Range{300.0, 3000.0};
constexpr double kMaxGasTemperatureK = 1000.0 + 273.15;  // 1000 deg C
// A value within this fraction of a bound is on it: a typed bound stored in
// single precision does not cross it.
constexpr double kBoundSlack = 1e-6;

bool below(double value, double bound) { return value < bound * (1.0 - kBoundSlack); }
bool above(double value, double bound) { return value > bound * (1.0 + kBoundSlack); }

// An input as given when it still holds, else its field, in one unit.
struct ShownInput {
  double value;
  Unit unit;
  std::string text;  // the value as it was given, or the field's shortest text
};
ShownInput shownInput(const GivenValue& given, float field, Unit seedUnit) {
  if (given.given() && givenHolds(given, field, seedUnit)) return {given.value, given.unit, plain(given.value)};
  return {static_cast<double>(field), seedUnit, shortestPlainText(field)};
}
// A bound in SI as the warning writes it in the input's unit: "500 KG/M3", "31.21 LB/FT3".
std::string boundText(double si, Unit unit, int places) { return plain(fromSi(si, unit), places); }
int placesOf(Unit unit) { return unitRow(unit).si ? 0 : 2; }

std::string forFluid(const SizingCase& c) {
  return isSteam(c) ? std::string(" FOR STEAM") : " FOR A " + std::string(c.fluidType);
}

// The flowing conditions, in the order of the dialogs.
void conditionWarnings(const SizingCase& c, std::vector<CaseWarning>& warnings) {
  if (isLiquid(c)) return;
  const ShownInput t = shownInput(c.given.temperature, c.temperatureF, Unit::kDegF);
  if (above(toSi(t.value, t.unit), kMaxGasTemperatureK)) {
    warnings.push_back({CaseField::kTemperature, t.text + " IS ABOVE " +
                                                     boundText(kMaxGasTemperatureK, t.unit, t.unit == Unit::kKelvin ? 2 : 0) +
                                                     " " + std::string(unitRow(t.unit).name) + forFluid(c)});
  }
  // The stored single-precision ratio against single-precision bounds: 1.7 typed is on the bound.
  // A ratio filled from a property standard's isentropic exponent is no typing
  // slip (a dense gas's may exceed 1.7): only a typed one is questioned.
  if (!c.standard.heatRatioFromStandard &&
      (c.heatRatio < static_cast<float>(kHeatRatioRange.lowest) ||
       c.heatRatio > static_cast<float>(kHeatRatioRange.highest))) {
    warnings.push_back({CaseField::kHeatRatio, shortestPlainText(c.heatRatio) + " IS OUTSIDE 1.0 TO 1.7"});
  }
}

// The density and what it comes from.
void densityWarnings(const SizingCase& c, std::vector<CaseWarning>& warnings) {
  if (c.densityBasis == DensityBasis::kTyped && c.densityLbFt3 > 0.0f) {
    const ShownInput d = shownInput(c.given.density, c.densityLbFt3, Unit::kLbFt3);
    const double kgM3 = toSi(d.value, d.unit);
    const std::string unitName(unitRow(d.unit).name);
    if (isLiquid(c)) {
      if (below(kgM3, kLiquidDensityKgM3Range.lowest) || above(kgM3, kLiquidDensityKgM3Range.highest)) {
        warnings.push_back({CaseField::kDensity, d.text + " IS OUTSIDE " +
                                                     boundText(kLiquidDensityKgM3Range.lowest, d.unit, placesOf(d.unit)) +
                                                     " TO " +
                                                     boundText(kLiquidDensityKgM3Range.highest, d.unit, placesOf(d.unit)) +
                                                     " " + unitName + forFluid(c)});
      }
    } else if (above(kgM3, kMaxGasDensityKgM3)) {
      warnings.push_back({CaseField::kDensity, d.text + " IS ABOVE " +
                                                   boundText(kMaxGasDensityKgM3, d.unit, placesOf(d.unit)) + " " +
                                                   unitName + forFluid(c)});
    }
  }
  if (isGasOrVapor(c) && c.molecularWeight > 0.0f) {
    const double weight = static_cast<double>(c.molecularWeight);
    if (below(weight, kGasMolecularWeightRange.lowest) || above(weight, kGasMolecularWeightRange.highest)) {
      if (c.densityBasis == DensityBasis::kBaseZ) {
        const ShownInput b = shownInput(c.given.baseDensity, c.baseDensity, Unit::kLbFt3);
        warnings.push_back({CaseField::kBaseDensity, b.text + " GIVES A MOLECULAR WEIGHT OF " + plain(weight, 1) +
                                                         ", OUTSIDE 2 TO 200"});
      } else if (c.densityBasis != DensityBasis::kMixture) {
        warnings.push_back({CaseField::kMolecularWeight, shortestPlainText(c.molecularWeight) + " IS OUTSIDE 2 TO 200"});
      }
    }
  }
}

}  // namespace

std::vector<CaseWarning> inputWarnings(const SizingCase& c) {
  std::vector<CaseWarning> warnings;
  conditionWarnings(c, warnings);
  if (std::optional<CaseWarning> pipe = pipeIdWarning(c)) warnings.push_back(std::move(*pipe));
  densityWarnings(c, warnings);
  appendSheetInputWarnings(c, warnings);
  addStandardWarnings(c, warnings);
  return warnings;
}

std::string caseWarningLine(const SizingCase& c, const CaseWarning& warning) {
  if (warning.field == CaseField::kCount) return warning.text;
  std::string name(kCaseFieldNames[static_cast<std::size_t>(warning.field)]);
  // The column of the unit the input was given in: temperature_c, density_kgm3.
  const GivenValue* given = nullptr;
  switch (warning.field) {
    case CaseField::kTemperature: given = &c.given.temperature; break;
    case CaseField::kPipeId: given = &c.given.pipeId; break;
    case CaseField::kDensity: given = &c.given.density; break;
    case CaseField::kBaseDensity: given = &c.given.baseDensity; break;
    default: break;
  }
  if (given && given->given() && unitRow(given->unit).si) {
    name = name.substr(0, name.rfind('_') + 1) + std::string(unitRow(given->unit).suffix);
  }
  return name + ": " + warning.text;
}

CaseEnd CaseResult::end() const {
  if (sizing.method == CalcMethod::kIso5167) {
    switch (iso.status) {
      case IsoStatus::kOk: return CaseEnd::kComputed;
      case IsoStatus::kOutsideLimits: return CaseEnd::kOutsideLimits;
      default: return CaseEnd::kStopped;
    }
  }
  return status.isOk() ? CaseEnd::kComputed : CaseEnd::kStopped;
}

std::string_view CaseResult::statusText() const {
  if (sizing.method == CalcMethod::kIso5167) return iso.statusText;
  return status.isOk() ? std::string_view("ok") : status.message();
}

const IsoDataSheet* CaseResult::dataSheet() const {
  // The ISO 5167-2 method never runs a seed method: its status stays ok.
  return status.isOk() && iso.answer ? &iso.answer->sheet : nullptr;
}

Unit chosenFlowUnit(const SizingCase& c) {
  if (c.given.flowUnits != Unit::kNone) return c.given.flowUnits;
  return seedFlowUnit(c);
}

double massFlowKgSOf(const SizingCase& c, double flow, Unit flowUnit) {
  const double si = toSi(flow, flowUnit);
  switch (unitRow(flowUnit).flowKind) {
    case FlowKind::kStandardVolume: return si * standardVolumeMolarMass(c);  // kmol/s x kg/kmol
    case FlowKind::kLiquidVolume: return si * toSi(static_cast<double>(c.densityLbFt3), Unit::kLbFt3);
    default: return si;
  }
}

double flowOfMassKgS(const SizingCase& c, double massFlowKgS, Unit flowUnit) {
  double si = massFlowKgS;
  switch (unitRow(flowUnit).flowKind) {
    case FlowKind::kStandardVolume: si = massFlowKgS / standardVolumeMolarMass(c); break;
    case FlowKind::kLiquidVolume: si = massFlowKgS / toSi(static_cast<double>(c.densityLbFt3), Unit::kLbFt3); break;
    default: break;
  }
  return fromSi(si, flowUnit);
}

namespace {

IsoMaterial pipeMaterialOf(const SizingCase& c) {
  return isoMaterialFromText(c.pipeMaterial).value_or(IsoMaterial::kCarbonSteel);
}

IsoInputUncertainties uncertaintiesOf(const SizingCase& c) {
  IsoInputUncertainties u;
  u.pipeIdPct = c.uPipeIdPct;
  u.borePct = c.uBorePct;
  u.diffPct = c.uDiffPct;
  u.densityPct = c.uDensityPct;
  return u;
}

IsoTaps isoTapsOf(const SizingCase& c) {
  if (c.tapLocation == TapLocation::kCorner) return IsoTaps::kCorner;
  if (c.tapLocation == TapLocation::kDAndDOver2) return IsoTaps::kDAndDOver2;
  return IsoTaps::kFlange;
}

// A given flow in kg/s: the value as given when it still holds, else the field.
double givenMassFlowKgS(const SizingCase& c, const GivenValue& given, float field) {
  const Unit seedUnit = seedFlowUnit(c);
  if (givenHolds(given, field, seedUnit)) return massFlowKgSOf(c, given.value, given.unit);
  return massFlowKgSOf(c, static_cast<double>(field), seedUnit);
}

// The ISO 5167-2 method on the case's values as given, in double precision SI.
IsoCase isoCaseOf(const SizingCase& c) {
  IsoCase k;
  k.option = c.option;
  k.taps = isoTapsOf(c);
  k.plateMaterial = isoMaterialFromText(c.plateMaterial).value_or(IsoMaterial::kStainless);
  k.pipeMaterial = pipeMaterialOf(c);
  k.pipeIdM68 = givenOrFieldSi(c.given.pipeId, c.pipeIdIn, Unit::kInch);
  if (c.option != CalcOption::kBoreSize) k.boreM68 = givenOrFieldSi(c.given.bore, c.boreIn, Unit::kInch);
  k.temperatureK = givenOrFieldSi(c.given.temperature, c.temperatureF, Unit::kDegF);
  k.pressurePa = givenOrFieldSi(c.given.pressure, c.pressurePsig, Unit::kPsig);
  if (c.option != CalcOption::kDiffPressure) k.maxDiffPa = givenOrFieldSi(c.given.maxDiff, c.maxDiffInWc, Unit::kInWc);
  // A typed density as given; a property standard's in double precision.
  k.densityKgM3 = c.densityBasis == DensityBasis::kTyped || standardInUse(c)
                      ? givenOrFieldSi(c.given.density, c.densityLbFt3, Unit::kLbFt3)
                      : toSi(static_cast<double>(c.densityLbFt3), Unit::kLbFt3);
  k.viscosityPaS = givenOrFieldSi(c.given.viscosity, c.viscosityCp, Unit::kCp);
  k.liquid = isLiquid(c);
  k.heatRatio = k.liquid ? 0.0 : static_cast<double>(c.heatRatio);
  if (c.option != CalcOption::kMaxFlow) {
    k.maxMassFlowKgS = givenMassFlowKgS(c, c.given.maxFlow, c.maxFlow);
    if (c.option == CalcOption::kBoreSize && c.normalFlow > 0.0f) {
      k.normalMassFlowKgS = givenMassFlowKgS(c, c.given.normalFlow, c.normalFlow);
    }
  }
  const IsoInputUncertainties u = uncertaintiesOf(c);
  k.uPipeIdPct = u.pipeIdPct;
  k.uBorePct = u.borePct;
  k.uDiffPct = u.diffPct;
  k.uDensityPct = u.densityPct;
  k.fitting = upstreamFittingFromText(c.upstreamFitting);
  return k;
}

// The method's answer in the record's single-precision fields, for the
// screens and the sheet; files write the doubles themselves.
void storeIsoAnswer(SizingCase& c, const IsoAnswer& a) {
  if (c.option == CalcOption::kBoreSize) c.boreIn = toSingle(fromSi(a.boreM68, Unit::kInch));
  if (c.option == CalcOption::kMaxFlow) {
    const Unit seedUnit = seedFlowUnit(c);
    c.maxFlow = toSingle(flowOfMassKgS(c, a.massFlowKgS, seedUnit));
    c.normalFlow = c.maxFlow;
  }
  if (c.option == CalcOption::kDiffPressure) c.maxDiffInWc = toSingle(fromSi(a.maxDiffPa, Unit::kInWc));
  c.beta = toSingle(a.beta);
  c.reynoldsRd = toSingle(a.reynoldsD);
  c.massFlowLbHr = toSingle(fromSi(a.massFlowKgS, Unit::kLbHr));
  c.normalDiffInWc = toSingle(fromSi(a.normalDiffPa.value_or(a.maxDiffPa), Unit::kInWc));
  c.dischargeCoeffC = toSingle(a.dischargeC);
  c.expansionY1 = toSingle(a.epsilon);
  c.sizingIndex = 0;
  c.thermalFa = 0;
  c.reynoldsCorrFc = 0;
}

}  // namespace

CaseResult computeCase(SizingCase c) {
  CaseResult result{std::move(c), CalcStatus::ok(), {}, {}};
  result.warnings = inputWarnings(result.sizing);
  if (result.sizing.method == CalcMethod::kIso5167) {
    result.iso = solveIso5167(isoCaseOf(result.sizing));
    if (result.iso.answer) storeIsoAnswer(result.sizing, *result.iso.answer);
    return result;
  }
  result.status = runCalculation(result.sizing);
  if (!result.status.isOk()) return result;
  IsoCheckInputs inputs;
  inputs.pipeMaterial = pipeMaterialOf(result.sizing);
  inputs.uncertainties = uncertaintiesOf(result.sizing);
  inputs.fitting = upstreamFittingFromText(result.sizing.upstreamFitting);
  result.iso = crossCheckIso5167(result.sizing, inputs);
  if (std::string warning = isoFlowDeviationWarning(result.iso); !warning.empty()) {
    result.warnings.push_back(CaseWarning{CaseField::kCount, std::move(warning)});
  }
  return result;
}

}  // namespace orifice
