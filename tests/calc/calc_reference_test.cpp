// Whole calculations against an independent calculation: the methods written
// out afresh in double precision in tests/calc/reference_calc.py (inputs and
// printed results copied below). The program works in single precision, so each
// value is compared to the digits the results screen shows, with a tolerance of
// one unit in the last shown digit where a float/double difference can tip a
// stored rounding.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "calc/calculation.h"
#include "calc/miller_steps.h"
#include "calc/rounding.h"
#include "calc/spink_steps.h"
#include "support/calc_cases.h"

namespace orifice::test {
namespace {

struct ReferenceCase {
  const char* name;
  CaseInputs inputs;
};

struct ReferenceResult {
  const char* name;
  double sizingIndex;
  double fcOrC;  // reynoldsCorrFc (Spink) or dischargeCoeffC (Miller)
  double reynoldsRd;
  double beta;
  double thermalFa;
  double expansionY1;
  double boreIn;
  double massFlowLbHr;
  double result;  // bore (option 1), maxFlow (option 2), maxDiffInWc (option 3)
};

constexpr int kS = CalcMethod::kSpink;
constexpr int kM = CalcMethod::kMiller;
constexpr int kBore = CalcOption::kBoreSize;
constexpr int kFlow = CalcOption::kMaxFlow;
constexpr int kDiff = CalcOption::kDiffPressure;
constexpr std::string_view kGas = FluidType::kGas;
constexpr std::string_view kSteam = FluidType::kSteam;
constexpr std::string_view kLiquid = FluidType::kLiquid;
constexpr std::string_view kGpm = FlowUnits::kGpm;
constexpr std::string_view kScfh = FlowUnits::kScfh;
constexpr std::string_view kScfd = FlowUnits::kScfd;
constexpr std::string_view kLbHr = FlowUnits::kLbHr;

// The CASES of reference_calc.py: method, option, fluid, units, maxFlow,
// normalFlow, T, P, mu, k, D, material, taps, h, bore, rho, rhoBase.
const ReferenceCase kCases[] = {
    {"spink gas bore", {kS, kBore, kGas, kScfh, 50000, 40000, 60, 100, 0.011f, 1.3f, 4.026f, kSs, kFlange, 100, 0, 0.3637f, 0.0458f}},
    {"spink steam bore", {kS, kBore, kSteam, kLbHr, 10000, 8000, 400, 150, 0.015f, 1.3f, 6.065f, kCs, kPipeTaps, 200, 0, 0.3538f, 0}},
    {"spink liquid bore", {kS, kBore, kLiquid, kGpm, 200, 150, 100, 50, 0.68f, 0, 3.068f, kMonel, kFlange, 150, 0, 62.0f, 0}},
    {"spink gas flow", {kS, kFlow, kGas, kScfd, 0, 0, 80, 300, 0.012f, 1.27f, 7.981f, kSs, kPipeTaps, 50, 4.25f, 1.098f, 0.0465f}},
    {"spink steam flow", {kS, kFlow, kSteam, kLbHr, 0, 0, 600, 600, 0.022f, 1.3f, 4.026f, kMonel, kFlange, 120, 2.3125f, 0.9276f, 0}},
    {"spink liquid flow", {kS, kFlow, kLiquid, kGpm, 0, 0, 200, 80, 0.3f, 0, 2.067f, kCs, kPipeTaps, 80, 1.125f, 60.1f, 0}},
    {"spink gas diff", {kS, kDiff, kGas, kScfh, 120000, 120000, 150, 250, 0.013f, 1.25f, 6.065f, kCs, kFlange, 0, 3.5f, 1.02f, 0.0762f}},
    {"spink steam diff", {kS, kDiff, kSteam, kLbHr, 25000, 25000, 500, 300, 0.018f, 1.3f, 7.981f, kSs, kPipeTaps, 0, 4.0f, 0.6086f, 0}},
    {"spink liquid diff", {kS, kDiff, kLiquid, kLbHr, 40000, 40000, 40, 20, 1.5f, 0, 3.068f, kSs, kFlange, 0, 1.5f, 52.3f, 0}},
    // A viscous oil (RD about 500), where the bore moves with each pass of Y1 and Fc: two passes, then the bore.
    {"spink viscous oil bore", {kS, kBore, kLiquid, kGpm, 7, 7, 100, 50, 20, 0, 2.067f, kCs, kPipeTaps, 50, 0, 56.0f, 0}},
    // The branches of the flange Reynolds correction: beta above 0.7 in a small pipe, and a pipe
    // just above 1.6 inches with beta below 0.5 / D + 0.07; pipe taps below beta 0.25.
    {"spink water flow 1 in, beta 0.74", {kS, kFlow, kLiquid, kGpm, 0, 0, 100, 50, 0.68f, 0, 1.049f, kSs, kFlange, 100, 0.7763f, 62.0f, 0}},
    {"spink gas diff 1.5 in, beta 0.15", {kS, kDiff, kGas, kScfh, 1500, 1500, 60, 100, 0.011f, 1.3f, 1.61f, kSs, kFlange, 0, 0.2415f, 0.3637f, 0.0458f}},
    {"spink steam diff pipe taps, beta 0.22", {kS, kDiff, kSteam, kLbHr, 250, 250, 400, 150, 0.015f, 1.3f, 2.067f, kCs, kPipeTaps, 0, 0.4547f, 0.3538f, 0}},
    {"miller gas bore", {kM, kBore, kGas, kScfh, 50000, 40000, 60, 100, 0.011f, 1.3f, 4.026f, kSs, kFlange, 100, 0, 0.3637f, 0.0458f}},
    {"miller steam bore", {kM, kBore, kSteam, kLbHr, 10000, 8000, 400, 150, 0.015f, 1.3f, 6.065f, kCs, kPipeTaps, 200, 0, 0.3538f, 0}},
    {"miller liquid bore small pipe", {kM, kBore, kLiquid, kGpm, 30, 20, 100, 50, 0.68f, 0, 1.939f, kMonel, kFlange, 150, 0, 62.0f, 0}},
    {"miller gas flow", {kM, kFlow, kGas, kScfd, 0, 0, 80, 300, 0.012f, 1.27f, 7.981f, kSs, kPipeTaps, 50, 4.25f, 1.098f, 0.0465f}},
    {"miller steam flow", {kM, kFlow, kSteam, kLbHr, 0, 0, 600, 600, 0.022f, 1.3f, 4.026f, kMonel, kFlange, 120, 2.3125f, 0.9276f, 0}},
    {"miller liquid flow mid pipe", {kM, kFlow, kLiquid, kGpm, 0, 0, 200, 80, 0.3f, 0, 2.067f, kCs, kFlange, 80, 1.125f, 60.1f, 0}},
    {"miller gas diff", {kM, kDiff, kGas, kScfh, 120000, 120000, 150, 250, 0.013f, 1.25f, 6.065f, kCs, kFlange, 0, 3.5f, 1.02f, 0.0762f}},
    {"miller steam diff", {kM, kDiff, kSteam, kLbHr, 25000, 25000, 500, 300, 0.018f, 1.3f, 7.981f, kSs, kPipeTaps, 0, 4.0f, 0.6086f, 0}},
    {"miller liquid diff", {kM, kDiff, kLiquid, kLbHr, 40000, 40000, 40, 20, 1.5f, 0, 3.068f, kSs, kFlange, 0, 1.5f, 52.3f, 0}},
    {"miller water flow 1 in, beta 0.74", {kM, kFlow, kLiquid, kGpm, 0, 0, 100, 50, 0.68f, 0, 1.049f, kSs, kFlange, 100, 0.7763f, 62.0f, 0}},
    {"miller gas diff 1.5 in, beta 0.15", {kM, kDiff, kGas, kScfh, 1500, 1500, 60, 100, 0.011f, 1.3f, 1.61f, kSs, kFlange, 0, 0.2415f, 0.3637f, 0.0458f}},
};

// Printed by reference_calc.py.
const ReferenceResult kResults[] = {
    {"spink gas bore", 0.06598661685, 0.9955, 261442, 0.33022, 0.9998, 0.9936, 1.3295, 2290.0, 1.3295},
    {"spink steam bore", 0.09147587177, 0.9901, 555757, 0.37061, 1.0047, 0.9893, 2.2477, 10000.0, 2.2477},
    {"spink liquid bore", 0.3106144062, 0.9821, 225972, 0.66969, 1.0005, 1.0000, 2.0546, 99458.3, 2.0546},
    {"spink gas flow", 0.2168401719, 0.9887, 2389861, 0.53251, 1.0002, 0.9969, 4.2500, 36219.1, 18693729},
    {"spink steam flow", 0.2138891799, 0.9893, 933128, 0.57439, 1.0091, 0.9976, 2.3125, 13077.4, 13077.4},
    {"spink liquid flow", 0.229671018, 0.9899, 246883, 0.54427, 1.0019, 1.0000, 1.1250, 24225.9, 50.3},
    {"spink gas diff", 0.216216286, 0.9881, 732958, 0.57708, 1.0011, 0.9995, 3.5000, 9144.0, 10.3},
    {"spink steam diff", 0.1856073886, 0.9902, 1099834, 0.50119, 1.0081, 0.9967, 4.0000, 25000.0, 57.6},
    {"spink liquid diff", 0.1493354708, 0.9996, 54933, 0.48892, 0.9995, 1.0000, 1.5000, 40000.0, 120.4},
    {"spink viscous oil bore", 0.03459986158, 1.1192, 481, 0.23430, 1.0004, 1.0000, 0.4843, 3144.2, 0.4843},
    {"spink water flow 1 in, beta 0.74", 0.4064241215, 1.0117, 113388, 0.74004, 1.0005, 1.0000, 0.7763, 12796.5, 25.7},
    {"spink gas diff 1.5 in, beta 0.15", 0.01349138483, 1.0027, 24516, 0.15000, 0.9998, 0.9917, 0.2415, 68.7, 83.3},
    {"spink steam diff pipe taps, beta 0.22", 0.03038505419, 0.9825, 50960, 0.21998, 1.0047, 0.9945, 0.4547, 250.0, 84.4},
    {"miller gas bore", 0.06528254138, 0.5993813945, 261442, 0.33010, 0.9998, 0.9936, 1.3290, 2290.0, 1.329},
    {"miller steam bore", 0.08961938714, 0.6544263915, 555757, 0.37029, 1.0047, 0.9893, 2.2458, 10000.0, 2.2458},
    {"miller liquid bore small pipe", 0.1145804939, 0.608764315, 47673, 0.43008, 1.0005, 1.0000, 0.8339, 14918.7, 0.8339},
    {"miller gas flow", 0.2138634238, 0.7254677033, 2391161, 0.53251, 1.0002, 0.9969, 4.2500, 36235.2, 18702038.7},
    {"miller steam flow", 0.2110631602, 0.6053621303, 932807, 0.57439, 1.0091, 0.9976, 2.3125, 13072.9, 13072.9},
    {"miller liquid flow mid pipe", 0.1880684556, 0.6063854215, 204204, 0.54427, 1.0019, 1.0000, 1.1250, 20035.9, 41.6},
    {"miller gas diff", 0.2136329002, 0.6051807133, 732958, 0.57708, 1.0011, 0.9995, 3.5000, 9144.0, 10.3},
    {"miller steam diff", 0.1833840285, 0.7089880852, 1099834, 0.50119, 1.0081, 0.9967, 4.0000, 25000.0, 57.5},
    {"miller liquid diff", 0.149431775, 0.60700833, 54933, 0.48892, 0.9995, 1.0000, 1.5000, 40000.0, 120.2},
    {"miller water flow 1 in, beta 0.74", 0.4784939941, 0.7310377126, 131910, 0.74004, 1.0005, 1.0000, 0.7763, 14888.3, 29.9},
    {"miller gas diff 1.5 in, beta 0.15", 0.01347589325, 0.6036666659, 24516, 0.15000, 0.9998, 0.9919, 0.2415, 68.7, 82.6},
};
static_assert(std::size(kCases) == std::size(kResults));

// Within `units` of the last shown decimal, or of the seventh significant digit
// for values shown plain (single precision shows at most seven).
void expectShown(const char* what, double actual, double expected, double lastDigit) {
  const double tolerance = std::fmax(lastDigit, std::fabs(expected) * 1e-7) * 1.01;
  EXPECT_NEAR(actual, expected, tolerance) << what;
}

TEST(CalcReference, EveryMethodOptionAndFluidAgreesWithTheIndependentCalculation) {
  for (std::size_t i = 0; i < std::size(kCases); ++i) {
    const ReferenceCase& in = kCases[i];
    const ReferenceResult& want = kResults[i];
    SCOPED_TRACE(in.name);
    ASSERT_EQ(std::string(in.name), std::string(want.name));
    SizingCase c = makeCase(in.inputs);
    const CalcStatus status = runCalculation(c);
    ASSERT_TRUE(status.isOk()) << status.message();

    // Seven decimals ask more than single precision keeps through the index of a
    // large beta (a few units in the last float place of each step): 5e-7 of it.
    expectShown("S / Sm (#.#######)", c.sizingIndex, want.sizingIndex, std::fmax(1e-7, want.sizingIndex * 5e-7));
    if (c.method == CalcMethod::kSpink) {
      expectShown("Fc (#.####)", c.reynoldsCorrFc, want.fcOrC, 1e-4);
    } else {
      expectShown("C (#.######)", c.dischargeCoeffC, want.fcOrC, 1e-6);
    }
    expectShown("RD", c.reynoldsRd, want.reynoldsRd, 1);
    expectShown("beta (#.#####)", c.beta, want.beta, 1e-5);
    EXPECT_EQ(c.beta, roundBeta(c.beta)) << "beta is stored to five decimals";
    expectShown("Fa (#.####)", c.thermalFa, want.thermalFa, 1e-4);
    expectShown("Y1 (#.####)", c.expansionY1, want.expansionY1, 1e-4);
    expectShown("bore", c.boreIn, want.boreIn, 1e-4);
    expectShown("mass flow", c.massFlowLbHr, want.massFlowLbHr, 0.1);
    switch (c.option) {
      case CalcOption::kBoreSize: break;
      case CalcOption::kMaxFlow:
        expectShown("max flow", c.maxFlow, want.result, 0.1);
        EXPECT_EQ(c.normalFlow, c.maxFlow);
        break;
      default:
        expectShown("max diff", c.maxDiffInWc, want.result, 0.1);
        EXPECT_EQ(c.normalDiffInWc, c.maxDiffInWc);
        EXPECT_EQ(c.normalFlow, c.maxFlow);
        break;
    }
  }
}

}  // namespace
}  // namespace orifice::test
