// The mixture cell of the case file: the typed percentages of the gases,
// "Methane 88.5; Ethane 5.2; Nitrogen 2.5".
#pragma once

#include <cstddef>
#include <functional>
#include <span>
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

// What both mixture cells (the gas table's and AGA-8's) share.
//
// The cell's items in order, separated by ";", each a name and a number after
// its last blank ("Carbon Dioxide 1.8"); empty items are passed over. For
// each item, componentOf(name) (the name trimmed) gives the component's index
// or the refusal of the name (unknown, given twice), then the number is read
// as a number cell (decimalMark as readNumberCell) and take(index, typed)
// keeps it or refuses it; the first fault ends the reading. The faults of the
// items themselves name the column "mixture": "NO PERCENTAGE AFTER Methane",
// "NOT A NUMBER: 8x". Sets any when an item was taken.
// Example: "Methane 88.5; Ethane 11.5" takes two items.
Status readMixtureItems(std::string_view cell, char decimalMark, bool& any,
                        const std::function<Result<std::size_t>(std::string_view name)>& componentOf,
                        const std::function<Status(std::size_t index, double typed)>& take);

// "Methane 88.5; Ethane 11.5": for each percent above 0, in order, the name
// nameOf(i) gives and the shortest decimal of the percentage, with
// decimalMark for its point.
std::string mixtureText(std::span<const float> percents, const std::function<std::string_view(std::size_t)>& nameOf,
                        char decimalMark);

}  // namespace orifice
