// IAPWS-IF97 and the IAPWS 2008 viscosity: the releases' verification values
// to their printed digits, a table of states across every region and
// boundary (recorded from python3-iapws 1.5.2, and asked of it again where it
// is installed), the region 3 solver run backwards, and the refusals at the
// edges of the range.
#include "properties/if97.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "properties/iapws_reference.h"
#include "properties/viscosity.h"

namespace orifice::if97 {
namespace {

// A value as the releases print it: digits significant figures, "0.100215168e-2" style
// compared through the mantissa and exponent of %.*e.
std::string significant(double value, int digits) {
  char text[48];
  std::snprintf(text, sizeof text, "%.*e", digits - 1, value);
  return text;
}

// The releases print 9 significant digits as 0.ddddddddde±x; the same number in %e form.
std::string printed(const char* releaseText, int digits) { return significant(std::strtod(releaseText, nullptr), digits); }

struct Verification {
  const char* what;
  double value;
  const char* expected;  // as the release prints it
  int digits;
};

void expectPrintedDigits(const std::vector<Verification>& checks) {
  for (const Verification& v : checks) {
    SCOPED_TRACE(v.what);
    EXPECT_EQ(significant(v.value, v.digits), printed(v.expected, v.digits)) << v.value;
  }
}

TEST(If97Verification, TheReleasesSpecificVolumesAndSpeedsOfSound) {
  // Tables 5 and 15 of R7-97(2012); the volumes are the README's table.
  expectPrintedDigits({
      {"region 1, 300 K, 3 MPa, v", region1(3, 300).specificVolumeM3Kg, "0.100215168e-2", 9},
      {"region 1, 300 K, 80 MPa, v", region1(80, 300).specificVolumeM3Kg, "0.971180894e-3", 9},
      {"region 1, 500 K, 3 MPa, v", region1(3, 500).specificVolumeM3Kg, "0.120241800e-2", 9},
      {"region 2, 300 K, 0.0035 MPa, v", region2(0.0035, 300).specificVolumeM3Kg, "0.394913866e2", 9},
      {"region 2, 700 K, 0.0035 MPa, v", region2(0.0035, 700).specificVolumeM3Kg, "0.923015898e2", 9},
      {"region 2, 700 K, 30 MPa, v", region2(30, 700).specificVolumeM3Kg, "0.542946619e-2", 9},
      {"region 1, 300 K, 3 MPa, w", region1(3, 300).speedOfSoundMS, "0.150773921e4", 9},
      {"region 1, 300 K, 80 MPa, w", region1(80, 300).speedOfSoundMS, "0.163469054e4", 9},
      {"region 1, 500 K, 3 MPa, w", region1(3, 500).speedOfSoundMS, "0.124071337e4", 9},
      {"region 2, 300 K, 0.0035 MPa, w", region2(0.0035, 300).speedOfSoundMS, "0.427920172e3", 9},
      {"region 2, 700 K, 0.0035 MPa, w", region2(0.0035, 700).speedOfSoundMS, "0.644289068e3", 9},
      {"region 2, 700 K, 30 MPa, w", region2(30, 700).speedOfSoundMS, "0.480386523e3", 9},
  });
}

TEST(If97Verification, TheReleasesRegion3Pressures) {
  // Table 33: p and w from rho and T; the pressures of 500 kg/m3 are the README's.
  expectPrintedDigits({
      {"650 K, 500 kg/m3, p", region3(500, 650).pressureMpa, "0.255837018e2", 9},
      {"650 K, 200 kg/m3, p", region3(200, 650).pressureMpa, "0.222930643e2", 9},
      {"750 K, 500 kg/m3, p", region3(500, 750).pressureMpa, "0.783095639e2", 9},
      {"650 K, 500 kg/m3, w", region3(500, 650).speedOfSoundMS, "0.502005554e3", 9},
      {"650 K, 200 kg/m3, w", region3(200, 650).speedOfSoundMS, "0.383444594e3", 9},
      {"750 K, 500 kg/m3, w", region3(500, 750).speedOfSoundMS, "0.760696041e3", 9},
  });
}

TEST(If97Verification, TheReleasesSaturationAndBoundaryValues) {
  // Tables 35 and 36 (the README's), and the 2-3 boundary's value of section 4.
  expectPrintedDigits({
      {"p_s(300 K)", saturationPressureMpa(300), "0.353658941e-2", 9},
      {"p_s(500 K)", saturationPressureMpa(500), "0.263889776e1", 9},
      {"p_s(600 K)", saturationPressureMpa(600), "0.123443146e2", 9},
      {"T_s(0.1 MPa)", saturationTemperatureK(0.1), "0.372755919e3", 9},
      {"T_s(1 MPa)", saturationTemperatureK(1), "0.453035632e3", 9},
      {"T_s(10 MPa)", saturationTemperatureK(10), "0.584149488e3", 9},
      {"p_B23(623.15 K)", b23PressureMpa(623.15), "0.165291643e2", 9},
      {"T_B23(16.5291643 MPa)", b23TemperatureK(16.5291643), "0.623150000e3", 9},
  });
}

TEST(If97Verification, TheViscosityReleasesValues) {
  // R12-08 Table 4 (industrial use: without the critical enhancement), in uPa s.
  expectPrintedDigits({
      {"998 kg/m3, 298.15 K", iapws2008::viscosityPaS(998, 298.15) * 1e6, "889.735100", 9},
      {"600 kg/m3, 873.15 K", iapws2008::viscosityPaS(600, 873.15) * 1e6, "77.430195", 8},
  });
}

TEST(If97Region3, TheSolverInvertsTheReleasesValues) {
  struct Case {
    double pressureMpa, temperatureK, densityKgM3;
  };
  for (const Case& c : {Case{25.5837018, 650, 500}, Case{22.2930643, 650, 200}, Case{78.3095639, 750, 500}}) {
    SCOPED_TRACE(std::to_string(c.temperatureK) + " K, " + std::to_string(c.pressureMpa) + " MPa");
    const Region3Solution s = region3Density(c.pressureMpa, c.temperatureK, Phase::kAny);
    ASSERT_TRUE(s.status.isOk()) << s.status.message();
    // The pressures are given to 9 digits, so the density comes back to about that.
    EXPECT_NEAR(s.densityKgM3 / c.densityKgM3 - 1, 0, 2e-8);
    EXPECT_LT(s.passes, 20);
  }
}

// Both sides of the saturation line below the critical temperature, and the
// supercritical states: the density found gives back the pressure.
TEST(If97Region3, EachBranchGivesBackThePressure) {
  struct Case {
    double pressureMpa, temperatureK;
    Phase phase;
    double lowKgM3, highKgM3;  // where the branch's density lies
  };
  const double ps640 = saturationPressureMpa(640);
  const Case cases[] = {
      {b23PressureMpa(640) * 1.0001, 640, Phase::kAny, 0, 322},
      {ps640 * 0.9999, 640, Phase::kVapour, 0, 322},
      {ps640 * 1.0001, 640, Phase::kLiquid, 322, 800},
      {ps640 * 1.0001, 640, Phase::kAny, 322, 800},
      {100, 623.15, Phase::kAny, 322, 800},
      {22.1, 647.1, Phase::kAny, 200, 500},
      {100, 863.15, Phase::kAny, 0, 800},
      {30, 700, Phase::kAny, 0, 322},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.temperatureK) + " K, " + std::to_string(c.pressureMpa) + " MPa");
    const Region3Solution s = region3Density(c.pressureMpa, c.temperatureK, c.phase);
    ASSERT_TRUE(s.status.isOk()) << s.status.message();
    EXPECT_GT(s.densityKgM3, c.lowKgM3);
    EXPECT_LT(s.densityKgM3, c.highKgM3);
    EXPECT_NEAR(region3(s.densityKgM3, c.temperatureK).pressureMpa / c.pressureMpa - 1, 0, 1e-12);
  }
}

