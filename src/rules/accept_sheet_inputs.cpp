// The data-sheet inputs: texts under the rule of the tag, the flange's class
// and facing as enumerations, the numbers in any unit of their quantity with
// a plain range check. The order is CaseField's.
#include "rules/accept_sheet_inputs.h"

#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "rules/acceptance.h"
#include "text/ascii.h"
#include "text/echo.h"
#include "text/number_cell.h"
#include "text/utf8.h"

namespace orifice {
namespace {

// The ASME B16.36 classes of orifice flanges, and 150 for the other flange
// types. To add a class: add its number here (and to docs/case-file.md).
constexpr std::array<int, 6> kFlangeClasses{150, 300, 600, 900, 1500, 2500};
constexpr std::array<std::string_view, 3> kFacings{FlangeFacing::kRaised, FlangeFacing::kRingJoint, FlangeFacing::kFlat};
// The plate types the sheet writes in capitals; any other text is kept as given.
constexpr std::array<std::string_view, 2> kPlateTypes{"PADDLE", "UNIVERSAL"};

// A number input: its field, its seed unit and the range it must lie in there.
// To add one: a row here, its SheetInputs member in numberOf below.
struct NumberRange {
  CaseField field;
  Unit seedUnit;
  double lowest;      // in seedUnit
  bool lowestTaken;   // the lowest value itself is allowed
  double highest;     // in seedUnit, allowed
  std::string_view belowLowest;  // the refusal below the range
};
constexpr NumberRange kNumberRanges[] = {
    {CaseField::kPlateThickness, Unit::kInch, 0, false, 10, "MUST BE ABOVE 0"},
    {CaseField::kDrainHole, Unit::kInch, 0, false, 10, "MUST BE ABOVE 0"},
    {CaseField::kDesignPressure, Unit::kPsia, 0, true, 100000, "MUST NOT BE BELOW 0 ABSOLUTE"},
    {CaseField::kDesignTemperature, Unit::kDegF, -459.67, true, 10000, "MUST NOT BE BELOW ABSOLUTE ZERO"},
    {CaseField::kDpRange, Unit::kInWc, 0, false, 1000000, "MUST BE ABOVE 0"},
};

SheetNumber& numberOf(SheetInputs& sheet, CaseField field) {
  switch (field) {
    case CaseField::kPlateThickness: return sheet.plateThickness;
    case CaseField::kDrainHole: return sheet.drainHole;
    case CaseField::kDesignPressure: return sheet.designPressure;
    case CaseField::kDesignTemperature: return sheet.designTemperature;
    default: return sheet.dpRange;
  }
}

class SheetAcceptance {
 public:
  SheetAcceptance(const CaseDraft& draft, SheetInputs& sheet) : draft_(draft), sheet_(sheet) {}
  FileStatus status;

  bool accept() {
    if (!text(CaseField::kLineNumber, sheet_.lineNumber) || !text(CaseField::kPid, sheet_.pid) ||
        !text(CaseField::kNotes, sheet_.notes) || !flangeRating() || !facing() ||
        !text(CaseField::kFlangeMaterial, sheet_.flangeMaterial) || !plateType()) {
      return false;
    }
    for (const NumberRange& range : kNumberRanges) {
      if (!number(range)) return false;
    }
    return text(CaseField::kRevision, sheet_.revision) && text(CaseField::kRevisionNote, sheet_.revisionNote) &&
           text(CaseField::kPreparedBy, sheet_.preparedBy) && text(CaseField::kCheckedBy, sheet_.checkedBy) &&
           text(CaseField::kApprovedBy, sheet_.approvedBy);
  }

 private:
  const DraftInput& in(CaseField field) const { return draft_[field]; }
  std::string_view cell(CaseField field) const { return in(field).text; }
  bool fail(CaseField field, FileCode code, std::string text) {
    const std::string_view given = in(field).name;
    status = FileStatus::error(code, given.empty() ? kCaseFieldNames[static_cast<std::size_t>(field)] : given,
                               std::move(text));
    return false;
  }

