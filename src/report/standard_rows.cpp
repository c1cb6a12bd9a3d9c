/*
 * Turns the stored results of a property-standard density into formatted rows, appended to a
 * section the caller owns. A case that uses no such standard leaves the section untouched. AGA-8
 * and IF97 share the first rows and then add their own, so row order follows call order. The AGA-8
 * composition goes into the section's tables, not its rows.
 */
#include "report/standard_rows.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "calc/standard_warnings.h"
#include "properties/aga8_coefficients.h"

namespace orifice {
namespace {

// A finite value with fixed places; the sheet's no-value mark otherwise.
std::string fixed(double value, int places) {
  if (!std::isfinite(value)) return std::string(kDataSheetNoValue);
  char text[48];
  std::snprintf(text, sizeof text, "%.*f", places, value);
  return text;
}

void add(DataSheetSection& s, std::string label, std::string value, std::string unit = {}) {
  s.rows.push_back({std::move(label), std::move(value), std::move(unit)});
}

DataSheetTable aga8Composition(const StandardProperties& s) {
  DataSheetTable table{{"Component", "mole %", "mass %"}, {}};
  double massTotal = 0;
  // Fractions and components pair by index, so both must keep the same order. Fractions of 0.5
  // with molar masses 16 and 44 total 30, giving 26.6667 and 73.3333 mass %.
  for (std::size_t i = 0; i < s.moleFraction.size(); ++i) massTotal += s.moleFraction[i] * aga8::kAga8Components[i].molarMass;
  for (std::size_t i = 0; i < s.moleFraction.size(); ++i) {
    // Written as a negated test so that a NaN fraction is skipped along with zero.
    if (!(s.moleFraction[i] > 0)) continue;
    const double mass = massTotal > 0 ? s.moleFraction[i] * aga8::kAga8Components[i].molarMass / massTotal : 0;
    table.rows.push_back({std::string(aga8::kAga8Components[i].name), fixed(100 * s.moleFraction[i], 4), fixed(100 * mass, 4)});
  }
  return table;
}

}  // namespace

void appendStandardProperties(DataSheetSection& section, const SizingCase& c) {
  const StandardProperties& s = c.standard;
  if (!standardInUse(c)) return;
  // Past the guard above, a basis other than AGA-8 is treated as IF97.
  const bool aga8 = s.basis == DensityBasis::kAga8;
  add(section, "Property standard", std::string(aga8 ? kAga8StandardWords : kIf97StandardWords));
  const std::string_view within = aga8 ? kWithinRangeWords : kWithinIf97Words;
  // An empty status means within range; otherwise its own text is shown.
  add(section, "Range status", s.rangeStatus.empty() ? std::string(within) : s.rangeStatus);
  if (!aga8) add(section, "IF97 region", std::to_string(s.if97Region));
  if (!isLiquid(c)) add(section, "Isentropic exponent kappa", fixed(s.isentropicExponent, 4));
  if (aga8) {
    char base[80];
    std::snprintf(base, sizeof base, "Compressibility Z, base (%.2f K, %.3f kPa)", s.baseTemperatureK,
                  s.basePressurePa / 1000);
    add(section, base, fixed(s.baseZ, 6));
  }
  if (heatRatioIsKappa(c)) add(section, "Specific heat ratio k from", "the isentropic exponent kappa");
  if (viscosityIsStandards(c)) add(section, "Viscosity from", std::string(kIapws2008Words));
  if (aga8) section.tables.push_back(aga8Composition(s));
}

}  // namespace orifice