// States across every region and boundary: the region chosen, the density and
// the speed of sound, recorded from python3-iapws 1.5.2 (IAPWS97(P=p, T=T)).
struct RecordedState {
  double pressureMpa, temperatureK;
  Region region;
  double densityKgM3, speedOfSoundMS;
};
const RecordedState kStates[] = {
    {0.1, 280, Region::k1, 999.9101668174776, 1434.3722629397796},
    {0.001, 273.15, Region::k1, 999.7932633385661, 1402.2829280414878},  // the lowest temperature
    {10, 400, Region::k1, 942.4123234661652, 1532.9772113621307},
    {3, 500, Region::k1, 831.6575410467731, 1240.7133731017252},
    {100, 273.15, Region::k1, 1045.2740171091934, 1575.5254391783988},
    {100, 623.15, Region::k1, 762.3345577040076, 1235.227282030993},  // the corner of regions 1 and 3
    {0.2, 400, Region::k2, 1.1080175568491695, 486.6299541672559},
    {16, 700, Region::k2, 63.06490558562645, 571.1524501829489},
    {100, 863.16, Region::k2, 386.8762675183474, 769.6914421132238},  // just past the 2-3 boundary's end
    {1, 1073.15, Region::k2, 2.022735962605527, 784.908467498124},
    {100, 1073.15, Region::k2, 230.65349665584338, 820.9974978608645},
    {31, 700, Region::k3, 200.1438264413963, 474.17893262709686},  // just above p_B23(700 K) = 30.48 MPa
    {30, 650, Region::k3, 549.5805894147168, 617.6540546189484},
    {100, 650, Region::k3, 726.1823699458365, 1159.723965663481},
    {20, 640, Region::k3, 160.577887001577, 397.63847728943375},   // vapour side, p_s(640 K) = 20.27 MPa
    {21, 640, Region::k3, 505.0328418999584, 463.2077367755271},   // liquid side
    {22.1, 647.1, Region::k3, 388.05906126988, 326.9908454384135},  // just beyond the critical point
    {25, 660, Region::k3, 258.5653377890666, 376.17895766788996},
    {50, 700, Region::k3, 491.18867900802746, 638.4096924880589},
    {20, 623.16, Region::k3, 600.6170143182187, 664.3624830868216},  // just past region 1's end
    {16.6, 623.16, Region::k3, 575.2916100396626, 578.2774394301688},
};

