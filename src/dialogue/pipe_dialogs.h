// Input dialogs for the pipe, the plate, the taps, the differential and the bore.
#pragma once

#include "case/sizing_case.h"
#include "console/console.h"

namespace orifice {

void askPipeSize(SizingCase& c, Console& con);
void askPipeSchedule(SizingCase& c, Console& con);
void askPipeId(SizingCase& c, Console& con);
void askPlateMaterial(SizingCase& c, Console& con);
void askTapLocation(SizingCase& c, Console& con);
void askMaxDiff(SizingCase& c, Console& con);
void askBoreSize(SizingCase& c, Console& con);

}  // namespace orifice
