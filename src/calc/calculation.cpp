/*
 * Hands the same case record to the chosen method's driver and returns that driver's status
 * unchanged.
 */
#include "calc/calculation.h"

#include "calc/miller_steps.h"
#include "calc/spink_steps.h"

namespace orifice {

CalcStatus runCalculation(SizingCase& c) {
  switch (c.method) {
    case CalcMethod::kSpink: return runSpink(c);
    case CalcMethod::kMiller: return runMiller(c);
    default: return CalcStatus::stop(CalcCode::kMethod);
  }
}

}  // namespace orifice
