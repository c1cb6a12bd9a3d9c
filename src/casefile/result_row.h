// The row of a calculated case: the one way a CaseResult becomes a line of a
// case file, for batch runs, the case log and every other front end.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "calc/compute_case.h"
#include "casefile/case_columns.h"
#include "casefile/csv.h"

namespace orifice {

// What a row says beside the result itself.
struct ResultRowExtras {
  std::string_view calculatedAt = {};  // "2026-12-24T09:41:05"; the log's time stamp
  // A warning of the front end, put after the case's own in the warnings cell
  // ("tag: ALSO ON LINE 7"); empty for none.
  std::string_view frontEndWarning = {};
  // The cells of the row read, for the columns carried through unread.
  std::span<const std::string_view> carriedCells = {};
  // The caller's table of recent number texts, for speed (one per thread); none: made each time.
  NumberTexts* texts = nullptr;
};

// Appends one row ending in CR LF in the layout's columns: the inputs of
// computed.sizing with its own density basis, the status (computed.statusText()),
// the warnings, and the results when the calculation gave any (the ISO 5167-2
// cross-check's columns for a seed method, the method's own for method 3).
// Example: a case stopped by "BETA > 0.80, CHANGE YOUR INPUT VALUES" gets its
// inputs, that status and empty results.
void appendResultRow(std::string& out, const ColumnLayout& layout, const CaseResult& computed,
                     const ResultRowExtras& extras = {}, CsvDialect dialect = kCommaDialect);

}  // namespace orifice