TEST(If97States, TheTableOfStatesAsRecorded) {
  for (const RecordedState& r : kStates) {
    SCOPED_TRACE(std::to_string(r.temperatureK) + " K, " + std::to_string(r.pressureMpa) + " MPa");
    const Result got = atPressureTemperature(r.pressureMpa * 1e6, r.temperatureK, Phase::kAny);
    ASSERT_TRUE(got.status.isOk()) << got.status.message();
    EXPECT_EQ(got.state.region, r.region);
    EXPECT_NEAR(got.state.densityKgM3 / r.densityKgM3 - 1, 0, 1e-9);
    EXPECT_NEAR(got.state.speedOfSoundMS / r.speedOfSoundMS - 1, 0, 1e-9);
    EXPECT_DOUBLE_EQ(got.state.isentropicExponent,
                     got.state.speedOfSoundMS * got.state.speedOfSoundMS * got.state.densityKgM3 / (r.pressureMpa * 1e6));
  }
}

TEST(If97States, TheTableOfStatesAgainstPython3Iapws) {
  SKIP_WITHOUT_IAPWS();
  std::vector<std::string> queries;
  for (const RecordedState& r : kStates) {
    queries.push_back("pt " + test::iapwsNumber(r.pressureMpa) + " " + test::iapwsNumber(r.temperatureK));
  }
  const std::vector<std::string> answers = test::askIapws(queries);
  ASSERT_EQ(answers.size(), queries.size());
  for (std::size_t i = 0; i < queries.size(); ++i) {
    SCOPED_TRACE(queries[i] + " -> " + answers[i]);
    int region = 0;
    double rho = 0, w = 0;
    ASSERT_EQ(std::sscanf(answers[i].c_str(), "%d %lf %lf", &region, &rho, &w), 3);
    const Result got = atPressureTemperature(kStates[i].pressureMpa * 1e6, kStates[i].temperatureK, Phase::kAny);
    EXPECT_EQ(static_cast<int>(got.state.region), region);
    EXPECT_NEAR(got.state.densityKgM3 / rho - 1, 0, 1e-9);
    EXPECT_NEAR(got.state.speedOfSoundMS / w - 1, 0, 1e-9);
  }
}

// The region 3 densities found, put into python3-iapws's own region 3
// equation, give back the pressure; and its saturation line and viscosity agree.
TEST(If97States, Region3SolutionsSaturationAndViscosityAgainstPython3Iapws) {
  SKIP_WITHOUT_IAPWS();
  struct Point {
    double pressureMpa, temperatureK;
  };
  const Point points[] = {{17, 630}, {20, 640}, {21, 640}, {22.1, 647.1}, {40, 660}, {60, 760}, {100, 800}};
  std::vector<std::string> queries;
  std::vector<double> expected;
  for (const Point& p : points) {
    const Region3Solution s = region3Density(p.pressureMpa, p.temperatureK, Phase::kAny);
    queries.push_back("p3 " + test::iapwsNumber(s.densityKgM3) + " " + test::iapwsNumber(p.temperatureK));
    expected.push_back(p.pressureMpa);
  }
  for (const double t : {273.16, 300.0, 373.15, 500.0, 600.0, 647.0}) {
    queries.push_back("ps " + test::iapwsNumber(t));
    expected.push_back(saturationPressureMpa(t));
  }
  for (const double p : {0.001, 0.101325, 1.0, 10.0, 22.0}) {
    queries.push_back("ts " + test::iapwsNumber(p));
    expected.push_back(saturationTemperatureK(p));
  }
  struct Viscous {
    double rho, t;
  };
  for (const Viscous& v : {Viscous{998, 298.15}, Viscous{1.1, 400}, Viscous{600, 873.15}, Viscous{700, 630}}) {
    queries.push_back("visc " + test::iapwsNumber(v.rho) + " " + test::iapwsNumber(v.t));
    expected.push_back(iapws2008::viscosityPaS(v.rho, v.t));
  }
  const std::vector<std::string> answers = test::askIapws(queries);
  ASSERT_EQ(answers.size(), queries.size());
  for (std::size_t i = 0; i < queries.size(); ++i) {
    SCOPED_TRACE(queries[i] + " -> " + answers[i]);
    EXPECT_NEAR(std::strtod(answers[i].c_str(), nullptr) / expected[i] - 1, 0, 1e-11);
  }
}

