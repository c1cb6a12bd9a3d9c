// The data sheet model: one small function per section, each taking the plain
// values it shows, so that the sheet can be filled from any record that holds
// them. Numbers follow docs/data-sheet.md: a value as given is printed as it
// was given, any other with the significant digits of its quantity; a value
// that is not finite is shown as kDataSheetNoValue and named in the warnings.
#include "report/data_sheet.h"
#include "report/standard_rows.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "calc/iso5167_sheet.h"
#include "units/pipe_schedule.h"
#include "units/units.h"
#include "gas/gas_table.h"
#include "text/number_cell.h"
#include "text/numbers.h"

namespace orifice {
namespace {

constexpr std::string_view kLbHr = "LB/HR";
constexpr std::string_view kPercent = "%";
constexpr std::string_view kDiameters = "D";
// An uncertainty the standard does not define (outside its limits of use).
constexpr std::string_view kNotDefined = "not defined";

// The number formats of docs/data-sheet.md: a computed or converted value
// with the significant digits of its quantity. To add a quantity: a row here
// and its line in the document's table.
enum class Quantity : std::uint8_t {
  kFlow, kPressure, kDensity, kTemperature, kViscosity, kDifferential, kDiameter, kSmallLength,
  kCoefficient, kReynolds, kProperty,
};
constexpr int significantDigitsOf(Quantity q) {
  switch (q) {
    case Quantity::kFlow: case Quantity::kPressure: case Quantity::kDensity: case Quantity::kDiameter:
    case Quantity::kCoefficient: case Quantity::kProperty: return 5;
    case Quantity::kTemperature: case Quantity::kViscosity: case Quantity::kDifferential: case Quantity::kReynolds: return 4;
    case Quantity::kSmallLength: return 3;
  }
  return 5;
}
constexpr int kPercentDecimals = 2;

// Collects the warnings of the values as the sections are filled.
class Filler {
 public:
  explicit Filler(std::vector<std::string>& warnings) : warnings_(warnings) {}

