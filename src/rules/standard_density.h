// The density bases of the property standards, for whole cases (case files):
// aga8, natural gas by AGA Report No. 8 (DETAIL), for GAS and VAPOR, its
// composition the mixture cell by the report's component names; and if97,
// water and steam by IAPWS-IF97, for STEAM and LIQUID. acceptCase calls these
// at the density step; they fill the case's density (as a typed density is
// stored, single precision, for the seed's methods; the double beside it as
// its given value, for the ISO 5167-2 method), Z, the molecular weight, the
// base values, an empty heat ratio (kappa) and, for if97, an empty viscosity
// (IAPWS 2008): these two stored as typed ones are, so that the row written
// reads back to the same case. c.standard keeps the double-precision values
// for the columns, the warnings and the data sheet.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "case/sizing_case.h"
#include "text/file_status.h"
#include "units/units.h"

namespace orifice {

// The basis a density_basis cell names when it is one of the standards' (case
// and surrounding blanks ignored): kAga8, kIf97, or nothing.
std::optional<DensityBasis> standardBasisNamed(std::string_view basisCell);

// Whether a basis may fill an empty heat_ratio (aga8; if97 for steam) or an
// empty viscosity (if97).
bool basisFillsHeatRatio(DensityBasis basis, const SizingCase& c);
bool basisFillsViscosity(DensityBasis basis);

// The mixture cell of the aga8 basis: "Methane 88.5; Ethane 5.2; Nitrogen 2.5"
// with the 21 component names of AGA-8 ("Methane", "Nitrogen", "Carbon
// Dioxide", "Ethane", "Propane", "I-Butane", "N-Butane", "I-Pentane",
// "N-Pentane", "N-Hexane", "N-Heptane", "N-Octane", "N-Nonane", "N-Decane",
// "Hydrogen", "Oxygen", "Carbon Monoxide", "Water", "Hydrogen Sulfide",
// "Helium", "Argon"; any case). Each percentage and the total are checked as
// the mixture screen checks them; a name AGA-8 does not have is refused
// ("ACETYLENE IS NOT A COMPONENT OF AGA-8"). The status names the column "mixture".
FileStatus readAga8MixtureCell(std::string_view cell, std::array<float, kAga8ComponentCount>& enteredPercent,
                               char decimalMark = '.');
// The cell again from the percentages: the components above 0 in the report's order.
std::string aga8MixtureCellText(const StandardProperties& standard, char decimalMark = '.');

// The standard conditions of a flow unit's standard volumes: 60 deg F and
// 14.696 psia for the standard cubic feet (SCFH, SCFD, MMSCFD) and for a flow
// by mass or liquid volume; 0 deg C and 101.325 kPa for NM3/H; 15 deg C and
// 101.325 kPa for SM3/H and SM3/D.
struct StandardConditions {
  double pressurePa;
  double temperatureK;
};
StandardConditions standardConditionsOf(Unit flowUnit);

// How the inputs are named in refusals: the draft's column names.
struct StandardColumnNames {
  std::string_view densityBasis, mixtureBasis, mixture, temperature, heatRatio, viscosity;
};

// The aga8 basis on an accepted pressure, temperature and flow unit:
// reads the mixture basis and cell, evaluates AGA-8 at the flowing state and
// at the flow unit's standard conditions, and fills the case. A state or
// composition beyond the report's extended range is refused naming it
// ("density_basis: outside the AGA-8 range: pressure above 40000 psia
// (275.79 MPa)"); beyond its normal range it is computed, and the words are
// kept in c.standard.rangeStatus (a warning of the row).
// REQUIRES: c.standard.heatRatioFromStandard set when heat_ratio was empty.
FileStatus applyAga8(SizingCase& c, std::string_view mixtureBasisCell, std::string_view mixtureCell,
                     char decimalMark, const StandardColumnNames& names);

// The if97 basis on an accepted pressure and temperature: steam below its
// IF97 saturation temperature (less the dialog's 0.1 deg F) is refused as the
// steam dialog refuses it, "MINIMUM VALUE IS  366.1 --REENTER", with the
// saturation temperature in the temperature column's unit; water above it is
// refused "MAXIMUM VALUE IS ... --REENTER". Sets steamSatTempF for steam,
// evaluates IF97 and the IAPWS 2008 viscosity, and fills the case.
// REQUIRES: c.standard.heatRatioFromStandard and viscosityFromStandard set as
// the cells were empty.
FileStatus applyIf97(SizingCase& c, Unit temperatureUnit, const StandardColumnNames& names);

}  // namespace orifice
