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

// Types answers with unit words at the dialogs and checks what reaches the case. A known word has
// its number converted to the question's unit and stored in single precision, and the given part
// of the case keeps what was typed. An unknown word leaves the case alone and puts a message on
// the screen. DialogSession::ask feeds the typed lines to one dialog and gives true when it
// finishes, false when it still wants an answer. The pipe tests set the size and schedule first,
// because the diameter question depends on both. This helper gives a gas case whose flow questions
// are in SCFH.
void gasInScfh(SizingCase& c) {
  c.option = 1;
  c.fluidType = FluidType::kGas;
  c.flowUnits = FlowUnits::kScfh;
}

// One row of the table of accepted answers. The member pointer lets one loop check a different
// field of the case for each question.
struct Taken {
  const char* what;
  Dialog dialog;
  const char* typed;
  float SizingCase::*field;
  double expected;  // in the question's unit, before storing in single precision
};

TEST(UnitWords, AUnitAfterTheNumberIsTakenInThatUnit) {
  // Absolute pressures lose 14.696 after conversion: 2 BARA is 29.008 psi absolute and is stored
  // as about 14.312 psig. A pressure word without G or A counts as gauge for bar and kgf/cm2, but
  // ATM is absolute. An inch of water is 248.84 Pa, so 248.84 mbar, or 24884 Pa, gives 100. Blanks
  // between digits are dropped, which makes "7 5" into 75.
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
      {"no letters after the number: the leading number", askMaxDiff, "7 5", &SizingCase::maxDiffInWc, 75},
      {"the differential's own unit as the question writes it", askMaxDiff, "50 INCHES W.C.",
       &SizingCase::maxDiffInWc, 50},
      {"millibar gauge", askPressure, "250 MBARG", &SizingCase::pressurePsig, 250 * 100 / 6894.757293168},
      {"kgf/cm2 alone is gauge", askPressure, "7 KG/CM2", &SizingCase::pressurePsig, 7 * 98066.5 / 6894.757293168},
      {"kgf/cm2 absolute", askPressure, "2 KG/CM2A", &SizingCase::pressurePsig, 2 * 98066.5 / 6894.757293168 - 14.696},
      {"standard atmospheres, absolute", askPressure, "2 ATM", &SizingCase::pressurePsig,
       2 * 101325 / 6894.757293168 - 14.696},
      {"kelvin spelled out", askTemperature, "300 KELVIN", &SizingCase::temperatureF, 80.33},
      {"the temperature's own unit as the question writes it", askTemperature, "60 FAHRENHEIT",
       &SizingCase::temperatureF, 60},
      {"the viscosity's own unit as the question writes it", askViscosity, "0.5 CENTIPOISE",
       &SizingCase::viscosityCp, 0.5},
      {"thousands of standard cubic feet", askMaxFlow, "20 MSCFH", &SizingCase::maxFlow, 20000},
      {"the flow's own unit", askMaxFlow, "20 SCFH", &SizingCase::maxFlow, 20},
      {"psi differential", askMaxDiff, "1 PSID", &SizingCase::maxDiffInWc, 6894.757293168 / 248.84},
  };
  for (const Taken& t : cases) {
    SCOPED_TRACE(t.what);
    DialogSession s;
    gasInScfh(s.sizingCase);
    // Starting from zero, a flow found afterwards can only come from the typed answer.
    s.sizingCase.maxFlow = 0;
    ASSERT_TRUE(s.ask(t.dialog, {t.typed})) << s.dump();
    // The field is single precision and the expected value double, so they differ by rounding. The
    // relative part covers that at any size, and the fixed part keeps the tolerance above zero for
    // small values.
    const double tolerance = std::fabs(t.expected) * 1e-6 + 1e-6;
    EXPECT_NEAR(s.sizingCase.*(t.field), t.expected, tolerance);
  }
}

TEST(UnitWords, SeventeenPointTwoBargIsStoredAsTheSinglePrecisionPsig) {
  DialogSession s;
  gasInScfh(s.sizingCase);
  ASSERT_TRUE(s.ask(askPressure, {"17.2 BARG"}));
  // Compared exactly, unlike the table above: the stored value must be the double result narrowed
  // once, about 249.465 psig.
  EXPECT_EQ(s.sizingCase.pressurePsig, static_cast<float>(17.2 * 100000.0 / 6894.757293168));
  // The typed number is kept in double precision. Held as a float, 17.2 would not compare equal to
  // this literal.
  EXPECT_EQ(s.sizingCase.given.pressure.value, 17.2);
  EXPECT_EQ(s.sizingCase.given.pressure.unit, Unit::kBarg);
}