  // A value as it was given: the shortest decimal of the single-precision
  // field, with a 0 before a leading point ("0.012").
  std::string plain(std::string_view label, float value) {
    if (!std::isfinite(value)) return missing(label);
    const std::string text = shortestPlainText(value);
    return text.empty() ? missing(label) : text;
  }
  // A number as it was given in its unit: its shortest decimal.
  std::string given(std::string_view label, double value) {
    if (!std::isfinite(value)) return missing(label);
    char digits[kPlainTextMax];
    return std::string(digits, writePlainShortest(value, digits));
  }
  // A computed or converted value with the digits of its quantity.
  std::string computed(std::string_view label, double value, Quantity quantity) {
    return significant(label, value, significantDigitsOf(quantity));
  }
  // A value with a fixed number of decimals.
  std::string fixed(std::string_view label, double value, int decimals) {
    if (!std::isfinite(value)) return missing(label);
    char buffer[400];
    const int length = std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof buffer) return missing(label);
    std::string text(buffer, static_cast<std::size_t>(length));
    if (text.find_first_not_of("-0.") == std::string::npos && text.front() == '-') text.erase(0, 1);  // "-0.00"
    return text;
  }
  // digits significant digits in fixed form, trailing zeros after the point dropped.
  std::string significant(std::string_view label, double value, int digits) {
    if (!std::isfinite(value)) return missing(label);
    const double magnitude = std::fabs(value);
    if (magnitude == 0) return "0";
    const int whole = static_cast<int>(std::floor(std::log10(magnitude))) + 1;
    const int decimals = digits - whole;
    std::string text;
    if (decimals >= 0) {
      text = fixed(label, value, std::min(decimals, 12));
    } else {
      const double scale = std::pow(10.0, -decimals);
      text = fixed(label, std::round(value / scale) * scale, 0);
    }
    if (text.find('.') != std::string::npos) {
      while (text.back() == '0') text.pop_back();
      if (text.back() == '.') text.pop_back();
    }
    if (text == "-0") text = "0";
    return text;
  }
  std::string percent(std::string_view label, double value) { return fixed(label, value, kPercentDecimals); }
  // A value with a sign, for a deviation: "+0.07".
  std::string signedPercent(std::string_view label, double value) {
    std::string text = percent(label, value);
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

// What a data-sheet input that was not given is shown as.
constexpr std::string_view kNotStated = "not stated";

std::string orNotStated(const std::string& text) { return text.empty() ? std::string(kNotStated) : text; }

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
  std::string_view shortName;  // in a Reynolds number's label
};
constexpr std::array kMethodWords{
    MethodWords{"Spink universal", "Spink, 9th edition", "Spink"},
    MethodWords{"ISO/ASME after Miller (Sm)", "R.W. Miller's handbook", "Miller"},
    MethodWords{"ISO 5167-2:2003", "ISO 5167-1:2003 and ISO 5167-2:2003", "ISO 5167-2"},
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

std::optional<DataSheetRevision> revisionOf(const SheetInputs& sheet, std::string_view calculatedAt) {
  if (sheet.revision.empty()) return std::nullopt;
  return DataSheetRevision{sheet.revision, std::string(calculatedAt.substr(0, 10)), sheet.revisionNote,
                           sheet.preparedBy, sheet.checkedBy, sheet.approvedBy};
}

std::string sheetDateTime(std::string_view seedDate, std::string_view time) {
  const bool seedForm = seedDate.size() == 10 && seedDate[2] == '-' && seedDate[5] == '-';
  std::string date = seedForm ? std::string(seedDate.substr(6, 4)) + "-" + std::string(seedDate.substr(0, 2)) + "-" +
                                    std::string(seedDate.substr(3, 2))
                              : std::string(seedDate);
  if (!time.empty()) date += " " + std::string(time);
  return date;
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
  u.si = siSystemOf(c.given.pressure.unit);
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

// The reference temperature of the diameters, 68 deg F, in the sheet's temperature unit.
std::string_view referenceTemperature(const Shown& u) {
  switch (u.temperature) {
    case Unit::kDegC: return "20 DEG C";
    case Unit::kKelvin: return "293.15 K";
    default: return "68 DEG F";
  }
}
// "Bore at 68 DEG F", "Bore at 20 DEG C".
std::string atReference(std::string_view what, const Shown& u) {
  return std::string(what) + " at " + std::string(referenceTemperature(u));
}

// A value held in single precision in seedUnit, in the unit shown. An input
// (typed) is shown as it was given: the given number when it is the field's
// and in that unit, the field itself in the seed's unit; anything else is
// converted or computed, and shown with the digits of its quantity.
std::string shownValue(Filler& f, std::string_view label, float field, const GivenValue& given, Unit seedUnit,
                       Unit unit, Quantity quantity, bool typed) {
  if (typed && given.given() && given.unit == unit && givenHolds(given, field, seedUnit)) {
    return f.given(label, given.value);
  }
  if (typed && unit == seedUnit && (!given.given() || given.unit == seedUnit)) return f.plain(label, field);
  return f.computed(label, convertUnits(static_cast<double>(field), seedUnit, unit), quantity);
}
void addShown(DataSheetSection& s, Filler& f, std::string_view label, float field, const GivenValue& given,
              Unit seedUnit, Unit unit, Quantity quantity, bool typed) {
  add(s, label, shownValue(f, label, field, given, seedUnit, unit, quantity, typed), unitName(unit));
}
// A computed value in SI, in the unit shown.
void addSi(DataSheetSection& s, Filler& f, std::string_view label, double si, Unit unit, Quantity quantity) {
  add(s, label, f.computed(label, fromSi(si, unit), quantity), unitName(unit));
}
// A data-sheet number in the unit shown: as given when given in it, else converted.
std::string sheetNumberText(Filler& f, std::string_view label, const SheetNumber& number, Unit unit, Quantity quantity) {
  if (number.unit == unit || !convertible(number.unit, unit)) return f.given(label, number.value);
  return f.computed(label, convertUnits(number.value, number.unit, unit), quantity);
}
Unit sheetUnitOf(const SheetNumber& number, Unit shown) {
  return convertible(number.unit, shown) ? shown : number.unit;
}

DataSheetSection identification(const SizingCase& c, const DataSheetContext& context) {
  DataSheetSection s{std::string(sheettitle::kIdentification), {}, {}};
  add(s, "Tag", c.tagNumber);
  add(s, "Service", c.fluidName);
  add(s, "Line number", orNotStated(c.sheet.lineNumber));
  add(s, "P&ID", orNotStated(c.sheet.pid));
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

// The standard conditions of a standard volume flow unit: the words, and the
// standard volume of the unit and its time base, so that a density at those
// conditions follows from the molecular weight. To add a unit: a row here.
struct StandardVolume {
  Unit unit;
  std::string_view conditionsUs;  // in the sheet's words, US and SI
  std::string_view conditionsSi;
  std::string_view volumeWords;
  double volumeM3;   // of one unit of volume
  double seconds;    // of the unit's time base
};
constexpr StandardVolume kStandardVolumes[] = {
    {Unit::kScfh, "60 DEG F and 14.696 PSIA", "15.56 DEG C and 101.325 KPA", "Standard cubic feet", 0.028316846592, 3600},
    {Unit::kScfd, "60 DEG F and 14.696 PSIA", "15.56 DEG C and 101.325 KPA", "Standard cubic feet", 0.028316846592, 86400},
    {Unit::kMscfh, "60 DEG F and 14.696 PSIA", "15.56 DEG C and 101.325 KPA", "Standard cubic feet", 28.316846592, 3600},
    {Unit::kMscfd, "60 DEG F and 14.696 PSIA", "15.56 DEG C and 101.325 KPA", "Standard cubic feet", 28.316846592, 86400},
    {Unit::kMmscfh, "60 DEG F and 14.696 PSIA", "15.56 DEG C and 101.325 KPA", "Standard cubic feet", 28316.846592, 3600},
    {Unit::kMmscfd, "60 DEG F and 14.696 PSIA", "15.56 DEG C and 101.325 KPA", "Standard cubic feet", 28316.846592, 86400},
    {Unit::kNm3H, "32 DEG F and 14.696 PSIA", "0 DEG C and 101.325 KPA", "Normal cubic metres", 1, 3600},
    {Unit::kSm3H, "59 DEG F and 14.696 PSIA", "15 DEG C and 101.325 KPA", "Standard cubic metres", 1, 3600},
    {Unit::kSm3D, "59 DEG F and 14.696 PSIA", "15 DEG C and 101.325 KPA", "Standard cubic metres", 1, 86400},
};
const StandardVolume* standardVolumeOf(Unit unit) {
  for (const StandardVolume& v : kStandardVolumes) {
    if (v.unit == unit) return &v;
  }
  return nullptr;
}

// The base density row: at the standard conditions of the flow unit chosen
// (from the molecular weight: a standard volume holds a fixed number of
// moles), else at the program's base conditions, 60 deg F and 14.696 psia.
void addBaseDensity(DataSheetSection& s, const SizingCase& c, const Shown& u, Filler& f) {
  const StandardVolume* volume = standardVolumeOf(u.flow);
  const StandardVolume& base = kStandardVolumes[0];
  const std::string_view conditions = volume ? (u.si ? volume->conditionsSi : volume->conditionsUs)
                                             : (u.si ? base.conditionsSi : base.conditionsUs);
  const std::string label = "Base density, " + std::string(conditions);
  const bool typed = c.densityBasis == DensityBasis::kBaseZ;
  // Standard cubic feet are the program's own base conditions: the base density as stored.
  const bool cubicFeet = volume && volume->conditionsUs == base.conditionsUs;
  if (volume && !cubicFeet && c.molecularWeight > 0.0f) {
    // kmol in one unit of flow over a second, times its seconds, over its volume: kmol per m3.
    const double kmolPerM3 = toSi(1.0, volume->unit) * volume->seconds / volume->volumeM3;
    const double densityKgM3 = static_cast<double>(c.molecularWeight) * kmolPerM3;
    add(s, label, f.computed(label, fromSi(densityKgM3, u.density), Quantity::kDensity), unitName(u.density));
    return;
  }
  addShown(s, f, label, c.baseDensity, c.given.baseDensity, Unit::kLbFt3, u.density, Quantity::kDensity, typed);
}

DataSheetSection fluidConditions(const SizingCase& c, const Shown& u, Filler& f) {
  DataSheetSection s{std::string(sheettitle::kFluid), {}, {}};
  add(s, "Fluid type", c.fluidType);
  addShown(s, f, "Pressure, upstream", c.pressurePsig, c.given.pressure, Unit::kPsig, u.pressure, Quantity::kPressure, true);
  addShown(s, f, "Temperature, flowing", c.temperatureF, c.given.temperature, Unit::kDegF, u.temperature,
           Quantity::kTemperature, true);
  if (isSteam(c) && c.steamSatTempF > 0.0f) {
    addShown(s, f, "Saturation temperature", c.steamSatTempF, {}, Unit::kDegF, u.temperature, Quantity::kTemperature,
             false);
  }
  const SheetInputs& sheet = c.sheet;
  if (sheet.designPressure.given()) {
    const Unit unit = sheetUnitOf(sheet.designPressure, u.pressure);
    add(s, "Design pressure", sheetNumberText(f, "Design pressure", sheet.designPressure, unit, Quantity::kPressure),
        unitName(unit));
  } else {
    add(s, "Design pressure", std::string(kNotStated));
  }
  if (sheet.designTemperature.given()) {
    const Unit unit = sheetUnitOf(sheet.designTemperature, u.temperature);
    add(s, "Design temperature",
        sheetNumberText(f, "Design temperature", sheet.designTemperature, unit, Quantity::kTemperature), unitName(unit));
  } else {
    add(s, "Design temperature", std::string(kNotStated));
  }
  addShown(s, f, "Viscosity", c.viscosityCp, c.given.viscosity, Unit::kCp, u.viscosity, Quantity::kViscosity, true);
  if (!isLiquid(c)) add(s, "Specific heat ratio k", f.plain("Specific heat ratio k", c.heatRatio));
  const bool densityTyped = c.densityBasis == DensityBasis::kTyped;
  addShown(s, f, "Density, flowing", c.densityLbFt3, c.given.density, Unit::kLbFt3, u.density, Quantity::kDensity,
           densityTyped);
  add(s, "Density obtained", std::string(kDensityBasisWords[static_cast<std::size_t>(c.densityBasis)]));
  const bool mwTyped = c.densityBasis == DensityBasis::kTyped || c.densityBasis == DensityBasis::kMwZ;
  if (c.molecularWeight > 0.0f) {
    add(s, "Molecular weight", mwTyped ? f.plain("Molecular weight", c.molecularWeight)
                                       : f.computed("Molecular weight", c.molecularWeight, Quantity::kProperty));
  }
  if (c.compressibilityZ > 0.0f) {
    const bool zTyped = c.densityBasis == DensityBasis::kMwZ || c.densityBasis == DensityBasis::kBaseZ;
    add(s, "Compressibility Z, flowing", zTyped ? f.plain("Compressibility Z", c.compressibilityZ)
                                                : f.computed("Compressibility Z", c.compressibilityZ, Quantity::kProperty));
  }
  if (c.baseDensity > 0.0f) addBaseDensity(s, c, u, f);
  if (c.densityBasis == DensityBasis::kMixture) s.tables.push_back(compositionTable(c.mixture, f));
  appendStandardProperties(s, c);
  return s;
}

// The ISO 5167-2 method's own answer, which the sheet shows where a seed
// method shows its record's results; null for a seed method (its ISO answer
// is the cross-check, in a section of its own) or without an answer.
const IsoAnswer* methodAnswer(const CaseResult& r) {
  return r.sizing.method == CalcMethod::kIso5167 && r.iso.answer ? &*r.iso.answer : nullptr;
}

// The differentials of the case in Pa: at the maximum flow, and at the
// normal flow (0 without one): the ISO method's own, else the seed's (as
// computed for option 1, else by the square law from the maximum point).
struct Differentials {
  double maxPa = 0;
  double normalPa = 0;
};
Differentials differentialsOf(const CaseResult& r) {
  const SizingCase& c = r.sizing;
  Differentials d;
  if (const IsoAnswer* a = methodAnswer(r)) {
    d.maxPa = a->maxDiffPa;
    if (a->normalDiffPa) d.normalPa = *a->normalDiffPa;
    return d;
  }
  d.maxPa = toSi(static_cast<double>(c.maxDiffInWc), Unit::kInWc);
  if (c.option == CalcOption::kBoreSize && c.normalDiffInWc > 0.0f) {
    d.normalPa = toSi(static_cast<double>(c.normalDiffInWc), Unit::kInWc);
  } else if (c.normalFlow > 0.0f && c.maxFlow > 0.0f && c.option == CalcOption::kBoreSize) {
    const double ratio = static_cast<double>(c.normalFlow) / static_cast<double>(c.maxFlow);
    d.normalPa = d.maxPa * ratio * ratio;
  }
  return d;
}

DataSheetSection flow(const CaseResult& r, const Shown& u, Filler& f) {
  const SizingCase& c = r.sizing;
  DataSheetSection s{std::string(sheettitle::kFlow), {}, {}};
  const Unit seedFlow = seedFlowUnit(c);
  add(s, "Flow units", std::string(unitName(u.flow)));
  const IsoAnswer* a = methodAnswer(r);
  const bool flowComputed = c.option == CalcOption::kMaxFlow;
  if (a && flowComputed) {
    add(s, "Maximum flow", f.computed("Maximum flow", flowOfMassKgS(c, a->massFlowKgS, u.flow), Quantity::kFlow),
        unitName(u.flow));
  } else {
    addShown(s, f, "Maximum flow", c.maxFlow, c.given.maxFlow, seedFlow, u.flow, Quantity::kFlow, !flowComputed);
  }
  if (c.normalFlow > 0.0f && c.option == CalcOption::kBoreSize) {
    addShown(s, f, "Normal flow", c.normalFlow, c.given.normalFlow, seedFlow, u.flow, Quantity::kFlow, true);
  }
  const Differentials d = differentialsOf(r);
  if (a) {
    addSi(s, f, "Mass flow at maximum", a->massFlowKgS, u.massFlow, Quantity::kFlow);
  } else {
    addShown(s, f, "Mass flow at maximum", c.massFlowLbHr, {}, Unit::kLbHr, u.massFlow, Quantity::kFlow, false);
  }
  if (c.option == CalcOption::kDiffPressure) {
    addSi(s, f, "Differential at maximum flow", d.maxPa, u.differential, Quantity::kDifferential);
  } else {
    addShown(s, f, "Differential at maximum flow", c.maxDiffInWc, c.given.maxDiff, Unit::kInWc, u.differential,
             Quantity::kDifferential, true);
  }
  if (d.normalPa > 0) addSi(s, f, "Differential at normal flow", d.normalPa, u.differential, Quantity::kDifferential);
  return s;
}

// The transmitter: its calibrated range (the maximum differential when none
// is given), the differentials as percent of it, and the square-root note.
DataSheetSection instrument(const CaseResult& r, const Shown& u, Filler& f) {
  const SizingCase& c = r.sizing;
  DataSheetSection s{std::string(sheettitle::kInstrument), {}, {}};
  const Differentials d = differentialsOf(r);
  const SheetNumber& range = c.sheet.dpRange;
  double rangePa = d.maxPa;
  std::string rangeText;
  Unit rangeUnit = u.differential;
  if (range.given()) {
    rangeUnit = sheetUnitOf(range, u.differential);
    rangePa = toSi(range.value, range.unit);
    rangeText = sheetNumberText(f, "Transmitter range", range, rangeUnit, Quantity::kDifferential);
  } else if (c.option == CalcOption::kDiffPressure) {
    rangeText = f.computed("Transmitter range", fromSi(d.maxPa, rangeUnit), Quantity::kDifferential);
  } else {
    rangeText = shownValue(f, "Transmitter range", c.maxDiffInWc, c.given.maxDiff, Unit::kInWc, rangeUnit,
                           Quantity::kDifferential, true);
  }
  add(s, range.given() ? "Transmitter calibrated range" : "Transmitter range (the maximum differential)",
      "0 to " + rangeText, unitName(rangeUnit));
  if (rangePa > 0) {
    add(s, "Maximum differential, of range", f.percent("Maximum differential, of range", 100 * d.maxPa / rangePa),
        kPercent);
    if (d.normalPa > 0) {
      add(s, "Normal differential, of range", f.percent("Normal differential, of range", 100 * d.normalPa / rangePa),
          kPercent);
    }
  }
  add(s, "Flow from the differential", "square root");
  return s;
}

std::string tapWords(const SizingCase& c) {
  if (isFlangeTaps(c)) return "Flange taps (1 inch)";
  if (isPipeTaps(c)) return "Pipe taps (2.5 D and 8 D)";
  if (c.tapLocation == TapLocation::kCorner) return "Corner taps";
  if (c.tapLocation == TapLocation::kDAndDOver2) return "D and D/2 taps";
  return c.tapLocation;
}

// The seed method's Reynolds number is at the mass flow it is based on: the
// normal flow of option 1, the maximum flow otherwise.
std::string_view seedReynoldsFlow(const SizingCase& c) {
  return c.option == CalcOption::kBoreSize && c.normalFlow > 0.0f && c.normalFlow < c.maxFlow ? "normal flow"
                                                                                                : "maximum flow";
}

// The bore at 68 deg F in m: the method's answer for option 1, else the bore as given.
double boreM68Of(const CaseResult& r) {
  const SizingCase& c = r.sizing;
  if (const IsoAnswer* a = methodAnswer(r)) return a->boreM68;
  return givenOrFieldSi(c.given.bore, c.boreIn, Unit::kInch);
}

std::string boreText(const CaseResult& r, const Shown& u, Filler& f, std::string_view label) {
  const SizingCase& c = r.sizing;
  if (c.option != CalcOption::kBoreSize) {
    return shownValue(f, label, c.boreIn, c.given.bore, Unit::kInch, u.diameter, Quantity::kDiameter, true);
  }
  return f.computed(label, fromSi(boreM68Of(r), u.diameter), Quantity::kDiameter);
}

DataSheetSection primaryElement(const CaseResult& r, const Shown& u, Filler& f) {
  const SizingCase& c = r.sizing;
  DataSheetSection s{std::string(sheettitle::kPrimaryElement), {}, {}};
  add(s, "Element", "Concentric square-edged orifice plate");
  const bool knownMethod = c.method >= 1 && c.method <= static_cast<int>(kMethodWords.size());
  const MethodWords method = knownMethod ? kMethodWords[static_cast<std::size_t>(c.method - 1)]
                                         : MethodWords{"not known", {}, "not known"};
  add(s, "Method", std::string(method.name));
  add(s, "Computed", std::string(byNumber(kComputedWords, c.option)));
  if (!method.reference.empty()) add(s, "Reference", std::string(method.reference));
  add(s, "Taps", tapWords(c));
  add(s, atReference("Bore", u), boreText(r, u, f, "Bore"), unitName(u.diameter));
  if (const IsoAnswer* a = methodAnswer(r)) {
    addSi(s, f, "Bore at flowing temperature", a->boreM, u.diameter, Quantity::kDiameter);
    add(s, "Diameter ratio beta", f.computed("Diameter ratio beta", a->beta, Quantity::kCoefficient));
    add(s, "Discharge coefficient C", f.computed("Discharge coefficient C", a->dischargeC, Quantity::kCoefficient));
    add(s, "Expansibility factor epsilon",
        f.computed("Expansibility factor epsilon", a->epsilon, Quantity::kCoefficient));
    add(s, "Reynolds ReD at maximum flow (ISO 5167-2)",
        f.computed("Reynolds number ReD", a->reynoldsD, Quantity::kReynolds));
  } else {
    const double boreM = toSi(static_cast<double>(c.boreIn), Unit::kInch);
    addSi(s, f, "Bore at flowing temperature", boreM * std::sqrt(static_cast<double>(c.thermalFa)), u.diameter,
          Quantity::kDiameter);
    add(s, "Diameter ratio beta", f.computed("Diameter ratio beta", c.beta, Quantity::kCoefficient));
    if (c.method == CalcMethod::kMiller) {
      add(s, "Discharge coefficient C", f.computed("Discharge coefficient C", c.dischargeCoeffC, Quantity::kCoefficient));
      add(s, "Sizing index Sm", f.computed("Sizing index Sm", c.sizingIndex, Quantity::kCoefficient));
    } else {
      add(s, "Sizing index S", f.computed("Sizing index S", c.sizingIndex, Quantity::kCoefficient));
      add(s, "Reynolds correction Fc", f.computed("Reynolds correction Fc", c.reynoldsCorrFc, Quantity::kCoefficient));
    }
    add(s, "Thermal correction Fa", f.computed("Thermal correction Fa", c.thermalFa, Quantity::kCoefficient));
    add(s, "Expansion factor Y1", f.computed("Expansion factor Y1", c.expansionY1, Quantity::kCoefficient));
    add(s, "Reynolds RD at " + std::string(seedReynoldsFlow(c)) + " (" + std::string(method.shortName) + ")",
        f.computed("Reynolds number RD", c.reynoldsRd, Quantity::kReynolds));
  }
  return s;
}

// ISO 5167-2:2003 5.1, the plate's requirements, with their numbers. To add
// one: a row in purchase() below and its line in docs/data-sheet.md.
constexpr double kBoreTolerance = 0.0005;      // 5.1.8.3: no diameter more than 0.05 % off the mean
constexpr double kEdgeRadiusOfBore = 0.0004;   // 5.1.7.2: the upstream edge's radius at most 0.0004 d
constexpr double kRoughnessOfBore = 1e-4;      // 5.1.3.2: Ra of the upstream face under 1e-4 d

std::string flangeFacingWords(std::string_view facing) {
  if (facing == FlangeFacing::kRaised) return "RF, raised face";
  if (facing == FlangeFacing::kRingJoint) return "RTJ, ring-type joint";
  if (facing == FlangeFacing::kFlat) return "FF, flat face";
  return orNotStated(std::string(facing));
}

// The plate as it is bought: the flange, the plate, the bore with its
// tolerance and the requirements of ISO 5167-2 5.1 at this bore and pipe.
DataSheetSection purchase(const CaseResult& r, const Shown& u, Filler& f) {
  const SizingCase& c = r.sizing;
  const SheetInputs& sheet = c.sheet;
  DataSheetSection s{std::string(sheettitle::kPurchase), {}, {}};
  const std::string rating = sheet.flangeRating <= 0      ? std::string(kNotStated)
                             : sheet.flangeRating == 150 ? "CLASS 150"
                                                         : "ASME B16.36 CLASS " + std::to_string(sheet.flangeRating);
  add(s, "Flange rating", rating);
  add(s, "Flange facing", flangeFacingWords(sheet.flangeFacing));
  add(s, "Flange material", orNotStated(sheet.flangeMaterial));
  add(s, "Plate type", orNotStated(sheet.plateType));
  add(s, "Plate material", c.plateMaterial);
  const std::string_view diameter = unitName(u.diameter);
  const IsoDataSheet* isoSheet = r.dataSheet();
  const PlateThickness t = isoSheet ? isoSheet->thickness
                                    : iso5167PlateThickness(givenOrFieldSi(c.given.pipeId, c.pipeIdIn, Unit::kInch));
  const auto small = [&](std::string_view label, double m) {
    return f.computed(label, fromSi(m, u.diameter), Quantity::kSmallLength);
  };
  if (sheet.plateThickness.given()) {
    const Unit unit = sheetUnitOf(sheet.plateThickness, u.diameter);
    add(s, "Plate thickness E",
        sheetNumberText(f, "Plate thickness E", sheet.plateThickness, unit, Quantity::kSmallLength), unitName(unit));
  }
  add(s, "Plate thickness E allowed (5.1.5)", "e to " + small("Plate thickness E allowed", t.plateMaxM), diameter);
  add(s, "Orifice thickness e (5.1.5)",
      small("Orifice thickness e", t.orificeMinM) + " to " + small("Orifice thickness e", t.orificeMaxM), diameter);
  const double boreM = boreM68Of(r);
  add(s, atReference("Bore d", u), boreText(r, u, f, "Bore d"), diameter);
  add(s, "Bore tolerance 0.05 %, cylindrical (5.1.8.3)", "+-" + small("Bore tolerance", kBoreTolerance * boreM), diameter);
  add(s, "Upstream edge sharp, radius (5.1.7.2)", "<= " + small("Upstream edge radius", kEdgeRadiusOfBore * boreM),
      diameter);
  add(s, "Upstream face, flat (5.1.3.1)", "slope < 0.5", kPercent);
  add(s, "Upstream face roughness Ra (5.1.3.2)", "< " + small("Upstream face roughness", kRoughnessOfBore * boreM),
      diameter);
  // The bevel: needed where the plate is thicker than the orifice (E > e);
  // a plate chosen within e's range can be left square through.
  if (!sheet.plateThickness.given()) {
    add(s, "Bevel, downstream, where E > e (5.1.6)", "45 +- 15", "DEG");
  } else if (toSi(sheet.plateThickness.value, sheet.plateThickness.unit) > t.orificeMaxM) {
    add(s, "Bevel, downstream, required: E > e (5.1.6)", "45 +- 15", "DEG");
  } else {
    add(s, "Bevel, downstream (5.1.6)", "none: e = E");
  }
  if (sheet.drainHole.given()) {
    const Unit unit = sheetUnitOf(sheet.drainHole, u.diameter);
    add(s, "Drain or vent hole, not corrected for",
        sheetNumberText(f, "Drain or vent hole", sheet.drainHole, unit, Quantity::kSmallLength), unitName(unit));
  }
  return s;
}

DataSheetSection pipe(const SizingCase& c, const Shown& u, Filler& f) {
  DataSheetSection s{std::string(sheettitle::kPipe), {}, {}};
  add(s, "Nominal pipe size NPS", f.plain("Nominal pipe size NPS", c.nominalPipeSizeIn), "INCHES");
  if (const std::optional<int> dn = dnOfNps(c.nominalPipeSizeIn)) add(s, "Nominal diameter", "DN " + std::to_string(*dn));
  if (hasNamedSchedule(c)) {
    add(s, "Schedule", c.pipeScheduleName);
  } else {
    add(s, "Schedule", f.plain("Schedule", c.pipeSchedule));
  }
  // The I.D. as given, or as the pipe table gives it (as the table states it in inches).
  addShown(s, f, atReference("Internal diameter D", u), c.pipeIdIn, c.given.pipeId, Unit::kInch, u.diameter,
           Quantity::kDiameter, true);
  add(s, "Pipe material", c.pipeMaterial.empty() ? std::string(PlateMaterial::kCarbonSteel) : c.pipeMaterial);
  return s;
}

// The ISO answer's label, by option.
constexpr std::array<std::string_view, 3> kIsoAnswerLabels{"ISO bore", "ISO mass flow",
                                                           "ISO maximum differential"};

void addSheetQuantities(DataSheetSection& s, const IsoDataSheet& sheet, const SizingCase& c, const Shown& u,
                        Filler& f) {
  if (sheet.uncertaintyDefined) {
    add(s, "Combined flow uncertainty", f.percent("Combined flow uncertainty", sheet.combinedUncertaintyPct), kPercent);
    add(s, "Uncertainty counts", sheet.uncertaintyBasis);
  } else {
    add(s, "Combined flow uncertainty", std::string(kNotDefined));
  }
  addSi(s, f, "Pressure loss at maximum flow", sheet.pressureLossPa, u.differential, Quantity::kDifferential);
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
  const std::string_view label = kIsoAnswerLabels[static_cast<std::size_t>(c.option >= 1 && c.option <= 3 ? c.option - 1 : 0)];
  switch (c.option) {
    case CalcOption::kMaxFlow: addSi(s, f, label, massFlowKgS, u.massFlow, Quantity::kFlow); break;
    case CalcOption::kDiffPressure: addSi(s, f, label, diffPa, u.differential, Quantity::kDifferential); break;
    default: addSi(s, f, atReference(label, u), boreM68, u.diameter, Quantity::kDiameter); break;
  }
}

// The ISO 5167-2 method's own section.
DataSheetSection isoMethod(const CaseResult& r, const Shown& u, Filler& f, std::vector<std::string>& warnings) {
  const SizingCase& c = r.sizing;
  DataSheetSection s{std::string(sheettitle::kIso), {}, {}};
  const IsoSolution& m = r.iso;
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
  if (a.sheet.uncertaintyDefined) {
    add(s, "Uncertainty of C", f.percent("Uncertainty of C", a.cUncertaintyPct), kPercent);
    if (!isLiquid(c)) add(s, "Uncertainty of epsilon", f.percent("Uncertainty of epsilon", a.epsilonUncertaintyPct), kPercent);
    add(s, "Uncertainty of the flow (C, epsilon)", f.percent("Uncertainty of the flow", a.uncertaintyPct), kPercent);
  } else {
    // The standard states no uncertainty outside its limits of use.
    add(s, "Uncertainty of the flow (C, epsilon)", std::string(kNotDefined));
  }
  addSheetQuantities(s, a.sheet, c, u, f);
  return s;
}

// The cross-check of a seed method's result.
DataSheetSection isoCheck(const CaseResult& r, const Shown& u, Filler& f, std::vector<std::string>& warnings,
                          std::vector<std::string>& notes) {
  const SizingCase& c = r.sizing;
  const IsoSolution& iso = r.iso;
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
      add(s, "Status", "not checked: " + iso.statusText);
      warnings.push_back("ISO 5167-2 not checked: " + iso.statusText);
      break;
  }
  if (!iso.answer) return s;
  const IsoAnswer& v = *iso.answer;
  addIsoAnswer(s, c, toSi(v.result, Unit::kInch), toSi(v.result, Unit::kLbHr), toSi(v.result, Unit::kInWc), u, f);
  add(s, "Flow deviation of the method's answer", f.signedPercent("Flow deviation of the method's answer", v.flowDeviationPct),
      kPercent);
  add(s, "Discharge coefficient C", f.computed("ISO discharge coefficient C", v.dischargeC, Quantity::kCoefficient));
  add(s, "Expansibility factor epsilon", f.computed("ISO expansibility factor epsilon", v.epsilon, Quantity::kCoefficient));
  add(s, "Reynolds ReD at maximum flow (ISO 5167-2)", f.computed("ISO Reynolds number ReD", v.reynoldsD, Quantity::kReynolds));
  add(s, "Diameter ratio beta", f.computed("ISO diameter ratio beta", v.beta, Quantity::kCoefficient));
  add(s, "Uncertainty of C", f.percent("Uncertainty of C", v.cUncertaintyPct), kPercent);
  if (!isLiquid(c)) add(s, "Uncertainty of epsilon", f.percent("Uncertainty of epsilon", v.epsilonUncertaintyPct), kPercent);
  add(s, "Uncertainty of the flow (C, epsilon)", f.percent("Uncertainty of the flow", v.uncertaintyPct), kPercent);
  addSheetQuantities(s, v.sheet, c, u, f);
  return s;
}

// The words of a differential unit, for the note; to add a unit: a case here.
std::string differentialWords(Unit unit) {
  switch (unit) {
    case Unit::kInWc: return "inches of water at 60 DEG F";
    case Unit::kMmH2O: return "millimetres of water (9.80665 PA each)";
    default: return std::string(unitName(unit));
  }
}

constexpr double kPaPerKgfCm2 = 98066.5;  // exact: 1 kgf/cm2

// The program's atmosphere in the sheet's pressure unit: "14.696 PSIA".
std::string atmosphereWords(Unit pressure, Filler& f) {
  switch (pressure) {
    case Unit::kPsig: case Unit::kPsia: return "14.696 PSIA";
    case Unit::kBarg: case Unit::kBara: return f.computed("atmosphere", factors::kAtmospherePa / 1e5, Quantity::kPressure) + " BARA";
    case Unit::kKpag: case Unit::kKpaa: return f.computed("atmosphere", factors::kAtmospherePa / 1e3, Quantity::kPressure) + " KPAA";
    case Unit::kMpag: return f.computed("atmosphere", factors::kAtmospherePa / 1e6, Quantity::kPressure) + " MPAA";
    default: return f.computed("atmosphere", factors::kAtmospherePa / kPaPerKgfCm2, Quantity::kPressure) + " KG/CM2 A";
  }
}

bool gaugeUnit(Unit pressure) {
  return pressure == Unit::kPsig || pressure == Unit::kBarg || pressure == Unit::kKpag || pressure == Unit::kMpag ||
         pressure == Unit::kKgCm2g;
}

DataSheetSection notesSection(const SizingCase& c, const Shown& u, Filler& f, const std::vector<std::string>& extra) {
  DataSheetSection s{std::string(sheettitle::kNotes), {}, {}};
  std::vector<std::string> notes = extra;
  notes.push_back("The bore and the pipe I.D. are stated at the reference temperature, " +
                  std::string(referenceTemperature(u)) + ".");
  if (const StandardVolume* volume = standardVolumeOf(u.flow); isGasOrVapor(c) && volume) {
    notes.push_back(std::string(volume->volumeWords) + " (" + std::string(unitName(u.flow)) + ") at " +
                    std::string(u.si ? volume->conditionsSi : volume->conditionsUs) +
                    "; the base density is at the same conditions.");
  }
  const std::string pressureWords = gaugeUnit(u.pressure)
                                        ? "pressures gauge (" + std::string(unitName(u.pressure)) + "), with " +
                                              atmosphereWords(u.pressure, f) + " atmospheric"
                                        : "pressures absolute (" + std::string(unitName(u.pressure)) + ")";
  notes.push_back("Differentials in " + differentialWords(u.differential) + "; " + pressureWords + ".");
  notes.push_back("The flow goes as the square root of the differential: extract the root once, in the transmitter "
                  "or in the system, not in both.");
  if (c.method == CalcMethod::kIso5167) {
    notes.push_back("ISO 5167-2 method: no drain-hole correction; plate deflection not checked.");
  }
  for (std::size_t i = 0; i < notes.size(); ++i) add(s, std::to_string(i + 1) + ".", notes[i]);
  return s;
}

std::optional<DataSheetPlot> plotOf(const CaseResult& r, const Shown& u) {
  const SizingCase& c = r.sizing;
  const IsoAnswer* a = methodAnswer(r);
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
  if (a && a->sheet.uncertaintyDefined) {
    plot.uncertaintyPct = a->sheet.combinedUncertaintyPct > 0 ? a->sheet.combinedUncertaintyPct : a->uncertaintyPct;
  }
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
  sheet.sections.push_back(instrument(computed, units, f));
  sheet.sections.push_back(primaryElement(computed, units, f));
  sheet.sections.push_back(purchase(computed, units, f));
  sheet.sections.push_back(pipe(c, units, f));
  sheet.sections.push_back(c.method == CalcMethod::kIso5167 ? isoMethod(computed, units, f, sheet.warnings)
                                            : isoCheck(computed, units, f, sheet.warnings, notes));
  // Every warning of the row, as its warnings column words it.
  for (const CaseWarning& warning : computed.warnings) sheet.warnings.push_back(caseWarningLine(c, warning));
  sheet.sections.push_back(notesSection(c, units, f, notes));
  sheet.plot = plotOf(computed, units);
  sheet.remarks = c.sheet.notes;
  if (context.revisions) {
    sheet.revisions = *context.revisions;
  } else if (std::optional<DataSheetRevision> own = revisionOf(c.sheet, context.calculatedAt)) {
    sheet.revisions.push_back(std::move(*own));
  }
  return sheet;
}

}  // namespace orifice
