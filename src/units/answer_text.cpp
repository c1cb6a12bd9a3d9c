// The text of a typed answer as its unit word is compared.
#include "units/answer_text.h"

#include "text/ascii.h"

namespace orifice {

std::string compactUpper(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
    out.push_back(asciiUpper(c));
  }
  return out;
}

}  // namespace orifice
