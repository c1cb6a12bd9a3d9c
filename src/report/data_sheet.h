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

struct DataSheet {
  std::string tag;
  // Identification, Fluid and operating conditions, Flow, Primary element,
  // Pipe, ISO 5167-2:2003, Notes: in that order.
  std::vector<DataSheetSection> sections;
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
};

// The section titles, in the order of DataSheet::sections.
namespace sheettitle {
inline constexpr std::string_view kIdentification = "Identification";
inline constexpr std::string_view kFluid = "Fluid and operating conditions";
inline constexpr std::string_view kFlow = "Flow";
inline constexpr std::string_view kPrimaryElement = "Primary element";
inline constexpr std::string_view kPipe = "Pipe";
inline constexpr std::string_view kIso = "ISO 5167-2:2003";
inline constexpr std::string_view kNotes = "Notes";
}  // namespace sheettitle

// The sheet of a computed case (computeCase): the seed's methods with their
// cross-check, or the ISO 5167-2 method, every value in the case's units (SI
// when its pressure was given in an SI unit) and every warning of the row.
DataSheet composeDataSheet(const CaseResult& computed, const DataSheetContext& context);

// The unit a flow is shown in: "#/HR" as "LB/HR", the others as named.
std::string_view flowUnitShown(std::string_view flowUnits);

}  // namespace orifice
