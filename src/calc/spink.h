// Spink universal calculation.
#pragma once

#include "calc/outcome.h"
#include "case/sizing_case.h"
#include "console/console.h"

namespace orifice {

// The whole calculation for c.option, with "COMPUTING, PLEASE WAIT" and the stop warnings on con.
CalcOutcome calcSpink(SizingCase& c, Console& con);

}  // namespace orifice
