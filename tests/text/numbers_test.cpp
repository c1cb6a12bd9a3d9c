// The number rules: plain form, masked form, the leading-number rule, whole parts.
#include "text/numbers.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace orifice {
namespace {

struct PlainCase {
  float value;
  const char* text;
};

TEST(NumberText, PlainForms) {
  const PlainCase cases[] = {
      {25.4f, " 25.4"},
      {-3.5f, "-3.5"},
      {0.5f, " .5"},
      {0.01f, " .01"},
      {100.0f, " 100"},
      {2.0f / 3.0f, " .6666667"},  // the seventh digit rounded up
      {1.0f / 3.0f, " .3333333"},
      {0.0f, " 0"},
      {-0.0f, " 0"},
      {123.456f, " 123.456"},
      {1000000.0f, " 1000000"},
      // Seven whole digits are written in full, eight go to the exponent form.
      {1234567.0f, " 1234567"},
      {9999999.0f, " 9999999"},
      {-9999999.0f, "-9999999"},
      {12345678.0f, " 1.234568E+07"},
      {10000000.0f, " 1E+07"},
      {99999992.0f, " 9.999999E+07"},
      // The fixed form down to the seventh decimal, below it the exponent form.
      {1e-7f, " .0000001"},
      {1.5e-7f, " 1.5E-07"},
      {-1e-8f, "-1E-08"},
      {1.234567e-7f, " 1.234567E-07"},
      {0.0000012345f, " 1.2345E-06"},
      {0.001f, " .001"},
      {1e38f, " 1E+38"},
      {FLT_MAX, " 3.402823E+38"},
      {std::numeric_limits<float>::denorm_min(), " 1.401298E-45"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(numberText(c.value), c.text);
  }
}

// The seventh digit is rounded from the exact value: an exact 5 after it rounds
// up (not to even), a value just below does not, and a carry runs through.
TEST(NumberText, RoundsTheExactValueAtTheSeventhDigit) {
  const PlainCase cases[] = {
      {12345665.0f, " 1.234567E+07"},  // exact tie: up, not to the even 6
      {12345675.0f, " 1.234568E+07"},
      {1234566.5f, " 1234567"},  // exact tie in the fixed form
      {0.12345675f, " .1234567"},  // the float lies just below the half
      {1.0000005f, " 1"},          // 1.000000477: rounds down, zeros dropped
      {99999.9921875f, " 99999.99"},
      {99999.99609375f, " 100000"},  // carries into a new digit
      {0.99999994f, " .9999999"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(numberText(c.value), c.text);
  }
}

TEST(NumberText, NonFiniteValuesGiveANumber) {
  EXPECT_EQ(numberText(std::numeric_limits<float>::quiet_NaN()), " 0");
  EXPECT_EQ(numberText(std::numeric_limits<float>::infinity()), " 3.402823E+38");
  EXPECT_EQ(numberText(-std::numeric_limits<float>::infinity()), "-3.402823E+38");
}

struct MaskCase {
  const char* mask;
  float value;
  const char* text;
};

TEST(UsingText, EveryMaskOfTheProgram) {
  const MaskCase cases[] = {
      {"#.####", 0.5f, "0.5000"},
      {"#.####", 0.05f, "0.0500"},
      {"#.####", 0.99996f, "1.0000"},
      {"#.####", 0.00004f, "0.0000"},
      {"#.####", 12.5f, "%12.5000"},
      {"#.####", -1.5f, "%-1.5000"},
      {"#.####", 123456.0f, "%0.1235E+06"},
      {"#.####", -0.5f, "-.5000"},
      {"#.####", 1.0f, "1.0000"},
      {"#.####", 0.0f, "0.0000"},
      {"#.#####", 0.61234f, "0.61234"},
      {"#.#####", 0.5f, "0.50000"},
      {"#.######", 0.6012345f, "0.601234"},  // 0.6012344956...: the 5 is not there
      {"#.######", 0.6f, "0.600000"},
      {"#.#######", 0.1234567f, "0.1234567"},
      {"#.#######", 2.0f / 3.0f, "0.6666667"},
      {"#.###", 0.02f, "0.020"},
      {"#.###", 0.5f, "0.500"},
      {"##.####", 5.0f, " 5.0000"},
      {"##.####", 12.3456f, "12.3456"},
      {"##.####", -5.25f, "-5.2500"},
      {"##.####", -0.25f, "-0.2500"},  // a free position left: the 0 is shown
      {"##.###", 3.068f, " 3.068"},
      {"##.###", 0.75f, " 0.750"},
      {"###.####", 50.0f, " 50.0000"},
      {"###.####", 100.0f, "100.0000"},
      {"###.####", 0.0f, "  0.0000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.mask) + " " + c.text);
    EXPECT_EQ(usingText(c.mask, c.value), c.text);
  }
}

TEST(UsingText, HalvesFromTheExactDecimalExpansion) {
  const MaskCase cases[] = {
      {"#.#", 0.25f, "0.3"},        // exact tie: up
      {"#.##", 0.125f, "0.13"},     // exact tie: up, not to even
      {"#.##", -0.125f, "-.13"},    // away from zero
      {"#.###", 1.0625f, "1.063"},  // exact tie
      {"#.####", 0.99995f, "0.9999"},  // the float is 0.99994999...: below the half
      {"#.####", 0.00005f, "0.0000"},  // 0.0000499999987...
      {"#.####", 0.00015f, "0.0002"},  // 0.000150000007...
      {"#.####", 0.45f, "0.4500"},
      {"##.####", 9.99995f, "10.0000"},  // the carry takes the free position
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.mask) + " " + c.text);
    EXPECT_EQ(usingText(c.mask, c.value), c.text);
  }
}

// Up to four digits too many: "%" and the whole digits; beyond: "%" and the
// exponent form with p - 1 whole digits.
TEST(UsingText, OverflowForms) {
  const MaskCase cases[] = {
      {"#.####", 99999.0f, "%99999.0000"},
      {"#.####", 99999.5f, "%99999.5000"},
      {"#.####", 100000.0f, "%0.1000E+06"},
      {"#.####", 999999.0f, "%0.1000E+07"},  // 4 digits: 0.99999|9 carries
      {"#.####", -9999.0f, "%-9999.0000"},
      {"#.####", -99999.0f, "%-.1000E+06"},  // the sign takes the one position
      {"#.####", 9.99996f, "%10.0000"},        // rounding makes the second digit
      {"#.#####", 1e10f, "%0.10000E+11"},
      {"##.####", 123456.0f, "%123456.0000"},
      {"##.####", 1234567.0f, "% 1.2346E+06"},
      {"##.####", -12345678.0f, "%-1.2346E+07"},
      {"###.####", 1e9f, "% 10.0000E+08"},
      {"#.####", FLT_MAX, "%0.3403E+39"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.mask) + " " + c.text);
    EXPECT_EQ(usingText(c.mask, c.value), c.text);
  }
}

TEST(UsingText, SignOfTinyValuesAndNoNonFiniteText) {
  EXPECT_EQ(usingText("#.####", -0.00001f), "-.0000");
  EXPECT_EQ(usingText("##.####", -0.00001f), "-0.0000");
  EXPECT_EQ(usingText("#.####", -0.0f), "0.0000");
  EXPECT_EQ(usingText("#.####", std::numeric_limits<float>::quiet_NaN()), "0.0000");
  EXPECT_EQ(usingText("#.####", std::numeric_limits<float>::infinity()), "%0.3403E+39");
  EXPECT_EQ(usingText("#.####", -std::numeric_limits<float>::infinity()), "%-.3403E+39");
}

struct LeadingCase {
  const char* text;
  double value;
};

TEST(LeadingNumber, ReadsTheNumberAtTheStart) {
  const LeadingCase cases[] = {
      {"", 0.0},
      {"12.5", 12.5},
      {"  7", 7.0},
      {"1,5", 1.0},
      {"1.2.3", 1.2},
      {".5", 0.5},
      {"-", 0.0},
      {"ABC", 0.0},
      {"1e3", 1000.0},
      {"2D-2", 0.02},
      {"+4", 4.0},
      {"3 INCHES", 3.0},
      {"7 5", 75.0},
      {"\t1\n2", 12.0},
      {"- 5", -5.0},
      {"1 e 2", 100.0},
      {"1d2", 100.0},
      {"1E", 1.0},   // a power with no digits is power 0
      {"1E+", 1.0},
      {"1.5e+2x", 150.0},
      {"1.5.5e3", 1.5},  // the second point ends the number before the power
      {"--5", 0.0},
      {"+-5", 0.0},
      {".e5", 0.0},
      {"E5", 0.0},
      {"0.1", 0.1},
      {"-0.25", -0.25},
      {"12 ,5", 12.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("[") + c.text + "]");
    EXPECT_EQ(leadingNumber(c.text), c.value);
  }
}

TEST(LeadingNumber, HexAndOctalAreSixteenBitTwosComplement) {
  const LeadingCase cases[] = {
      {"&H1F", 31.0},  {"&h1f", 31.0},     {"&17", 15.0},    {"&O17", 15.0},     {"&o17", 15.0},
      {"&HFFFF", -1.0}, {"&H7FFF", 32767.0}, {"&H8000", -32768.0}, {"&177777", -1.0}, {" &H 1F", 31.0},
      {"&", 0.0},      {"&H", 0.0},        {"&HG", 0.0},     {"&8", 0.0},        {"&H1G", 1.0},
      {"&H10001", 1.0},  // only the last 16 bits are kept
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("[") + c.text + "]");
    EXPECT_EQ(leadingNumber(c.text), c.value);
  }
}

