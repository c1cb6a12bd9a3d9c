// The table of units: quantity, column suffix, name, kind and factor to SI.
#include "units/units.h"

#include <array>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <string>

#include "text/ascii.h"
#include "units/answer_text.h"

namespace orifice {
using namespace factors;
namespace {

using enum Unit;
constexpr Quantity kP = Quantity::kPressure;
constexpr Quantity kT = Quantity::kTemperature;
constexpr Quantity kV = Quantity::kViscosity;
constexpr Quantity kD = Quantity::kDiameter;
constexpr Quantity kDp = Quantity::kDifferential;
constexpr Quantity kRho = Quantity::kDensity;
constexpr Quantity kQ = Quantity::kFlow;
constexpr FlowKind kNotFlow = FlowKind::kNone;
constexpr FlowKind kMassFlow = FlowKind::kMass;
constexpr FlowKind kStdFlow = FlowKind::kStandardVolume;
constexpr FlowKind kLiqFlow = FlowKind::kLiquidVolume;

// kmol in one standard cubic foot (60 °F, 14.696 psia), through the pound-mole.
constexpr double kKmolPerScf = kKmolPerLbmol / kScfPerLbmol;
// °F to K: K = (°F - 32) / 1.8 + 273.15.
constexpr double kKelvinPerDegF = 1.0 / 1.8;
constexpr double kKelvinAtZeroF = kKelvinAtZeroC - 32.0 / 1.8;

// One row per Unit, in the order of the enumeration (checked below). To add a
// unit: add its enumerator to Unit, add its row here at the same place, give
// it its suffix, its name, whether it is SI, its flow kind and the factor to
// the quantity's SI base (Pa absolute, K, Pa s, m, Pa, kg/m3; flows kg/s,
// kmol/s, m3/s), then describe it in docs/units.md and, if it can be typed at a
// question, add its words to the table of unit_words.cpp.
constexpr std::array<UnitRow, 44> kUnits{{
    {kPsig, kP, "psig", "PSIG", false, kNotFlow, kPaPerPsi, kAtmospherePa},
    {kPsia, kP, "psia", "PSIA", false, kNotFlow, kPaPerPsi, 0.0},
    {kBarg, kP, "barg", "BARG", true, kNotFlow, kPaPerBar, kAtmospherePa},
    {kBara, kP, "bara", "BARA", true, kNotFlow, kPaPerBar, 0.0},
    {kKpag, kP, "kpag", "KPAG", true, kNotFlow, 1000.0, kAtmospherePa},
    {kKpaa, kP, "kpaa", "KPAA", true, kNotFlow, 1000.0, 0.0},
    {kMpag, kP, "mpag", "MPAG", true, kNotFlow, 1000000.0, kAtmospherePa},
    {kKgCm2g, kP, "kgcm2g", "KG/CM2G", true, kNotFlow, kPaPerKgfCm2, kAtmospherePa},
    {kKgCm2a, kP, "kgcm2a", "KG/CM2A", true, kNotFlow, kPaPerKgfCm2, 0.0},
    // The standard atmosphere, an absolute unit of its own (not the program's 14.696 psia).
    {kAtm, kP, "atm", "ATM", true, kNotFlow, kPaPerStandardAtmosphere, 0.0},
    {kMbarg, kP, "mbarg", "MBARG", true, kNotFlow, kPaPerMbar, kAtmospherePa},
    {kMbara, kP, "mbara", "MBARA", true, kNotFlow, kPaPerMbar, 0.0},
    {kDegF, kT, "f", "DEG F", false, kNotFlow, kKelvinPerDegF, kKelvinAtZeroF},
    {kDegC, kT, "c", "DEG C", true, kNotFlow, 1.0, kKelvinAtZeroC},
    {kKelvin, kT, "k", "K", true, kNotFlow, 1.0, 0.0},
    {kCp, kV, "cp", "CP", false, kNotFlow, kPaSPerCp, 0.0},
    {kMPaS, kV, "mpas", "MPA.S", true, kNotFlow, kPaSPerCp, 0.0},
    {kPaS, kV, "pas", "PA.S", true, kNotFlow, 1.0, 0.0},
    {kInch, kD, "in", "INCHES", false, kNotFlow, kMPerInch, 0.0},
    {kMm, kD, "mm", "MM", true, kNotFlow, 0.001, 0.0},
    {kInWc, kDp, "inwc", "INCHES W.C.", false, kNotFlow, kPaPerInWc, 0.0},
    {kMbar, kDp, "mbar", "MBAR", true, kNotFlow, kPaPerMbar, 0.0},
    {kKPaDiff, kDp, "kpa", "KPA", true, kNotFlow, 1000.0, 0.0},
    {kPaDiff, kDp, "pa", "PA", true, kNotFlow, 1.0, 0.0},
    {kMmH2O, kDp, "mmh2o", "MMH2O", true, kNotFlow, kPaPerMmH2O, 0.0},
    {kPsid, kDp, "psid", "PSID", false, kNotFlow, kPaPerPsi, 0.0},
    {kLbFt3, kRho, "lbft3", "LB/FT3", false, kNotFlow, kKgM3PerLbFt3, 0.0},
    {kKgM3, kRho, "kgm3", "KG/M3", true, kNotFlow, 1.0, 0.0},
    {kGpm, kQ, "GPM", "GPM", false, kLiqFlow, kM3PerUsGallon / kSecondsPerMinute, 0.0},
    {kScfh, kQ, "SCFH", "SCFH", false, kStdFlow, kKmolPerScf / kSecondsPerHour, 0.0},
    {kScfd, kQ, "SCFD", "SCFD", false, kStdFlow, kKmolPerScf / kSecondsPerDay, 0.0},
    {kMscfh, kQ, "MSCFH", "MSCFH", false, kStdFlow, 1000.0 * kKmolPerScf / kSecondsPerHour, 0.0},
    {kMscfd, kQ, "MSCFD", "MSCFD", false, kStdFlow, 1000.0 * kKmolPerScf / kSecondsPerDay, 0.0},
    {kMmscfh, kQ, "MMSCFH", "MMSCFH", false, kStdFlow, 1000000.0 * kKmolPerScf / kSecondsPerHour, 0.0},
    {kMmscfd, kQ, "MMSCFD", "MMSCFD", false, kStdFlow, 1000000.0 * kKmolPerScf / kSecondsPerDay, 0.0},
    {kLbHr, kQ, "#/HR", "#/HR", false, kMassFlow, kKgPerLb / kSecondsPerHour, 0.0},
    {kKgH, kQ, "KG/H", "KG/H", true, kMassFlow, 1.0 / kSecondsPerHour, 0.0},
    {kKgS, kQ, "KG/S", "KG/S", true, kMassFlow, 1.0, 0.0},
    {kTH, kQ, "T/H", "T/H", true, kMassFlow, 1000.0 / kSecondsPerHour, 0.0},
    {kNm3H, kQ, "NM3/H", "NM3/H", true, kStdFlow, 1.0 / kNm3PerKmol / kSecondsPerHour, 0.0},
    {kSm3H, kQ, "SM3/H", "SM3/H", true, kStdFlow, 1.0 / kSm3PerKmol / kSecondsPerHour, 0.0},
    {kSm3D, kQ, "SM3/D", "SM3/D", true, kStdFlow, 1.0 / kSm3PerKmol / kSecondsPerDay, 0.0},
    {kM3H, kQ, "M3/H", "M3/H", true, kLiqFlow, 1.0 / kSecondsPerHour, 0.0},
    {kLMin, kQ, "L/MIN", "L/MIN", true, kLiqFlow, 0.001 / kSecondsPerMinute, 0.0},
}};

constexpr bool rowsFollowTheEnumeration() {
  for (std::size_t i = 0; i < kUnits.size(); ++i) {
    if (static_cast<std::size_t>(kUnits[i].unit) != i + 1) return false;
  }
  return static_cast<std::size_t>(kLMin) == kUnits.size();
}
static_assert(rowsFollowTheEnumeration(), "kUnits must hold one row per Unit, in enumeration order");

// Never NaN or infinity out: a magnitude beyond the double range (a typed
// 1e308 BARG) clamps to the largest double, NaN becomes 0.
double finite(double value) {
  if (std::isnan(value)) return 0.0;
  if (std::isinf(value)) return value < 0.0 ? -DBL_MAX : DBL_MAX;
  return value;
}

}  // namespace

std::span<const UnitRow> unitTable() { return kUnits; }

const UnitRow& unitRow(Unit unit) {
  // kNone (a broken REQUIRES) falls back to the first row rather than reading
  // outside the table.
  const auto index = static_cast<std::size_t>(unit);
  return index == 0 || index > kUnits.size() ? kUnits[0] : kUnits[index - 1];
}

double toSi(double value, Unit unit) {
  const UnitRow& row = unitRow(unit);
  return finite(value * row.toSiScale + row.toSiOffset);
}

double fromSi(double si, Unit unit) {
  const UnitRow& row = unitRow(unit);
  return finite((si - row.toSiOffset) / row.toSiScale);
}

bool convertible(Unit from, Unit to) {
  if (from == kNone || to == kNone) return false;
  const UnitRow& a = unitRow(from);
  const UnitRow& b = unitRow(to);
  return a.quantity == b.quantity && a.flowKind == b.flowKind;
}

double convertUnits(double value, Unit from, Unit to) {
  if (from == to) return finite(value);
  const UnitRow& a = unitRow(from);
  const UnitRow& b = unitRow(to);
  // Two gauge pressures (or two units without an offset): scales only, so the
  // atmosphere is not added and taken off again.
  if (a.toSiOffset == b.toSiOffset) return finite(finite(value * a.toSiScale) / b.toSiScale);
  return fromSi(toSi(value, from), to);
}

std::optional<Unit> unitWithSuffix(Quantity quantity, std::string_view suffix) {
  for (const UnitRow& row : kUnits) {
    if (row.quantity == quantity && equalsIgnoringCase(row.suffix, suffix)) return row.unit;
  }
  return std::nullopt;
}

namespace {
// Whether text is name once its blanks are taken out and its letters put in
// capitals (compactUpper), without building that text: a flow unit is looked
// up for every row of a batch run.
bool compactlyEquals(std::string_view text, std::string_view name) {
  std::size_t n = 0;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
    if (n == name.size() || asciiUpper(c) != name[n]) return false;
    ++n;
  }
  return n == name.size();
}
}  // namespace

std::optional<Unit> flowUnitNamed(std::string_view text) {
  for (const UnitRow& row : kUnits) {
    if (row.quantity == Quantity::kFlow && compactlyEquals(text, row.name)) return row.unit;
  }
  return std::nullopt;
}

bool siSystemOf(Unit pressureUnit) { return pressureUnit != Unit::kNone && unitRow(pressureUnit).si; }

}  // namespace orifice
