// IAPWS-IF97 (IAPWS R7-97(2012), the Industrial Formulation 1997 for the
// Thermodynamic Properties of Water and Steam): regions 1 (liquid), 2 (vapour)
// and 3 (near the critical point), the saturation line of region 4 and the
// boundary between regions 2 and 3; the region of a state from p and T; the
// density, the speed of sound and the isentropic exponent kappa = w^2 rho / p.
//
// The equations take the release's units: pressure in MPa, temperature in K,
// density in kg/m3, specific volume in m3/kg, R = 0.461526 kJ/(kg K); the
// state functions at the end take and give SI (Pa, K, kg/m3, m/s). The
// coefficients are properties/if97_coefficients.h. Region 5 (above 1073.15 K)
// is not part of this program: such a state is refused.
#pragma once

#include <cstdint>

#include "properties/property_status.h"

namespace orifice::if97 {

// The specific gas constant of the release, kJ/(kg K), and its critical point (eq. 2 to 4).
inline constexpr double kGasConstantKjKgK = 0.461526;
inline constexpr double kCriticalTemperatureK = 647.096;
inline constexpr double kCriticalPressureMpa = 22.064;
inline constexpr double kCriticalDensityKgM3 = 322;

// The range of regions 1 to 3 (section 4 of the release): 273.15 K <= T <=
// 1073.15 K, 0 < p <= 100 MPa; region 1 ends at 623.15 K, region 2's
// boundary with region 3 runs from 623.15 K to 863.15 K.
inline constexpr double kTemperatureLowK = 273.15;
inline constexpr double kTemperatureHighK = 1073.15;
inline constexpr double kPressureHighMpa = 100;
inline constexpr double kRegion1TemperatureHighK = 623.15;
inline constexpr double kB23TemperatureHighK = 863.15;

// The Gibbs free energy of regions 1 and 2 and its derivatives, dimensionless:
// gamma = g / (RT) and its first and second derivatives in pi and tau.
struct Gibbs {
  double gamma = 0, gammaPi = 0, gammaPiPi = 0, gammaTau = 0, gammaTauTau = 0, gammaPiTau = 0;
};

// One state of a region: what the program uses of it.
struct RegionState {
  double specificVolumeM3Kg = 0;
  double densityKgM3 = 0;
  double speedOfSoundMS = 0;
};

// Region 1, equation 7: gamma(pi, tau) = sum_i=1..34 n_i (7.1 - pi)^I_i (tau - 1.222)^J_i,
// pi = p / 16.53 MPa, tau = 1386 K / T (Table 2 coefficients). The relations
// of Table 3: v = pi gamma_pi R T / p;
//   w^2 = R T gamma_pi^2 / ((gamma_pi - tau gamma_pitau)^2 / (tau^2 gamma_tautau) - gamma_pipi).
// Range: 273.15 K <= T <= 623.15 K, p_s(T) <= p <= 100 MPa.
// Worked value (Table 5): 300 K, 3 MPa gives v = 0.100215168e-2 m3/kg and w = 0.150773921e4 m/s.
Gibbs region1Gibbs(double pressureMpa, double temperatureK);
RegionState region1(double pressureMpa, double temperatureK);

// Region 2, equations 15 to 17: gamma = gamma0 + gammaR with
//   gamma0 = ln pi + sum_i=1..9 n0_i tau^J0_i                        (Table 10)
//   gammaR = sum_i=1..43 n_i pi^I_i (tau - 0.5)^J_i                    (Table 11)
// pi = p / 1 MPa, tau = 540 K / T. The relations of Table 12:
//   v = pi (gamma0_pi + gammaR_pi) R T / p, with gamma0_pi = 1 / pi;
//   w^2 = R T (1 + 2 pi gR_pi + pi^2 gR_pi^2) /
//         ((1 - pi^2 gR_pipi) + (1 + pi gR_pi - tau pi gR_pitau)^2 / (tau^2 (g0_tautau + gR_tautau))).
// Range: 273.15 K <= T <= 623.15 K, 0 < p <= p_s(T); 623.15 K < T <= 863.15 K,
// 0 < p <= p_B23(T); 863.15 K < T <= 1073.15 K, 0 < p <= 100 MPa (and the
// metastable vapour close to saturation).
// Worked value (Table 15): 700 K, 30 MPa gives v = 0.542946619e-2 m3/kg and w = 0.480386523e3 m/s.
Gibbs region2Gibbs(double pressureMpa, double temperatureK);
RegionState region2(double pressureMpa, double temperatureK);

// Region 3, equation 28: the Helmholtz free energy
//   phi = f / (RT) = n_1 ln delta + sum_i=2..40 n_i delta^I_i tau^J_i,
// delta = rho / 322 kg/m3, tau = 647.096 K / T (Table 30). The relations of
// Table 31: p = rho R T delta phi_delta;
//   w^2 = R T (2 delta phi_delta + delta^2 phi_deltadelta
//              - (delta phi_delta - delta tau phi_deltatau)^2 / (tau^2 phi_tautau)).
// Range: 623.15 K <= T <= T_B23(p), p_B23(T) <= p <= 100 MPa.
// Worked value (Table 33): 650 K, 500 kg/m3 gives p = 0.255837018e2 MPa and w = 0.502005554e3 m/s.
struct Region3Point {
  double pressureMpa = 0;
  double dPdRhoMpaM3Kg = 0;  // (dp/drho)_T
  double speedOfSoundMS = 0;
};
Region3Point region3(double densityKgM3, double temperatureK);

// Which side of the saturation line a region-3 state below the critical
// temperature is sought on, and which phase a caller means.
enum class Phase : std::uint8_t { kAny, kLiquid, kVapour };

// Region 3 from p and T: the density at which equation 28 gives p, by
// Newton's method from the side of the phase (the liquid from above region
// 1's density at 623.15 K and p, the vapour from the ideal-gas density: on
// each branch the steps approach the root from that side without crossing the
// saturation loop), with bisection once the root is bracketed, until a step
// moves rho by less than kRegion3Tolerance relative; at most kRegion3Passes
// steps, else kNoConvergence. Above the critical temperature the side is that
// of the critical pressure and phase is ignored.
// Worked value: 650 K and 25.5837018 MPa give 500 kg/m3 (the inverse of Table 33's).
inline constexpr double kRegion3Tolerance = 1e-13;
inline constexpr int kRegion3Passes = 200;
inline constexpr double kRegion3BracketStep = 1.05;
struct Region3Solution {
  Status status;
  double densityKgM3 = 0;
  int passes = 0;
};
Region3Solution region3Density(double pressureMpa, double temperatureK, Phase phase);

// Region 4, the saturation-pressure equation (equation 30 with 29b):
//   theta = T + n_9 / (T - n_10),  A = theta^2 + n_1 theta + n_2,
//   B = n_3 theta^2 + n_4 theta + n_5,  C = n_6 theta^2 + n_7 theta + n_8,
//   p_s = (2 C / (-B + (B^2 - 4 A C)^(1/2)))^4 MPa   (Table 34 coefficients).
// Range: 273.15 K <= T <= 647.096 K. Worked value (Table 35): 300 K gives 0.353658941e-2 MPa.
double saturationPressureMpa(double temperatureK);

// Region 4, the saturation-temperature equation (equation 31 with 29b):
//   beta = p_s^(1/4),  E = beta^2 + n_3 beta + n_6,  F = n_1 beta^2 + n_4 beta + n_7,
//   G = n_2 beta^2 + n_5 beta + n_8,  D = 2 G / (-F - (F^2 - 4 E G)^(1/2)),
//   T_s = (n_10 + D - ((n_10 + D)^2 - 4 (n_9 + n_10 D))^(1/2)) / 2 K.
// Range: 611.213 Pa <= p <= 22.064 MPa. Worked value (Table 36): 0.1 MPa gives 0.372755919e3 K.
double saturationTemperatureK(double pressureMpa);

// The boundary between regions 2 and 3, equations 5 and 6 (Table 1):
//   p_B23 = n_1 + n_2 T + n_3 T^2 MPa,   T_B23 = n_4 + ((p - n_5) / n_3)^(1/2) K.
// Range: 623.15 K <= T <= 863.15 K (16.5292 MPa <= p <= 100 MPa).
// Worked value: 623.15 K gives 0.165291643e2 MPa, and 0.165291643e2 MPa gives 623.15 K.
double b23PressureMpa(double temperatureK);
double b23TemperatureK(double pressureMpa);

// The region of a state (section 4 of the release, Figure 1).
enum class Region : std::uint8_t { kNone = 0, k1 = 1, k2 = 2, k3 = 3 };

// The region of p and T as the release bounds them, with the phase meant:
//  - below 273.15 K, above 1073.15 K (region 5 is not built in), at or below
//    0 Pa or above 100 MPa: kOutsideRange;
//  - up to 623.15 K, region 1 where p >= p_s(T), region 2 where p < p_s(T);
//    a state within kSaturationToleranceK of the saturation temperature on the
//    other side of the line is taken in the phase meant (the region equations
//    hold into the metastable states that close), and a state farther on the
//    wrong side is refused, kOutsideRange "below the saturation temperature"
//    (vapour) or "above the saturation temperature" (liquid);
//  - from 623.15 K to 863.15 K, region 2 where p <= p_B23(T), region 3 above;
//    below the critical temperature region 3 takes the phase's side of p_s(T)
//    with the same refusal;
//  - above 863.15 K, region 2.
inline constexpr double kSaturationToleranceK = 0.06;
struct RegionChoice {
  Status status;
  Region region = Region::kNone;
  Phase side = Phase::kAny;  // for region 3 below the critical temperature: the branch
};
RegionChoice regionOf(double pressureMpa, double temperatureK, Phase phase);

// Everything at one state, SI in and out: the region, the density, the speed
// of sound and the isentropic exponent kappa = -(v/p)(dp/dv)_s = w^2 rho / p
// (the exponent of p v^kappa = const along the isentrope through the state).
struct State {
  Region region = Region::kNone;
  double pressurePa = 0;
  double temperatureK = 0;
  double densityKgM3 = 0;
  double speedOfSoundMS = 0;
  double isentropicExponent = 0;
};
struct Result {
  Status status;
  State state;
};
Result atPressureTemperature(double pressurePa, double temperatureK, Phase phase);

}  // namespace orifice::if97
