// units/ (pure core, above text/): every quantity the program takes, its units
// and their factors, in one table (docs/units.md).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace orifice {

enum class Quantity : std::uint8_t { kPressure, kTemperature, kViscosity, kDiameter, kDifferential, kDensity, kFlow };
enum class FlowKind : std::uint8_t { kNone, kMass, kStandardVolume, kLiquidVolume };
enum class Unit : std::uint8_t {
  kNone,
  kPsig, kPsia, kBarg, kBara, kKpag, kKpaa, kMpag, kKgCm2g,
  kDegF, kDegC, kKelvin,
  kCp, kMPaS, kPaS,
  kInch, kMm,
  kInWc, kMbar, kKPaDiff, kPaDiff, kMmH2O,
  kLbFt3, kKgM3,
  kGpm, kScfh, kScfd, kLbHr, kKgH, kKgS, kTH, kNm3H, kSm3H, kSm3D, kMmscfd, kM3H, kLMin,
};
struct UnitRow {
  Unit unit;
  Quantity quantity;
  std::string_view suffix;
  std::string_view name;
  bool si;
  FlowKind flowKind;
  double toSiScale;
  double toSiOffset;
};
std::span<const UnitRow> unitTable();
const UnitRow& unitRow(Unit unit);
double toSi(double value, Unit unit);
double fromSi(double si, Unit unit);
bool convertible(Unit from, Unit to);
double convertUnits(double value, Unit from, Unit to);
std::optional<Unit> unitWithSuffix(Quantity quantity, std::string_view suffix);
std::optional<Unit> flowUnitNamed(std::string_view text);

}  // namespace orifice
