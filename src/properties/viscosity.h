// The viscosity of water and steam by the IAPWS Formulation 2008 (IAPWS
// R12-08), in its industrial form: the density from IAPWS-IF97, and the
// critical enhancement mu_2 taken as 1, which the release allows outside the
// small region around the critical point where it matters (there, roughly
// 645.91 K < T < 650.77 K and 245.8 kg/m3 < rho < 405.3 kg/m3, it raises the
// viscosity by up to a few per cent; it is not applied here).
#pragma once

namespace orifice::iapws2008 {

// Equation 10 with mu_2 = 1: mu = mu* mu_0(T_bar) mu_1(T_bar, rho_bar), with
//   mu_0 = 100 T_bar^(1/2) / sum_i=0..3 H_i / T_bar^i                            (equation 11, Table 1)
//   mu_1 = exp(rho_bar sum_i=0..5 sum_j=0..6 H_ij (1/T_bar - 1)^i (rho_bar - 1)^j)  (equation 12, Table 2)
//   T_bar = T / 647.096 K, rho_bar = rho / 322 kg/m3, mu* = 1e-6 Pa s.
// Units: kg/m3 and K in, Pa s out. Range: the IAPWS-IF97 range of regions 1
// to 3 (273.15 K to 1073.15 K, up to 100 MPa) with the IF97 density.
// Worked value (Table 4 of the release): 998 kg/m3 and 298.15 K give 889.735100e-6 Pa s.
double viscosityPaS(double densityKgM3, double temperatureK);

}  // namespace orifice::iapws2008
