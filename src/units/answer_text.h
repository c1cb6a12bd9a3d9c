// The text of a typed answer: where its leading number ends, and the rest of
// the line as a unit word is compared.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orifice {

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

// The text with every blank (space, tab, line feed, carriage return) taken
// out and ASCII letters in capitals: " deg f " -> "DEGF".
std::string compactUpper(std::string_view text);

}  // namespace orifice
