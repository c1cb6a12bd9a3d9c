// The data sheet's lines for the density bases of the property standards:
// which standard gave the density and its range status, kappa, the base
// compressibility (AGA-8) and the IF97 region, and the AGA-8 composition.
#pragma once

#include "case/sizing_case.h"
#include "report/data_sheet.h"

namespace orifice {

// The words naming each standard, as the sheet shows them.
inline constexpr std::string_view kAga8StandardWords = "AGA Report No. 8 Part 1 (2017), DETAIL";
inline constexpr std::string_view kIf97StandardWords = "IAPWS-IF97 (IAPWS R7-97(2012))";
inline constexpr std::string_view kIapws2008Words = "IAPWS 2008 (R12-08)";
inline constexpr std::string_view kWithinRangeWords = "within the normal range";
inline constexpr std::string_view kWithinIf97Words = "within regions 1 to 3";

// Appends to the fluid section, for a case of basis aga8 or if97:
//   Property standard   AGA Report No. 8 Part 1 (2017), DETAIL
//   Range status        within the normal range  (or what is outside it)
//   Isentropic exponent kappa, Compressibility Z at base (aga8), IF97 region (if97),
//   the sources of a filled heat ratio or viscosity,
// and for aga8 the composition table (mole and mass percent of each component).
// Nothing for the other bases.
void appendStandardProperties(DataSheetSection& section, const SizingCase& c);

}  // namespace orifice
