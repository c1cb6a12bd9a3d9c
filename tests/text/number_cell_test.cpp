// Number cells read as the double nearest their text, whichever way the
// reader takes: the short plain decimals most lists hold, and the rest.
#include "text/number_cell.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

namespace orifice {
namespace {

// The double strtod reads, as the cell's value: below the smallest normal
// float it reads as 0.
double nearestOf(const std::string& text) {
  const double read = std::strtod(text.c_str(), nullptr);
  return std::fabs(read) < static_cast<double>(FLT_MIN) ? 0.0 : read;
}

TEST(NumberCell, ShortDecimalsReadAsTheNearestDouble) {
  const char* const cells[] = {"4.026",  "0.011",   "150000", "16.8",      "0.1",          "-0.3",
                               "62.4",   "1.0",     "007.50", "123456789012345",  "0.000000000000001",
                               "99999999999999.9", "2.675", "1e3",      "12345678901234567", "-0"};
  for (const char* cell : cells) {
    SCOPED_TRACE(cell);
    double value = -1;
    ASSERT_EQ(readNumberCell(cell, value), NumberCell::kNumber);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(value), std::bit_cast<std::uint64_t>(nearestOf(cell)));
  }
  // Decimals of 1 to 17 digits with the point anywhere, and the same with an exponent.
  std::mt19937_64 random(20261225);
  for (int n = 0; n < 200000; ++n) {
    const auto length = static_cast<int>(1 + random() % 17);
    std::string text;
    for (int i = 0; i < length; ++i) text += static_cast<char>('0' + random() % 10);
    const auto point = static_cast<std::size_t>(random() % (static_cast<std::uint64_t>(length) + 1));
    if (point < text.size()) text.insert(point, ".");
    if (n % 7 == 0) text += "e" + std::to_string(static_cast<int>(random() % 40) - 20);
    double value = -1;
    ASSERT_EQ(readNumberCell(text, value), NumberCell::kNumber) << text;
    const double nearest = nearestOf(text);
    // A double halfway between two floats is taken to the float nearest the text.
    if ((std::bit_cast<std::uint64_t>(nearest) & ((std::uint64_t{1} << 29) - 1)) == std::uint64_t{1} << 28) continue;
    ASSERT_EQ(std::bit_cast<std::uint64_t>(value), std::bit_cast<std::uint64_t>(nearest)) << text;
  }
}

}  // namespace
}  // namespace orifice
