// The acceptance rules as a front end without a screen meets them: the value
// to store, or the dialog's whole message. The dialogs' own tests type the same
// rules in through the screen.
#include "rules/acceptance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "gas/gas_table.h"

namespace orifice {
namespace {

// NaN marks a refusal because no accepted answer can be NaN. It is unequal even to itself, so it
// has to be tested with std::isnan and not with ==.
constexpr float kRefused = std::numeric_limits<float>::quiet_NaN();

// Wrapping each call in a std::function lets rules with different parameters share one table, and
// delays the call until the loop has set its trace.
struct RuleCase {
  const char* what;
  std::function<Answer<float>()> rule;
  float stored;         // kRefused: refused
  const char* message;  // the whole message when refused
};

// The rows cluster around the bounds, where precision decides. 6096.4f is really 6096.3999, so a
// typed 6096.4 compared as a double would exceed the very maximum it was typed for; it has to be
// narrowed first.
TEST(AcceptanceRules, NumbersAreStoredOrRefusedWithTheDialogsMessage) {
  // Other rows turn on simple products: 0.8 x 6 = 4.8 rejects an I.D. of 4.7, and 1.2 x 1.5 = 1.8
  // rejects 1.9. A bore is rounded to four decimals before the zero check, so 0.00004 becomes 0
  // and is refused.
  const RuleCase cases[] = {
      {"pressure at its lower bound", [] { return acceptPressure(-14.69); }, -14.69f, ""},
      {"pressure without absolute pressure", [] { return acceptPressure(-14.696); }, kRefused, "ILLEGAL VALUE, REENTER"},
      {"pressure beyond single precision", [] { return acceptPressure(1e39); }, kRefused, "ILLEGAL VALUE, REENTER"},
      {"temperature at absolute zero", [] { return acceptTemperature(-459.67, false, 0); }, kRefused,
       "ILLEGAL VALUE--REENTER"},
      {"steam within 0.1 F below saturation", [] { return acceptTemperature(337.8, true, 337.9f); }, 337.8f, ""},
      {"steam below saturation", [] { return acceptTemperature(300, true, 337.9f); }, kRefused,
       "MINIMUM VALUE IS 337.9 --REENTER"},
      {"viscosity 0.002 is below the single-precision bound", [] { return acceptViscosity(0.002); }, kRefused,
       "ILLEGAL VALUE, REENTER"},
      {"viscosity", [] { return acceptViscosity(0.0105); }, 0.0105f, ""},
      {"heat ratio below 1", [] { return acceptHeatRatio(0.99); }, kRefused, "ILLEGAL VALUE, REENTER"},
      {"normal flow typed as the max flow was", [] { return acceptNormalFlow(6096.4, 6096.4f); }, 6096.4f, ""},
      {"normal flow above the max flow", [] { return acceptNormalFlow(6096.5, 6096.4f); }, kRefused,
       "VALUE > THAN MAX FLOW--REENTER"},
      {"normal flow beyond single precision", [] { return acceptNormalFlow(1e39, 100); }, kRefused,
       "VALUE > THAN MAX FLOW--REENTER"},
      {"normal flow below single precision", [] { return acceptNormalFlow(-1e39, 100); }, kRefused,
       "ILLEGAL VALUE, REENTER"},
      {"pipe size 0", [] { return acceptPipeSize(0); }, kRefused, "ILLEGAL VALUE -- REENTER"},
      {"pipe I.D. below 0.8 of 6 inch", [] { return acceptPipeId(4.7, 6); }, kRefused,
       "VALUE DOES NOT AGREE WITH  6  INCH PIPE"},
      {"pipe I.D. of 6 inch", [] { return acceptPipeId(6.065, 6); }, 6.065f, ""},
      {"pipe I.D. above 1.2 of 1.5 inch", [] { return acceptPipeId(1.9, 1.5f); }, kRefused,
       "VALUE DOES NOT AGREE WITH  1.5  INCH PIPE"},
      {"bore above 0.75 I.D.", [] { return acceptBore(5.5, 4); }, kRefused, "VALUE > 0.75 PIPE I.D.--REENTER"},
      {"bore to four decimals", [] { return acceptBore(1.23456, 4); }, 1.2346f, ""},
      {"bore rounding to 0", [] { return acceptBore(0.00004, 4); }, kRefused, "ILLEGAL VALUE--REENTER"},
      {"typed density 0", [] { return acceptTypedDensity(0); }, kRefused, "ILLEGAL VALUE--REENTER"},
      {"Z 0.1 is below the single-precision bound", [] { return acceptCompressibility(0.1); }, kRefused,
       "ILLEGAL VALUE--REENTER"},
      {"Z 4", [] { return acceptCompressibility(4); }, 4.0f, ""},
      {"computed density not finite", [] { return acceptComputedDensity(std::numeric_limits<float>::infinity()); },
       kRefused, "DENSITY CANNOT BE COMPUTED--CHOOSE AGAIN"},
  };
  for (const RuleCase& k : cases) {
    SCOPED_TRACE(k.what);
    const Answer<float> answer = k.rule();
    if (std::isnan(k.stored)) {
      // error() is read only once the refusal is certain, and value() below only once acceptance
      // is.
      ASSERT_FALSE(answer.isOk());
      EXPECT_EQ(answer.error().message(), k.message);
    } else {
      ASSERT_TRUE(answer.isOk()) << answer.error().message();
      // The comparison is exact, so the stored number must be the very float of the literal, with
      // no tolerance for a different rounding path.
      EXPECT_EQ(answer.value(), k.stored);
    }
  }
}

TEST(AcceptanceRules, MolecularWeightAndBaseDensityGiveEachOther) {
  const Answer<MolecularWeightValues> air = acceptMolecularWeight(28.9625);
  ASSERT_TRUE(air.isOk());
  EXPECT_EQ(air.value().molecularWeight, 28.9625f);
  // An exact match needs the same single-precision product. For air it comes to about 0.07632
  // lb/ft3.
  EXPECT_EQ(air.value().baseDensity, 28.9625f * 0.002635185f);
  const Answer<MolecularWeightValues> base = acceptBaseDensity(0.0764);
  ASSERT_TRUE(base.isOk());
  EXPECT_EQ(base.value().baseDensity, 0.0764f);
  // The way back multiplies by 379.48 and does not divide by 0.002635185. The two constants are
  // reciprocals to their printed digits, but the last bit of the result could differ.
  EXPECT_EQ(base.value().molecularWeight, 0.0764f * 379.48f);
  EXPECT_EQ(acceptMolecularWeight(1.99).error().message(), "ILLEGAL VALUE--REENTER");
  // 1e37 still fits a float, but 1e37 x 379.48 is about 3.8e39, beyond the float maximum of about
  // 3.4e38.
  EXPECT_EQ(acceptBaseDensity(1e37).error().message(), "ILLEGAL VALUE--REENTER");  // its MW would overflow
}

TEST(AcceptanceRules, FlowUnitsByTextFollowTheMenusChecks) {
  struct Case {
    const char* units;
    const char* fluid;
    const char* stored;   // empty: refused
    const char* message;
  };
  // Liquids may use GPM or #/HR, and steam nothing but #/HR. The spelling counts: "LB/HR", which
  // the data sheet prints, is refused as input.
  const Case cases[] = {
      {"GPM", "LIQUID", "GPM", ""},
      {"GPM", "GAS", "", "CHOOSE 2, 3, OR 4 FOR NON-LIQUIDS"},
      {"SCFD", "LIQUID", "", "CHOOSE 1 OR 4 FOR LIQUIDS"},
      {"SCFH", "VAPOR", "SCFH", ""},
      {"#/HR", "STEAM", "#/HR", ""},
      {"SCFH", "STEAM", "", "STEAM FLOW IS ALWAYS #/HR"},
      {"LB/HR", "GAS", "", "ILLEGAL INPUT, REENTER"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.units) + " for " + k.fluid);
    const Answer<std::string_view> answer = acceptFlowUnits(k.units, k.fluid);
    // An empty string stands for refusal here, as NaN does in the numeric table.
    if (*k.stored == '\0') {
      ASSERT_FALSE(answer.isOk());
      EXPECT_EQ(answer.error().message(), k.message);
    } else {
      ASSERT_TRUE(answer.isOk());
      EXPECT_EQ(answer.value(), k.stored);
    }
  }
}

TEST(AcceptanceRules, MenuChoicesRoundAsTheirMenusDo) {
  EXPECT_EQ(acceptFluidTypeChoice(3.6).value(), "LIQUID");
  // 4.2 would round to 4, a valid choice, yet it is refused: the upper limit applies to the number
  // as typed, before rounding.
  EXPECT_EQ(acceptFluidTypeChoice(4.2).error().message(), "CHOOSE 1,2,3, OR 4 PLEASE");
  EXPECT_EQ(acceptFlowUnitsChoice(0.5, "GAS").error().message(), "ILLEGAL INPUT, REENTER");
  // 2.5 goes up to choice 3; rounding halves to even would have picked 2.
  EXPECT_EQ(acceptPlateMaterialChoice(2.5).value(), "MONEL");  // halves away from zero
  EXPECT_EQ(acceptPlateMaterialChoice(3.5).error().message(), "ENTER 1,2, OR 3");
  EXPECT_EQ(acceptTapLocationChoice(0.4).error().message(), "ENTER 1 OR 2 PLEASE");
  EXPECT_EQ(acceptTapLocationChoice(1.6).value(), "PIPE TAPS");
}

TEST(AcceptanceRules, MixturePercentagesAndTheirTotal) {
  GasMixture mix;
  mix.mixEnteredPercent[2] = 88.5f;   // methane
  mix.mixEnteredPercent[3] = 1.5f;    // ethane
  EXPECT_FALSE(mixtureIsComplete(mix));
  EXPECT_EQ(incompleteMixtureMessage(mix), "MIXTURE TOTAL IS 90.0000 %, NOT 100");
  // The entered 88.5 + 1.5 = 90 leaves room for 10, so 10.01 is just too much. Entry 23 is still
  // empty at this point.
  EXPECT_EQ(acceptGasPercent(10.01, mix, 23).error().message(), "MIXTURE TOTAL > 100 PERCENT");
  EXPECT_EQ(acceptGasPercent(-1, mix, 23).error().message(), "PERCENT MUST BE 0 TO 100");
  const Answer<float> air = acceptGasPercent(10, mix, 23);
  ASSERT_TRUE(air.isOk());
  // The test stores the accepted value itself, which brings the total to exactly 100. Methane is
  // then retyped against a full mixture: without its old 88.5 the rest is 11.5, and 88.5 fits
  // again.
  mix.mixEnteredPercent[23] = air.value();
  EXPECT_TRUE(mixtureIsComplete(mix));
  // Typing a gas again replaces its percentage rather than adding to it.
  EXPECT_TRUE(acceptGasPercent(88.5, mix, 2).isOk());
  // Ties the index 23 used above to its gas, so a reordered table shows up here.
  EXPECT_EQ(gasTable()[23].name, "Air");
}

}  // namespace
}  // namespace orifice