// The regions meet: the density of one region's equation at its boundary and
// of the next agree within the release's consistency (0.05 % or better here).
TEST(If97Boundaries, NeighbouringRegionsAgreeAtTheirBoundaries) {
  for (const double p : {16.6, 20.0, 50.0, 100.0}) {
    SCOPED_TRACE("623.15 K, " + std::to_string(p) + " MPa: regions 1 and 3");
    const double rho1 = region1(p, 623.15).densityKgM3;
    const double rho3 = region3Density(p, 623.15, Phase::kLiquid).densityKgM3;
    EXPECT_NEAR(rho3 / rho1 - 1, 0, 5e-4);
  }
  for (const double t : {623.15, 700.0, 800.0, 863.15}) {
    SCOPED_TRACE(std::to_string(t) + " K on the 2-3 boundary");
    const double p = b23PressureMpa(t);
    const double rho2 = region2(p, t).densityKgM3;
    const double rho3 = region3Density(p, t, Phase::kVapour).densityKgM3;
    EXPECT_NEAR(rho3 / rho2 - 1, 0, 5e-4);
  }
  // Either side of the saturation line the phase changes: liquid and vapour densities.
  const double ps = saturationPressureMpa(450);
  EXPECT_EQ(atPressureTemperature(ps * 1e6 * 1.000001, 450, Phase::kAny).state.region, Region::k1);
  EXPECT_EQ(atPressureTemperature(ps * 1e6 * 0.999999, 450, Phase::kAny).state.region, Region::k2);
}

TEST(If97Range, RefusalsAtEachEdge) {
  struct Case {
    const char* name;
    double pressureMpa, temperatureK;
    Phase phase;
    StatusCode code;
    Region region;
    const char* says;
  };
  const double ts1 = saturationTemperatureK(1);
  const Case cases[] = {
      {"273.15 K", 1, 273.15, Phase::kAny, StatusCode::kOk, Region::k1, ""},
      {"273.14 K", 1, 273.14, Phase::kAny, StatusCode::kOutsideRange, Region::kNone, "273.15 K to 1073.15 K"},
      {"1073.15 K", 1, 1073.15, Phase::kAny, StatusCode::kOk, Region::k2, ""},
      {"1073.16 K: region 5", 1, 1073.16, Phase::kAny, StatusCode::kOutsideRange, Region::kNone, "regions 1 to 3"},
      {"100 MPa", 100, 500, Phase::kAny, StatusCode::kOk, Region::k1, ""},
      {"100.001 MPa", 100.001, 500, Phase::kAny, StatusCode::kOutsideRange, Region::kNone, "up to 100 MPa"},
      {"0 MPa", 0, 500, Phase::kAny, StatusCode::kNotPositive, Region::kNone, "above 0"},
      {"steam at saturation", 1, ts1, Phase::kVapour, StatusCode::kOk, Region::k2, ""},
      {"steam 0.05 K below saturation", 1, ts1 - 0.05, Phase::kVapour, StatusCode::kOk, Region::k2, ""},
      {"steam 0.1 K below saturation", 1, ts1 - 0.1, Phase::kVapour, StatusCode::kOutsideRange, Region::kNone,
       "steam below the saturation temperature 453.036 K"},
      {"water 0.05 K above saturation", 1, ts1 + 0.05, Phase::kLiquid, StatusCode::kOk, Region::k1, ""},
      {"water 0.1 K above saturation", 1, ts1 + 0.1, Phase::kLiquid, StatusCode::kOutsideRange, Region::kNone,
       "water above the saturation temperature 453.036 K"},
      {"region 3 steam on the liquid side", 21, 640, Phase::kVapour, StatusCode::kOutsideRange, Region::kNone,
       "steam below the saturation temperature"},
      {"region 3 water on the vapour side", 20, 640, Phase::kLiquid, StatusCode::kOutsideRange, Region::kNone,
       "water above the saturation temperature"},
      {"supercritical steam", 25, 660, Phase::kVapour, StatusCode::kOk, Region::k3, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Result r = atPressureTemperature(c.pressureMpa * 1e6, c.temperatureK, c.phase);
    EXPECT_EQ(r.status.code(), c.code) << r.status.message();
    EXPECT_EQ(r.state.region, c.region);
    EXPECT_NE(r.status.message().find(c.says), std::string::npos) << r.status.message();
    if (!r.status.isOk()) {
      EXPECT_EQ(r.state.densityKgM3, 0);
    }
  }
}

}  // namespace
}  // namespace orifice::if97
