// The one pipeline of a calculation: an accepted case in, a result value out.
// The screens, the case log, batch runs and the data sheet all compute through
// computeCase; nothing else strings the steps together.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/calc_status.h"
#include "calc/iso5167.h"
#include "calc/iso5167_method.h"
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

// How a computed case ended, as a batch run counts it.
enum class CaseEnd : std::uint8_t {
  kComputed,       // ok
  kOutsideLimits,  // the ISO 5167-2 method answered outside the standard's limits: results, and a warned status
  kStopped,        // the method stopped (or the ISO 5167-2 method found no answer): no results
};

struct CaseResult {
  SizingCase sizing;  // the case with its derived values and results written
  // The seed's methods: ok, or why the method stopped (the results are then not to be shown).
  CalcStatus status = CalcStatus::ok();
  // The ISO 5167-2 answer, in double precision SI: for the ISO 5167-2 method
  // (method 3) its own sizing; for a seed method the cross-check of its
  // result, computed once, valid when computed().
  IsoSolution iso;
  std::vector<CaseWarning> warnings;

  CaseEnd end() const;
  // Results to show or write: computed, or outside the ISO limits.
  bool hasResults() const { return end() != CaseEnd::kStopped; }
  bool computed() const { return end() == CaseEnd::kComputed; }
  // "ok", the ISO method's status, or the warning that stopped the method: the status a file stores.
  std::string_view statusText() const;
  // The data sheet's ISO quantities: the method's, or the cross-check's for a seed method; null without.
  const IsoDataSheet* dataSheet() const;
};

// A flow in a flow unit as a mass flow, kg/s, and back, through the case's
// molecular weight (standard volumes) or flowing density (liquid volumes).
double massFlowKgSOf(const SizingCase& c, double flow, Unit flowUnit);
double flowOfMassKgS(const SizingCase& c, double massFlowKgS, Unit flowUnit);
// The flow unit of a case's flows as chosen (one of the seed's four, or the unit a file named).
Unit chosenFlowUnit(const SizingCase& c);

// Runs the case's method on a copy of c, then the cross-check and the
// warnings. c must have passed acceptance (rules/), or have been typed at the
// screens, which check every input as they take it.
// The case is taken by value: a caller done with it moves it in.
CaseResult computeCase(SizingCase c);

// The warnings of a case's inputs alone (as computeCase gives them): a pipe
// I.D. off the schedule table's, and values the rules take that are not
// plausible, each with its value (and its bounds) in the unit it was given in:
// a heat ratio outside 1.0 to 1.7 ("2.5 IS OUTSIDE 1.0 TO 1.7"), a gas or
// vapor molecular weight outside 2 to 200 (for a base density, the molecular
// weight it gives), a typed density of a gas, vapor or steam above 500 kg/m3
// ("650 IS ABOVE 500 KG/M3 FOR A GAS") or of a liquid outside 300 to 3000
// kg/m3, a gas, vapor or steam above 1000 deg C ("1100 IS ABOVE 1000 DEG C
// FOR A GAS"). A value on a bound is inside.
std::vector<CaseWarning> inputWarnings(const SizingCase& c);

// A warning as a reader without columns sees it (a data sheet): the input's
// column, in the unit it was given in, then the words:
// "temperature_c: 1100 IS ABOVE 1000 DEG C FOR A GAS".
std::string caseWarningLine(const SizingCase& c, const CaseWarning& warning);

}  // namespace orifice
