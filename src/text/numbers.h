// text/ (pure core, lowest layer): number and text forms: reading typed
// numbers, the plain and masked number forms, and the printer composition.
//
// The number rules every screen and the calculation sheet rely on.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace orifice {

// The number the leading-number rule reads from typed text, in double precision:
// blanks skipped anywhere, one sign, digits with one point, an optional E or D
// exponent; &H hex and &O / & octal as 16-bit two's complement. Text that is not
// a number reads as 0. Never NaN or infinity: magnitudes beyond double clamp to
// the largest finite double, magnitudes below the smallest normal float read as
// 0. Values between the float and double limits are returned as they are: store
// them with toSingle. Of a longer &H or & number only the last 16 bits count.
double leadingNumber(std::string_view text);

// The leading number of a line and where its text ends.
struct LeadingNumberScan {
  double value = 0.0;     // bit for bit leadingNumber(text)
  std::size_t end = 0;    // one past the number's last character (0 when hasDigits is false)
  bool hasDigits = false; // a digit was read; without one the value is 0
};
// Reads the leading number by the rule of text/numbers.cpp (blanks skipped
// anywhere, one sign, digits with one point, an E or D power of ten, &H / &O /
// & numbers) and tells where it ends. Blanks after the number are not part of
// it. An exponent letter is part of the number only when a digit follows it
// (after blanks and an optional sign): "17.2 DEG F" ends after "17.2". That
// does not change the value, as a letter without digits counts as power 0.
LeadingNumberScan scanLeadingNumber(std::string_view text);


// Plain form of a single-precision value: sign character (space or "-") and up
// to 7 significant digits, fixed or exponent form. Zero is " 0". No trailing space.
std::string numberText(float value);

// The value through a mask of p "#", a point and q "#": exactly p + 1 + q
// characters, or "%" and a longer text when the whole part does not fit.
// A negative value keeps its minus sign even when it rounds to zero ("-.0000").
// Not-finite values (never passed by the program) are written as 0 (NaN) or as
// the largest float with its sign; numberText does the same.
std::string usingText(std::string_view mask, float value);

// Greatest whole number not above the value (floor).
double wholePart(double value);
// Nearest whole number, halves away from zero.
double roundToWhole(double value);

// A whole number for a menu choice: wholePart or roundToWhole results clamped to
// the int range, so that any typed magnitude can be compared with menu numbers.
int menuChoice(double wholeValue);

// A double as a single-precision value that is always finite: magnitudes beyond
// the float range clamp to the largest float, magnitudes below the smallest
// normal float become 0, NaN becomes 0. For storing typed values.
float toSingle(double value);
// A typed number as it can be stored: nothing when its magnitude is beyond the
// single-precision range (it would become infinity), otherwise toSingle of it.
std::optional<float> storableSingle(double typed);

}  // namespace orifice
