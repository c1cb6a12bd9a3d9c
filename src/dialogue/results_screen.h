// The results screen: the review list pushed up two rows, the results under it.
#pragma once

#include "case/sizing_case.h"
#include "console/console.h"

namespace orifice {

// Called right after a completed calculation, with the review list on the screen.
// Returns with rows 18 to 22 written and row 23 blank.
void showResults(const SizingCase& c, Console& con);

}  // namespace orifice
