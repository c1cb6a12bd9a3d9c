// The data sheet's own inputs of a whole case (docs/case-file.md, "The
// data-sheet columns"): checked after the calculation's inputs, in the order
// of CaseField, into the case's SheetInputs. None of them changes a result.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "case/sheet_inputs.h"
#include "rules/accept_case.h"
#include "text/file_status.h"

namespace orifice {

// Reads the draft's data-sheet inputs into sheet (a fresh SheetInputs); the
// first refusal names its input by its draft name ("flange_rating: 450 IS NOT
// 150, 300, 600, 900, 1500 OR 2500").
FileStatus acceptSheetInputs(const CaseDraft& draft, SheetInputs& sheet);

}  // namespace orifice
