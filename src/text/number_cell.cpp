#include "text/number_cell.h"

#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <system_error>

namespace orifice {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Whether the plain decimal (already checked) is beyond the double range
// rather than below it: the power of ten of its first significant digit.
bool isHuge(std::string_view text) {
  long exponent = 0;
  const std::size_t e = text.find_first_of("eE");
  if (e != std::string_view::npos) {
    std::string_view digits = text.substr(e + 1);
    const bool negative = !digits.empty() && digits.front() == '-';
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
    for (char c : digits) {
      exponent = std::min(exponent * 10 + (c - '0'), 100'000L);
    }
    if (negative) exponent = -exponent;
    text = text.substr(0, e);
  }
  const std::size_t point = std::min(text.find('.'), text.size());
  const std::size_t first = text.find_first_of("123456789");
  if (first == std::string_view::npos) return false;  // zero
  const long place = first < point ? static_cast<long>(point - first) - 1 : -static_cast<long>(first - point);
  return place + exponent > 0;
}

}  // namespace

namespace {

// The shortest text of to_chars, at out, put in plain notation in place.
std::size_t plainFromShortest(char* out, std::size_t length) {
  const std::string_view text(out, length);
  const std::size_t e = text.find('e');
  if (e == std::string_view::npos) return length;
  const bool negative = text.front() == '-';
  const std::string_view mantissa = text.substr(negative ? 1 : 0, e - (negative ? 1 : 0));
  int exponent = 0;
  std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + length, exponent);
  char digits[32];
  std::size_t count = 0;
  std::size_t before = mantissa.size();  // digits before the point
  for (std::size_t i = 0; i < mantissa.size(); ++i) {
    if (mantissa[i] == '.') {
      before = i;
    } else {
      digits[count++] = mantissa[i];
    }
  }
  const long point = static_cast<long>(before) + exponent;  // digits before the point once moved
  std::size_t n = 0;
  if (negative) out[n++] = '-';
  if (point <= 0) {
    out[n++] = '0';
    out[n++] = '.';
    for (long z = 0; z < -point; ++z) out[n++] = '0';
    for (std::size_t i = 0; i < count; ++i) out[n++] = digits[i];
  } else if (static_cast<std::size_t>(point) >= count) {
    for (std::size_t i = 0; i < count; ++i) out[n++] = digits[i];
    for (long z = static_cast<long>(count); z < point; ++z) out[n++] = '0';
  } else {
    for (std::size_t i = 0; i < count; ++i) {
      if (static_cast<long>(i) == point) out[n++] = '.';
      out[n++] = digits[i];
    }
  }
  return n;
}

template <typename T>
std::size_t writePlain(T value, char* out) {
  if (!std::isfinite(value)) return 0;
  const auto [end, ec] = std::to_chars(out, out + kPlainTextMax, value);
  if (ec != std::errc()) return 0;
  return plainFromShortest(out, static_cast<std::size_t>(end - out));
}

}  // namespace

std::size_t writePlainShortest(float value, char* out) { return writePlain(value, out); }
std::size_t writePlainShortest(double value, char* out) { return writePlain(value, out); }

std::string shortestPlainText(float value) {
  char digits[kPlainTextMax];
  return std::string(digits, writePlainShortest(value, digits));
}

std::string_view trimBlanks(std::string_view cell) {
  while (!cell.empty() && (cell.front() == ' ' || cell.front() == '\t')) cell.remove_prefix(1);
  while (!cell.empty() && (cell.back() == ' ' || cell.back() == '\t')) cell.remove_suffix(1);
  return cell;
}

namespace {

// A plain decimal of at most 15 digits and no exponent ("4.026", "150000")
// read as its digits, a whole number below 2^53 and so exact, divided by the
// power of ten of its places, exact too: one correctly rounded division, so
// the value is the double nearest the text, as from_chars reads it. False
// for any other text (from_chars reads it). The digits were counted by the caller.
bool exactlyDivided(std::string_view text, std::size_t digits, double& magnitude) {
  constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  if (digits > 15) return false;
  std::uint64_t whole = 0;
  std::size_t places = 0;
  bool point = false;
  for (const char c : text) {
    if (c == '.') {
      point = true;
    } else if (isDigit(c)) {
      whole = whole * 10 + static_cast<std::uint64_t>(c - '0');
      if (point) ++places;
    } else {
      return false;  // an exponent
    }
  }
  magnitude = static_cast<double>(whole) / kPowers[places];
  return true;
}

}  // namespace

NumberCell readNumberCell(std::string_view cell, double& value, char decimalMark) {
  if (decimalMark != '.') {
    if (cell.find('.') != std::string_view::npos) return NumberCell::kNotANumber;
    const std::size_t mark = cell.find(decimalMark);
    if (mark != std::string_view::npos) {
      std::string pointed(cell);
      pointed[mark] = '.';  // a second mark stays, and is not a number
      return readNumberCell(pointed, value);
    }
  }
  std::string_view text = trimBlanks(cell);
  if (text.empty()) return NumberCell::kEmpty;
  bool negative = false;
  if (text.front() == '+' || text.front() == '-') {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // The plain-decimal syntax, checked before from_chars (which would also take "inf" and "nan").
  std::size_t i = 0;
  std::size_t digits = 0;
  while (i < text.size() && isDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && isDigit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return NumberCell::kNotANumber;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const std::size_t expStart = i;
    while (i < text.size() && isDigit(text[i])) ++i;
    if (i == expStart) return NumberCell::kNotANumber;
  }
  if (i != text.size()) return NumberCell::kNotANumber;

  double magnitude = 0;
  if (!exactlyDivided(text, digits, magnitude)) {
    // from_chars takes no '+' in the exponent's place only; the sign was taken off above.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (ec == std::errc::result_out_of_range) {
      magnitude = isHuge(text) ? DBL_MAX : 0.0;
    } else if (ec != std::errc() || end != text.data() + text.size()) {
      return NumberCell::kNotANumber;
    }
  }
  const double typed = negative ? -magnitude : magnitude;
  if (std::fabs(typed) < static_cast<double>(FLT_MIN)) {
    value = 0.0;
  } else if (std::fabs(typed) > static_cast<double>(FLT_MAX)) {
    // Within half a step of the largest float it is the largest float (the
    // written form of FLT_MAX lies there); beyond, it is kept as the double,
    // as a typed line gives it, for the rules to refuse.
    constexpr double kRoundsToLargest = 0x1.ffffffp127;  // FLT_MAX and half its last step
    value = std::fabs(typed) < kRoundsToLargest ? std::copysign(static_cast<double>(FLT_MAX), typed) : typed;
  } else {
    // The double as a typed line gives it, so the dialog's rule sees the same
    // number. A double exactly halfway between two floats may stand for a text
    // that is not halfway (7.038531e-26 is the one written form of a float for
    // which rounding twice misses it): there the float nearest the text is
    // taken, so that every written value reads back to itself.
    value = typed;
    constexpr std::uint64_t kBelowFloatPrecision = (std::uint64_t{1} << 29) - 1;  // 52 - 23 mantissa bits
    if ((std::bit_cast<std::uint64_t>(typed) & kBelowFloatPrecision) == std::uint64_t{1} << 28) {
      float nearest = 0;
      std::from_chars(text.data(), text.data() + text.size(), nearest);
      value = negative ? -static_cast<double>(nearest) : static_cast<double>(nearest);
    }
  }
  return NumberCell::kNumber;
}

}  // namespace orifice
