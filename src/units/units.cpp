#include "units/units.h"

#include <algorithm>
#include <string>

#include "text/ascii.h"

namespace orifice {
namespace {
constexpr double kPaPerPsi = 6894.757293168;
constexpr double kAtmPa = 14.696 * kPaPerPsi;
constexpr double kKmolPerScf = 0.45359237 / 379.48;
constexpr UnitRow kUnits[] = {
    {Unit::kPsig, Quantity::kPressure, "psig", "PSIG", false, FlowKind::kNone, kPaPerPsi, kAtmPa},
    {Unit::kPsia, Quantity::kPressure, "psia", "PSIA", false, FlowKind::kNone, kPaPerPsi, 0},
    {Unit::kBarg, Quantity::kPressure, "barg", "BARG", true, FlowKind::kNone, 1e5, kAtmPa},
    {Unit::kBara, Quantity::kPressure, "bara", "BARA", true, FlowKind::kNone, 1e5, 0},
    {Unit::kKpag, Quantity::kPressure, "kpag", "KPAG", true, FlowKind::kNone, 1e3, kAtmPa},
    {Unit::kKpaa, Quantity::kPressure, "kpaa", "KPAA", true, FlowKind::kNone, 1e3, 0},
    {Unit::kMpag, Quantity::kPressure, "mpag", "MPAG", true, FlowKind::kNone, 1e6, kAtmPa},
    {Unit::kKgCm2g, Quantity::kPressure, "kgcm2g", "KG/CM2G", true, FlowKind::kNone, 98066.5, kAtmPa},
    {Unit::kDegF, Quantity::kTemperature, "f", "DEG F", false, FlowKind::kNone, 1 / 1.8, 273.15 - 32 / 1.8},
    {Unit::kDegC, Quantity::kTemperature, "c", "DEG C", true, FlowKind::kNone, 1, 273.15},
    {Unit::kKelvin, Quantity::kTemperature, "k", "K", true, FlowKind::kNone, 1, 0},
    {Unit::kCp, Quantity::kViscosity, "cp", "CP", false, FlowKind::kNone, 1e-3, 0},
    {Unit::kMPaS, Quantity::kViscosity, "mpas", "MPA.S", true, FlowKind::kNone, 1e-3, 0},
    {Unit::kPaS, Quantity::kViscosity, "pas", "PA.S", true, FlowKind::kNone, 1, 0},
    {Unit::kInch, Quantity::kDiameter, "in", "INCHES", false, FlowKind::kNone, 0.0254, 0},
    {Unit::kMm, Quantity::kDiameter, "mm", "MM", true, FlowKind::kNone, 0.001, 0},
    {Unit::kInWc, Quantity::kDifferential, "inwc", "INCHES W.C.", false, FlowKind::kNone, 248.84, 0},
    {Unit::kMbar, Quantity::kDifferential, "mbar", "MBAR", true, FlowKind::kNone, 100, 0},
    {Unit::kKPaDiff, Quantity::kDifferential, "kpa", "KPA", true, FlowKind::kNone, 1000, 0},
    {Unit::kPaDiff, Quantity::kDifferential, "pa", "PA", true, FlowKind::kNone, 1, 0},
    {Unit::kMmH2O, Quantity::kDifferential, "mmh2o", "MMH2O", true, FlowKind::kNone, 9.80665, 0},
    {Unit::kLbFt3, Quantity::kDensity, "lbft3", "LB/FT3", false, FlowKind::kNone, 0.45359237 / 0.028316846592, 0},
    {Unit::kKgM3, Quantity::kDensity, "kgm3", "KG/M3", true, FlowKind::kNone, 1, 0},
    {Unit::kGpm, Quantity::kFlow, "GPM", "GPM", false, FlowKind::kLiquidVolume, 0.003785411784 / 60, 0},
    {Unit::kScfh, Quantity::kFlow, "SCFH", "SCFH", false, FlowKind::kStandardVolume, kKmolPerScf / 3600, 0},
    {Unit::kScfd, Quantity::kFlow, "SCFD", "SCFD", false, FlowKind::kStandardVolume, kKmolPerScf / 86400, 0},
    {Unit::kLbHr, Quantity::kFlow, "#/HR", "#/HR", false, FlowKind::kMass, 0.45359237 / 3600, 0},
    {Unit::kKgH, Quantity::kFlow, "KG/H", "KG/H", true, FlowKind::kMass, 1.0 / 3600, 0},
    {Unit::kKgS, Quantity::kFlow, "KG/S", "KG/S", true, FlowKind::kMass, 1, 0},
    {Unit::kTH, Quantity::kFlow, "T/H", "T/H", true, FlowKind::kMass, 1000.0 / 3600, 0},
    {Unit::kNm3H, Quantity::kFlow, "NM3/H", "NM3/H", true, FlowKind::kStandardVolume, 1 / 22.413969545 / 3600, 0},
    {Unit::kSm3H, Quantity::kFlow, "SM3/H", "SM3/H", true, FlowKind::kStandardVolume, 1 / 23.644830036 / 3600, 0},
    {Unit::kSm3D, Quantity::kFlow, "SM3/D", "SM3/D", true, FlowKind::kStandardVolume, 1 / 23.644830036 / 86400, 0},
    {Unit::kMmscfd, Quantity::kFlow, "MMSCFD", "MMSCFD", false, FlowKind::kStandardVolume, 1e6 * kKmolPerScf / 86400, 0},
    {Unit::kM3H, Quantity::kFlow, "M3/H", "M3/H", true, FlowKind::kLiquidVolume, 1.0 / 3600, 0},
    {Unit::kLMin, Quantity::kFlow, "L/MIN", "L/MIN", true, FlowKind::kLiquidVolume, 0.001 / 60, 0},
};
}  // namespace

std::span<const UnitRow> unitTable() { return kUnits; }
const UnitRow& unitRow(Unit unit) { return kUnits[static_cast<std::size_t>(unit) - 1]; }
double toSi(double value, Unit unit) { return value * unitRow(unit).toSiScale + unitRow(unit).toSiOffset; }
double fromSi(double si, Unit unit) { return (si - unitRow(unit).toSiOffset) / unitRow(unit).toSiScale; }
bool convertible(Unit from, Unit to) {
  if (from == Unit::kNone || to == Unit::kNone) return false;
  return unitRow(from).quantity == unitRow(to).quantity && unitRow(from).flowKind == unitRow(to).flowKind;
}
double convertUnits(double value, Unit from, Unit to) { return from == to ? value : fromSi(toSi(value, from), to); }
std::optional<Unit> unitWithSuffix(Quantity quantity, std::string_view suffix) {
  for (const UnitRow& row : kUnits) {
    if (row.quantity == quantity && equalsIgnoringCase(row.suffix, suffix)) return row.unit;
  }
  return std::nullopt;
}
std::optional<Unit> flowUnitNamed(std::string_view text) {
  std::string squeezed;
  for (char c : text) if (c != ' ' && c != '\t') squeezed += c;
  for (const UnitRow& row : kUnits) {
    if (row.quantity == Quantity::kFlow && equalsIgnoringCase(row.name, squeezed)) return row.unit;
  }
  return std::nullopt;
}

}  // namespace orifice
