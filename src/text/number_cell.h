// A number cell of the case file: a plain decimal, read as a typed line reads
// it, never as 0 when it is not a number.
#pragma once

#include <string>
#include <string_view>

namespace orifice {

enum class NumberCell { kEmpty, kNumber, kNotANumber };

// Blanks around the number are allowed. The number is an optional sign, digits
// with at most one point (at least one digit), and an optional exponent of E or
// e, an optional sign and digits. "nan", "inf", hex and anything else is not a
// number. value is set for kNumber: the double nearest the text, which the
// acceptance rules take as they take a typed line (so a viscosity of exactly
// 0.002 is refused in a file as at the dialog); 0 for a magnitude below the smallest
// normal float (as a typed line reads it); and for a magnitude beyond the float
// range the double itself (the largest double when beyond that), which every
// rule refuses as the dialogs do.
//
// decimalMark ',' is a semicolon list's: "1,5" is 1.5, and a point is not a
// number there ("1.500" may be a thousands separator, never read as 1.5).
NumberCell readNumberCell(std::string_view cell, double& value, char decimalMark = '.');

// The shortest plain decimal (no exponent) that reads back as the same
// single-precision value; empty for a value that is not finite.
std::string shortestPlainText(float value);

// The cell without surrounding blanks (spaces and tabs).
std::string_view trimBlanks(std::string_view cell);

}  // namespace orifice
