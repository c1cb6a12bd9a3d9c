// A number cell of the case file: a plain decimal, read as a typed line reads
// it, never as 0 when it is not a number.
#pragma once

#include <cstddef>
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

// The shortest decimal of a finite value in plain notation, written at out:
// the shortest round-trip digits (std::to_chars), with an exponent form moved
// into place ("5e+05" is "500000", "1.2e-06" is "0.0000012"). Returns the
// length. The buffer must hold kPlainTextMax characters.
// (to_chars in its fixed form gives the same text, but several times slower.)
inline constexpr std::size_t kPlainTextMax = 400;  // the plain form of the largest double has 309 digits
std::size_t writePlainShortest(float value, char* out);
std::size_t writePlainShortest(double value, char* out);

// The cell without surrounding blanks (spaces and tabs).
std::string_view trimBlanks(std::string_view cell);

}  // namespace orifice
