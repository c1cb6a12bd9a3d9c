// Numbers written to a case file are the shortest text of their float, also
// when the writer's table of recent texts is full of other values.
#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <random>
#include <cmath>
#include <tuple>
#include <string>
#include <utility>
#include <string_view>

#include "casefile/csv.h"

namespace orifice {
namespace {

// A plain decimal of a float that is as short as a float's text can be: it
// has no exponent (500000, not 5e+05), reads back to the float, and has
// exactly the significant digits of the shortest round-trip form.
void expectPlainShortest(const std::string& text, float value) {
  EXPECT_EQ(text.find_first_of("eE"), std::string::npos) << text;
  float back = 0;
  std::from_chars(text.data(), text.data() + text.size(), back);
  EXPECT_EQ(std::memcmp(&back, &value, sizeof back), 0) << text;
  const auto significant = [](std::string_view t) {
    t = t.substr(0, t.find_first_of("eE"));
    std::string digits;
    for (char c : t) {
      if (c >= '0' && c <= '9') digits += c;
    }
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) return std::string("0");
    digits = digits.substr(first);
    return digits.substr(0, digits.find_last_not_of('0') + 1);
  };
  char scientific[64];
  const auto end = std::to_chars(scientific, scientific + sizeof scientific, value).ptr;
  EXPECT_EQ(significant(text), significant(std::string_view(scientific, end - scientific))) << text;
}

TEST(FloatText, EveryFloatIsWrittenAsItsShortestTextEvenAsValuesRepeatAndCollide) {
  std::mt19937 random(7);
  std::vector<float> values;
  for (int i = 0; i < 20000; ++i) {
    std::uint32_t bits = static_cast<std::uint32_t>(random());
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    if (std::isfinite(value)) values.push_back(value);
  }
  for (float v : {0.0f, -0.0f, 1.0f, 100000.0f, 500000.0f, 4.026f, 1e-45f, 3.4028235e38f}) values.push_back(v);
  // The texts the format names.
  for (const auto& [value, text] : {std::pair{500000.0f, "500000"}, std::pair{1.2e-6f, "0.0000012"},
                                    std::pair{-14.7f, "-14.7"}, std::pair{0.0f, "0"}}) {
    std::string row;
    CsvRowWriter(row).number(value);
    EXPECT_EQ(row, text);
  }
  for (int round = 0; round < 3; ++round) {  // again, so that some texts come from the table
    for (float value : values) {
      std::string row;
      CsvRowWriter(row).number(value);
      expectPlainShortest(row, value);
      if (::testing::Test::HasFailure()) return;
    }
  }
}

// A result rounded to its places is written with exactly those places, the
// text to_chars gives it with that precision.
TEST(FloatText, RoundedResultsAreWrittenToTheirPlaces) {
  std::mt19937 random(11);
  std::uniform_real_distribution<double> spread(-2e6, 2e6);
  for (int places = 0; places <= 5; ++places) {
    for (int i = 0; i < 5000; ++i) {
      const double scale = std::pow(10.0, places);
      const float value = static_cast<float>(std::round(spread(random) / std::pow(10.0, i % 7)) / scale);
      std::string row;
      CsvRowWriter(row).decimals(value, places);
      char digits[80];
      const auto end = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, places).ptr;
      ASSERT_EQ(row, std::string(digits, end)) << value << " to " << places;
    }
  }
  for (const auto& [value, places, text] : {std::tuple{1.6449f, 4, "1.6449"}, std::tuple{0.46952f, 5, "0.46952"},
                                            std::tuple{744607.0f, 0, "744607"}, std::tuple{1.0f, 4, "1.0000"}}) {
    std::string row;
    CsvRowWriter(row).decimals(value, places);
    EXPECT_EQ(row, text);
  }
}

}  // namespace
}  // namespace orifice
