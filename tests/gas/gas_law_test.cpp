// The gas law and the rounding of computed densities.
#include "gas/gas_law.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orifice {
namespace {

TEST(GasLawDensity, MatchesTheGasLawAndTheSinglePrecisionOrder) {
  // `exact` is the binary32 result of a = P + 14.696; b = (T + 459.67) * Z;
  // ((a / b) * MW) * 0.0931835 with every step rounded to binary32, worked out
  // separately by rounding each step of a double evaluation. Air at 100 F and
  // 100 psig differs in the last bit from the evaluation in double and from
  // either regrouping of the products, so it catches a change of order.
  // `gasLaw` is rho = P * MW / (Z * R * T) in double with 1 / R = 0.0931835.
  struct Case {
    float mw, z, tempF, psig;
    float exact;
    double gasLaw;
    const char* what;
  };
  const Case cases[] = {
      {28.9625f, 1, 60, 0, 0x1.389cd4p-4f, 0.07632144117834394, "air at 60 F, 0 psig"},
      {28.9625f, 1, 100, 100, 0x1.1b2ddap-1f, 0.5530842732541497, "air at 100 F, 100 psig"},
      {2.016f, 1, 60, 0, 0x1.5c2964p-8f, 0.005312525694105874, "hydrogen at 60 F, 0 psig"},
      {16.04f, 0.97f, 80, 200, 0x1.39dc66p-1f, 0.6130096694154636, "methane, Z 0.97"},
      {44.01f, 0.85f, 150, 350, 0x1.716ae8p+1f, 2.8860751554141824, "carbon dioxide, Z 0.85"},
      {17.03f, 0.92f, -20, 75.5f, 0x1.6a592ap-2f, 0.35385577174723926, "ammonia below 0 F"},
      {58.12f, 0.75f, 250, 1200, 0x1.8b8432p+3f, 12.359887437811787, "butane, Z 0.75"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    const float d = gasLawDensity(k.mw, k.z, k.tempF, k.psig);
    EXPECT_EQ(d, k.exact);
    EXPECT_NEAR(d, k.gasLaw, k.gasLaw * 1e-6);
  }
}

TEST(RoundDensity, DecimalsFollowTheSizeOfTheDensity) {
  struct Case {
    float in, out;
    const char* what;
  };
  const Case cases[] = {
      {0.12345f, 0.1235f, "4 decimals, half rounds up"},
      {0.123449f, 0.1234f, "4 decimals, below half rounds down"},
      {0.1f, 0.1f, "0.1 itself takes 4 decimals"},
      {0.10004f, 0.1f, "just above 0.1: 4 decimals"},
      {0.09996f, 0.09996f, "just below 0.1: 5 decimals"},
      {0.099995f, 0.1f, "5 decimals rounding up onto 0.1"},
      {0.07632144f, 0.07632f, "air at 60 F, 0 psig"},
      {0.010004f, 0.01f, "just above 0.01: 5 decimals"},
      {0.01f, 0.01f, "0.01 itself"},
      {0.009996f, 0.009996f, "just below 0.01: 6 decimals"},
      {0.00999949f, 0.009999f, "6 decimals, below half"},
      {0.0053125257f, 0.005313f, "hydrogen at 60 F, 0 psig"},
      {62.37f, 62.37f, "a liquid-sized value"},
      {4.9e-7f, 0, "too small for 6 decimals"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    EXPECT_EQ(roundDensity(k.in), k.out);
  }
}

TEST(RoundDensity, VeryLargeValuesStayFinite) {
  // 10000 times the value overflows single precision; the value is whole already.
  EXPECT_EQ(roundDensity(1e36f), 1e36f);
  EXPECT_TRUE(std::isfinite(roundDensity(3e38f)));
}

}  // namespace
}  // namespace orifice