// One row of the table of refused answers, with the whole text expected on the message row.
struct Refused {
  const char* what;
  Dialog dialog;
  const char* typed;
  const char* message;
};

// Letters after the number that are no unit word of the question: refused on
// the message row, naming the units the question takes, and nothing stored.
TEST(UnitWords, AWordTheQuestionDoesNotTakeIsRefusedNamingItsUnits) {
  // Each question names its own units, so the message also shows which question refused the word.
  // The pressure list is cut short with dots.
  constexpr const char* kPressureUnits =
      "UNITS ARE PSIG, PSIA, BARG, BARA, KPAG, KPAA, MPAG, KG/CM2G, KG/CM2A, ATM, ...";
  constexpr const char* kStandardFlowUnits =
      "UNITS ARE SCFH, SCFD, MSCFH, MSCFD, MMSCFH, MMSCFD, NM3/H, SM3/H, SM3/D";
  constexpr const char* kDifferentialUnits = "UNITS ARE INCHES W.C., MBAR, KPA, PA, MMH2O, PSID--REENTER";
  constexpr const char* kDiameterUnits = "UNITS ARE INCHES, MM--REENTER";
  // A unit must be the whole rest of the answer: "17.2 BARG AT INLET" starts with a known word and
  // is still refused. In "5OO" the letters O follow a 5, so the answer is refused and not stored
  // as 5. KG/H is refused here because a question in SCFH takes only standard volume flows.
  const Refused cases[] = {
      {"a temperature at the pressure", askPressure, "20 C", kPressureUnits},
      {"a diameter at the pressure", askPressure, "4 IN", kPressureUnits},
      {"an unknown word at the pressure", askPressure, "10 FURLONGS", kPressureUnits},
      {"text after a known word", askPressure, "17.2 BARG AT INLET", kPressureUnits},
      {"a mass flow needs the molecular weight", askMaxFlow, "100 KG/H", kStandardFlowUnits},
      {"an unknown flow word", askMaxFlow, "20 MCF", kStandardFlowUnits},
      {"a pressure at the temperature", askTemperature, "5 BARG", "UNITS ARE DEG F, DEG C, K--REENTER"},
      {"degrees of what", askTemperature, "300 DEGREES", "UNITS ARE DEG F, DEG C, K--REENTER"},
      {"a gauge pressure at the differential", askMaxDiff, "250 MBARG", kDifferentialUnits},
      {"inches of what at the differential", askMaxDiff, "100 INCHES", kDifferentialUnits},
      {"letters the seed read as its number", askMaxDiff, "5OO", kDifferentialUnits},
      {"poise is not centipoise", askViscosity, "0.5 POISE", "UNITS ARE CP, MPA.S, PA.S--REENTER"},
      {"centimetres at the bore", askBoreSize, "4 CM", kDiameterUnits},
      {"feet at the pipe I.D.", askPipeId, "0.5 FT", kDiameterUnits},
      {"feet at the pipe size", askPipeSize, "6 FT", "UNITS ARE INCHES, DN, MM--REENTER"},
  };
  for (const Refused& r : cases) {
    SCOPED_TRACE(r.what);
    DialogSession s;
    gasInScfh(s.sizingCase);
    // A 6 inch pipe with a matching diameter gives the bore and pipe questions values to work
    // from. It also gives the checks below something other than zero to compare with.
    s.sizingCase.nominalPipeSizeIn = 6;
    s.sizingCase.pipeIdIn = 6.065f;
    // The copy must be taken after the setup and before the question, so that any difference comes
    // from the refused answer.
    const SizingCase before = s.sizingCase;
    // False because the only answer was refused and the dialog is still waiting for another.
    EXPECT_FALSE(s.ask(r.dialog, {r.typed}));
    expectMessage(s, r.message);
    EXPECT_TRUE(s.rowBlank(23)) << s.dump();
    // All the number fields are compared, not just the one asked for, so a value stored in the
    // wrong field is noticed too.
    EXPECT_EQ(s.sizingCase.pressurePsig, before.pressurePsig);
    EXPECT_EQ(s.sizingCase.temperatureF, before.temperatureF);
    EXPECT_EQ(s.sizingCase.viscosityCp, before.viscosityCp);
    EXPECT_EQ(s.sizingCase.maxFlow, before.maxFlow);
    EXPECT_EQ(s.sizingCase.maxDiffInWc, before.maxDiffInWc);
    EXPECT_EQ(s.sizingCase.boreIn, before.boreIn);
    EXPECT_EQ(s.sizingCase.pipeIdIn, before.pipeIdIn);
    EXPECT_EQ(s.sizingCase.nominalPipeSizeIn, before.nominalPipeSizeIn);
  }
}

