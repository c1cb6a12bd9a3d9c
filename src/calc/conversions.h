// Flow in the case's flow units to a mass flow in lb/hr, and back.
#pragma once

#include "case/sizing_case.h"

namespace orifice {

// Reads flowUnits, maxFlow, normalFlow, densityLbFt3 (GPM), baseDensity (SCFH, SCFD);
// writes massFlowLbHr (one decimal) and normalMassFlowLbHr (unrounded).
//   GPM:  W = Q * rho * 8.02083        (cubic feet per hour in one US gallon per minute)
//   SCFH: W = Q * rho_base
//   SCFD: W = Q * rho_base / 24
//   #/HR: W = Q
//   normalMassFlowLbHr = W * normalFlow / maxFlow, from the unrounded W.
// Unknown units keep the previous massFlowLbHr and still do the last two steps.
// Example: 100 GPM of water at 62.4 lb/ft3 gives 50050.0 lb/hr.
// REQUIRES: maxFlow != 0 (the drivers check it first).
void flowToMassFlow(SizingCase& c);

// The reverse, for the maximum-flow calculation. Reads flowUnits, massFlowLbHr,
// densityLbFt3 (GPM), baseDensity (SCFH, SCFD); writes maxFlow (one decimal) and
// normalFlow = maxFlow.
//   GPM:  Q = W * 0.12467537 / rho    (0.12467537 is 1/8.02083 to within one ulp of float)
//   SCFH: Q = W / rho_base
//   SCFD: Q = W * 24 / rho_base
//   #/HR: Q = W
// Unknown units keep the previous maxFlow.
void massFlowToFlow(SizingCase& c);

}  // namespace orifice
