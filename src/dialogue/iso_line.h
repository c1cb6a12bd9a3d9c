// Row 24 of the results screen: the case checked against ISO 5167-2:2003.
#pragma once

#include <string>

#include "calc/iso5167.h"
#include "case/sizing_case.h"
#include "console/console.h"

namespace orifice {

// The line for a computed case and its cross-check: at most 79 characters,
// starting with "ISO 5167-2", and whether it stands in reverse video (a
// flow deviation beyond the uncertainty, limits broken, no ISO answer).
struct IsoLine {
  std::string text;
  bool reverse = false;
};
IsoLine isoCrossCheckLine(const SizingCase& c, const IsoSolution& check);

// Called after showResults and before the post-result menu, when nothing else
// (a failure to save the case) takes row 24. Writes the line from (24, 1),
// without scrolling, and leaves the colours normal and the cursor where it was.
void showIsoCrossCheck(const SizingCase& c, const IsoSolution& check, Console& con);

}  // namespace orifice
