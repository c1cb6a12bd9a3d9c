// The inputs only the data sheet takes: identification, purchase, instrument
// and document-control data that the calculation does not read. A case file
// gives them in its data-sheet columns (docs/case-file.md); they are kept with
// the case, written back with it and printed on its data sheet.
#pragma once

#include <string>
#include <string_view>

#include "units/units.h"

namespace orifice {

// A number as it was given, in its unit; unit kNone: not given.
struct SheetNumber {
  double value = 0;
  Unit unit = Unit::kNone;
  bool given() const { return unit != Unit::kNone; }
};

// The flange facings, as stored and written. PERSISTED: the flange_facing
// column's texts; add a facing at the end only.
struct FlangeFacing {
  static constexpr std::string_view kRaised = "RF";
  static constexpr std::string_view kRingJoint = "RTJ";
  static constexpr std::string_view kFlat = "FF";
};

struct SheetInputs {
  std::string lineNumber;  // line_number, as given
  std::string pid;         // the P&ID reference, as given
  std::string notes;       // printed on the sheet as given
  int flangeRating = 0;    // ASME B16.36 class (150 for other flange types); 0: not given
  std::string flangeFacing;    // FlangeFacing text; empty: not given
  std::string flangeMaterial;  // as given
  std::string plateType;       // "PADDLE", "UNIVERSAL", or any text as given
  SheetNumber plateThickness;  // the plate thickness E chosen (a diameter unit)
  SheetNumber drainHole;       // a drain or vent hole's diameter (a diameter unit)
  SheetNumber designPressure;  // a pressure unit
  SheetNumber designTemperature;  // a temperature unit
  SheetNumber dpRange;         // the transmitter's calibrated upper range (a differential unit); not given: the maximum differential
  std::string revision, revisionNote, preparedBy, checkedBy, approvedBy;
};

}  // namespace orifice
