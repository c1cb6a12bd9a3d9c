// Letters compared and changed as ASCII, whatever the locale: file texts,
// column names, gas names and tags are matched this way.
#pragma once

#include <string>
#include <string_view>

namespace orifice {

constexpr char asciiUpper(char ch) { return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch; }
constexpr char asciiLower(char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch; }

// The same text but for the case of ASCII letters.
constexpr bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (asciiUpper(a[i]) != asciiUpper(b[i])) return false;
  }
  return true;
}
static_assert(equalsIgnoringCase("Methane", "METHANE") && !equalsIgnoringCase("GAS", "GAZ"));

inline std::string asciiUpperCase(std::string_view text) {
  std::string upper(text);
  for (char& ch : upper) ch = asciiUpper(ch);
  return upper;
}

}  // namespace orifice
