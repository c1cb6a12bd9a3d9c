// The warnings of the density bases of the property standards (aga8, if97):
// a state or composition outside the standard's normal range, and a typed
// heat ratio far from the standard's isentropic exponent.
#pragma once

#include <vector>

#include "calc/compute_case.h"
#include "case/sizing_case.h"

namespace orifice {

// A typed heat ratio that differs from kappa by more than this fraction of kappa is warned of.
inline constexpr double kHeatRatioKappaTolerance = 0.05;

// Appends to warnings: the range status (on density_basis) when the standard
// computed the state outside its normal range, and (on heat_ratio) a typed
// heat ratio more than 5 % from kappa, "1.3 IS MORE THAN 5 % FROM THE
// ISENTROPIC EXPONENT 1.3811". Nothing for the other bases.
void addStandardWarnings(const SizingCase& c, std::vector<CaseWarning>& warnings);

// The heat ratio and the viscosity still hold what the standard filled in
// (a screen may have changed them since).
bool heatRatioIsKappa(const SizingCase& c);
bool viscosityIsStandards(const SizingCase& c);

// The molar mass a standard volume of the case's gas weighs per ideal-gas
// kmol: for aga8, M / Z at the flow unit's standard conditions (a real gas's
// standard cubic metre holds 1 / Z_base of the ideal gas's moles); else the
// molecular weight. kg/kmol.
double standardVolumeMolarMass(const SizingCase& c);

}  // namespace orifice