// A refused answer is asked again, and a good one then stored.
TEST(UnitWords, TheQuestionIsAskedAgainAfterARefusal) {
  DialogSession s;
  gasInScfh(s.sizingCase);
  // "10 KG/CM" is no unit and is refused, and the second line answers the repeated question. Its
  // 10 kgf/cm2 becomes about 142.23 psig.
  ASSERT_TRUE(s.ask(askPressure, {"10 KG/CM", "10 KG/CM2"})) << s.dump();
  EXPECT_EQ(s.sizingCase.pressurePsig, static_cast<float>(10 * 98066.5 / 6894.757293168));
  // No G was typed, but the unit is recorded as the gauge one, so the record says how the number
  // was taken.
  EXPECT_EQ(s.sizingCase.given.pressure.unit, Unit::kKgCm2g);
}

TEST(UnitWords, ATypedDensityTakesItsOwnWordsAndRefusesOthers) {
  {
    DialogSession s;
    s.sizingCase.fluidType = FluidType::kLiquid;
    // LB/CF is accepted as another spelling of the LB/FT3 named in the message below. For a liquid
    // this one line is enough to finish the dialog.
    ASSERT_TRUE(s.ask(askDensity, {"62.3 LB/CF"})) << s.dump();
    EXPECT_EQ(s.sizingCase.densityLbFt3, 62.3f);
  }
  DialogSession s;
  s.sizingCase.fluidType = FluidType::kLiquid;
  EXPECT_FALSE(s.ask(askDensity, {"8.3 LB/GAL"}));
  expectMessage(s, "UNITS ARE LB/FT3, KG/M3--REENTER");
  // A new case starts with a density of 0, so 0 here means that 8.3 was not stored without its
  // unit.
  EXPECT_EQ(s.sizingCase.densityLbFt3, 0.0f);
}

TEST(UnitWords, TheDnOfThePipeTableAtThePipeSizeQuestion) {
  // DN may stand before or after the number, in either case and with or without a blank. DN 100 is
  // stored as its nominal size of 4 inches.
  for (const char* typed : {"DN 100", "dn100", "100 DN"}) {
    SCOPED_TRACE(typed);
    DialogSession s;
    ASSERT_TRUE(s.ask(askPipeSize, {typed}));
    EXPECT_EQ(s.sizingCase.nominalPipeSizeIn, 4.0f);
  }
  // Millimetres at the pipe size are the DN: "150 MM" is NPS 6, not 150 mm.
  for (const char* typed : {"150 MM", "DN 150", "150 mm"}) {
    SCOPED_TRACE(typed);
    DialogSession s;
    ASSERT_TRUE(s.ask(askPipeSize, {typed}));
    EXPECT_EQ(s.sizingCase.nominalPipeSizeIn, 6.0f);
    // The typed DN is kept beside the size in inches. It stays 0 when the answer was in inches, as
    // the next loop checks.
    EXPECT_EQ(s.sizingCase.given.pipeSizeDn, 150);
  }
  for (const char* typed : {"6 IN", "6 INCHES", "NPS 6", "6"}) {
    SCOPED_TRACE(typed);
    DialogSession s;
    ASSERT_TRUE(s.ask(askPipeSize, {typed}));
    EXPECT_EQ(s.sizingCase.nominalPipeSizeIn, 6.0f);
    EXPECT_EQ(s.sizingCase.given.pipeSizeDn, 0);
  }
  // A DN the table lacks is refused with the question's message.
  for (const char* typed : {"DN 123", "152.4 MM"}) {
    SCOPED_TRACE(typed);
    DialogSession s;
    EXPECT_FALSE(s.ask(askPipeSize, {typed}));
    expectMessage(s, "ILLEGAL VALUE -- REENTER");
    EXPECT_EQ(s.sizingCase.nominalPipeSizeIn, 0.0f);
  }
}

