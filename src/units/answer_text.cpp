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

bool hasLetter(std::string_view text) {
  for (char ch : text) {
    const auto byte = static_cast<unsigned char>(ch);
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || byte >= 0x80) return true;
  }
  return false;
}

}  // namespace orifice
