// The units table: each factor's worked value, round trips through SI, the
// lookups by suffix and by flow unit name.
#include "units/units.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <set>
#include <string>

#include "text/ascii.h"

namespace orifice {
using namespace factors;
namespace {

// One line of the worked table: value in the unit from has to come out as expected in the unit to.
// The loop below converts in that one direction; the way back is left to the round-trip test.
struct ConversionCase {
  double value;
  Unit from;
  Unit to;
  double expected;
  // Scaled by the larger of 1 and |expected|, so it is relative above one and absolute below it.
  // For 249.46 at 1e-11 the error may reach about 2.5e-9; for 0.001 at 1e-15 it may reach 1e-15,
  // not 1e-18.
  double relTolerance;
  // The arithmetic behind expected as text. It is printed in the trace of a failing row and
  // nothing evaluates it, so a changed expected needs this changed by hand.
  const char* source;
};

// The worked value of every factor, worked out by hand from the definitions
// (the digits beyond them are the double's own).
TEST(Units, EachFactorGivesItsWorkedValue) {
  // Two atmospheres meet in these rows. Gauge zero is 14.696 psia, while kAtm is 101325 Pa or
  // 14.69595 psia, so 101.325 kPa absolute comes out at about -0.00005 psig and not at zero.
  // Merging the two constants would break the rows for kAtm or those for the gauge units.
  const ConversionCase cases[] = {
      {17.2, Unit::kBarg, Unit::kPsig, 249.464908896, 1e-11, "17.2e5 / 6894.757293168"},
      {1.0, Unit::kBara, Unit::kPsia, 14.503773773, 1e-10, "1e5 / 6894.757293168"},
      {0.0, Unit::kPsig, Unit::kPsia, 14.696, 1e-15, "the program's atmosphere"},
      {0.0, Unit::kBarg, Unit::kBara, 1.0132535318, 1e-10, "14.696 psi in bar"},
      {1.0, Unit::kKgCm2g, Unit::kPsig, 14.223343307, 1e-10, "98066.5 / 6894.757293168"},
      {1.0, Unit::kMpag, Unit::kKpag, 1000.0, 1e-15, "definition"},
      {2.0, Unit::kKgCm2a, Unit::kPsia, 28.446686614, 1e-10, "2 x 98066.5 / 6894.757293168"},
      {1.0, Unit::kAtm, Unit::kPsia, 14.6959487755, 1e-10, "101325 / 6894.757293168, the standard atmosphere"},
      {1.0, Unit::kAtm, Unit::kKpaa, 101.325, 1e-14, "definition"},
      {250.0, Unit::kMbarg, Unit::kPsig, 3.6259434433, 1e-10, "250 x 100 / 6894.757293168"},
      {1013.25, Unit::kMbara, Unit::kAtm, 1.0, 1e-14, "1013.25 mbar is one atmosphere"},
      {101.325, Unit::kKpaa, Unit::kPsig, 14.6959487755 - 14.696, 1e-8, "101325 / 6894.757293168 - 14.696"},
      {100.0, Unit::kDegC, Unit::kDegF, 212.0, 1e-14, "100 x 1.8 + 32"},
      {212.0, Unit::kDegF, Unit::kKelvin, 373.15, 1e-14, "(212 - 32) / 1.8 + 273.15"},
      {-40.0, Unit::kDegF, Unit::kDegC, -40.0, 1e-14, "the crossing point"},
      {0.0, Unit::kKelvin, Unit::kDegF, -459.67, 1e-14, "absolute zero"},
      {1.0, Unit::kCp, Unit::kPaS, 0.001, 1e-15, "definition"},
      {2.5, Unit::kMPaS, Unit::kCp, 2.5, 1e-15, "1 cP = 1 mPa s"},
      {4.026, Unit::kInch, Unit::kMm, 102.2604, 1e-14, "x 25.4"},
      {100.0, Unit::kInWc, Unit::kMbar, 248.84, 1e-14, "248.84 Pa per inch of water"},
      {1.0, Unit::kInWc, Unit::kMmH2O, 25.374618244, 1e-10, "248.84 / 9.80665"},
      {1.0, Unit::kKPaDiff, Unit::kPaDiff, 1000.0, 1e-15, "definition"},
      {1.0, Unit::kPsid, Unit::kInWc, 27.707592401, 1e-10, "6894.757293168 / 248.84"},
      {1.0, Unit::kLbFt3, Unit::kKgM3, 16.01846337, 1e-9, "0.45359237 / 0.028316846592"},
      {1.0, Unit::kNm3H, Unit::kScfh, 37.32539, 2e-7, "379.48 / (22.413969545 x 0.45359237)"},
      {1.0, Unit::kSm3H, Unit::kScfh, 35.38237, 2e-7, "379.48 / (23.644830036 x 0.45359237)"},
      {1.0, Unit::kMmscfd, Unit::kScfd, 1e6, 1e-14, "definition"},
      {1.0, Unit::kMscfh, Unit::kScfh, 1000.0, 1e-14, "definition (M is a thousand)"},
      {1.0, Unit::kMscfd, Unit::kScfd, 1000.0, 1e-14, "definition"},
      {1.0, Unit::kMmscfh, Unit::kScfd, 24e6, 1e-14, "10^6 x 24 hours"},
      {1.0, Unit::kScfh, Unit::kScfd, 24.0, 1e-14, "24 hours"},
      {24.0, Unit::kSm3D, Unit::kSm3H, 1.0, 1e-14, "24 hours"},
      {1.0, Unit::kLbHr, Unit::kKgH, 0.45359237, 1e-15, "definition of the pound"},
      {1.0, Unit::kTH, Unit::kKgH, 1000.0, 1e-14, "definition"},
      {1.0, Unit::kKgS, Unit::kKgH, 3600.0, 1e-14, "3600 s"},
      {1.0, Unit::kGpm, Unit::kM3H, 0.22712470704, 1e-12, "3.785411784 L x 60 / 1000"},
      {1.0, Unit::kLMin, Unit::kGpm, 0.264172052358, 1e-11, "1 / 3.785411784"},
  };
  for (const ConversionCase& c : cases) {
    // All rows share the checks below, so the trace is what tells which pair failed and how its
    // number was derived.
    SCOPED_TRACE(std::string(unitRow(c.from).name) + " -> " + std::string(unitRow(c.to).name) + ": " + c.source);
    // Stops the whole test, since the number from a pair that cannot be converted would say
    // nothing about a factor.
    ASSERT_TRUE(convertible(c.from, c.to));
    const double got = convertUnits(c.value, c.from, c.to);
    EXPECT_NEAR(got, c.expected, c.relTolerance * std::max(1.0, std::fabs(c.expected)));
  }
}

// Fixes toSi on its own, one way. An error shared by two units cancels when one is converted to
// the other, so the pairwise table would not show it; here each base is held to pascal, kelvin,
// metre, kg/s, kmol/s or m3/s.
TEST(Units, SiBasesOfTheProgramsUnits) {
  // 14.696 x 6894.757293168 = 101325.35318, which is 0.353 Pa above the standard atmosphere. The
  // tolerance of 1e-5 is tight enough to tell the two apart.
  EXPECT_NEAR(toSi(0.0, Unit::kPsig), 101325.35318, 1e-5);  // gauge zero is the atmosphere, absolute Pa
  EXPECT_DOUBLE_EQ(toSi(14.696, Unit::kPsia), toSi(0.0, Unit::kPsig));
  EXPECT_DOUBLE_EQ(toSi(0.0, Unit::kBarg), toSi(0.0, Unit::kPsig));  // every gauge unit shares the atmosphere
  EXPECT_DOUBLE_EQ(toSi(32.0, Unit::kDegF), 273.15);
  EXPECT_DOUBLE_EQ(toSi(1.0, Unit::kInch), 0.0254);
  EXPECT_DOUBLE_EQ(toSi(1.0, Unit::kInWc), 248.84);
  EXPECT_DOUBLE_EQ(toSi(3600.0, Unit::kKgH), 1.0);
  EXPECT_DOUBLE_EQ(toSi(379.48 * 3600.0, Unit::kScfh), 0.45359237);  // one lbmol per second, in kmol/s
  // 22.413969545 normal cubic metres hold one kmol, so that many per second, written per hour, is
  // 1 kmol/s. Gas volumes at reference conditions thus share the molar base of kScfh above.
  EXPECT_NEAR(toSi(22.413969545 * 3600.0, Unit::kNm3H), 1.0, 1e-15);
  // 60 gallons a minute is one gallon a second. The tolerance is absolute and leaves about two
  // steps of a double of this size.
  EXPECT_NEAR(toSi(60.0, Unit::kGpm), 0.003785411784, 1e-18);
}

// A gauge-to-gauge conversion is a pure ratio: the atmosphere is not added and
// taken off again, which would lose the last bits of small pressures.
TEST(Units, GaugeToGaugeScalesOnly) {
  // Compared without a tolerance: the expected side multiplies by the first scale and then divides
  // by the second. Working with a ratio rounded beforehand could differ in the last bit and fail
  // here.
  EXPECT_EQ(convertUnits(17.2, Unit::kBarg, Unit::kPsig), 17.2 * kPaPerBar / kPaPerPsi);
  // 1e-6 kPa is 0.001 Pa. Added to an atmosphere of about 101325 Pa, where doubles lie some
  // 1.5e-11 apart, it would keep about eight digits; scaling alone keeps them all.
  EXPECT_EQ(convertUnits(1e-6, Unit::kKpag, Unit::kPsig), 1e-6 * 1000.0 / kPaPerPsi);
  // The hand factor has eleven digits, more than a float holds, so after rounding to float both
  // sides have to be the same number.
  EXPECT_EQ(static_cast<float>(convertUnits(17.2, Unit::kBarg, Unit::kPsig)), static_cast<float>(17.2 * 14.503773773));
}

TEST(Units, EveryUnitGoesThroughSiAndBack) {
  // Plain numbers, not physical states: -40 also goes through the flows and the absolute
  // pressures, so a conversion that cut negative values to zero would fail the round trip.
  const double values[] = {-40.0, 0.0, 1.0, 17.2, 0.001, 123456.789};
  for (const UnitRow& row : unitTable()) {
    SCOPED_TRACE(std::string(row.name));
    for (double v : values) {
      // The fixed 1e-9 governs the small values: for 0.001 the allowance is about 1e-9, while for
      // 123456.789 the relative part takes over with about 1.2e-7.
      EXPECT_NEAR(fromSi(toSi(v, row.unit), row.unit), v, 1e-12 * std::max(1.0, std::fabs(v)) + 1e-9);
      // Identity is exact, bit for bit.
      const double same = convertUnits(v, row.unit, row.unit);
      // The bytes are compared because == takes -0.0 and 0.0 for equal; a zero that came back with
      // its sign changed would pass an ordinary comparison.
      EXPECT_EQ(std::memcmp(&same, &v, sizeof v), 0);
      for (const UnitRow& other : unitTable()) {
        // The inner loop runs over the full table, the row itself included, and relies on
        // convertible to leave out other quantities and other kinds of flow.
        if (!convertible(row.unit, other.unit)) continue;
        const double there = convertUnits(v, row.unit, other.unit);
        EXPECT_NEAR(convertUnits(there, other.unit, row.unit), v, 1e-11 * std::max(1.0, std::fabs(v)))
            << "through " << other.name;
      }
    }
  }
}

// Whatever goes in, a finite number has to come out. For NaN the test does not say which number,
// just that it is finite.
TEST(Units, ConversionsNeverGiveNanOrInfinity) {
  const double extremes[] = {DBL_MAX, -DBL_MAX, std::nan(""), std::numeric_limits<double>::infinity()};
  for (const UnitRow& row : unitTable()) {
    SCOPED_TRACE(std::string(row.name));
    for (double v : extremes) {
      // Each direction is checked by itself, because a scale above one overflows in toSi and a
      // scale below one overflows in fromSi, where it divides.
      EXPECT_TRUE(std::isfinite(toSi(v, row.unit)));
      EXPECT_TRUE(std::isfinite(fromSi(v, row.unit)));
      for (const UnitRow& other : unitTable()) {
        if (!convertible(row.unit, other.unit)) continue;
        EXPECT_TRUE(std::isfinite(convertUnits(v, row.unit, other.unit)));
      }
    }
  }
  // DBL_MAX x 248.84 is beyond a double, so the result is held at the largest finite value instead
  // of becoming infinity.
  EXPECT_EQ(toSi(DBL_MAX, Unit::kInWc), DBL_MAX);
}

TEST(Units, TableHasOneRowPerUnitInOrder) {
  const auto table = unitTable();
  // kLMin serves as the end mark: units count from 1, so the value of the last one is the number
  // of rows. A unit added after kLMin has to take its place here. The assertion comes first
  // because the loop trusts the size.
  ASSERT_EQ(table.size(), static_cast<std::size_t>(Unit::kLMin));
  std::set<std::string> names;
  for (std::size_t i = 0; i < table.size(); ++i) {
    const UnitRow& row = table[i];
    SCOPED_TRACE(std::string(row.name));
    // Row i holds the unit with value i + 1, so the enumeration and the table must be kept in the
    // same order. The value 0 has no row.
    EXPECT_EQ(static_cast<std::size_t>(row.unit), i + 1);
    // Addresses are compared, so unitRow has to return a reference into this same table and not to
    // an equal copy.
    EXPECT_EQ(&unitRow(row.unit), &row);
    EXPECT_TRUE(names.insert(std::string(row.name)).second) << "a name stands twice";
    // Holds in both directions: a flow row without a kind fails, and so does a kind on a row of
    // another quantity.
    EXPECT_EQ(row.quantity == Quantity::kFlow, row.flowKind != FlowKind::kNone);
    // The way back from SI undoes this scale, which a zero would make impossible; a negative one
    // would turn the order of values round.
    EXPECT_GT(row.toSiScale, 0.0);
    EXPECT_TRUE(std::isfinite(row.toSiOffset));
    // Every row is found again by its suffix, in either case.
    EXPECT_EQ(unitWithSuffix(row.quantity, row.suffix), row.unit);
    EXPECT_EQ(unitWithSuffix(row.quantity, asciiUpperCase(row.suffix)), row.unit);
    // Lookup by name is for flow units; the other quantities are found by their suffix alone.
    if (row.quantity == Quantity::kFlow) {
      EXPECT_EQ(flowUnitNamed(row.name), row.unit);
    }
  }
}

TEST(Units, SuffixesOfTheColumnNames) {
  struct SuffixCase {
    Quantity quantity;
    const char* suffix;
    // An empty optional means that the suffix has to be refused.
    std::optional<Unit> unit;
  };
  // The quantity is half of the key. The suffix kpa is found for a differential and refused for a
  // pressure, where the gauge form is kpag, so a lookup by suffix alone would mix the two up.
  const SuffixCase cases[] = {
      {Quantity::kPressure, "barg", Unit::kBarg},
      {Quantity::kPressure, "KgCm2g", Unit::kKgCm2g},
      {Quantity::kTemperature, "c", Unit::kDegC},
      {Quantity::kViscosity, "mpas", Unit::kMPaS},
      {Quantity::kDiameter, "mm", Unit::kMm},
      {Quantity::kDifferential, "kpa", Unit::kKPaDiff},
      {Quantity::kDensity, "kgm3", Unit::kKgM3},
      {Quantity::kFlow, "nm3/h", Unit::kNm3H},
      // A suffix of another quantity is not one of this quantity.
      {Quantity::kPressure, "kpa", std::nullopt},
      {Quantity::kDifferential, "kpag", std::nullopt},
      {Quantity::kTemperature, "degf", std::nullopt},
      {Quantity::kPressure, "", std::nullopt},
  };
  for (const SuffixCase& c : cases) {
    SCOPED_TRACE(c.suffix);
    EXPECT_EQ(unitWithSuffix(c.quantity, c.suffix), c.unit);
  }
}

TEST(Units, FlowUnitNamesIgnoreCaseAndBlanks) {
  struct NameCase {
    const char* text;
    std::optional<Unit> unit;
  };
  // Blanks are ignored inside a name too, as in "Kg / h", so trimming the ends is not enough. The
  // match is on the whole name: "KG" is too short and "KG/HR" too long for kg/h. "PSIG" is the
  // name of a unit, but not of a flow.
  const NameCase cases[] = {
      {"kg/h", Unit::kKgH},   {" KG/H ", Unit::kKgH},  {"Kg / h", Unit::kKgH},  {"#/hr", Unit::kLbHr},
      {"gpm", Unit::kGpm},    {"SCFH", Unit::kScfh},   {"scfd", Unit::kScfd},   {"mmscfd", Unit::kMmscfd},
      {"l/min", Unit::kLMin}, {"Sm3/d", Unit::kSm3D},  {"", std::nullopt},      {"KG", std::nullopt},
      {"KG/HR", std::nullopt}, {"PSIG", std::nullopt}, {"mscfh", Unit::kMscfh}, {"MSCFD", Unit::kMscfd},
      {"MMSCFH", Unit::kMmscfh},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(flowUnitNamed(c.text), c.unit);
  }
}

TEST(Units, FlowsConvertOnlyWithinTheirKind) {
  // Both count moles through a fixed molar volume, so a constant factor links them without knowing
  // the gas.
  EXPECT_TRUE(convertible(Unit::kNm3H, Unit::kScfh));
  EXPECT_TRUE(convertible(Unit::kTH, Unit::kLbHr));
  EXPECT_TRUE(convertible(Unit::kLMin, Unit::kGpm));
  EXPECT_FALSE(convertible(Unit::kKgH, Unit::kScfh));  // needs the molecular weight
  EXPECT_FALSE(convertible(Unit::kM3H, Unit::kLbHr));  // needs the density
  // Cubic metres at standard conditions are an amount of gas, while plain cubic metres are a
  // volume as it flows; no constant links the two.
  EXPECT_FALSE(convertible(Unit::kSm3H, Unit::kM3H));
  EXPECT_FALSE(convertible(Unit::kPsig, Unit::kDegF));
  EXPECT_FALSE(convertible(Unit::kKPaDiff, Unit::kKpag));  // a differential is not a pressure
  // Being the same is not enough: kNone is refused even against itself, so a missing unit does not
  // slip through as an identity conversion.
  EXPECT_FALSE(convertible(Unit::kNone, Unit::kNone));
  EXPECT_FALSE(convertible(Unit::kPsig, Unit::kNone));
}

}  // namespace
}  // namespace orifice
