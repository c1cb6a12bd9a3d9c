// The one pipeline of a calculation: an accepted case in, a result value out.
// The screens, the case log, batch runs and the data sheet all compute through
// computeCase; nothing else strings the steps together.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "calc/calc_status.h"
#include "calc/iso5167.h"
#include "case/case_field.h"
#include "case/sizing_case.h"

namespace orifice {

// Something a computed case should tell its reader that does not stop it:
// the input it concerns (CaseField::kCount for the case as a whole) and the
// words, with any value in the unit the input was given in.
struct CaseWarning {
  CaseField field;
  std::string text;  // "6.065 IS NOT SCHEDULE 80 (5.761)"
};

struct CaseResult {
  SizingCase sizing;  // the case with its derived values and results written
  CalcStatus status = CalcStatus::ok();  // ok, or why the method stopped (the results are then not to be shown)
  // The ISO 5167-2 cross-check, computed once; valid when computed().
  Iso5167Check iso;
  std::vector<CaseWarning> warnings;

  bool computed() const { return status.isOk(); }
  // "ok" or the warning that stopped the method: the status a file stores.
  std::string_view statusText() const { return computed() ? std::string_view("ok") : status.message(); }
};

// Runs the case's method on a copy of c, then the cross-check and the
// warnings. c must have passed acceptance (rules/), or have been typed at the
// screens, which check every input as they take it.
CaseResult computeCase(const SizingCase& c);

// The warnings of a case's inputs alone (as computeCase gives them).
std::vector<CaseWarning> inputWarnings(const SizingCase& c);

}  // namespace orifice
