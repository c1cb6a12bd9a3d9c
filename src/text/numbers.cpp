// The number rules: typed text to number, the plain form and the masked form.
//
// Roundings work on the exact decimal expansion of the single-precision value
// (a float converted to double is exact, and printf writes every digit of it),
// so a value whose exact expansion has a 5 at the cut rounds up and one just
// below it does not, whatever a binary multiply would have made of it.
#include "text/numbers.h"

#include <algorithm>
#include <string>

#include "text/ascii.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace orifice {
namespace {

// A non-negative value as significant digits d1 d2 ... dm (d1 not 0, no
// trailing zeros) and the power of ten of d1: value = d1.d2...dm * 10^exp10.
// Zero has no digits.
struct Decimal {
  std::string digits;
  int exp10 = 0;
  bool isZero() const { return digits.empty(); }
};

void stripTrailingZeros(Decimal& d) {
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
}

// Every digit of |value|. A float is M * 2^E with M below 2^24: for E >= 0 a
// whole number of at most 39 digits, for E < 0 at most 8 whole digits and -E
// decimals, so that many significant digits always reach the end.
Decimal exactDecimal(float value) {
  Decimal d;
  const double magnitude = std::fabs(static_cast<double>(value));
  if (magnitude == 0.0) return d;
  int binaryExponent = 0;
  std::frexp(magnitude, &binaryExponent);
  const int lastBitPower = binaryExponent - 24;
  const int precision = lastBitPower >= 0 ? 40 : 8 - lastBitPower;
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, "%.*e", precision, magnitude);
  const char* p = buffer;
  for (; *p != '\0' && *p != 'e'; ++p) {
    if (*p >= '0' && *p <= '9') d.digits.push_back(*p);
  }
  if (*p == 'e') d.exp10 = std::atoi(p + 1);
  stripTrailingZeros(d);
  return d;
}

// Keeps the first `keep` digits, rounding up when the next digit is 5 or more.
// keep <= 0 cuts at or above the first digit.
Decimal roundToDigits(const Decimal& d, int keep) {
  if (d.isZero() || keep >= static_cast<int>(d.digits.size())) return d;
  Decimal r;
  if (keep < 0) return r;
  if (keep == 0) {
    if (d.digits[0] >= '5') {
      r.digits = "1";
      r.exp10 = d.exp10 + 1;
    }
    return r;
  }
  r.exp10 = d.exp10;
  r.digits = d.digits.substr(0, static_cast<std::size_t>(keep));
  if (d.digits[static_cast<std::size_t>(keep)] >= '5') {
    int i = keep - 1;
    while (i >= 0 && r.digits[static_cast<std::size_t>(i)] == '9') {
      r.digits[static_cast<std::size_t>(i)] = '0';
      --i;
    }
    if (i >= 0) {
      ++r.digits[static_cast<std::size_t>(i)];
    } else {
      r.digits.insert(r.digits.begin(), '1');
      ++r.exp10;
    }
  }
  stripTrailingZeros(r);
  return r;
}

// The digit of the given power of ten ('0' outside the digit string).
char digitAt(const Decimal& d, int power) {
  if (d.isZero()) return '0';
  const int index = d.exp10 - power;
  if (index < 0 || index >= static_cast<int>(d.digits.size())) return '0';
  return d.digits[static_cast<std::size_t>(index)];
}

// Two or more exponent digits with their sign, as in "E+07".
std::string exponentText(int exponent) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  return buffer;
}

// Stand-ins for values that are not finite: the program never computes one,
// but if it did the screen would show a number, not "nan" or "inf".
float finiteStandIn(float value) {
  if (std::isnan(value)) return 0.0f;
  if (std::isinf(value)) return value < 0.0f ? -FLT_MAX : FLT_MAX;
  return value;
}

constexpr int kPlainDigits = 7;  // significant digits of the plain form

struct Mask {
  int wholePositions = 0;  // p
  int decimals = 0;        // q
  bool hasPoint = false;
};

Mask parseMask(std::string_view mask) {
  Mask m;
  for (char c : mask) {
    if (c == '.' && !m.hasPoint) {
      m.hasPoint = true;
    } else if (c == '#') {
      (m.hasPoint ? m.decimals : m.wholePositions)++;
    }
  }
  return m;
}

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

double leadingNumber(std::string_view text) { return scanLeadingNumber(text).value; }