  bool text(CaseField field, std::string& stored) {
    if (const Status checked = textCellStatus(cell(field)); !checked.isOk()) {
      return fail(field, checked.code(), checked.text());
    }
    stored = trimBlanks(cell(field)).empty() ? std::string() : std::string(cell(field));
    return true;
  }

  bool flangeRating() {
    const std::string_view given = trimBlanks(cell(CaseField::kFlangeRating));
    if (given.empty()) return true;
    double typed = 0;
    if (readNumberCell(given, typed, draft_.decimalMark) == NumberCell::kNumber) {
      for (const int rating : kFlangeClasses) {
        if (typed == rating) {
          sheet_.flangeRating = rating;
          return true;
        }
      }
    }
    std::string allowed;
    for (std::size_t i = 0; i < kFlangeClasses.size(); ++i) {
      if (i > 0) allowed += i + 1 == kFlangeClasses.size() ? " OR " : ", ";
      allowed += std::to_string(kFlangeClasses[i]);
    }
    return fail(CaseField::kFlangeRating, FileCode::kBadEnumeration, echoText(given) + " IS NOT " + allowed);
  }

  bool facing() {
    const std::string_view given = trimBlanks(cell(CaseField::kFlangeFacing));
    if (given.empty()) return true;
    for (const std::string_view facing : kFacings) {
      if (equalsIgnoringCase(given, facing)) {
        sheet_.flangeFacing = facing;
        return true;
      }
    }
    return fail(CaseField::kFlangeFacing, FileCode::kBadEnumeration, echoText(given) + " IS NOT RF, RTJ OR FF");
  }

  bool plateType() {
    if (!text(CaseField::kPlateType, sheet_.plateType)) return false;
    const std::string_view given = trimBlanks(sheet_.plateType);
    for (const std::string_view type : kPlateTypes) {
      if (equalsIgnoringCase(given, type)) sheet_.plateType = type;
    }
    return true;
  }

  bool number(const NumberRange& range) {
    const std::string_view given = cell(range.field);
    double typed = 0;
    switch (readNumberCell(given, typed, draft_.decimalMark)) {
      case NumberCell::kEmpty: return true;
      case NumberCell::kNotANumber:
        return fail(range.field, FileCode::kNotANumber, "NOT A NUMBER: " + echoText(trimBlanks(given)));
      case NumberCell::kNumber: break;
    }
    const Unit unit = in(range.field).unit == Unit::kNone ? seedUnitOf(range.field) : in(range.field).unit;
    const double seedValue = unit == range.seedUnit ? typed : convertUnits(typed, unit, range.seedUnit);
    const bool aboveLowest = range.lowestTaken ? seedValue >= range.lowest : seedValue > range.lowest;
    if (!std::isfinite(seedValue) || !aboveLowest) {
      return fail(range.field, FileCode::kRefused, std::string(range.belowLowest));
    }
    if (seedValue > range.highest) return fail(range.field, FileCode::kRefused, std::string(refusal::kIllegalValueComma));
    numberOf(sheet_, range.field) = SheetNumber{typed, unit};
    return true;
  }

  // The unit of a column named without its suffix's unit: the column's seed unit.
  static Unit seedUnitOf(CaseField field) {
    switch (field) {
      case CaseField::kPlateThickness:
      case CaseField::kDrainHole: return Unit::kInch;
      case CaseField::kDesignPressure: return Unit::kPsig;
      case CaseField::kDesignTemperature: return Unit::kDegF;
      default: return Unit::kInWc;
    }
  }

  const CaseDraft& draft_;
  SheetInputs& sheet_;
};

}  // namespace

FileStatus acceptSheetInputs(const CaseDraft& draft, SheetInputs& sheet) {
  sheet = SheetInputs{};
  // A list without the data sheet's own inputs (most lists): nothing to read.
  bool anyGiven = false;
  for (auto f = static_cast<std::size_t>(CaseField::kLineNumber); f < kCaseFieldCount && !anyGiven; ++f) {
    anyGiven = !draft.inputs[f].text.empty();
  }
  if (!anyGiven) return FileStatus::ok();
  SheetAcceptance acceptance(draft, sheet);
  if (!acceptance.accept()) return acceptance.status;
  return FileStatus::ok();
}

}  // namespace orifice
