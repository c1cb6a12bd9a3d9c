// The calculation sheet as the screens print it.
#pragma once

#include "case/sizing_case.h"
#include "console/console.h"
#include "text/report_printer.h"

namespace orifice {

// Asks for the company name and the printer on con, composes the sheet and hands
// it to out in one piece; a failed delivery is reported on the screen.
void printCalcSheet(const SizingCase& c, Console& con, PrinterOutput& out);

}  // namespace orifice