std::string numberText(float value) {
  value = finiteStandIn(value);
  if (value == 0.0f) return " 0";
  std::string out(1, value < 0.0f ? '-' : ' ');
  const Decimal d = roundToDigits(exactDecimal(value), kPlainDigits);
  const int n = static_cast<int>(d.digits.size());
  const int wholeDigits = d.exp10 + 1;  // n + e, with e the power of the last digit
  const int lastPower = wholeDigits - n;  // e
  if (lastPower < -7 || wholeDigits > 7) {
    out += d.digits[0];
    if (n > 1) {
      out += '.';
      out += d.digits.substr(1);
    }
    out += exponentText(d.exp10);
  } else if (wholeDigits > 0) {
    for (int power = d.exp10; power >= 0; --power) out += digitAt(d, power);
    if (n > wholeDigits) {
      out += '.';
      out += d.digits.substr(static_cast<std::size_t>(wholeDigits));
    }
  } else {
    out += '.';
    out.append(static_cast<std::size_t>(-wholeDigits), '0');
    out += d.digits;
  }
  return out;
}

std::string usingText(std::string_view mask, float value) {
  const Mask m = parseMask(mask);
  const int p = m.wholePositions;
  const int q = m.decimals;
  value = finiteStandIn(value);
  const Decimal exact = exactDecimal(value);
  // Digits down to the power -q are kept.
  const Decimal rounded = exact.isZero() ? exact : roundToDigits(exact, exact.exp10 + q + 1);
  // The sign belongs to the value, not to its rounded digits: a small negative
  // value that rounds to zero still shows its minus sign ("-.0000").
  const bool negative = value < 0.0f;

  std::string whole;
  for (int power = rounded.exp10; !rounded.isZero() && power >= 0; --power) whole += digitAt(rounded, power);
  std::string decimals;
  for (int power = -1; power >= -q; --power) decimals += digitAt(rounded, power);
  const std::string pointAndDecimals = (m.hasPoint ? "." : "") + decimals;

  const int k = static_cast<int>(whole.size()) + (negative ? 1 : 0);
  if (k <= p) {
    std::string body = whole;
    if (whole.empty() && k < p) body = "0";
    if (negative) body.insert(body.begin(), '-');
    const int fill = p - static_cast<int>(body.size());
    return std::string(static_cast<std::size_t>(std::max(0, fill)), ' ') + body + pointAndDecimals;
  }
  if (k <= p + 4) return std::string("%") + (negative ? "-" : "") + whole + pointAndDecimals;

  // Exponent form: p - 1 whole digits and q decimals of p - 1 + q significant digits.
  const int mantissaWhole = std::max(0, p - 1);
  const int significant = std::max(1, mantissaWhole + q);
  const Decimal sig = roundToDigits(exact, significant);
  // The mantissa's first digit stands at power mantissaWhole - 1 (or just right of
  // the point when there are no whole digits).
  const int exponent = sig.exp10 + 1 - mantissaWhole;
  std::string mantissa;
  int index = 0;
  auto nextDigit = [&] {
    const char c = index < static_cast<int>(sig.digits.size()) ? sig.digits[static_cast<std::size_t>(index)] : '0';
    ++index;
    return c;
  };
  for (int i = 0; i < mantissaWhole; ++i) mantissa += nextDigit();
  std::string body = mantissa;
  if (mantissaWhole == 0 && !negative && p >= 1) body = "0";
  if (negative) body.insert(body.begin(), '-');
  std::string out = "%";
  out.append(static_cast<std::size_t>(std::max(0, p - static_cast<int>(body.size()))), ' ');
  out += body;
  if (m.hasPoint) out += '.';
  for (int i = 0; i < q; ++i) out += nextDigit();
  out += exponentText(exponent);
  return out;
}

double wholePart(double value) {
  if (std::isnan(value)) return 0.0;
  return std::floor(value);
}

double roundToWhole(double value) {
  if (std::isnan(value)) return 0.0;
  return std::round(value);
}

int menuChoice(double wholeValue) {
  if (std::isnan(wholeValue)) return 0;
  if (wholeValue <= static_cast<double>(INT_MIN)) return INT_MIN;
  if (wholeValue >= static_cast<double>(INT_MAX)) return INT_MAX;
  return static_cast<int>(wholeValue);
}

float toSingle(double value) {
  if (std::isnan(value)) return 0.0f;
  if (value >= static_cast<double>(FLT_MAX)) return FLT_MAX;
  if (value <= -static_cast<double>(FLT_MAX)) return -FLT_MAX;
  if (std::fabs(value) < static_cast<double>(FLT_MIN)) return 0.0f;
  return static_cast<float>(value);
}

std::optional<float> storableSingle(double typed) {
  if (!(std::fabs(typed) <= static_cast<double>(FLT_MAX))) return std::nullopt;
  return toSingle(typed);
}

}  // namespace orifice
