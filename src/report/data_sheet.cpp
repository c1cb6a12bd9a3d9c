// The data sheet model: one small function per section, each taking the plain
// values it shows, so that the sheet can be filled from any record that holds
// them. Numbers are in the forms the screens use (the plain form of a
// single-precision value, or a fixed number of decimals); a value that is not
// finite is shown as kDataSheetNoValue and named in the warnings.
#include "report/data_sheet.h"
#include "report/standard_rows.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "calc/iso5167_sheet.h"
#include "units/pipe_schedule.h"
#include "units/units.h"
#include "gas/gas_table.h"
#include "text/numbers.h"

namespace orifice {
namespace {

constexpr std::string_view kLbHr = "LB/HR";
constexpr std::string_view kPercent = "%";
constexpr std::string_view kDiameters = "D";

// Collects the warnings of the values as the sections are filled.
class Filler {
 public:
  explicit Filler(std::vector<std::string>& warnings) : warnings_(warnings) {}

  // The plain form of a single-precision value: up to 7 significant digits,
  // with a 0 before a leading point ("0.012").
  std::string plain(std::string_view label, float value) {
    if (!std::isfinite(value)) return missing(label);
    std::string text = numberText(value);
    // The exponent form of a small or large value reads badly on a form: seven
    // significant digits in fixed form instead.
    if (text.find_first_of("ED") != std::string::npos) return fixedSignificant(label, value);
    if (!text.empty() && text.front() == ' ') text.erase(0, 1);
    if (!text.empty() && text.front() == '.') text.insert(0, "0");
    if (text.size() > 1 && text[0] == '-' && text[1] == '.') text.insert(1, "0");
    return text;
  }
  // A value with a fixed number of decimals.
  std::string fixed(std::string_view label, double value, int decimals) {
    if (!std::isfinite(value)) return missing(label);
    char buffer[64];
    const int length = std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof buffer) return missing(label);
    std::string text(buffer, static_cast<std::size_t>(length));
    if (text.find_first_not_of("-0.") == std::string::npos && text.front() == '-') text.erase(0, 1);  // "-0.00"
    return text;
  }
  // Seven significant digits in fixed form, trailing zeros dropped.
  std::string fixedSignificant(std::string_view label, float value) {
    const double magnitude = std::fabs(static_cast<double>(value));
    const int whole = magnitude > 0 ? static_cast<int>(std::floor(std::log10(magnitude))) + 1 : 1;
    std::string text = fixed(label, value, std::clamp(7 - whole, 0, 12));
    if (text.find('.') != std::string::npos) {
      while (text.back() == '0') text.pop_back();
      if (text.back() == '.') text.pop_back();
    }
    return text;
  }
  // A value with a sign, for a deviation: "+0.07".
  std::string signedFixed(std::string_view label, double value, int decimals) {
    std::string text = fixed(label, value, decimals);
    if (std::isfinite(value) && text.front() != '-') text.insert(0, "+");
    return text;
  }

