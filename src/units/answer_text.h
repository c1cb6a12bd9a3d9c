// The text of a typed answer: where its leading number ends, and the rest of
// the line as a unit word is compared.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "text/numbers.h"

namespace orifice {



// The text with every blank (space, tab, line feed, carriage return) taken
// out and ASCII letters in capitals: " deg f " -> "DEGF".
std::string compactUpper(std::string_view text);

// Whether the text holds a letter, which makes the rest of an answer a word:
// an ASCII letter or any byte outside ASCII (a "°", a "µ"). "7 5" after its 7,
// ", 3" and " %" hold none.
bool hasLetter(std::string_view text);

}  // namespace orifice
