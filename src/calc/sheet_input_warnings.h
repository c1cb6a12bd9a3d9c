// The warnings of the data sheet's own inputs (case/sheet_inputs.h): a plate
// thickness outside ISO 5167-2:2003 5.1.5, a drain or vent hole the
// calculation does not correct for, a transmitter range below the maximum
// differential. They stop nothing; computeCase gives them with the others.
#pragma once

#include <vector>

#include "calc/compute_case.h"
#include "case/sizing_case.h"

namespace orifice {

// Appends the warnings of c.sheet to warnings, each naming its input; values
// in the unit they were given in.
// Example: a plate of 6.5 mm in a pipe of 102.26 mm gives
// "6.5 MM IS ABOVE THE LARGEST PLATE THICKNESS E, 5.11 MM (0.05 D, ISO 5167-2 5.1.5)".
void appendSheetInputWarnings(const SizingCase& c, std::vector<CaseWarning>& warnings);

}  // namespace orifice