 private:
  std::string missing(std::string_view label) {
    warnings_.push_back(std::string(label) + " is not a finite number: shown as " + std::string(kDataSheetNoValue));
    return std::string(kDataSheetNoValue);
  }
  std::vector<std::string>& warnings_;
};

void add(DataSheetSection& section, std::string_view label, std::string value, std::string_view unit = {}) {
  section.rows.push_back({std::string(label), std::move(value), std::string(unit)});
}

void addPlain(DataSheetSection& section, Filler& f, std::string_view label, float value, std::string_view unit = {}) {
  add(section, label, f.plain(label, value), unit);
}

// The words for the density basis, indexed by DataSheetDensityBasis. To add a
// basis: append it to the enumeration and its words here.
constexpr std::array<std::string_view, 7> kDensityBasisWords{
    "typed in",
    "from the molecular weight and Z",
    "from the base density and Z",
    "steam correlation",
    "from the gas mixture composition",
    "AGA Report No. 8 (DETAIL), from the composition",
    "IAPWS-IF97",
};
static_assert(kDensityBasisWords.size() == kDensityBasisTexts.size(), "words for every density basis");

// The method's words and its literature, indexed by CalcMethod - 1. To add a
// method: append its row.
struct MethodWords {
  std::string_view name;
  std::string_view reference;
};
constexpr std::array kMethodWords{
    MethodWords{"Spink universal", "Spink, 9th edition"},
    MethodWords{"ISO/ASME after Miller (Sm)", "R.W. Miller's handbook"},
    MethodWords{"ISO 5167-2:2003", "ISO 5167-1:2003 and ISO 5167-2:2003"},
};

// What the case computes, indexed by CalcOption - 1.
constexpr std::array<std::string_view, 3> kComputedWords{"bore size", "maximum flow", "maximum differential"};

template <typename Table>
std::string_view byNumber(const Table& table, int number) {
  return number >= 1 && number <= static_cast<int>(table.size()) ? std::string_view(table[static_cast<std::size_t>(number - 1)])
                                                                  : std::string_view("not known");
}

}  // namespace

std::string_view flowUnitShown(std::string_view flowUnits) {
  return flowUnits == FlowUnits::kLbHr ? kLbHr : flowUnits;
}

