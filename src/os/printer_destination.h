// Where printed calculation sheets go, chosen by the environment variable
// ORIFICE_PRINTER: unset or empty appends to ./orifice-sheets.txt; "|command"
// pipes each sheet to the command through the shell; anything else is a file or
// device path the sheet is appended to.
#pragma once

#include <memory>

#include "text/report_printer.h"

namespace orifice {

std::unique_ptr<PrinterOutput> printerFromEnvironment();

}  // namespace orifice
