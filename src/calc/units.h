// Unit constants shared by the dialogs, the density and the calculations.
// All single precision, as the formulas use them.
#pragma once

namespace orifice {

// Added to a gauge pressure in psig to give psia.
inline constexpr float kAtmospherePsia = 14.696f;
// Added to degrees Fahrenheit to give degrees Rankine.
inline constexpr float kRankineOffsetF = 459.67f;
// 1 / R, with R = 10.7316 psia ft3 / (lb-mole deg R): density = P MW / (Z R T).
inline constexpr float kInverseGasConstant = 0.0931835f;
// lb-moles per standard cubic foot (60 deg F, 14.7 psia): base density = MW x this.
inline constexpr float kLbMolePerStdFt3 = 0.002635185f;
// Standard cubic feet per lb-mole (60 deg F, 14.7 psia): MW = base density x this.
inline constexpr float kStdFt3PerLbMole = 379.48f;

}  // namespace orifice
