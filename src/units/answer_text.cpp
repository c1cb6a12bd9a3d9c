// The leading-number scanner: text/numbers.cpp's rule step by step, keeping
// the index where the number's text ends.
#include "units/answer_text.h"

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>

#include "text/ascii.h"

namespace orifice {
namespace {

// The blanks the leading-number rule skips.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A 16-bit two's-complement whole number in the base, read from pos (blanks
// skipped); the last 16 bits of a longer number count.
LeadingNumberScan radixNumber(std::string_view text, std::size_t pos, unsigned base) {
  LeadingNumberScan scan;
  unsigned value = 0;
  for (; pos < text.size(); ++pos) {
    const char c = text[pos];
    if (isBlank(c)) continue;
    unsigned digit = 0;
    if (isDigit(c)) {
      digit = static_cast<unsigned>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      digit = static_cast<unsigned>(c - 'a' + 10);
    } else if (c >= 'A' && c <= 'F') {
      digit = static_cast<unsigned>(c - 'A' + 10);
    } else {
      break;
    }
    if (digit >= base) break;
    value = (value * base + digit) & 0xFFFFu;
    scan.hasDigits = true;
    scan.end = pos + 1;
  }
  scan.value = value >= 0x8000u ? static_cast<double>(value) - 65536.0 : static_cast<double>(value);
  return scan;
}

}  // namespace

LeadingNumberScan scanLeadingNumber(std::string_view text) {
  std::size_t pos = 0;
  auto skipBlanks = [&] {
    while (pos < text.size() && isBlank(text[pos])) ++pos;
  };
  skipBlanks();
  if (pos < text.size() && text[pos] == '&') {
    ++pos;
    skipBlanks();
    if (pos < text.size() && asciiUpper(text[pos]) == 'H') return radixNumber(text, pos + 1, 16);
    if (pos < text.size() && asciiUpper(text[pos]) == 'O') return radixNumber(text, pos + 1, 8);
    return radixNumber(text, pos, 8);
  }

  LeadingNumberScan scan;
  // The number rebuilt as plain "-ddd.ddde-nn" for strtod, as the rule does.
  std::string number;
  std::size_t end = 0;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    if (text[pos] == '-') number.push_back('-');
    ++pos;
    end = pos;
  }
  bool sawPoint = false;
  for (; pos < text.size(); ++pos) {
    const char c = text[pos];
    if (isBlank(c)) continue;
    if (isDigit(c)) {
      number.push_back(c);
      scan.hasDigits = true;
    } else if (c == '.' && !sawPoint) {
      number.push_back('.');
      sawPoint = true;
    } else {
      break;
    }
    end = pos + 1;
  }
  if (!scan.hasDigits) return LeadingNumberScan{};

  skipBlanks();
  if (pos < text.size() && (asciiUpper(text[pos]) == 'E' || asciiUpper(text[pos]) == 'D')) {
    ++pos;
    skipBlanks();
    bool negativePower = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
      negativePower = text[pos] == '-';
      ++pos;
    }
    // Far beyond any double either way; keeps the exponent from overflowing.
    constexpr long kPowerCap = 100000;
    long power = 0;
    bool sawPowerDigit = false;
    for (; pos < text.size(); ++pos) {
      const char c = text[pos];
      if (isBlank(c)) continue;
      if (!isDigit(c)) break;
      power = std::min(kPowerCap, power * 10 + (c - '0'));
      sawPowerDigit = true;
      end = pos + 1;
    }
    // A letter without digits is power 0 and, for the end, not part of the number.
    number += 'e';
    if (negativePower) number.push_back('-');
    number += std::to_string(sawPowerDigit ? power : 0);
  }

  errno = 0;
  double value = std::strtod(number.c_str(), nullptr);
  if (std::isinf(value)) value = value < 0.0 ? -DBL_MAX : DBL_MAX;
  if (std::isnan(value)) value = 0.0;
  if (std::fabs(value) < static_cast<double>(FLT_MIN)) value = 0.0;
  scan.value = value;
  scan.end = end;
  return scan;
}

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
