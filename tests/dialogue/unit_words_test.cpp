// Units typed after the number at the questions: taken in that unit and stored
// in the question's unit, refused when the question cannot take them, and the
// pipe questions helped by the schedule table.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>

#include "dialogue/density_dialog.h"
#include "dialogue/fluid_dialogs.h"
#include "dialogue/pipe_dialogs.h"
#include "support/session.h"
#include "dialog_test_support.h"

namespace orifice {
namespace {

using Dialog = void (*)(SizingCase&, Console&);
using test::DialogSession;
using test::expectMessage;

void gasInScfh(SizingCase& c) {
  c.option = 1;
  c.fluidType = FluidType::kGas;
  c.flowUnits = FlowUnits::kScfh;
}

struct Taken {
  const char* what;
  Dialog dialog;
  const char* typed;
  float SizingCase::*field;
  double expected;  // in the question's unit, before storing in single precision
};

TEST(UnitWords, AUnitAfterTheNumberIsTakenInThatUnit) {
  const Taken cases[] = {
      {"bar gauge", askPressure, "17.2 BARG", &SizingCase::pressurePsig, 17.2 * 100000.0 / 6894.757293168},
      {"bar alone is gauge", askPressure, "17.2 bar", &SizingCase::pressurePsig, 17.2 * 100000.0 / 6894.757293168},
      {"bar absolute", askPressure, "2 BARA", &SizingCase::pressurePsig, 2e5 / 6894.757293168 - 14.696},
      {"kgf/cm2 gauge", askPressure, "10 kg/cm2g", &SizingCase::pressurePsig, 10 * 98066.5 / 6894.757293168},
      {"psig typed", askPressure, "100 PSIG", &SizingCase::pressurePsig, 100},
      {"degrees C", askTemperature, "100 C", &SizingCase::temperatureF, 212},
      {"DEG C with a blank", askTemperature, "100 deg c", &SizingCase::temperatureF, 212},
      {"kelvin", askTemperature, "273.15 K", &SizingCase::temperatureF, 32},
      {"mPa s", askViscosity, "0.5 MPA.S", &SizingCase::viscosityCp, 0.5},
      {"Pa s", askViscosity, "0.001 PAS", &SizingCase::viscosityCp, 1},
      {"normal cubic metres at an SCFH question", askMaxFlow, "1000 NM3/H", &SizingCase::maxFlow, 37325.39},
      {"millibar", askMaxDiff, "248.84 MBAR", &SizingCase::maxDiffInWc, 100},
      {"inches of water with a blank", askMaxDiff, "50 IN WC", &SizingCase::maxDiffInWc, 50},
      {"millimetres of water", askMaxDiff, "2540 MMH2O", &SizingCase::maxDiffInWc, 2540 * 9.80665 / 248.84},
      {"words the seed read as its number", askMaxDiff, "5OO", &SizingCase::maxDiffInWc, 5},
      {"inches spelled out", askMaxDiff, "3 INCHES", &SizingCase::maxDiffInWc, 3},
  };
  for (const Taken& t : cases) {
    SCOPED_TRACE(t.what);
    DialogSession s;
    gasInScfh(s.sizingCase);
    s.sizingCase.maxFlow = 0;
    ASSERT_TRUE(s.ask(t.dialog, {t.typed})) << s.dump();
    const double tolerance = std::fabs(t.expected) * 1e-6 + 1e-6;
    EXPECT_NEAR(s.sizingCase.*(t.field), t.expected, tolerance);
  }
}

TEST(UnitWords, SeventeenPointTwoBargIsStoredAsTheSinglePrecisionPsig) {
  DialogSession s;
  gasInScfh(s.sizingCase);
  ASSERT_TRUE(s.ask(askPressure, {"17.2 BARG"}));
  EXPECT_EQ(s.sizingCase.pressurePsig, static_cast<float>(17.2 * 100000.0 / 6894.757293168));
  EXPECT_EQ(s.sizingCase.given.pressure.value, 17.2);
  EXPECT_EQ(s.sizingCase.given.pressure.unit, Unit::kBarg);
}

struct Refused {
  const char* what;
  Dialog dialog;
  const char* typed;
  const char* message;
};

TEST(UnitWords, AUnitTheQuestionCannotTakeIsRefusedNamingItsUnit) {
  const Refused cases[] = {
      {"a temperature at the pressure", askPressure, "20 C", "UNITS ARE PSIG--REENTER"},
      {"a diameter at the pressure", askPressure, "4 IN", "UNITS ARE PSIG--REENTER"},
      {"a mass flow needs the molecular weight", askMaxFlow, "100 KG/H", "UNITS ARE SCFH--REENTER"},
      {"a pressure at the temperature", askTemperature, "5 BARG", "UNITS ARE DEG F--REENTER"},
  };
  for (const Refused& r : cases) {
    SCOPED_TRACE(r.what);
    DialogSession s;
    gasInScfh(s.sizingCase);
    EXPECT_FALSE(s.ask(r.dialog, {r.typed}));
    expectMessage(s, r.message);
  }
}

TEST(UnitWords, TheDnOfThePipeTableAtThePipeSizeQuestion) {
  for (const char* typed : {"DN 100", "dn100", "100 DN"}) {
    SCOPED_TRACE(typed);
    DialogSession s;
    ASSERT_TRUE(s.ask(askPipeSize, {typed}));
    EXPECT_EQ(s.sizingCase.nominalPipeSizeIn, 4.0f);
  }
  DialogSession s;
  EXPECT_FALSE(s.ask(askPipeSize, {"DN 123"}));
  expectMessage(s, "ILLEGAL VALUE -- REENTER");
}

TEST(UnitWords, ANamedScheduleIsKeptAsItsText) {
  const std::pair<const char*, const char*> cases[] = {{"std", "STD"}, {"40s", "40S"}, {"xxs", "XXS"}};
  for (const auto& [typed, kept] : cases) {
    DialogSession s;
    ASSERT_TRUE(s.ask(askPipeSchedule, {typed}));
    EXPECT_EQ(s.sizingCase.pipeScheduleName, kept);
  }
  DialogSession s;
  ASSERT_TRUE(s.ask(askPipeSchedule, {"80"}));
  EXPECT_EQ(s.sizingCase.pipeSchedule, 80.0f);
  EXPECT_EQ(s.sizingCase.pipeScheduleName, "");
}

TEST(UnitWords, TheScheduleTableHelpsAtTheInternalDiameter) {
  {
    // The table's I.D. as the hint, and an empty answer takes it.
    DialogSession s;
    s.sizingCase.option = 1;
    s.sizingCase.nominalPipeSizeIn = 4;
    s.sizingCase.pipeScheduleName = "STD";
    ASSERT_TRUE(s.ask(askPipeId, {""}));
    EXPECT_TRUE(s.textAt(13, 25, "IN INCHES.  ( 4.026 , ETC.)")) << s.dump();
    EXPECT_EQ(s.sizingCase.pipeIdIn, 4.026f);
  }
  {
    // 1/2" schedule 40 is a real pipe, outside the nominal size's 0.8 to 1.2.
    DialogSession s;
    s.sizingCase.option = 1;
    s.sizingCase.nominalPipeSizeIn = 0.5;
    s.sizingCase.pipeSchedule = 40;
    ASSERT_TRUE(s.ask(askPipeId, {"0.622"}));
    EXPECT_EQ(s.sizingCase.pipeIdIn, 0.622f);
  }
  {
    // Millimetres at the I.D.; a pipe not in the table keeps the seed's hint and check.
    DialogSession s;
    s.sizingCase.option = 1;
    s.sizingCase.nominalPipeSizeIn = 6;
    s.sizingCase.pipeSchedule = 35;
    ASSERT_TRUE(s.ask(askPipeId, {"154.051 mm"}));
    EXPECT_TRUE(s.textAt(13, 25, "IN INCHES.  ( 6.120 , ETC.)")) << s.dump();
    EXPECT_EQ(s.sizingCase.pipeIdIn, static_cast<float>(154.051 / 25.4));
  }
}

}  // namespace
}  // namespace orifice