namespace {

// The units a sheet shows its values in: those the case's inputs were given
// in, and for the rest the case's system, SI when its pressure was given in
// an SI unit.
struct Shown {
  bool si = false;
  Unit pressure = Unit::kPsig;
  Unit temperature = Unit::kDegF;
  Unit viscosity = Unit::kCp;
  Unit diameter = Unit::kInch;
  Unit differential = Unit::kInWc;
  Unit density = Unit::kLbFt3;
  Unit massFlow = Unit::kLbHr;
  Unit flow = Unit::kLbHr;
};

// The unit a quantity is shown in: the one it was given in when that is of
// the case's system, else the system's own.
Unit givenOr(const GivenValue& given, Unit seedUnit, Unit siUnit, bool si) {
  if (given.given() && convertible(given.unit, seedUnit) && unitRow(given.unit).si == si) return given.unit;
  return si ? siUnit : seedUnit;
}

Shown shownUnitsOf(const SizingCase& c) {
  Shown u;
  u.si = c.given.pressure.given() && unitRow(c.given.pressure.unit).si;
  u.pressure = givenOr(c.given.pressure, Unit::kPsig, Unit::kBarg, u.si);
  u.temperature = givenOr(c.given.temperature, Unit::kDegF, Unit::kDegC, u.si);
  u.viscosity = givenOr(c.given.viscosity, Unit::kCp, Unit::kMPaS, u.si);
  u.diameter = givenOr(c.given.pipeId, Unit::kInch, Unit::kMm, u.si);
  u.differential = givenOr(c.given.maxDiff, Unit::kInWc, Unit::kMbar, u.si);
  u.density = givenOr(c.given.density, Unit::kLbFt3, Unit::kKgM3, u.si);
  u.massFlow = u.si ? Unit::kKgH : Unit::kLbHr;
  u.flow = chosenFlowUnit(c);
  return u;
}

std::string_view unitName(Unit unit) { return flowUnitShown(unitRow(unit).name); }

// The places a fixed-place value keeps in another unit of its quantity: a
// millimetre is about 1/25 inch, so one place fewer.
int placesIn(Unit unit, int seedPlaces) { return unit == Unit::kMm ? std::max(seedPlaces - 1, 0) : seedPlaces; }

// A value held in single precision in seedUnit, in the unit shown: the given
// number when it is the field's and in that unit, else the field converted.
std::string shownValue(Filler& f, std::string_view label, float field, const GivenValue& given, Unit seedUnit,
                       Unit unit) {
  if (unit == seedUnit) return f.plain(label, field);
  if (given.given() && given.unit == unit && givenHolds(given, field, seedUnit)) {
    return f.plain(label, toSingle(given.value));
  }
  return f.plain(label, toSingle(convertUnits(static_cast<double>(field), seedUnit, unit)));
}
void addShown(DataSheetSection& s, Filler& f, std::string_view label, float field, const GivenValue& given,
              Unit seedUnit, Unit unit) {
  add(s, label, shownValue(f, label, field, given, seedUnit, unit), unitName(unit));
}
// A value in SI, in the unit shown, with fixed places.
void addFixedSi(DataSheetSection& s, Filler& f, std::string_view label, double si, Unit unit, int places) {
  add(s, label, f.fixed(label, fromSi(si, unit), places), unitName(unit));
}

DataSheetSection identification(const SizingCase& c, const DataSheetContext& context) {
  DataSheetSection s{std::string(sheettitle::kIdentification), {}, {}};
  add(s, "Tag", c.tagNumber);
  add(s, "Service", c.fluidName);
  if (!context.company.empty()) add(s, "Company", context.company);
  add(s, "Calculated", context.calculatedAt);
  add(s, "Program", context.program);
  return s;
}

DataSheetTable compositionTable(const GasMixture& mixture, Filler& f) {
  DataSheetTable table{{"Gas", "% by volume", "% by weight"}, {}};
  const GasTable& gases = gasTable();
  for (std::size_t i = 1; i <= static_cast<std::size_t>(kGasCount); ++i) {
    if (!(mixture.mixPercent[i] > 0.0f) && !(mixture.mixEnteredPercent[i] > 0.0f)) continue;
    const std::string name(gases[i].name);
    table.rows.push_back({name, f.fixed(name + " % by volume", mixture.mixPercent[i], 2),
                          f.fixed(name + " % by weight", mixture.mixWeightPercent[i], 2)});
  }
  return table;
}

DataSheetSection fluidConditions(const SizingCase& c, const Shown& u, Filler& f) {
  DataSheetSection s{std::string(sheettitle::kFluid), {}, {}};
  add(s, "Fluid type", c.fluidType);
  addShown(s, f, "Pressure, upstream", c.pressurePsig, c.given.pressure, Unit::kPsig, u.pressure);
  addShown(s, f, "Temperature, flowing", c.temperatureF, c.given.temperature, Unit::kDegF, u.temperature);
  if (isSteam(c) && c.steamSatTempF > 0.0f) {
    addShown(s, f, "Saturation temperature", c.steamSatTempF, {}, Unit::kDegF, u.temperature);
  }
  addShown(s, f, "Viscosity", c.viscosityCp, c.given.viscosity, Unit::kCp, u.viscosity);
  if (!isLiquid(c)) addPlain(s, f, "Specific heat ratio k", c.heatRatio);
  addShown(s, f, "Density, flowing", c.densityLbFt3, c.given.density, Unit::kLbFt3, u.density);
  add(s, "Density obtained", std::string(kDensityBasisWords[static_cast<std::size_t>(c.densityBasis)]));
  if (c.molecularWeight > 0.0f) addPlain(s, f, "Molecular weight", c.molecularWeight);
  if (c.compressibilityZ > 0.0f) addPlain(s, f, "Compressibility Z, flowing", c.compressibilityZ);
  if (c.baseDensity > 0.0f) {
    addShown(s, f, "Base density, 60 DEG F and 14.7 PSIA", c.baseDensity, c.given.baseDensity, Unit::kLbFt3, u.density);
  }
  if (c.densityBasis == DensityBasis::kMixture) s.tables.push_back(compositionTable(c.mixture, f));
  appendStandardProperties(s, c);
  return s;
}

// The differential at the normal flow in inches of water: as computed for
// option 1, else by the square law from the maximum point; 0 without one.
double normalDiffInWc(const SizingCase& c) {
  if (c.option == CalcOption::kBoreSize && c.normalDiffInWc > 0.0f) return c.normalDiffInWc;
  if (!(c.normalFlow > 0.0f) || !(c.maxFlow > 0.0f)) return 0;
  const double ratio = static_cast<double>(c.normalFlow) / static_cast<double>(c.maxFlow);
  return static_cast<double>(c.maxDiffInWc) * ratio * ratio;
}

DataSheetSection flow(const CaseResult& r, const Shown& u, Filler& f) {
  const SizingCase& c = r.sizing;
  DataSheetSection s{std::string(sheettitle::kFlow), {}, {}};
  const Unit seedFlow = seedFlowUnit(c);
  add(s, "Flow units", std::string(unitName(u.flow)));
  const IsoAnswer* a = r.method3 && r.method3->answer ? &*r.method3->answer : nullptr;
  if (a && c.option == CalcOption::kMaxFlow) {
    add(s, "Maximum flow", f.fixedSignificant("Maximum flow", toSingle(flowOfMassKgS(c, a->massFlowKgS, u.flow))),
        unitName(u.flow));
  } else {
    addShown(s, f, "Maximum flow", c.maxFlow, c.given.maxFlow, seedFlow, u.flow);
  }
  if (c.normalFlow > 0.0f && c.option == CalcOption::kBoreSize) {
    addShown(s, f, "Normal flow", c.normalFlow, c.given.normalFlow, seedFlow, u.flow);
  }
  if (a) {
    addFixedSi(s, f, "Mass flow at maximum", a->massFlowKgS, u.massFlow, 1);
    addFixedSi(s, f, "Differential at maximum flow", a->maxDiffPa, u.differential, 2);
    if (a->normalDiffPa) addFixedSi(s, f, "Differential at normal flow", *a->normalDiffPa, u.differential, 2);
    return s;
  }
  addShown(s, f, "Mass flow at maximum", c.massFlowLbHr, {}, Unit::kLbHr, u.massFlow);
  addShown(s, f, "Differential at maximum flow", c.maxDiffInWc, c.given.maxDiff, Unit::kInWc, u.differential);
  if (const double normal = normalDiffInWc(c); normal > 0) {
    addFixedSi(s, f, "Differential at normal flow", toSi(normal, Unit::kInWc), u.differential, 2);
  }
  return s;
}

std::string tapWords(const SizingCase& c) {
  if (isFlangeTaps(c)) return "Flange taps (1 inch)";
  if (isPipeTaps(c)) return "Pipe taps (2.5 D and 8 D)";
  if (c.tapLocation == TapLocation::kCorner) return "Corner taps";
  if (c.tapLocation == TapLocation::kDAndDOver2) return "D and D/2 taps";
  return c.tapLocation;
}

void addThickness(DataSheetSection& s, Filler& f, const PlateThickness& t, const Shown& u) {
  const int places = placesIn(u.diameter, 3);
  add(s, "Orifice thickness e",
      f.fixed("Orifice thickness e", fromSi(t.orificeMinM, u.diameter), places) + " to " +
          f.fixed("Orifice thickness e", fromSi(t.orificeMaxM, u.diameter), places),
      unitName(u.diameter));
  add(s, "Plate thickness E", "e to " + f.fixed("Plate thickness E", fromSi(t.plateMaxM, u.diameter), places),
      unitName(u.diameter));
  add(s, "Bevel, downstream, where E > e", "45 +- 15", "DEG");
}

DataSheetSection primaryElement(const CaseResult& r, const Shown& u, Filler& f) {
  const SizingCase& c = r.sizing;
  DataSheetSection s{std::string(sheettitle::kPrimaryElement), {}, {}};
  add(s, "Element", "Concentric square-edged orifice plate");
  const bool knownMethod = c.method >= 1 && c.method <= static_cast<int>(kMethodWords.size());
  const MethodWords method = knownMethod ? kMethodWords[static_cast<std::size_t>(c.method - 1)]
                                         : MethodWords{"not known", {}};
  add(s, "Method", std::string(method.name));
  add(s, "Computed", std::string(byNumber(kComputedWords, c.option)));
  if (!method.reference.empty()) add(s, "Reference", std::string(method.reference));
  add(s, "Taps", tapWords(c));
  const int borePlaces = placesIn(u.diameter, 4);
  if (const IsoAnswer* a = r.method3 && r.method3->answer ? &*r.method3->answer : nullptr) {
    addFixedSi(s, f, "Bore at 68 DEG F", a->boreM68, u.diameter, borePlaces);
    addFixedSi(s, f, "Bore at flowing temperature", a->boreM, u.diameter, borePlaces);
    add(s, "Diameter ratio beta", f.fixed("Diameter ratio beta", a->beta, 5));
    add(s, "Discharge coefficient C", f.fixed("Discharge coefficient C", a->dischargeC, 6));
    add(s, "Expansibility factor epsilon", f.fixed("Expansibility factor epsilon", a->epsilon, 6));
    add(s, "Reynolds number ReD", f.fixed("Reynolds number ReD", a->reynoldsD, 0));
  } else {
    const double boreM = toSi(static_cast<double>(c.boreIn), Unit::kInch);
    addFixedSi(s, f, "Bore at 68 DEG F", boreM, u.diameter, borePlaces);
    addFixedSi(s, f, "Bore at flowing temperature", boreM * std::sqrt(static_cast<double>(c.thermalFa)), u.diameter,
               borePlaces);
    add(s, "Diameter ratio beta", f.fixed("Diameter ratio beta", c.beta, 5));
    if (c.method == CalcMethod::kMiller) {
      add(s, "Discharge coefficient C", f.fixed("Discharge coefficient C", c.dischargeCoeffC, 6));
      add(s, "Sizing index Sm", f.fixed("Sizing index Sm", c.sizingIndex, 7));
    } else {
      add(s, "Sizing index S", f.fixed("Sizing index S", c.sizingIndex, 7));
      add(s, "Reynolds correction Fc", f.fixed("Reynolds correction Fc", c.reynoldsCorrFc, 4));
    }
    add(s, "Thermal correction Fa", f.fixed("Thermal correction Fa", c.thermalFa, 4));
    add(s, "Expansion factor Y1", f.fixed("Expansion factor Y1", c.expansionY1, 4));
    addPlain(s, f, "Reynolds number RD", c.reynoldsRd);
  }
  add(s, "Plate material", c.plateMaterial);
  const IsoDataSheet* sheet = r.dataSheet();
  addThickness(s, f, sheet ? sheet->thickness : iso5167PlateThickness(toSi(c.pipeIdIn, Unit::kInch)), u);
  return s;
}

DataSheetSection pipe(const SizingCase& c, const Shown& u, Filler& f) {
  DataSheetSection s{std::string(sheettitle::kPipe), {}, {}};
  addPlain(s, f, "Nominal pipe size NPS", c.nominalPipeSizeIn, "INCHES");
  if (const std::optional<int> dn = dnOfNps(c.nominalPipeSizeIn)) add(s, "Nominal diameter", "DN " + std::to_string(*dn));
  if (hasNamedSchedule(c)) {
    add(s, "Schedule", c.pipeScheduleName);
  } else {
    addPlain(s, f, "Schedule", c.pipeSchedule);
  }
  const std::string label = "Internal diameter D at 68 DEG F";
  if (u.diameter == Unit::kInch) {
    add(s, label, f.fixed(label, c.pipeIdIn, 3), unitName(u.diameter));
  } else {
    add(s, label, shownValue(f, label, c.pipeIdIn, c.given.pipeId, Unit::kInch, u.diameter), unitName(u.diameter));
  }
  add(s, "Pipe material", c.pipeMaterial.empty() ? std::string(PlateMaterial::kCarbonSteel) : c.pipeMaterial);
  return s;
}

// The ISO answer and the method's result it is compared with, by option.
struct IsoAnswerWords {
  std::string_view answerLabel;
  int decimals;
};
constexpr std::array kIsoAnswerWords{
    IsoAnswerWords{"ISO bore at 68 DEG F", 4},
    IsoAnswerWords{"ISO mass flow", 1},
    IsoAnswerWords{"ISO maximum differential", 2},
};

void addSheetQuantities(DataSheetSection& s, const IsoDataSheet& sheet, const SizingCase& c, const Shown& u,
                        Filler& f) {
  add(s, "Combined flow uncertainty", f.fixed("Combined flow uncertainty", sheet.combinedUncertaintyPct, 2), kPercent);
  add(s, "Uncertainty counts", sheet.uncertaintyBasis);
  addFixedSi(s, f, "Pressure loss at maximum flow", sheet.pressureLossPa, u.differential, 1);
  if (sheet.straightLengths) {
    add(s, "Upstream fitting", c.upstreamFitting);
    add(s, "Straight length upstream", f.fixed("Straight length upstream", sheet.straightLengths->upstreamD, 0),
        kDiameters);
    if (sheet.straightLengths->upstreamHalfPctD) {
      add(s, "Upstream, with 0.5 % added uncertainty",
          f.fixed("Upstream, with 0.5 % added uncertainty", *sheet.straightLengths->upstreamHalfPctD, 0), kDiameters);
    }
    add(s, "Straight length downstream", f.fixed("Straight length downstream", sheet.straightLengths->downstreamD, 1),
        kDiameters);
  }
}

void addIsoAnswer(DataSheetSection& s, const SizingCase& c, double boreM68, double massFlowKgS, double diffPa,
                  const Shown& u, Filler& f) {
  const IsoAnswerWords& words =
      kIsoAnswerWords[static_cast<std::size_t>(c.option >= 1 && c.option <= 3 ? c.option - 1 : 0)];
  switch (c.option) {
    case CalcOption::kMaxFlow: addFixedSi(s, f, words.answerLabel, massFlowKgS, u.massFlow, words.decimals); break;
    case CalcOption::kDiffPressure: addFixedSi(s, f, words.answerLabel, diffPa, u.differential, words.decimals); break;
    default: addFixedSi(s, f, words.answerLabel, boreM68, u.diameter, placesIn(u.diameter, words.decimals)); break;
  }
}

// The ISO 5167-2 method's own section.
DataSheetSection isoMethod(const CaseResult& r, const Shown& u, Filler& f, std::vector<std::string>& warnings) {
  const SizingCase& c = r.sizing;
  DataSheetSection s{std::string(sheettitle::kIso), {}, {}};
  const IsoSolution& m = *r.method3;
  switch (m.status) {
    case IsoStatus::kOk: add(s, "Status", "within the limits of use"); break;
    case IsoStatus::kOutsideLimits:
      add(s, "Status", "outside the limits of use");
      add(s, "Limits broken", isoLimitsText(m.brokenLimits, "; "));
      warnings.push_back("Outside the limits of ISO 5167-2:2003: " + isoLimitsText(m.brokenLimits, "; ") +
                         "; the values are outside the standard's range");
      break;
    default: add(s, "Status", m.statusText); break;
  }
  if (!m.answer) return s;
  const IsoAnswer& a = *m.answer;
  addIsoAnswer(s, c, a.boreM68, a.massFlowKgS, a.maxDiffPa, u, f);
  add(s, "Uncertainty of C", f.fixed("Uncertainty of C", a.cUncertaintyPct, 2), kPercent);
  if (!isLiquid(c)) add(s, "Uncertainty of epsilon", f.fixed("Uncertainty of epsilon", a.epsilonUncertaintyPct, 2), kPercent);
  add(s, "Uncertainty of the flow (C, epsilon)", f.fixed("Uncertainty of the flow", a.uncertaintyPct, 2), kPercent);
  addSheetQuantities(s, a.sheet, c, u, f);
  return s;
}

// The cross-check of a seed method's result.
DataSheetSection isoCheck(const CaseResult& r, const Shown& u, Filler& f, std::vector<std::string>& warnings,
                          std::vector<std::string>& notes) {
  const SizingCase& c = r.sizing;
  const Iso5167Check& iso = r.iso;
  DataSheetSection s{std::string(sheettitle::kIso), {}, {}};
  switch (iso.status) {
    case IsoStatus::kOk: add(s, "Status", "within the limits of use"); break;
    case IsoStatus::kOutsideLimits:
      add(s, "Status", "outside the limits of use");
      add(s, "Limits broken", isoLimitsText(iso.brokenLimits));
      warnings.push_back("Outside the limits of ISO 5167-2:2003: " + isoLimitsText(iso.brokenLimits) +
                         "; the ISO values below are outside the standard's range");
      break;
    case IsoStatus::kNotCovered:
      add(s, "Status", "pipe taps are not covered");
      notes.push_back("ISO 5167-2:2003 does not cover pipe taps: the result is not cross-checked.");
      break;
    case IsoStatus::kNoSolution:
    case IsoStatus::kNotComputable:
      add(s, "Status", "not checked: " + iso.isoStatus);
      warnings.push_back("ISO 5167-2 not checked: " + iso.isoStatus);
      break;
  }
  if (!iso.values) return s;
  const IsoValues& v = *iso.values;
  addIsoAnswer(s, c, toSi(v.result, Unit::kInch), toSi(v.result, Unit::kLbHr), toSi(v.result, Unit::kInWc), u, f);
  const std::string deviation = f.signedFixed("Flow deviation of the method's answer", v.flowDeviationPct, 2);
  add(s, "Flow deviation of the method's answer", deviation, kPercent);
  add(s, "Discharge coefficient C", f.fixed("ISO discharge coefficient C", v.dischargeC, 6));
  add(s, "Expansibility factor epsilon", f.fixed("ISO expansibility factor epsilon", v.epsilon, 6));
  add(s, "Reynolds number ReD", f.fixed("ISO Reynolds number ReD", v.reynoldsD, 0));
  add(s, "Diameter ratio beta", f.fixed("ISO diameter ratio beta", v.beta, 5));
  add(s, "Uncertainty of C", f.fixed("Uncertainty of C", v.cUncertaintyPct, 2), kPercent);
  if (!isLiquid(c)) add(s, "Uncertainty of epsilon", f.fixed("Uncertainty of epsilon", v.epsilonUncertaintyPct, 2), kPercent);
  add(s, "Uncertainty of the flow (C, epsilon)", f.fixed("Uncertainty of the flow", v.uncertaintyPct, 2), kPercent);
  addSheetQuantities(s, v.sheet, c, u, f);
  return s;
}

// What a standard volume of a flow unit is, for the notes; empty for other units.
std::string_view standardVolumeNote(Unit flowUnit) {
  switch (flowUnit) {
    case Unit::kScfh:
    case Unit::kScfd:
    case Unit::kMmscfd: return "Standard cubic feet at 60 DEG F and 14.7 PSIA.";
    case Unit::kNm3H: return "Normal cubic metres at 0 DEG C and 101.325 KPA.";
    case Unit::kSm3H:
    case Unit::kSm3D: return "Standard cubic metres at 15 DEG C and 101.325 KPA.";
    default: return {};
  }
}

DataSheetSection notesSection(const SizingCase& c, const std::vector<std::string>& extra) {
  DataSheetSection s{std::string(sheettitle::kNotes), {}, {}};
  std::vector<std::string> notes = extra;
  notes.push_back("The bore and the pipe I.D. are stated at the reference temperature, 68 DEG F.");
  if (const std::string_view note = standardVolumeNote(chosenFlowUnit(c)); isGasOrVapor(c) && !note.empty()) {
    notes.push_back(std::string(note));
  }
  notes.push_back("Differentials in inches of water at 60 DEG F; pressures gauge, with 14.696 PSIA atmospheric.");
  if (c.method == CalcMethod::kIso5167) {
    notes.push_back("ISO 5167-2 method: no drain-hole correction; plate deflection not checked.");
  }
  for (std::size_t i = 0; i < notes.size(); ++i) add(s, std::to_string(i + 1) + ".", notes[i]);
  return s;
}

std::optional<DataSheetPlot> plotOf(const CaseResult& r, const Shown& u) {
  const SizingCase& c = r.sizing;
  const IsoAnswer* a = r.method3 && r.method3->answer ? &*r.method3->answer : nullptr;
  if (!std::isfinite(c.maxFlow) || !std::isfinite(c.maxDiffInWc)) return std::nullopt;
  const Unit seedFlow = seedFlowUnit(c);
  double maxFlow = convertUnits(static_cast<double>(c.maxFlow), seedFlow, u.flow);
  double maxDiff = convertUnits(static_cast<double>(c.maxDiffInWc), Unit::kInWc, u.differential);
  if (a) {
    maxFlow = flowOfMassKgS(c, a->massFlowKgS, u.flow);
    maxDiff = fromSi(a->maxDiffPa, u.differential);
  }
  if (!(std::isfinite(maxFlow) && std::isfinite(maxDiff) && maxFlow > 0 && maxDiff > 0)) return std::nullopt;
  DataSheetPlot plot;
  plot.flowUnit = std::string(unitName(u.flow));
  plot.diffUnit = std::string(unitName(u.differential));
  plot.maxFlow = maxFlow;
  plot.maxDiff = maxDiff;
  // A normal flow equal to the maximum (options 2 and 3 set it so) is the maximum point itself.
  if (c.option == CalcOption::kBoreSize && c.normalFlow > 0.0f && c.normalFlow < c.maxFlow) {
    const double ratio = static_cast<double>(c.normalFlow) / static_cast<double>(c.maxFlow);
    plot.normalFlow = maxFlow * ratio;
    // The differential at the normal flow as the method gives it (the ISO
    // method with its own Reynolds number), else by the square law.
    plot.normalDiff = a && a->normalDiffPa ? fromSi(*a->normalDiffPa, u.differential) : maxDiff * ratio * ratio;
  }
  if (a) plot.uncertaintyPct = a->sheet.combinedUncertaintyPct > 0 ? a->sheet.combinedUncertaintyPct : a->uncertaintyPct;
  return plot;
}

}  // namespace

DataSheet composeDataSheet(const CaseResult& computed, const DataSheetContext& context) {
  const SizingCase& c = computed.sizing;
  const Shown units = shownUnitsOf(c);
  DataSheet sheet;
  sheet.tag = c.tagNumber;
  sheet.source = context.source;
  Filler f(sheet.warnings);
  std::vector<std::string> notes;
  sheet.sections.push_back(identification(c, context));
  sheet.sections.push_back(fluidConditions(c, units, f));
  sheet.sections.push_back(flow(computed, units, f));
  sheet.sections.push_back(primaryElement(computed, units, f));
  sheet.sections.push_back(pipe(c, units, f));
  sheet.sections.push_back(computed.method3 ? isoMethod(computed, units, f, sheet.warnings)
                                            : isoCheck(computed, units, f, sheet.warnings, notes));
  // Every warning of the row, as its warnings column words it.
  for (const CaseWarning& warning : computed.warnings) sheet.warnings.push_back(warning.text);
  sheet.sections.push_back(notesSection(c, notes));
  sheet.plot = plotOf(computed, units);
  return sheet;
}

}  // namespace orifice
