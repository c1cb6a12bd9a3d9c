// Input dialogs for the fluid, the flowing conditions and the flows.
#pragma once

#include "case/sizing_case.h"
#include "console/console.h"

namespace orifice {

void askFluidType(SizingCase& c, Console& con);
void askFluidName(SizingCase& c, Console& con);
void askTagNumber(SizingCase& c, Console& con);
void askTemperature(SizingCase& c, Console& con);
void askPressure(SizingCase& c, Console& con);
void askViscosity(SizingCase& c, Console& con);
void askHeatRatio(SizingCase& c, Console& con);
void askFlowUnits(SizingCase& c, Console& con);
void askMaxFlow(SizingCase& c, Console& con);
void askNormalFlow(SizingCase& c, Console& con);

}  // namespace orifice
