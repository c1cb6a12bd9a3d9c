// The flowing-density dialog: typed, or computed from molecular weight or base
// density with Z, from the steam correlation, or from a gas mixture.
#pragma once

#include "case/sizing_case.h"
#include "console/console.h"

namespace orifice {

// Gives the case its flowing density (and molecular weight, base density, Z where the basis needs them).
void askDensity(SizingCase& c, Console& con);

}  // namespace orifice
