// The mixture cell of the case file: the typed percentages of the gases,
// "Methane 88.5; Ethane 5.2; Nitrogen 2.5".
#pragma once

#include <string>
#include <string_view>

#include "case/sizing_case.h"
#include "text/file_status.h"

namespace orifice {

// The gases with a typed percentage above 0, in the order of the gas table,
// with their names from the table and the shortest decimal of each percentage.
// decimalMark ',' writes the percentages with a decimal comma (a semicolon list).
std::string mixtureCellText(const GasMixture& mixture, char decimalMark = '.');

// Sets mixEnteredPercent from the cell (every other gas 0), each percentage
// checked as the mixture screen checks it (0 to 100, the total not above 100),
// then the total as the screen confirms it. Gas names are matched ignoring
// case; items are separated by ";". The status names the column "mixture"
// and repeats the cell's texts through echoText. decimalMark: that of the
// percentages (see readNumberCell).
FileStatus readMixtureCell(std::string_view cell, GasMixture& mixture, char decimalMark = '.');

}  // namespace orifice
