// AGA Report No. 8 Part 1 (2017), the DETAIL characterization method: the
// compressibility factor, density, molar mass, heat capacities, speed of sound
// and isentropic exponent of natural gas from pressure, temperature and the
// molar composition of its 21 components; and the report's ranges of use.
//
// The equations take the report's own units: pressure in kPa, molar density
// in mol/L (= kmol/m3), temperature in K, molar mass in g/mol, R = 8.31451
// J/(mol K); aga8State and aga8BaseConditions take and give SI (Pa, K, kg/m3).
// The equation names are those of the report's DETAIL section: the mixture
// parameters K, U, G, Q and F, the second virial coefficient B and the
// coefficients C*_n, the equation of state for Z, and the thermodynamic
// relations for the derived properties. The coefficients are
// properties/aga8_coefficients.h.
//
// No phase boundary is located (as in the report): a state below the gas's dew
// point gives a metastable vapour. The ranges are checked by aga8Range.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "properties/aga8_coefficients.h"
#include "properties/property_status.h"

namespace orifice::aga8 {

// The molar gas constant of the report, J/(mol K).
inline constexpr double kGasConstantJMolK = 8.31451;

// Mole fractions of the 21 components, in the order of kAga8Components
// (methane at [0], argon at [20]).
using Composition = std::array<double, kComponentCount>;

// The component whose name is `name` (case ignored; the names of
// aga8-components: "Methane", "Carbon Dioxide", "I-Butane", ...), 0 to 20, or
// -1 when the DETAIL characterization has no such component.
int componentIndex(std::string_view name);

// Molar mass of the mixture, M = sum x_i M_i, g/mol (M_i of Table 5).
// Worked value: the report's check gas gives 20.54333051 g/mol.
double molarMassGMol(const Composition& x);

// The composition-dependent terms of the DETAIL equation, worked out once per
// composition (x only, no temperature or density):
//   K^5 = (sum x_i K_i^(5/2))^2 + 2 sum_i sum_j>i x_i x_j (K*_ij^5 - 1)(K_i K_j)^(5/2)   (size)
//   U^5 = (sum x_i E_i^(5/2))^2 + 2 sum_i sum_j>i x_i x_j (U*_ij^5 - 1)(E_i E_j)^(5/2)   (energy)
//   G   = sum x_i G_i + 2 sum_i sum_j>i x_i x_j (G*_ij - 1)(G_i + G_j)/2                (orientation)
//   Q   = sum x_i Q_i,   F = sum x_i^2 F_i                                               (quadrupole, high T)
//   B*_n (n = 1..18) = sum_i sum_j x_i x_j a_n E_ij^u_n (K_i K_j)^(3/2) B*_nij, with
//     E_ij = E*_ij (E_i E_j)^(1/2), G_ij = G*_ij (G_i + G_j)/2 and
//     B*_nij = (G_ij + 1 - g_n)^g_n (Q_i Q_j + 1 - q_n)^q_n (F_i^(1/2) F_j^(1/2) + 1 - f_n)^f_n
//              (S_i S_j + 1 - s_n)^s_n (W_i W_j + 1 - w_n)^w_n;
//     the second virial coefficient is B = sum_n=1..18 B*_n T^-u_n (L/mol);
//   C*_n (n = 13..58) = a_n (G + 1 - g_n)^g_n (Q^2 + 1 - q_n)^q_n (F + 1 - f_n)^f_n U^u_n.
// Worked value: pure methane has K^3 = K_1^3 = 0.4619255^3 = 0.09856336 L/mol,
// U = E_1 = 151.3183 K and G = Q = F = 0.
// REQUIRES: x is a composition (no fraction below 0; they add up to 1).
struct Mixture {
  Composition x{};
  double molarMassGMol = 0;
  double k3 = 0;  // K^3, (L/mol): the reduced density is K^3 D
  double u = 0;
  double g = 0;
  double q = 0;
  double f = 0;
  std::array<double, 18> bStar{};      // B*_n at [n - 1], L/mol before T^-u_n
  std::array<double, kTermCount> cStar{};  // C*_n at [n - 1] (0 for n < 13)
};
Mixture mixture(const Composition& x);

// The equation of state for Z, from temperature and molar density:
//   Z = 1 + B D - K^3 D sum_n=13..18 C*_n T^-u_n
//         + sum_n=13..58 C*_n T^-u_n (b_n - c_n k_n D_r^k_n) D_r^b_n exp(-c_n D_r^k_n),
//   D_r = K^3 D,  c_n = 1 where k_n is not 0 (else 0),
// and p = Z D R T (kPa, with D in mol/L). The residual Helmholtz energy it
// comes from, a_r / RT = B D - K^3 D sum_13..18 C*_n T^-u_n
// + sum_13..58 C*_n T^-u_n D_r^b_n exp(-c_n D_r^k_n), gives the derivatives
// below. Worked value: the check gas at 400 K and 12.80792403648801 mol/L
// gives Z = 1.173801364147326 and p = 50000 kPa.
struct EquationOfState {
  double pressureKpa = 0;
  double z = 0;
  double dPdDKpaLMol = 0;     // (dp/dD)_T, kPa/(mol/L)
  double d2PdD2 = 0;          // (d2p/dD2)_T, kPa/(mol/L)^2
  double dPdTKpaK = 0;        // (dp/dT)_D, kPa/K
  double residualCvJMolK = 0;  // -T (d2 a_r / dT2)_D, J/(mol K)
};
EquationOfState equationOfState(const Mixture& m, double temperatureK, double molarDensityMolL);

// The ideal-gas isobaric heat capacity, J/(mol K), from the terms of Table 7:
//   Cp0 / R = sum x_i [ n0_i3 + sum_k=4,6 n0_ik (th/sinh th)^2 + sum_k=5,7 n0_ik (th/cosh th)^2 ],
//   th = theta0_ik / T.
// Worked value: methane at 300 K gives 35.77663 J/(mol K).
double idealGasCpJMolK(const Composition& x, double temperatureK);

// Every property of one state from temperature and molar density:
//   Cv = Cv0 + Cv_r with Cv0 = Cp0 - R;  Cp = Cv + T (dp/dT)^2 / (D^2 dp/dD);
//   w = sqrt(1000 (Cp/Cv) (dp/dD) / M) m/s;  mu_JT = (T (dp/dT) / (D dp/dD) - 1) / (Cp D) K/kPa;
//   kappa = w^2 M / (1000 R T Z)  (the isentropic exponent, -(v/p)(dp/dv)_s).
// Worked value: the report's check values (the table of the README, 400 K and
// 50000 kPa): Cv 39.12076154430332, Cp 58.54617672380667 J/(mol K),
// w 712.6393684057903 m/s, kappa 2.672509225184606.
struct State {
  double temperatureK = 0;
  double molarDensityMolL = 0;
  double pressureKpa = 0;
  double z = 0;
  double molarMassGMol = 0;
  double densityKgM3 = 0;  // D M: mol/L times g/mol is kg/m3
  double dPdDKpaLMol = 0;
  double d2PdD2 = 0;
  double dPdTKpaK = 0;
  double cvJMolK = 0;
  double cpJMolK = 0;
  double speedOfSoundMS = 0;
  double jouleThomsonKPerKpa = 0;
  double isentropicExponent = 0;
};
State properties(const Mixture& m, double temperatureK, double molarDensityMolL);

// The report's density solver: the molar density at which the equation of
// state gives p at T. Newton's method on ln p as a function of ln(1/D) from the
// ideal-gas density, as the report's reference code iterates, stopping when a
// step moves ln(1/D) by less than kDensityTolerance; at most kDensityPasses
// steps. A step that leaves the equation's sensible range (1/D outside
// exp(-7) to exp(100) L/mol) or the cap reached is kNoConvergence, with the
// ideal-gas density. Worked value: the check gas at 400 K and 50000 kPa gives
// 12.80792403648801 mol/L.
inline constexpr double kDensityTolerance = 1e-12;
inline constexpr int kDensityPasses = 50;
struct DensitySolution {
  Status status;        // kOk, kNoConvergence or kNotPositive
  double molarDensityMolL = 0;  // meaningful when the status is ok
  int passes = 0;
};
DensitySolution molarDensity(const Mixture& m, double pressureKpa, double temperatureK);

// The ranges of use of the report (Table 1 of its part 1, "Range of gas
// characteristics", and the pressure and temperature of its regions of
// uncertainty), in the report's US units and their SI values:
//   normal range:   0 < p <= 1750 psia (12.066 MPa), 17 to 143 deg F (264.82 to 334.82 K),
//                   composition (mole %) within the "normal" column of kRangeRows;
//   extended range: 0 < p <= 40000 psia (275.79 MPa), -200 to 400 deg F (144.26 to 477.59 K),
//                   composition within the "extended" column.
// A composition limit applies to the sum of the components of its row (butanes,
// pentanes, hexanes plus). Water and the hexanes plus end their extended range
// at the dew point, which is not located here: above their normal range they
// are warned of, never refused.
inline constexpr double kNormalPressureHighPsia = 1750;
inline constexpr double kExtendedPressureHighPsia = 40000;
inline constexpr double kNormalTemperatureLowF = 17;
inline constexpr double kNormalTemperatureHighF = 143;
inline constexpr double kExtendedTemperatureLowF = -200;
inline constexpr double kExtendedTemperatureHighF = 400;

// One row of the composition ranges: its name, the components it sums
// (1-based indices of kAga8Components, 0 ends the list) and its upper limits in
// mole percent (the lower limit is 0 everywhere; a limit of 100 is no limit;
// kDewPoint means "up to the dew point", not checked). To add a row: one line
// here, with its components and the report's limits.
inline constexpr double kDewPoint = -1;
struct RangeRow {
  std::string_view name;
  std::array<int, 5> components;
  double normalHighPercent;
  double extendedHighPercent;
};
inline constexpr std::array<RangeRow, 15> kRangeRows{{
    {"methane", {1, 0, 0, 0, 0}, 100, 100},
    {"nitrogen", {2, 0, 0, 0, 0}, 50, 100},
    {"carbon dioxide", {3, 0, 0, 0, 0}, 30, 100},
    {"ethane", {4, 0, 0, 0, 0}, 10, 100},
    {"propane", {5, 0, 0, 0, 0}, 4, 12},
    {"butanes", {6, 7, 0, 0, 0}, 1, 6},
    {"pentanes", {8, 9, 0, 0, 0}, 0.3, 4},
    {"hexanes plus", {10, 11, 12, 13, 14}, 0.2, kDewPoint},
    {"hydrogen", {15, 0, 0, 0, 0}, 10, 100},
    {"oxygen", {16, 0, 0, 0, 0}, 0, 21},
    {"carbon monoxide", {17, 0, 0, 0, 0}, 3, 3},
    {"water", {18, 0, 0, 0, 0}, 0.05, kDewPoint},
    {"hydrogen sulfide", {19, 0, 0, 0, 0}, 0.02, 100},
    {"helium", {20, 0, 0, 0, 0}, 0.2, 3},
    {"argon", {21, 0, 0, 0, 0}, 0, 1},
}};
// The normal range's lower limit of methane, mole percent (the only lower limit above 0).
inline constexpr double kNormalMethaneLowPercent = 45;

// The ranges checked for a state: ok within the normal range; kOutsideNormalRange
// (a warning, the values stand) naming everything outside it, as
// "AGA-8 normal range: pressure above 1750 psia; helium above 0.2 %"; and
// kOutsideRange (refused) naming everything outside the extended range, as
// "outside the AGA-8 range: temperature above 400 deg F". A pressure or
// temperature not above 0 is kNotPositive.
Status checkRange(const Composition& x, double pressurePa, double temperatureK);

// A composition from mole fractions (or percentages: any positive total is
// normalised to 1): kBadComposition when a fraction is below 0 or not finite,
// or the total is not above 0.
struct CompositionResult {
  Status status;
  Composition x{};
};
CompositionResult normalised(const Composition& amounts);

// Everything at one flowing state, SI in and out: the range check, the density
// solver and the properties. A refused state (kOutsideRange, kNotPositive,
// kNoConvergence, also for a state whose properties are not all finite and
// positive) has no values; a warned one has them.
struct Result {
  Status status;
  State state;
};
Result atPressureTemperature(const Composition& x, double pressurePa, double temperatureK);

// The base compressibility and density at a flow unit's standard conditions
// (the report's equations at the base state; no range check, the base states
// of the flow units are within the normal range).
// Worked value: pure methane at 288.15 K and 101325 Pa gives Z = 0.9980243 and
// 0.6798386 kg/m3.
struct Base {
  Status status;
  double z = 0;
  double densityKgM3 = 0;
};
Base baseConditions(const Mixture& m, double basePressurePa, double baseTemperatureK);

}  // namespace orifice::aga8
