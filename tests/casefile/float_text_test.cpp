// Numbers written to a case file are the shortest text of their float, also
// when the writer's table of recent texts is full of other values.
#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "casefile/csv.h"

namespace orifice {
namespace {

// The shortest plain decimal of a float: never an exponent (500000, not
// 5e+05), and it reads back to the float.
std::string shortest(float value) {
  char digits[64];
  const auto end = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed).ptr;
  const std::string text(digits, end);
  EXPECT_EQ(text.find_first_of("eE"), std::string::npos) << text;
  float back = 0;
  std::from_chars(text.data(), text.data() + text.size(), back);
  EXPECT_EQ(std::memcmp(&back, &value, sizeof back), 0) << text;
  return text;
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
  for (int round = 0; round < 3; ++round) {  // again, so that some texts come from the table
    for (float value : values) {
      std::string row;
      CsvRowWriter(row).number(value);
      ASSERT_EQ(row, shortest(value)) << value;
    }
  }
}

}  // namespace
}  // namespace orifice
