// The one-page calculation sheet of a computed case.
#pragma once

#include "case/sizing_case.h"
#include "console/console.h"
#include "console/report_printer.h"

namespace orifice {

// Asks for the company name and the printer on con, composes the sheet and hands
// it to out in one piece; a failed delivery is reported on the screen.
void printCalcSheet(const SizingCase& c, Console& con, PrinterOutput& out);

}  // namespace orifice
