// Sizing by ISO 5167-2:2003 itself: an orifice plate with corner, flange or
// D and D/2 taps, the bore, the maximum flow or the differential solved by
// the standard's equations in double precision SI, from the values as given
// (not from the single-precision case record), with the quantities a data
// sheet needs.
//
// Not covered: a drain or vent hole (no correction is made for one), and the
// deflection of the plate under the differential (not checked).
#pragma once

#include <optional>
#include <string>

#include "calc/iso5167.h"
#include "calc/iso5167_sheet.h"

namespace orifice {

// One sizing case in SI. The diameters are given at 68 deg F, as machined and
// as listed, and taken to the flowing temperature by isoExpansionFactor.
struct IsoCase {
  int option = 0;             // CalcOption: 1 bore, 2 max flow, 3 differential
  IsoTaps taps = IsoTaps::kFlange;
  IsoMaterial plateMaterial = IsoMaterial::kStainless;
  IsoMaterial pipeMaterial = IsoMaterial::kCarbonSteel;
  double pipeIdM68 = 0;       // pipe I.D. at 68 deg F, m
  double boreM68 = 0;         // bore at 68 deg F, m (options 2, 3)
  double temperatureK = 0;    // flowing temperature, K
  double pressurePa = 0;      // upstream absolute pressure p1, Pa (a gas; any differential stays below it)
  double maxDiffPa = 0;       // at the maximum flow, Pa (options 1, 2)
  double densityKgM3 = 0;     // rho1 upstream at flowing conditions
  double viscosityPaS = 0;
  double heatRatio = 0;       // isentropic exponent kappa; 0, or a liquid: epsilon = 1
  bool liquid = false;
  double maxMassFlowKgS = 0;     // options 1, 3
  double normalMassFlowKgS = 0;  // 0 when no normal flow is given
  // The uncertainties of the inputs, percent; 0 when not given.
  double uPipeIdPct = 0, uBorePct = 0, uDiffPct = 0, uDensityPct = 0;
  std::optional<UpstreamFitting> fitting;  // for the straight lengths
};

// Solves the case's option by ISO 5167-2:2003 and ISO 5167-1:2003:
//   1: the bore for the maximum flow at the maximum differential, C at the ReD
//      of the maximum flow, answered at 68 deg F;
//   2: the maximum flow through the bore at the maximum differential;
//   3: the differential of the maximum flow through the bore;
// a normal flow, when given, gets its differential and ReD. Then the limits of
// 5.3.1 (with p2/p1 >= 0.75 for a gas), the uncertainties of 5.3.3 and
// ISO 5167-1 8.2, the pressure loss (5.4) at the maximum flow, the straight
// lengths (Table 3) and the plate thicknesses at the pipe I.D. as given.
// No value of the answer is NaN or infinite; inputs it cannot take give
// kNotComputable with the input named.
// Example (ISO 5167-1:2022, Annex E): flange taps, D 193.68 mm, d 96.84 mm at
// 68 deg F (293.15 K), dp 25760 Pa, rho1 13.93 kg/m3, mu 1.1145e-5 Pa s,
// kappa 1.308, p1 2e6 Pa, option 2: C 0.6026, qm 13928.4 kg/h as printed
// (this program: 0.6026408107793432 and 13929.89937225268 kg/h).
IsoSolution solveIso5167(const IsoCase& c);

}  // namespace orifice
