// Row 24 of the results screen: the case checked against ISO 5167-2:2003.
#pragma once

#include "case/sizing_case.h"
#include "console/console.h"

namespace orifice {

// Called after showResults and before the post-result menu, when nothing else
// (a failure to save the case) takes row 24. Writes at most 79 columns of row
// 24 from column 1 and leaves the colours normal.
void showIsoCrossCheck(const SizingCase& c, Console& con);

}  // namespace orifice
