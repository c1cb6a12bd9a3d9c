// The one-page calculation sheet of a computed case, composed as printer text.
#pragma once

#include <string>
#include <string_view>

#include "case/sizing_case.h"

namespace orifice {

// The whole sheet as the line printer takes it: lines of at most 80 columns
// ending in CR LF, and a form feed at the end. Reads the case's inputs and
// results; companyName is printed on line 5 when not empty; dateText
// ("MM-DD-YYYY") and timeText ("HH:MM:SS") make the date line, printed only
// when the year is after 1980.
std::string composeCalcSheet(const SizingCase& c, std::string_view companyName, std::string_view dateText,
                             std::string_view timeText);

}  // namespace orifice