TEST(LeadingNumber, NeverGivesNaNOrInfinity) {
  EXPECT_EQ(leadingNumber("1e999"), DBL_MAX);
  EXPECT_EQ(leadingNumber("-1e999"), -DBL_MAX);
  EXPECT_EQ(leadingNumber("1e99999999999999999999999"), DBL_MAX);
  EXPECT_EQ(leadingNumber("1e-999"), 0.0);
  EXPECT_EQ(leadingNumber("1e-40"), 0.0);  // too small for single precision
  EXPECT_EQ(leadingNumber("1e-37"), 1e-37);
  EXPECT_EQ(leadingNumber("1e39"), 1e39);  // beyond float, still a double
  const std::string nines(300, '9');
  EXPECT_TRUE(std::isfinite(leadingNumber(nines)));
  EXPECT_EQ(leadingNumber(std::string(400, '9')), DBL_MAX);
  EXPECT_EQ(leadingNumber("." + std::string(300, '0') + "1"), 0.0);
}

TEST(WholeNumbers, FloorAndHalvesAwayFromZero) {
  EXPECT_EQ(wholePart(3.99), 3.0);
  EXPECT_EQ(wholePart(2.7), 2.0);
  EXPECT_EQ(wholePart(-0.5), -1.0);
  EXPECT_EQ(wholePart(5.0), 5.0);
  EXPECT_EQ(roundToWhole(0.5), 1.0);
  EXPECT_EQ(roundToWhole(2.5), 3.0);
  EXPECT_EQ(roundToWhole(-0.5), -1.0);
  EXPECT_EQ(roundToWhole(-2.5), -3.0);
  EXPECT_EQ(roundToWhole(15.5), 16.0);
  EXPECT_EQ(roundToWhole(-0.4), 0.0);
  EXPECT_EQ(roundToWhole(0.49999999999999994), 0.0);
  EXPECT_EQ(wholePart(std::nan("")), 0.0);
  EXPECT_EQ(roundToWhole(std::nan("")), 0.0);
}

