// The seed methods' unit constants, in single precision as they compute, shared
// by the dialogs, the density, the steam correlation and the calculations, and
// the conversions of the ISO 5167-2 check. The manual page states them; the
// table kConventions (units/conventions.h) holds the figures it quotes.
#pragma once

#include "units/units.h"

namespace orifice {

// Added to a gauge pressure in psig to give psia.
inline constexpr float kAtmospherePsia = 14.696f;
// Standard atmospheres per psi, 1 / 14.696, as the steam correlation and the
// mixture's equation of state take a gauge pressure to atmospheres.
inline constexpr float kAtmPerPsi = 0.06804573f;
// Added to degrees Fahrenheit to give degrees Rankine.
inline constexpr float kRankineOffsetF = 459.67f;
// 1 / R, with R = 10.7316 psia ft3 / (lb-mole deg R): density = P MW / (Z R T).
inline constexpr float kInverseGasConstant = 0.0931835f;
// lb-moles per standard cubic foot, 1 / 379.48: base density = MW x this.
inline constexpr float kLbMolePerStdFt3 = 0.002635185f;
// Standard cubic feet per lb-mole: MW = base density x this. 379.48 is the
// volume of a pound-mole of ideal gas at 60 deg F and 14.696 psia
// (10.7316 x 519.67 / 14.696); at 14.7 psia it would be 379.38.
inline constexpr float kStdFt3PerLbMole = 379.48f;
// The pressure at which the two factors above hold.
inline constexpr float kMolarVolumePressurePsia = 14.696f;
// The standard conditions of SCFH, SCFD and the base density as the screens
// and the sheet name them ("BASE IS 60 DEG. F & 14.7 PSIA"); the factors
// above are those of 14.696 psia, 0.03 % apart.
inline constexpr float kStandardTemperatureF = 60.0f;
inline constexpr float kStandardPressurePsia = 14.7f;
// Inches of water per psi, in the expansion factor Y1 (water near 60 deg F).
inline constexpr float kInWcPerPsi = 27.7f;
// The plate's reference temperature: the thermal correction Fa is 1 there, and
// the bore is stated at it.
inline constexpr float kPlateReferenceTemperatureF = 68.0f;

// The case's units to SI, in double precision, for the ISO 5167-2 check:
// the factors of the units table (units/units.h).
namespace si {
inline constexpr double kMetrePerInch = factors::kMPerInch;
// The density factor to ten significant figures, as the cross-check has always
// taken it (the table's is 16.01846337396...; the two differ by 2e-10 relative).
inline constexpr double kKgM3PerLbFt3 = 16.01846337;
inline constexpr double kPaSPerCp = factors::kPaSPerCp;
inline constexpr double kAtmospherePsia = factors::kAtmospherePsia;  // kAtmospherePsia, exactly
inline constexpr double kPaPerPsi = factors::kPaPerPsi;
inline constexpr double kPaPerInWc = factors::kPaPerInWc;  // one inch of water at 60 deg F
inline constexpr double kKgSPerLbHr = factors::kKgPerLb / factors::kSecondsPerHour;
}  // namespace si

}  // namespace orifice
