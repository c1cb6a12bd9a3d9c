// The data sheet of a computed case: the values that go to the plate maker and
// into document control, grouped in labelled sections, with the warnings of the
// row and the data of the differential-against-flow plot. A model only: no
// layout; pdf/pdf_data_sheet.h draws it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/compute_case.h"
#include "calc/iso5167.h"
#include "case/sizing_case.h"

namespace orifice {

// One labelled value. The value is already formatted; a value that is not a
// finite number is kDataSheetNoValue and a warning says so. unit may be empty.
struct DataSheetRow {
  std::string label;
  std::string value;
  std::string unit;
};

// A small table inside a section, such as a mixture's composition: a heading
// per column, then rows of as many cells.
struct DataSheetTable {
  std::vector<std::string> headings;
  std::vector<std::vector<std::string>> rows;
};

struct DataSheetSection {
  std::string title;
  std::vector<DataSheetRow> rows;
  std::vector<DataSheetTable> tables;
};

// The differential against the flow, dp = dpMax (q / qMax)^2, from zero to
// the maximum flow.
struct DataSheetPlot {
  std::string flowUnit;  // as shown on the axis: "SCFH", "LB/HR", "GPM"
  std::string diffUnit;  // "INCHES W.C."
  double maxFlow = 0;    // the maximum point; both above 0 and finite
  double maxDiff = 0;
  double normalFlow = 0;  // 0: no normal point
  double normalDiff = 0;
  double uncertaintyPct = 0;  // > 0: a shaded band of +- this flow uncertainty
};

// One line of the revision block.
struct DataSheetRevision {
  std::string revision;  // "B"
  std::string date;      // "2026-12-25"
  std::string note;      // what the revision changed
  std::string preparedBy, checkedBy, approvedBy;
  bool operator==(const DataSheetRevision&) const = default;
};

struct DataSheet {
  std::string tag;
  // Identification, Fluid and operating conditions, Flow, Instrument, Primary
  // element, Purchase, Pipe, ISO 5167-2:2003, Notes: in that order.
  std::vector<DataSheetSection> sections;
  std::string remarks;                      // the case's notes as given; empty for none
  std::vector<DataSheetRevision> revisions;  // oldest first; empty for none
  std::vector<std::string> warnings;  // every warning of the row, in words
  std::optional<DataSheetPlot> plot;  // none when the maximum point is not a finite positive point
  std::string source;                 // "cases.csv line 12"
};

// What a value that is not a finite number is shown as.
inline constexpr std::string_view kDataSheetNoValue = "\xE2\x80\x94";  // an em dash, UTF-8

// What the case record does not hold.
struct DataSheetContext {
  std::string company;       // --company; empty for none
  std::string calculatedAt;  // "2026-12-24 09:41:05"
  std::string program;       // "orifice 3.01"
  std::string source;        // "cases.csv line 12"
  // The tag's revision history (every logged row of it with a revision, oldest
  // first); none: the case's own revision, dated calculatedAt.
  std::optional<std::vector<DataSheetRevision>> revisions = std::nullopt;
};

// The section titles, in the order of DataSheet::sections.
namespace sheettitle {
inline constexpr std::string_view kIdentification = "Identification";
inline constexpr std::string_view kFluid = "Fluid and operating conditions";
inline constexpr std::string_view kFlow = "Flow";
inline constexpr std::string_view kInstrument = "Instrument";
inline constexpr std::string_view kPrimaryElement = "Primary element";
inline constexpr std::string_view kPurchase = "Purchase";
inline constexpr std::string_view kPipe = "Pipe";
inline constexpr std::string_view kIso = "ISO 5167-2:2003";
inline constexpr std::string_view kNotes = "Notes";
}  // namespace sheettitle

// The sheet of a computed case (computeCase): the seed's methods with their
// cross-check, or the ISO 5167-2 method, every value in the case's units (SI
// when its pressure was given in an SI unit) and every warning of the row.
DataSheet composeDataSheet(const CaseResult& computed, const DataSheetContext& context);

// The revision line of a case's own data-sheet inputs, dated with the date of
// calculatedAt ("2026-12-25 11:41:05" gives "2026-12-25"); nothing when the
// case has no revision.
std::optional<DataSheetRevision> revisionOf(const SheetInputs& sheet, std::string_view calculatedAt);

// The date and time of a run as the sheets print them, ISO 8601:
// "12-25-2026" and "11:41:05" give "2026-12-25 11:41:05". A date not in the
// seed's MM-DD-YYYY form is kept as it is.
std::string sheetDateTime(std::string_view seedDate, std::string_view time);

// The unit a flow is shown in: "#/HR" as "LB/HR", the others as named.
std::string_view flowUnitShown(std::string_view flowUnits);

}  // namespace orifice