TEST(UnitWords, ANamedScheduleIsKeptAsItsText) {
  const std::pair<const char*, const char*> cases[] = {{"std", "STD"}, {"40s", "40S"}, {"xxs", "XXS"}};
  for (const auto& [typed, kept] : cases) {
    DialogSession s;
    ASSERT_TRUE(s.ask(askPipeSchedule, {typed}));
    // The name is kept in capitals however it was typed.
    EXPECT_EQ(s.sizingCase.pipeScheduleName, kept);
  }
  DialogSession s;
  ASSERT_TRUE(s.ask(askPipeSchedule, {"80"}));
  // A numbered schedule goes into the number and leaves the name empty, so the name tells which of
  // the two forms was given.
  EXPECT_EQ(s.sizingCase.pipeSchedule, 80.0f);
  EXPECT_EQ(s.sizingCase.pipeScheduleName, "");
}

// The seed read "SCH 40" and "S40" as schedule 0.
TEST(UnitWords, ScheduleWordsAreTheTablesSchedules) {
  struct ScheduleCase {
    const char* typed;
    float number;
    const char* name;
  };
  // The place of the S decides: "S40" is schedule 40, but "40S" is a schedule with its own name
  // and leaves the number at 0. XH and XXH are stored under the names XS and XXS. An empty answer
  // or a lone unknown word gives schedule 0 without a message.
  const ScheduleCase cases[] = {
      {"SCH 40", 40, ""},   {"SCH40", 40, ""},     {"S40", 40, ""},       {"SCHED 40", 40, ""},
      {"schedule 80", 80, ""}, {"SCH. 160", 160, ""}, {"SCH STD", 0, "STD"}, {"SCH XS", 0, "XS"},
      {"40S", 0, "40S"},    {"sch 10s", 0, "10S"},  {"XH", 0, "XS"},        {"xxh", 0, "XXS"},      {"40", 40, ""},
      {"", 0, ""},          {"HEAVY", 0, ""},       // no number reads as 0, as always
  };
  for (const ScheduleCase& c : cases) {
    SCOPED_TRACE(c.typed);
    DialogSession s;
    // Starting from 7 shows that the answer really wrote the number, even where the result is 0.
    s.sizingCase.pipeSchedule = 7;
    ASSERT_TRUE(s.ask(askPipeSchedule, {c.typed})) << s.dump();
    EXPECT_EQ(s.sizingCase.pipeSchedule, c.number);
    EXPECT_EQ(s.sizingCase.pipeScheduleName, c.name);
  }
  // Once a schedule word or a number is read, the rest must make sense: "SCH HEAVY" is refused
  // although "HEAVY" alone is taken as 0. "40 XS" names two schedules at once, and "5OO" has
  // letters for zeros.
  for (const char* typed : {"40 XS", "SCH", "SCH 40 X", "5OO", "SCH HEAVY"}) {
    SCOPED_TRACE(typed);
    DialogSession s;
    s.sizingCase.pipeSchedule = 7;
    EXPECT_FALSE(s.ask(askPipeSchedule, {typed}));
    expectMessage(s, "SCHEDULES ARE NUMBERS, STD, XS, XXS, 5S, 10S, 40S, 80S--REENTER");
    // The 7 set before the question is still there, so a refused answer did not reset the schedule
    // to 0.
    EXPECT_EQ(s.sizingCase.pipeSchedule, 7.0f);
  }
}

TEST(UnitWords, TheScheduleTableHelpsAtTheInternalDiameter) {
  {
    // The table's I.D. as the hint, and an empty answer takes it.
    DialogSession s;
    s.sizingCase.option = 1;
    // Size and schedule together pick the table row, so both must be set before the diameter is
    // asked. A 4 inch STD pipe gives 4.026.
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
    // 0.622 / 0.5 is 1.244, above the limit of 1.2, so the nominal size alone would refuse this
    // diameter. The match with the table lets it through.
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
    // Schedule 35 is not in the table, so the range around the nominal size applies. 154.051 mm is
    // 6.065 inches, or 1.011 times the nominal 6, and is accepted.
    s.sizingCase.pipeSchedule = 35;
    ASSERT_TRUE(s.ask(askPipeId, {"154.051 mm"}));
    // The hint stays in inches and is on the screen before the answer is typed, so the unit of the
    // answer does not change it.
    EXPECT_TRUE(s.textAt(13, 25, "IN INCHES.  ( 6.120 , ETC.)")) << s.dump();
    EXPECT_EQ(s.sizingCase.pipeIdIn, static_cast<float>(154.051 / 25.4));
  }
}

}  // namespace
}  // namespace orifice
