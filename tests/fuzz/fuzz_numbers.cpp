// The number helpers on any input.
//
// leadingNumber on any bytes: always finite, zero or at least the smallest
// normal float in magnitude. numberText and usingText on any float (the
// first four bytes, or the float nearest the leading number of the text),
// with every mask the program uses:
// - the plain form of a finite value, read back by leadingNumber and taken to
//   single precision, is the value rounded to 7 significant digits (halves up,
//   on the exact decimal expansion);
// - a masked text has the mask's length unless it starts with "%";
// - no text ever shows "nan" or "inf", and every character is printable.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "text/numbers.h"
#include "support/key_bytes.h"

using namespace orifice;

namespace {

constexpr std::string_view kMasks[] = {"#",       "#.###",   "#.####",  "#.#####", "#.######",
                                       "#.#######", "##.###", "##.####", "###.####"};

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "FAULT: %s\n", what.c_str());
  std::abort();
}

std::string show(float v) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.9g (%a)", static_cast<double>(v), static_cast<double>(v));
  return buffer;
}

// The value rounded to 7 significant digits, halves up, from every digit of
// its exact decimal expansion (a float has at most 112 significant digits).
// Taken to single precision as toSingle does.
float roundedTo7(float v) {
  if (v == 0.0f) return 0.0f;
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, "%.150e", std::fabs(static_cast<double>(v)));
  std::string digits;
  const char* p = buffer;
  for (; *p && *p != 'e'; ++p) {
    if (*p != '.') digits.push_back(*p);
  }
  int exponent = std::atoi(p + 1);
  std::string kept = digits.substr(0, 7);
  if (digits[7] >= '5') {
    int i = 6;
    while (i >= 0 && kept[static_cast<std::size_t>(i)] == '9') kept[static_cast<std::size_t>(i--)] = '0';
    if (i < 0) {
      kept.insert(kept.begin(), '1');
      kept.pop_back();
      ++exponent;
    } else {
      ++kept[static_cast<std::size_t>(i)];
    }
  }
  const std::string text = (v < 0 ? "-" : "") + kept.substr(0, 1) + "." + kept.substr(1) + "e" + std::to_string(exponent);
  return toSingle(std::strtod(text.c_str(), nullptr));
}

void checkText(std::string_view what, const std::string& text, float v) {
  for (unsigned char c : text) {
    if (c < 0x20 || c > 0x7E) fail(std::string(what) + " has a control byte for " + show(v));
  }
  if (orifice::test::hasNonFiniteText(text)) fail(std::string(what) + " shows " + text + " for " + show(v));
}

void checkValue(float v) {
  const std::string plain = numberText(v);
  checkText("numberText", plain, v);
  if (plain.empty() || (plain[0] != ' ' && plain[0] != '-')) fail("numberText without its sign: " + plain);
  if (std::isfinite(v)) {
    const float back = toSingle(leadingNumber(plain));
    const float expected = roundedTo7(v);
    if (back != expected) {
      fail("numberText " + plain + " of " + show(v) + " reads back as " + show(back) + ", not " + show(expected));
    }
  }
  for (std::string_view mask : kMasks) {
    const std::string masked = usingText(mask, v);
    checkText("usingText", masked, v);
    if (masked.size() != mask.size() && (masked.empty() || masked[0] != '%')) {
      fail("usingText \"" + std::string(mask) + "\" of " + show(v) + " is \"" + masked + "\"");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const double number = leadingNumber(text);
  if (!std::isfinite(number)) fail("leadingNumber not finite for \"" + std::string(text) + "\"");
  if (number != 0.0 && std::fabs(number) < static_cast<double>(FLT_MIN)) {
    fail("leadingNumber below the smallest normal float for \"" + std::string(text) + "\"");
  }
  const float single = toSingle(number);
  if (!std::isfinite(single)) fail("toSingle not finite");
  checkValue(single);
  if (size >= 4) {
    float raw;
    std::memcpy(&raw, data, sizeof raw);
    checkValue(raw);
    checkValue(std::nextafter(raw, 0.0f));
  }
  return 0;
}