TEST(WholeNumbers, MenuChoiceClampsToInt) {
  EXPECT_EQ(menuChoice(3.0), 3);
  EXPECT_EQ(menuChoice(-1.0), -1);
  EXPECT_EQ(menuChoice(1e20), INT_MAX);
  EXPECT_EQ(menuChoice(-1e20), INT_MIN);
  EXPECT_EQ(menuChoice(DBL_MAX), INT_MAX);
  EXPECT_EQ(menuChoice(std::nan("")), 0);
  EXPECT_EQ(menuChoice(roundToWhole(leadingNumber("1e999"))), INT_MAX);
}

TEST(WholeNumbers, ToSingleIsAlwaysFinite) {
  EXPECT_EQ(toSingle(12.5), 12.5f);
  EXPECT_EQ(toSingle(1e39), FLT_MAX);
  EXPECT_EQ(toSingle(-DBL_MAX), -FLT_MAX);
  EXPECT_EQ(toSingle(1e-40), 0.0f);
  EXPECT_EQ(toSingle(std::nan("")), 0.0f);
  EXPECT_EQ(toSingle(0.1), 0.1f);
}

}  // namespace
}  // namespace orifice

namespace orifice {
namespace {

// Against the C library over many floats: printf rounds the exact value to
// nearest too, and only exact ties differ (it goes to even); nudging the value
// a double's ulp away from zero turns those ties into the round-up we want
// without moving any other float across a rounding boundary.
class AgainstPrintf : public ::testing::Test {
 protected:
  static double awayFromZero(float v) {
    const double d = static_cast<double>(v);
    return std::nextafter(d, d < 0.0 ? -HUGE_VAL : HUGE_VAL);
  }
  std::uint32_t state_ = 12345u;
  std::uint32_t next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
};

TEST_F(AgainstPrintf, PlainFormKeepsSevenCorrectlyRoundedDigits) {
  for (int i = 0; i < 50000; ++i) {
    const std::uint32_t bits = next();
    float v;
    std::memcpy(&v, &bits, sizeof v);
    if (!std::isfinite(v) || v == 0.0f) continue;
    char reference[64];
    std::snprintf(reference, sizeof reference, "%.6e", awayFromZero(v));
    const std::string text = numberText(v);
    SCOPED_TRACE(text + " vs " + reference);
    ASSERT_EQ(text[0], v < 0.0f ? '-' : ' ');
    ASSERT_EQ(text.find_first_of("nNiI"), std::string::npos);
    ASSERT_LE(text.size(), 14u);
    ASSERT_EQ(std::strtod(text.c_str(), nullptr), std::strtod(reference, nullptr));
  }
}

TEST_F(AgainstPrintf, MaskedFormRoundsToItsDecimals) {
  struct MaskShape {
    const char* mask;
    int decimals;
    float range;  // values drawn from (-range, range)
  };
  const MaskShape masks[] = {{"#.####", 4, 2.0f},   {"#.#####", 5, 1.0f},   {"#.######", 6, 1.0f},
                             {"#.#######", 7, 1.0f}, {"#.###", 3, 1.0f},    {"##.####", 4, 100.0f},
                             {"##.###", 3, 10.0f},   {"###.####", 4, 1000.0f}};
  for (const auto& m : masks) {
    SCOPED_TRACE(m.mask);
    for (int i = 0; i < 5000; ++i) {
      const float v = (static_cast<float>(next() % 2000001u) / 1000000.0f - 1.0f) * m.range;
      char reference[64];
      std::snprintf(reference, sizeof reference, "%.*f", m.decimals, awayFromZero(v));
      const std::string text = usingText(m.mask, v);
      SCOPED_TRACE(text + " vs " + reference);
      const std::string number = text[0] == '%' ? text.substr(1) : text;
      ASSERT_EQ(std::strtod(number.c_str(), nullptr), std::strtod(reference, nullptr));
      if (text[0] != '%') {
        ASSERT_EQ(text.size(), std::string_view(m.mask).size());
      }
    }
  }
}

}  // namespace
}  // namespace orifice
