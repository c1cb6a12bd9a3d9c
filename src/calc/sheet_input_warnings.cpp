/*
 * Tests up to three optional sheet inputs independently and appends at most one warning for each,
 * leaving the case unchanged. Thicknesses are compared in metres and ranges in inches of water,
 * then the limits are converted back to the unit of the input for the text.
 */
#include "calc/sheet_input_warnings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "calc/iso5167_sheet.h"
#include "text/number_cell.h"

namespace orifice {
namespace {

// Three significant digits, trailing zeros dropped: a limit in a warning.
std::string limitText(double value) {
  char buffer[64];
  const double magnitude = std::fabs(value);
  // Digits before the point, zero or negative for small values: 5.113 has 1 and prints 5.11,
  // 0.0201 has -1 and prints with four decimals. Zero is kept from log10, which would give minus
  // infinity.
  const int whole = magnitude > 0 ? static_cast<int>(std::floor(std::log10(magnitude))) + 1 : 1;
  std::snprintf(buffer, sizeof buffer, "%.*f", std::max(3 - whole, 0), value);
  std::string text = buffer;
  // Without this test a whole number would lose its own zeros, 100 becoming 1.
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  return text;
}

std::string givenText(const SheetNumber& number) {
  char digits[kPlainTextMax];
  return std::string(digits, writePlainShortest(number.value, digits)) + " " + std::string(unitRow(number.unit).name);
}

}  // namespace

void appendSheetInputWarnings(const SizingCase& c, std::vector<CaseWarning>& warnings) {
  const SheetInputs& s = c.sheet;
  const double pipeM = givenOrFieldSi(c.given.pipeId, c.pipeIdIn, Unit::kInch);
  // The limits scale with D, so without a pipe there is nothing to compare.
  if (s.plateThickness.given() && pipeM > 0) {
    const PlateThickness limits = iso5167PlateThickness(pipeM);
    const double plateM = toSi(s.plateThickness.value, s.plateThickness.unit);
    const Unit unit = s.plateThickness.unit;
    const std::string unitName(unitRow(unit).name);
    // The orifice thickness e is part of the plate's thickness, so a plate thinner than the least
    // e cannot provide it. A plate exactly at either limit passes.
    if (plateM < limits.orificeMinM) {
      warnings.push_back({CaseField::kPlateThickness,
                          givenText(s.plateThickness) + " IS BELOW THE LEAST ORIFICE THICKNESS e, " +
                              limitText(fromSi(limits.orificeMinM, unit)) + " " + unitName +
                              " (0.005 D, ISO 5167-2 5.1.5)"});
    } else if (plateM > limits.plateMaxM) {
      // The range named in the text depends on plateMaxM being exactly the double 0.0032; another
      // value is worded as 0.05 D.
      warnings.push_back({CaseField::kPlateThickness,
                          givenText(s.plateThickness) + " IS ABOVE THE LARGEST PLATE THICKNESS E, " +
                              limitText(fromSi(limits.plateMaxM, unit)) + " " + unitName +
                              (limits.plateMaxM == 0.0032 ? " (3.2 MM FOR 50 MM <= D <= 64 MM" : " (0.05 D") +
                              ", ISO 5167-2 5.1.5)"});
    }
  }
  if (s.drainHole.given()) {
    warnings.push_back({CaseField::kDrainHole, "DRAIN OR VENT HOLE " + givenText(s.drainHole) +
                                                   ": THE CALCULATION DOES NOT CORRECT FOR IT"});
  }
  // When the differential is the unknown, the case's value is an answer and not an input to hold
  // the range against.
  if (s.dpRange.given() && c.option != CalcOption::kDiffPressure && c.maxDiffInWc > 0.0f) {
    const double rangeInWc = convertUnits(s.dpRange.value, s.dpRange.unit, Unit::kInWc);
    // The relative slack absorbs single precision and unit conversion: against 100 in W.C., a
    // range warns below 99.9999.
    if (rangeInWc < static_cast<double>(c.maxDiffInWc) * (1 - 1e-6)) {
      warnings.push_back({CaseField::kDpRange, givenText(s.dpRange) + " IS BELOW THE MAXIMUM DIFFERENTIAL " +
                                                   limitText(convertUnits(c.maxDiffInWc, Unit::kInWc, s.dpRange.unit)) +
                                                   " " + std::string(unitRow(s.dpRange.unit).name)});
    }
  }
}

}  // namespace orifice
