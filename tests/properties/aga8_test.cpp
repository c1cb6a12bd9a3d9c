// AGA-8 DETAIL: the report's check values, the density solver run backwards,
// the base conditions, and the range checks at each edge.
#include "properties/aga8.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace orifice::aga8 {
namespace {

// The report's check gas (mole fractions, methane first, argon last).
constexpr Composition kCheckGas{0.77824, 0.02,    0.06,    0.08,    0.03,   0.0015, 0.003,
                                0.0005,  0.00165, 0.00215, 0.00088, 0.00024, 0.00015, 0.00009,
                                0.004,   0.005,   0.002,   0.0001,  0.0025, 0.007,  0.001};

// The index is the component's place in the order componentIndex gives, counted from 0: 0 is
// methane, 1 nitrogen, 2 carbon dioxide, 14 hydrogen. The caller keeps it within 0 to 20, because
// it is used directly as a subscript. The empty braces set the other twenty fractions to 0, so the
// sum is exactly 1.
Composition pure(int index) {
  Composition x{};
  x[index] = 1;
  return x;
}

// A lean pipeline gas within the normal range: methane 96.5, ethane 1.8,
// propane 0.45, butanes 0.2, pentanes 0.1, hexanes 0.05, N2 0.3, CO2 0.6 %.
Composition pipelineGas() {
  // Nitrogen and carbon dioxide take places 1 and 2, ahead of ethane at 3. The butanes, pentanes
  // and one hexane fill 5 to 9, and the ten fractions add up to 1, so the mixture is used without
  // being normalised.
  Composition x{};
  x[0] = 0.965;
  x[3] = 0.018;
  x[4] = 0.0045;
  x[5] = 0.001;
  x[6] = 0.001;
  x[7] = 0.0005;
  x[8] = 0.0005;
  x[9] = 0.0005;
  x[1] = 0.003;
  x[2] = 0.006;
  return x;
}

// Pascals in one psi: the k marks a constant and does not mean kilo. Functions taking kPa
// therefore need a further division by 1000. For example, 1750 psi comes to 12 065 825 Pa, the
// 12.0658 MPa that the range message prints.
constexpr double kPaPerPsi = 6894.757293168361;
// Shifts to the absolute Fahrenheit scale and then divides by 1.8: 17 F gives 476.67 / 1.8 =
// 264.817 K, and 60 F gives 288.706 K.
double kelvinOfF(double f) { return (f + 459.67) / 1.8; }

// Runs the three steps by hand: mixing, then the density from pressure and temperature, then the
// state from that density. The solver and properties work in kPa and mol/L here, while
// atPressureTemperature takes pascals.
TEST(Aga8CheckValues, TheReportsCheckGasAt400KAnd50MPa) {
  const Mixture m = mixture(kCheckGas);
  const DensitySolution d = molarDensity(m, 50000, 400);
  ASSERT_TRUE(d.status.isOk()) << d.status.message();
  const State s = properties(m, 400, d.molarDensityMolL);
  struct Check {
    const char* quantity;
    double value;
    double expected;
    // Largest accepted distance of value / expected from 1. For the molar mass, half a unit of the
    // last printed digit is 5e-9 in 20.54, or about 2.4e-10, so 5e-10 still holds it to the
    // printed figure.
    double relative;
  };
  // The README's table: the standard's own values, to 1e-8; the molar mass to its 10 printed digits.
  const Check checks[] = {
      {"molar mass g/mol", m.molarMassGMol, 20.54333051, 5e-10},
      {"molar density mol/L", d.molarDensityMolL, 12.80792403648801, 1e-8},
      {"Z", s.z, 1.173801364147326, 1e-8},
      {"dP/dD kPa/(mol/L)", s.dPdDKpaLMol, 6971.387690924090, 1e-8},
      {"d2P/dD2", s.d2PdD2, 1118.803636639520, 1e-8},
      {"dP/dT kPa/K", s.dPdTKpaK, 235.6641493068212, 1e-8},
      {"Cv J/(mol K)", s.cvJMolK, 39.12076154430332, 1e-8},
      {"Cp J/(mol K)", s.cpJMolK, 58.54617672380667, 1e-8},
      {"speed of sound m/s", s.speedOfSoundMS, 712.6393684057903, 1e-8},
      {"Joule-Thomson K/kPa", s.jouleThomsonKPerKpa, 7.432969304794577e-05, 1e-8},
      {"isentropic exponent", s.isentropicExponent, 2.672509225184606, 1e-8},
  };
  // The quantities run from 7e-5 to nearly 7000, so one absolute tolerance could not serve them
  // all. Dividing by the expected value works because none of them is 0.
  for (const Check& c : checks) {
    SCOPED_TRACE(c.quantity);
    EXPECT_NEAR(c.value / c.expected - 1, 0, c.relative) << c.value;
  }
  // properties is given the density and never the pressure, so getting 50000 kPa back shows that
  // the solver really converged.
  EXPECT_NEAR(s.pressureKpa, 50000, 50000 * 1e-12);
  // mol/L times g/mol is g/L, which equals kg/m3, so no conversion factor is needed; the product
  // is about 263.12.
  EXPECT_NEAR(s.densityKgM3, 12.80792403648801 * 20.54333051, 1e-6);
}

TEST(Aga8CheckValues, TheStateFunctionInSIGivesTheSameWithAWarning) {
  const Result r = atPressureTemperature(kCheckGas, 50e6, 400);
  // 50 MPa and 400 K are beyond the normal range, within the extended one.
  EXPECT_EQ(r.status.code(), StatusCode::kOutsideNormalRange);
  // The values are checked although the status is not ok: a warning outside the normal range still
  // delivers a state, unlike a refusal.
  EXPECT_NEAR(r.state.z / 1.173801364147326 - 1, 0, 1e-8);
  EXPECT_NEAR(r.state.isentropicExponent / 2.672509225184606 - 1, 0, 1e-8);
}

// With a single component there is nothing to mix, so the mixture parameters must fall back to
// methane's own. That makes this the simplest check of the mixing rules.
TEST(Aga8Equations, TheWorkedValuesOfTheHeader) {
  const Composition methane = pure(0);
  const Mixture pureMethane = mixture(methane);
  // k3 holds the cube of the size parameter, not the parameter itself: 0.4619255 cubed is about
  // 0.09856.
  EXPECT_NEAR(pureMethane.k3, 0.4619255 * 0.4619255 * 0.4619255, 1e-15);
  EXPECT_NEAR(pureMethane.u, 151.3183, 1e-12);
  EXPECT_EQ(pureMethane.g, 0);
  // The equation of state at the check gas's density gives its Z and pressure.
  const EquationOfState e = equationOfState(mixture(kCheckGas), 400, 12.80792403648801);
  // The density is handed in directly, so a failure here lies in the equation of state or the
  // mixing and not in the solver.
  EXPECT_NEAR(e.z / 1.173801364147326 - 1, 0, 1e-8);
  EXPECT_NEAR(e.pressureKpa / 50000 - 1, 0, 1e-8);
  EXPECT_NEAR(idealGasCpJMolK(methane, 300), 35.77663, 5e-5);
  const Base b = baseConditions(mixture(methane), 101325, 288.15);
  ASSERT_TRUE(b.status.isOk());
  // Half a unit of the seventh decimal: the result has to round to the printed value.
  EXPECT_NEAR(b.z, 0.9980243, 5e-8);
  EXPECT_NEAR(b.densityKgM3, 0.6798386, 5e-8);
  EXPECT_NEAR(molarMassGMol(kCheckGas), 20.54333051, 5e-9);
}

// The derivatives the speed of sound and kappa rest on agree with differences
// of the equation of state itself.
TEST(Aga8Equations, AnalyticDerivativesAgreeWithDifferences) {
  // Nine states, from a density near atmospheric pressure up to a compressed gas, so that both the
  // low-density and the high-density parts of the equation contribute.
  const Mixture m = mixture(pipelineGas());
  for (const double t : {250.0, 288.15, 330.0}) {
    for (const double d : {0.05, 2.0, 8.0}) {
      SCOPED_TRACE(std::to_string(t) + " K, " + std::to_string(d) + " mol/L");
      const EquationOfState e = equationOfState(m, t, d);
      // The steps are a millionth of the variable itself, for example 2e-6 at 2 mol/L. Much
      // smaller steps would lose the difference in rounding, and much larger ones would add the
      // error of the central difference.
      const double hd = d * 1e-6, ht = t * 1e-6;
      const double dPdD = (equationOfState(m, t, d + hd).pressureKpa - equationOfState(m, t, d - hd).pressureKpa) / (2 * hd);
      const double dPdT = (equationOfState(m, t + ht, d).pressureKpa - equationOfState(m, t - ht, d).pressureKpa) / (2 * ht);
      // Takes differences of the analytic first derivative rather than second differences of the
      // pressure, which would lose far more digits. It relies on dPdDKpaLMol, which is itself
      // compared with the pressures just below.
      const double d2 = (equationOfState(m, t, d + hd).dPdDKpaLMol - equationOfState(m, t, d - hd).dPdDKpaLMol) / (2 * hd);
      EXPECT_NEAR(e.dPdDKpaLMol / dPdD - 1, 0, 1e-7);
      EXPECT_NEAR(e.dPdTKpaK / dPdT - 1, 0, 1e-7);
      // The second derivative can be small or change sign, so a ratio could blow up; a relative
      // part plus a small absolute floor is used instead.
      EXPECT_NEAR(e.d2PdD2, d2, 1e-5 * std::fabs(d2) + 1e-6);
    }
  }
}

// The solver run backwards: the density it finds gives back the pressure.
TEST(Aga8DensitySolver, GivesBackThePressureAcrossTheRange) {
  struct Case {
    const char* gas;
    Composition x;
    double pressureKpa, temperatureK;
  };
  // Pressures are absolute and in kPa. The gauge case adds 14.696 psi first: 1014.696 psia is
  // about 6996.08 kPa. The check gas rows go to opposite corners, very dense and cold, then very
  // thin and hot.
  const Case cases[] = {
      {"pipeline gas, base", pipelineGas(), 101.325, 288.15},
      {"pipeline gas, 1000 psig 60 F", pipelineGas(), (1000 + 14.696) * kPaPerPsi / 1000, kelvinOfF(60)},
      {"pipeline gas, 1750 psia 17 F", pipelineGas(), 1750 * kPaPerPsi / 1000, kelvinOfF(17)},
      {"check gas, 40000 psia -200 F", kCheckGas, 40000 * kPaPerPsi / 1000, kelvinOfF(-200)},
      {"check gas, 1 kPa 400 F", kCheckGas, 1, kelvinOfF(400)},
      {"nitrogen, 20 MPa 300 K", pure(1), 20000, 300},
      {"carbon dioxide, 5 MPa 320 K", pure(2), 5000, 320},
      {"hydrogen, 100 MPa 273.15 K", pure(14), 100000, 273.15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gas);
    const Mixture m = mixture(c.x);
    const DensitySolution d = molarDensity(m, c.pressureKpa, c.temperatureK);
    ASSERT_TRUE(d.status.isOk()) << d.status.message();
    // Bounds the work as well as the result, so a change that makes the iteration crawl fails even
    // if it still converges.
    EXPECT_LE(d.passes, 12);
    // No reference density is needed: the density found is put back into the equation, which must
    // return the requested pressure.
    EXPECT_NEAR(equationOfState(m, c.temperatureK, d.molarDensityMolL).pressureKpa / c.pressureKpa - 1, 0, 1e-12);
  }
}

TEST(Aga8DensitySolver, RefusesWhatItCannotSolve) {
  const Mixture m = mixture(pipelineGas());
  EXPECT_EQ(molarDensity(m, 0, 300).status.code(), StatusCode::kNotPositive);
  EXPECT_EQ(molarDensity(m, 100, -1).status.code(), StatusCode::kNotPositive);
  // NaN compares false with every number, so a plain test for values at or below 0 would let it
  // through.
  EXPECT_EQ(molarDensity(m, std::nan(""), 300).status.code(), StatusCode::kNotPositive);
  // Infinity is positive, yet it has to end in the same refusal.
  EXPECT_EQ(molarDensity(m, 100, INFINITY).status.code(), StatusCode::kNotPositive);
}

TEST(Aga8Base, TheFlowUnitsStandardConditions) {
  // Near 1 and below it at each base; the density is the molar mass over the real molar volume.
  const Mixture m = mixture(pipelineGas());
  struct Case {
    const char* unit;
    double pressurePa, temperatureK;
  };
  const Case cases[] = {
      {"SCF: 60 F, 14.696 psia", 14.696 * kPaPerPsi, kelvinOfF(60)},
      {"Nm3: 0 C, 101.325 kPa", 101325, 273.15},
      {"Sm3: 15 C, 101.325 kPa", 101325, 288.15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unit);
    const Base b = baseConditions(m, c.pressurePa, c.temperatureK);
    ASSERT_TRUE(b.status.isOk());
    EXPECT_GT(b.z, 0.995);
    EXPECT_LT(b.z, 0.999);
    // The ideal-gas density p M / (R T), with the division by 1000 turning g/mol into kg/mol.
    // Dividing it by z gives the real density, slightly higher because z is below 1.
    const double ideal = c.pressurePa * m.molarMassGMol / 1000 / (kGasConstantJMolK * c.temperatureK);
    EXPECT_NEAR(b.densityKgM3, ideal / b.z, 1e-9 * ideal);
  }
}

// Matching ignores case but is otherwise exact: blanks are not trimmed, and an unknown name gives
// -1, which must not be used as a subscript.
TEST(Aga8Components, NamesAsThePublishedListSpellsThem) {
  EXPECT_EQ(componentIndex("Methane"), 0);
  EXPECT_EQ(componentIndex("carbon dioxide"), 2);
  EXPECT_EQ(componentIndex("I-BUTANE"), 5);
  EXPECT_EQ(componentIndex("Argon"), 20);
  EXPECT_EQ(componentIndex("Acetylene"), -1);  // in the gas table, not in AGA-8
  EXPECT_EQ(componentIndex("Methane "), -1);
  EXPECT_EQ(componentIndex(""), -1);
}

TEST(Aga8Components, AmountsAreNormalisedOrRefused) {
  Composition percent{};
  percent[0] = 90;
  percent[3] = 10;
  // The amounts add up to 100, so each is divided by 100; any positive total would do as well as
  // percent.
  const CompositionResult r = normalised(percent);
  ASSERT_TRUE(r.status.isOk());
  EXPECT_DOUBLE_EQ(r.x[0], 0.9);
  EXPECT_DOUBLE_EQ(r.x[3], 0.1);
  Composition negative = percent;
  // The total is still 99, so the sum alone would not reveal the bad amount; the sign of each
  // entry has to be looked at.
  negative[1] = -1;
  EXPECT_EQ(normalised(negative).status.code(), StatusCode::kBadComposition);
  EXPECT_EQ(normalised(Composition{}).status.code(), StatusCode::kBadComposition);
  Composition notANumber = percent;
  notANumber[2] = std::nan("");
  EXPECT_EQ(normalised(notANumber).status.code(), StatusCode::kBadComposition);
}

// Each edge of the ranges, just inside and just outside: ok, warned (naming
// what is outside), refused (naming it).
TEST(Aga8Range, EachEdgeOfTheNormalAndExtendedRanges) {
  struct Case {
    const char* name;
    double psia;
    double f;
    int component;     // -1: the pipeline gas as it is
    double percent;    // the component's mole percent, the rest methane
    StatusCode code;
    const char* says;  // a part of the message
  };
  // Each limit belongs to its range: 1750 psia is ok and 1750.1 is warned. Beyond the extended
  // limit the warning becomes a refusal, as with helium at 3 and 3.1 %.
  const Case cases[] = {
      {"normal state", 500, 60, -1, 0, StatusCode::kOk, ""},
      {"1750 psia", 1750, 60, -1, 0, StatusCode::kOk, ""},
      {"1750.1 psia", 1750.1, 60, -1, 0, StatusCode::kOutsideNormalRange, "pressure above 1750 psia (12.0658 MPa)"},
      {"40000 psia", 40000, 60, -1, 0, StatusCode::kOutsideNormalRange, "pressure above 1750 psia"},
      {"40001 psia", 40001, 60, -1, 0, StatusCode::kOutsideRange, "outside the AGA-8 range: pressure above 40000 psia (275.79 MPa)"},
      {"17 F", 500, 17, -1, 0, StatusCode::kOk, ""},
      {"16.9 F", 500, 16.9, -1, 0, StatusCode::kOutsideNormalRange, "temperature below 17 deg F (264.817 K)"},
      {"143 F", 500, 143, -1, 0, StatusCode::kOk, ""},
      {"143.1 F", 500, 143.1, -1, 0, StatusCode::kOutsideNormalRange, "temperature above 143 deg F"},
      {"-200 F", 500, -200, -1, 0, StatusCode::kOutsideNormalRange, "temperature below 17 deg F"},
      {"-200.1 F", 500, -200.1, -1, 0, StatusCode::kOutsideRange, "temperature below -200 deg F (144.261 K)"},
      {"400 F", 500, 400, -1, 0, StatusCode::kOutsideNormalRange, "temperature above 143 deg F"},
      {"400.1 F", 500, 400.1, -1, 0, StatusCode::kOutsideRange, "temperature above 400 deg F (477.594 K)"},
      {"methane 45 %", 500, 60, 1, 55, StatusCode::kOutsideNormalRange, "nitrogen above 50 %"},
      {"nitrogen 50 %", 500, 60, 1, 50, StatusCode::kOk, ""},
      {"methane 44.9 %", 500, 60, 2, 55.1, StatusCode::kOutsideNormalRange, "methane below 45 %"},
      {"helium 0.2 %", 500, 60, 19, 0.2, StatusCode::kOk, ""},
      {"helium 0.21 %", 500, 60, 19, 0.21, StatusCode::kOutsideNormalRange, "AGA-8 normal range: helium above 0.2 %"},
      {"helium 3 %", 500, 60, 19, 3, StatusCode::kOutsideNormalRange, "helium above 0.2 %"},
      {"helium 3.1 %", 500, 60, 19, 3.1, StatusCode::kOutsideRange, "outside the AGA-8 range: helium above 3 %"},
      {"propane 12.1 %", 500, 60, 4, 12.1, StatusCode::kOutsideRange, "propane above 12 %"},
      {"oxygen 0.01 %", 500, 60, 15, 0.01, StatusCode::kOutsideNormalRange, "oxygen above 0 %"},
      {"oxygen 21.1 %", 500, 60, 15, 21.1, StatusCode::kOutsideRange, "oxygen above 21 %"},
      {"carbon monoxide 3.1 %", 500, 60, 16, 3.1, StatusCode::kOutsideRange, "carbon monoxide above 3 %"},
      {"argon 1.1 %", 500, 60, 20, 1.1, StatusCode::kOutsideRange, "argon above 1 %"},
      {"water 0.05 %", 500, 60, 17, 0.05, StatusCode::kOk, ""},
      {"water 5 %: dew point not checked", 500, 60, 17, 5, StatusCode::kOutsideNormalRange, "water above 0.05 %"},
      {"n-decane 2 %: dew point not checked", 500, 60, 13, 2, StatusCode::kOutsideNormalRange, "hexanes plus above 0.2 %"},
      {"hydrogen sulfide 100 %", 500, 60, 18, 100, StatusCode::kOutsideNormalRange, "hydrogen sulfide above 0.02 %"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Composition x = pipelineGas();
    if (c.component >= 0) {
      x = Composition{};
      x[c.component] = c.percent / 100;
      // Methane makes up the rest: helium at 3 % leaves 0.97. Adding instead of assigning would
      // keep the sum at 1 even if the component were methane itself.
      x[0] += 1 - c.percent / 100;
    }
    const Status s = checkRange(x, c.psia * kPaPerPsi, kelvinOfF(c.f));
    EXPECT_EQ(s.code(), c.code) << s.message();
    // Looks for a fragment because one message can name several limits; pure hydrogen sulfide, for
    // instance, also leaves no methane.
    EXPECT_NE(s.message().find(c.says), std::string::npos) << s.message();
  }
}

TEST(Aga8Range, EverythingOutsideIsNamedAndARefusedStateHasNoValues) {
  Composition x{};
  x[0] = 0.9;
  x[19] = 0.05;  // helium beyond 3 %
  x[20] = 0.05;  // argon beyond 1 %
  const Result r = atPressureTemperature(x, 50000 * kPaPerPsi, kelvinOfF(500));
  EXPECT_EQ(r.status.code(), StatusCode::kOutsideRange);
  // The full text fixes the order, pressure, temperature, then components, and shows that a
  // refusal lists the extended limits without the normal ones.
  EXPECT_EQ(r.status.message(),
            "outside the AGA-8 range: pressure above 40000 psia (275.79 MPa); temperature above 400 deg F (477.594 K); "
            "helium above 3 %; argon above 1 %");
  EXPECT_EQ(r.state.densityKgM3, 0);
  // Helium and argon are still too high here, so this also pins the order of the checks: a
  // pressure that is not positive is reported first.
  EXPECT_EQ(checkRange(x, 0, 300).code(), StatusCode::kNotPositive);
}

}  // namespace
}  // namespace orifice::aga8
