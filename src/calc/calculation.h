// The one entry to a calculation: the method the case names, run on the case
// record alone. Every front end (the screens, a batch run) calculates through it.
#pragma once

#include "calc/calc_status.h"
#include "case/sizing_case.h"

namespace orifice {

// Runs the Spink universal calculation (method 1) or the Miller Sm calculation
// (method 2) for c.option. Reads the inputs of the case, writes its derived
// values and results. Ok: every result written and finite. Stopped: the
// status's code and warning; a method other than 1 or 2 stops with kMethod and
// changes nothing.
CalcStatus runCalculation(SizingCase& c);

}  // namespace orifice
