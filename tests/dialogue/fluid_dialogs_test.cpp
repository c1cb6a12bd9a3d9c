// Scripted sessions of the fluid, flowing-condition and flow dialogs.
#include "dialogue/fluid_dialogs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "calc/steam.h"
#include "dialogue/dialog_test_support.h"
#include "text/numbers.h"
#include "gas/gas_law.h"

namespace orifice::test {
namespace {

// Types scripted answers into the dialogs and checks the screen drawn, the SizingCase field
// stored, the message row and the cursor. Small setup functions first put a case in the state a
// dialog depends on, because fluid, option and flow units decide which prompts, bounds and
// follow-up dialogs apply. A true result from ask means the dialog finished; false means the
// script ran out while a question was still open, which is how refusals and chained dialogs are
// observed. Bounds are probed at neighbouring floating-point values, since the fields hold single
// precision while the typed text can carry more digits.
void gas(SizingCase& c) { c.fluidType = "GAS"; }
void vapor(SizingCase& c) { c.fluidType = "VAPOR"; }
void liquid(SizingCase& c) { c.fluidType = "LIQUID"; }
void steam(SizingCase& c) { c.fluidType = "STEAM"; }
// Under option 1 the normal flow is really asked for, whereas options 2 and 3 can fill it in
// without a question. The max flow of 100 is the upper bound that a typed normal flow meets.
void liquidOption1MaxFlow100(SizingCase& c) {
  c.fluidType = "LIQUID";
  c.flowUnits = "GPM";
  c.option = 1;
  c.maxFlow = 100;
}

TEST(FluidDialogScreens, EachDialogDrawsItsTitleHintsEmptyLineAndEntry) {
  // Each entry gives a label, the setup, the dialog, its texts with row and column, and last the
  // row of the entry. That row is two below the last text, leaving one empty line: a title alone
  // on row 12 gives 14, a menu ending on row 17 gives 19.
  const std::vector<DialogScreen> screens = {
      {"fluid type", gas, askFluidType,
       {{12, 20, "PLEASE CHOOSE FLUID TYPE (1 THRU 4)"},
        {14, 25, "1.  GAS"},
        {15, 25, "2.  STEAM"},
        {16, 25, "3.  VAPOR"},
        {17, 25, "4.  LIQUID"}},
       19},
      {"fluid name", gas, askFluidName, {{12, 20, "INPUT FLUID NAME (TAR, 50# STEAM, ETC.)"}}, 14},
      {"tag", gas, askTagNumber, {{12, 20, "INPUT FUNCTIONAL TAG (FE-1059-A  ETC.)"}}, 14},
      {"pressure", gas, askPressure, {{12, 20, "INPUT UPSTREAM PRESSURE PSIG"}}, 14},
      {"temperature of a gas", gas, askTemperature,
       {{12, 20, "INPUT FLOWING TEMPERATURE FAHRENHEIT"}, {13, 25, "( -135.9 FOR EXAMPLE)"}}, 15},
      {"temperature of a liquid", liquid, askTemperature,
       {{12, 20, "INPUT FLOWING TEMPERATURE FAHRENHEIT"}, {13, 25, "( -135.9 FOR EXAMPLE)"}}, 15},
      {"viscosity", gas, askViscosity,
       {{12, 20, "INPUT VISCOSITY CENTIPOISE"},
        {13, 25, "(LIQUID WATER IS ABOUT 1.0 AND "},
        {14, 25, "GASES ARE ABOUT 0.02)"}},
       16},
      {"heat ratio", vapor, askHeatRatio,
       {{12, 20, "ENTER SPECIFIC HEAT RATIO"}, {13, 25, "(TYPICAL VALUES OF 1.0 TO 1.4)"}}, 15},
      {"flow units", gas, askFlowUnits,
       {{12, 20, "PLEASE CHOOSE FLOW UNITS--"},
        {14, 25, "1.  GPM (LIQUIDS ONLY)"},
        {15, 25, "2.  SCFH (GASES ONLY)"},
        {16, 25, "3.  SCFD (GASES ONLY)"},
        {17, 25, "4.  #/HR"}},
       19},
      {"max flow", [](SizingCase& c) { gas(c); c.flowUnits = "SCFH"; }, askMaxFlow,
       {{12, 20, "INPUT MAX FLOW SCFH"}}, 14},
      {"normal flow", liquidOption1MaxFlow100, askNormalFlow,
       {{12, 20, "INPUT NORMAL FLOW GPM"}, {13, 25, "(USUALLY ABOUT 0.7 X MAX FLOW)"}}, 15},
  };
  for (const DialogScreen& screen : screens) expectDialogScreen(screen);
}

TEST(FluidDialogScreens, SteamTemperatureShowsThePressureAndAFreshSaturationTemperature) {
  // The expected saturation temperature is computed in a separate case, so the stale value planted
  // in the dialog's own case cannot leak into the expectation.
  SizingCase atFiftyPsig;
  atFiftyPsig.pressurePsig = 50;
  steamSaturationTemp(atFiftyPsig);
  const float saturationF = atFiftyPsig.steamSatTempF;
  // Brackets the reference value first. Without this, a saturation routine that left the field at
  // 0 could make the expected text wrong in the same way as the screen.
  ASSERT_GT(saturationF, 290.0f);
  ASSERT_LT(saturationF, 300.0f);

  DialogScreen screen{"steam temperature",
                      [](SizingCase& c) {
                        steam(c);
                        c.pressurePsig = 50;
                        c.steamSatTempF = 999;  // stale: the dialog must compute it again
                      },
                      askTemperature,
                      {{12, 20, "INPUT FLOWING TEMPERATURE FAHRENHEIT"},
                       {13, 25, "( 50 PSIG SATURATED STEAM "},
                       {14, 26, "TEMPERATURE IS" + numberText(saturationF) + " DEG.F)"}},
                      16};
  expectDialogScreen(screen);
}

// A refused entry: the message on row 22, the dialog printed again over itself
// (the earlier answer still visible behind the new prompt), the message kept.
struct RefusalCase {
  const char* label;
  // Runs on the session's case before the question; the fluid set here decides, for example,
  // whether a choice of 1 for the flow units is refused.
  CaseSetup setup;
  Dialog dialog;
  const char* typed;
  std::string message;
  // Row of the "? " prompt. The repeated question uses the same row as the first, which is why the
  // refused answer can still be read there.
  int entryRow;
  // Text expected again at row 12, column 20 once the dialog has been redrawn.
  std::string title;
};

// A single answer is scripted per case, so a refusal leaves the dialog waiting at its second
// prompt and ask returns false. The screen is then inspected in exactly the state the user would
// see before typing again.
TEST(FluidDialogRefusals, MessageOnRow22StaysWhileTheDialogAsksAgain) {
  const std::vector<RefusalCase> cases = {
      {"fluid type too small", gas, askFluidType, "0.6", "CHOOSE 1,2,3, OR 4 PLEASE", 19,
       "PLEASE CHOOSE FLUID TYPE (1 THRU 4)"},
      {"fluid type too large", gas, askFluidType, "4.4", "CHOOSE 1,2,3, OR 4 PLEASE", 19,
       "PLEASE CHOOSE FLUID TYPE (1 THRU 4)"},
      {"fluid type empty", gas, askFluidType, "", "CHOOSE 1,2,3, OR 4 PLEASE", 19,
       "PLEASE CHOOSE FLUID TYPE (1 THRU 4)"},
      {"temperature below -460", gas, askTemperature, "-461", "ILLEGAL VALUE--REENTER", 15,
       "INPUT FLOWING TEMPERATURE FAHRENHEIT"},
      {"pressure -14.7", gas, askPressure, "-14.7", "ILLEGAL VALUE, REENTER", 14, "INPUT UPSTREAM PRESSURE PSIG"},
      {"viscosity 0.002", gas, askViscosity, "0.002", "ILLEGAL VALUE, REENTER", 16, "INPUT VISCOSITY CENTIPOISE"},
      {"heat ratio below 1", gas, askHeatRatio, ".99", "ILLEGAL VALUE, REENTER", 15, "ENTER SPECIFIC HEAT RATIO"},
      {"flow units out of range", gas, askFlowUnits, "5", "ILLEGAL INPUT, REENTER", 19,
       "PLEASE CHOOSE FLOW UNITS--"},
      {"GPM for a gas", gas, askFlowUnits, "1", "CHOOSE 2, 3, OR 4 FOR NON-LIQUIDS", 19,
       "PLEASE CHOOSE FLOW UNITS--"},
      {"SCFH for a liquid", liquid, askFlowUnits, "2", "CHOOSE 1 OR 4 FOR LIQUIDS", 19,
       "PLEASE CHOOSE FLOW UNITS--"},
      {"normal above max", liquidOption1MaxFlow100, askNormalFlow, "101", "VALUE > THAN MAX FLOW--REENTER", 15,
       "INPUT NORMAL FLOW GPM"},
      {"max flow beyond single precision", gas, askMaxFlow, "1E39", "ILLEGAL VALUE, REENTER", 14, "INPUT MAX FLOW "},
  };
  for (const RefusalCase& refusal : cases) {
    SCOPED_TRACE(refusal.label);
    DialogSession s;
    refusal.setup(s.sizingCase);
    ASSERT_FALSE(s.ask(refusal.dialog, {refusal.typed}));
    expectMessage(s, refusal.message);
    // The max flow title ends in a blank in its case because that setup names no flow units to
    // follow it.
    EXPECT_TRUE(s.textAt(12, 20, refusal.title)) << s.dump();
    // The new prompt overwrote only "? "; the refused answer stays behind it.
    EXPECT_EQ(s.row(refusal.entryRow, 20, 2 + static_cast<int>(std::string(refusal.typed).size())),
              std::string("? ") + refusal.typed);
    EXPECT_EQ(s.con.cursorRow(), refusal.entryRow);
    // The prompt takes columns 20 and 21, so the cursor waits on column 22, on top of the first
    // character of the refused answer.
    EXPECT_EQ(s.con.cursorColumn(), 22);
  }
}

// A shorter message written over a longer one keeps nothing of it: the rest of
// the row the earlier message held is blank, in normal colours. The message
// stays after the accepted answer.
TEST(FluidDialogRefusals, AShorterMessageLeavesNothingOfALongerEarlierOne) {
  DialogSession s;
  gas(s.sizingCase);
  // For a gas, 1 is refused with the 33-character message, 9 with the 22-character one, and 2 is
  // accepted. The order matters: the longer message has to come first for leftovers to be
  // possible.
  ASSERT_TRUE(s.ask(askFlowUnits, {"1", "9", "2"}));
  const std::string first = "CHOOSE 2, 3, OR 4 FOR NON-LIQUIDS";
  const std::string second = "ILLEGAL INPUT, REENTER";
  expectMessage(s, second);
  EXPECT_EQ(s.row(kMessageRow, 1, 80), second + std::string(80 - second.size(), ' '));
  // Covers columns 23 to 33, the part of the row that the first message used and the second does
  // not. Text alone would not show a leftover reverse-video blank, so the colours are checked too.
  for (int column = static_cast<int>(second.size()) + 1; column <= static_cast<int>(first.size()); ++column) {
    EXPECT_TRUE(s.isNormal(kMessageRow, column)) << "column " << column << "\n" << s.dump();
  }
  EXPECT_EQ(s.sizingCase.flowUnits, "SCFH");
  // The accepted answer stood on row 19, and ending it moves the cursor to the start of the next
  // row.
  EXPECT_EQ(s.con.cursorRow(), 20);
  EXPECT_EQ(s.con.cursorColumn(), 1);
}

TEST(FluidDialogBounds, PressureRefusesNoPositiveAbsolutePressure) {
  // -14.696 psig is absolute zero: at or below it the saturation and density
  // formulas have no meaning, so it is refused with the message of the lower bound.
  const double absoluteZeroPsig = -14.696f;
  // The value is compared after narrowing to single precision, so a double just above the bound is
  // still refused when it rounds back to it. The first accepted value is the next float towards
  // zero, about 0.00000095 higher. An empty answer reads as 0, which is legal here, and "50 PSIG"
  // gives its leading number. 1E39 is refused with either sign because a float ends near 3.4E38.
  expectNumberCases({"pressure", gas, askPressure, &SizingCase::pressurePsig, "ILLEGAL VALUE, REENTER",
                     {{"-14.7", kRefused},
                      {"-100", kRefused},
                      {"-14.69999", kRefused},
                      {"-14.696", kRefused},
                      // Nearer zero than -14.696 in double, yet stored as -14.696.
                      {exactText(std::nextafter(absoluteZeroPsig, 0.0)), kRefused},
                      {exactText(std::nextafter(-14.696f, 0.0f)), std::nextafter(-14.696f, 0.0f)},
                      {"-14.69", -14.69f},
                      {"", 0.0f},
                      {"50 PSIG", 50.0f},
                      {"1E-40", 0.0f},  // too small for a normal float: 0
                      {"3E38", 3e38f},
                      {"1E39", kRefused},
                      {"-1E39", kRefused}}});
}

TEST(FluidDialogBounds, TemperatureRefusesAbsoluteZeroAndBelow) {
  // The bound itself is refused and the next float towards zero, about 0.00003 degrees warmer, is
  // accepted. The cases carry no density, so an accepted temperature ends the dialog instead of
  // starting the density question.
  expectNumberCases({"gas temperature", gas, askTemperature, &SizingCase::temperatureF, "ILLEGAL VALUE--REENTER",
                     {{"-461", kRefused},
                      {"-460.5", kRefused},
                      {"-460", kRefused},
                      {"-459.67", kRefused},
                      {exactText(std::nextafter(-459.67f, 0.0f)), std::nextafter(-459.67f, 0.0f)},
                      {"-459.6", -459.6f},
                      {"", 0.0f},
                      {"-135.9", -135.9f},
                      {"1E39", kRefused}}});
  // A liquid has the same lower bound as a gas; the saturation minimum further down belongs to
  // steam.
  expectNumberCases({"liquid temperature", liquid, askTemperature, &SizingCase::temperatureF,
                     "ILLEGAL VALUE--REENTER", {{"-459.67", kRefused}, {"-459.5", -459.5f}, {"60", 60.0f}}});
}

TEST(FluidDialogBounds, ViscosityBoundIsTheSinglePrecisionValueOf0002) {
  const double bound = 0.002f;  // slightly above 0.002
  // Here the typed number is compared in double, before it is narrowed. That is why "0.002" is
  // refused although it would be stored as exactly 0.002f: as a double it lies just under the
  // bound. Comparing after storing, as for the pressure, would let it through. An empty answer
  // reads as 0 and falls below the bound.
  expectNumberCases({"viscosity", gas, askViscosity, &SizingCase::viscosityCp, "ILLEGAL VALUE, REENTER",
                     {{"0.002", kRefused},
                      {exactText(std::nextafter(bound, 0.0)), kRefused},
                      {exactText(bound), 0.002f},
                      {"0.0020000001", 0.0020000001f},
                      {"", kRefused},
                      {"-1", kRefused},
                      {"1.0", 1.0f},
                      {"1E39", kRefused}}});
}

TEST(FluidDialogBounds, HeatRatioFromOne) {
  // The bound is inclusive: 1 is accepted and the value just under it is not. An empty answer
  // counts as 0 and is refused, unlike for pressure and temperature, where 0 is a legal value.
  expectNumberCases({"heat ratio", gas, askHeatRatio, &SizingCase::heatRatio, "ILLEGAL VALUE, REENTER",
                     {{"1", 1.0f}, {"0.9999999", kRefused}, {"", kRefused}, {"1.4", 1.4f}}});
}

TEST(FluidDialogBounds, NormalFlowUpToTheStoredMaxFlow) {
  // The maximum itself is allowed. Floats near 100 are about 0.0000076 apart, so 100.00001 is
  // stored one step above 100 and refused. There is no lower bound: a negative number and an empty
  // answer, read as 0, are both stored.
  expectNumberCases({"normal flow", liquidOption1MaxFlow100, askNormalFlow, &SizingCase::normalFlow,
                     "VALUE > THAN MAX FLOW--REENTER",
                     {{"100", 100.0f}, {"100.00001", kRefused}, {"70", 70.0f}, {"-5", -5.0f}, {"", 0.0f}}});
  // The typed normal flow is compared once it is stored in single precision:
  // the same text typed for both flows is accepted, and so is any number that
  // stores as the maximum flow; the next single-precision value above is refused.
  const double maxFlow = 0.1f;
  // Stored as a float, 0.1 becomes about 0.1000000015. The double just above that value still
  // rounds to the same float and passes, while the next float up is refused.
  expectNumberCases({"normal flow under 0.1",
                     [](SizingCase& c) {
                       liquidOption1MaxFlow100(c);
                       c.maxFlow = 0.1f;
                     },
                     askNormalFlow, &SizingCase::normalFlow, "VALUE > THAN MAX FLOW--REENTER",
                     {{"0.1", 0.1f},
                      {exactText(maxFlow), 0.1f},
                      {exactText(std::nextafter(maxFlow, 1.0)), 0.1f},
                      {exactText(std::nextafter(0.1f, 1.0f)), kRefused}}});
  expectNumberCases({"normal flow typed as the max flow was",
                     [](SizingCase& c) {
                       liquidOption1MaxFlow100(c);
                       // As a float this is about 6096.3999, slightly less than the typed 6096.4.
                       // Comparing the typed double with it would refuse the very text that set
                       // the maximum. 6096.4004 is stored one float step higher, near 6096.4004,
                       // and is refused.
                       c.maxFlow = 6096.4f;
                     },
                     askNormalFlow, &SizingCase::normalFlow, "VALUE > THAN MAX FLOW--REENTER",
                     {{"6096.4", 6096.4f}, {"6096.4004", kRefused}, {"1E39", kRefused}}});
}

TEST(FluidDialogBounds, MaxFlowTakesAnyNumberSinglePrecisionHolds) {
  // Zero and negative flows are stored without complaint; the calculation drivers answer a zero
  // max flow with their own stop message. Option 2 makes the normal flow follow silently, so one
  // typed answer is enough to finish even when -3 falls below the earlier normal flow.
  expectNumberCases({"max flow", [](SizingCase& c) { gas(c); c.option = 2; c.flowUnits = "#/HR"; }, askMaxFlow,
                     &SizingCase::maxFlow, "ILLEGAL VALUE, REENTER",
                     {{"0", 0.0f}, {"-3", -3.0f}, {"12500.5", 12500.5f}, {"1E39", kRefused}}});
}

// Menu choices are rounded to the nearest whole number, halves away from zero.
struct MenuCase {
  std::string typed;
  std::string stored;  // empty: refused
  // Looked at just for refused entries; the accepted ones leave it empty and expect a blank
  // message row instead.
  std::string message;
};

// Types one answer per entry into a new session. An accepted choice must end the dialog, store its
// text and leave the message row blank; a refused one must leave the dialog waiting, show its
// message and not touch the field. The member pointer lets the fluid type and the flow units share
// this check. A failed ASSERT leaves the function, so the entries after it are not run.
void expectMenuCases(const char* label, CaseSetup setup, Dialog dialog, std::string SizingCase::*field,
                     const std::vector<MenuCase>& cases) {
  for (const MenuCase& entry : cases) {
    SCOPED_TRACE(std::string(label) + " typed [" + entry.typed + "]");
    DialogSession s;
    setup(s.sizingCase);
    // Remembered after the setup has run, so a refusal is compared with whatever the field held,
    // not with an assumed empty string.
    const std::string before = s.sizingCase.*field;
    const bool returned = s.ask(dialog, {entry.typed});
    if (!entry.stored.empty()) {
      ASSERT_TRUE(returned) << s.dump();
      EXPECT_EQ(s.sizingCase.*field, entry.stored);
      EXPECT_TRUE(s.rowBlank(kMessageRow)) << s.dump();
    } else {
      ASSERT_FALSE(returned);
      expectMessage(s, entry.message);
      EXPECT_EQ(s.sizingCase.*field, before);
    }
  }
}

TEST(FluidDialogMenus, FluidTypeRoundsAChoiceWithinOneToFour) {
  const std::string refused = "CHOOSE 1,2,3, OR 4 PLEASE";
  // The range is checked on the number as typed, before rounding: 0.6 would round to 1 and 4.4 to
  // 4, yet both are refused. Inside the range 1.5 rounds up to 2, STEAM, and 2.49 rounds down to
  // the same choice.
  expectMenuCases("fluid type", [](SizingCase&) {}, askFluidType, &SizingCase::fluidType,
                  {{"1", "GAS", ""},
                   {"1.5", "STEAM", ""},
                   {"2.49", "STEAM", ""},
                   {"3", "VAPOR", ""},
                   {"3.5", "LIQUID", ""},
                   {"4", "LIQUID", ""},
                   {"0.6", "", refused},
                   {"0.99999", "", refused},
                   {"4.4", "", refused},
                   {"4.0001", "", refused},
                   {"ABC", "", refused},
                   {"-2", "", refused}});
}

TEST(FluidDialogMenus, FlowUnitsFollowTheFluid) {
  const std::string range = "ILLEGAL INPUT, REENTER";
  const std::string nonLiquids = "CHOOSE 2, 3, OR 4 FOR NON-LIQUIDS";
  const std::string liquids = "CHOOSE 1 OR 4 FOR LIQUIDS";
  // The range check comes before the fluid check, so 4.01 gets the range message although it would
  // round to 4. The fluid check works on the rounded choice: 1.4 becomes 1 and is refused for a
  // gas, 1.5 becomes 2 and gives SCFH.
  expectMenuCases("gas", gas, askFlowUnits, &SizingCase::flowUnits,
                  {{"1", "", nonLiquids},
                   {"1.4", "", nonLiquids},
                   {"1.5", "SCFH", ""},
                   {"2.5", "SCFD", ""},
                   {"3.5", "#/HR", ""},
                   {"4", "#/HR", ""},
                   {"4.01", "", range},
                   {"0.99", "", range},
                   {"", "", range}});
  expectMenuCases("vapor", vapor, askFlowUnits, &SizingCase::flowUnits, {{"1", "", nonLiquids}, {"3", "SCFD", ""}});
  // The same 1.5 that gives a gas SCFH is refused here, since rounded choices 2 and 3 are not open
  // to liquids. 3.5 rounds to 4 and passes.
  expectMenuCases("liquid", liquid, askFlowUnits, &SizingCase::flowUnits,
                  {{"1", "GPM", ""},
                   {"1.49", "GPM", ""},
                   {"1.5", "", liquids},
                   {"2.6", "", liquids},
                   {"3.49", "", liquids},
                   {"3.5", "#/HR", ""},
                   {"4", "#/HR", ""}});
}

TEST(FluidDialogMenus, SteamFlowIsInPoundsPerHourWithoutAMenu) {
  DialogSession s;
  steam(s.sizingCase);
  // Starts from units that steam may not have, so the test sees the dialog assign "#/HR" and not
  // merely leave a field alone.
  s.sizingCase.flowUnits = "GPM";
  ASSERT_TRUE(s.ask(askFlowUnits));
  EXPECT_EQ(s.sizingCase.flowUnits, "#/HR");
  // No key is read and, below, nothing is drawn: the answer is settled without the user.
  EXPECT_EQ(s.keys.keysRead(), 0);
  for (int r = 12; r <= 23; ++r) EXPECT_TRUE(s.rowBlank(r)) << s.dump();
}

TEST(FluidDialogMenus, LiquidHasNoHeatRatioDialog) {
  DialogSession s;
  liquid(s.sizingCase);
  // A value already present must survive, which shows that the skipped dialog does not reset the
  // field.
  s.sizingCase.heatRatio = 1.3f;
  ASSERT_TRUE(s.ask(askHeatRatio));
  EXPECT_EQ(s.sizingCase.heatRatio, 1.3f);
  EXPECT_EQ(s.keys.keysRead(), 0);
  for (int r = 12; r <= 23; ++r) EXPECT_TRUE(s.rowBlank(r)) << s.dump();
  // The cursor stays on the row where dialogs begin, ready for the next one.
  EXPECT_EQ(s.con.cursorRow(), 12);
  EXPECT_EQ(s.con.cursorColumn(), 1);
}

TEST(FluidDialogSteamTemperature, SaturationLessOneTenthIsTheMinimum) {
  SizingCase atFiftyPsig;
  atFiftyPsig.pressurePsig = 50;
  steamSaturationTemp(atFiftyPsig);
  const float saturationF = atFiftyPsig.steamSatTempF;
  // Subtracting in single precision matters: the same subtraction in double could give a slightly
  // different limit and move the boundary cases below.
  const double minimumF = saturationF - 0.1f;  // difference in single precision
  const CaseSetup steamAtFifty = [](SizingCase& c) {
    steam(c);
    c.pressurePsig = 50;
  };
  // The minimum itself is accepted, but the next double below it is refused although it would be
  // stored as the same float, so the typed number is compared before narrowing. Zero is well above
  // absolute zero and therefore gets the saturation message.
  expectNumberCases({"steam temperature", steamAtFifty, askTemperature, &SizingCase::temperatureF,
                     "MINIMUM VALUE IS" + numberText(saturationF) + " --REENTER",
                     {{numberText(saturationF), saturationF},
                      {exactText(minimumF), static_cast<float>(minimumF)},
                      {exactText(std::nextafter(minimumF, 0.0)), kRefused},
                      {exactText(saturationF - 0.2), kRefused},
                      {"0", kRefused},
                      {"400", 400.0f}}});
  // Below absolute zero the first check answers.
  expectNumberCases({"steam temperature below -460", steamAtFifty, askTemperature, &SizingCase::temperatureF,
                     "ILLEGAL VALUE--REENTER", {{"-461", kRefused}}});
}

TEST(FluidDialogStatus, FluidTypeStatusFromColumn30OfRow1) {
  DialogSession s;
  s.con.locate(1, 10);
  s.con.printText("ORIFICE BORE SIZE");
  // Returns the cursor to the dialog area after drawing the title, as the dialog prints from
  // there.
  s.con.locate(12, 1);
  ASSERT_TRUE(s.ask(askFluidType, {"2"}));
  // The title fills columns 10 to 26 and the status "-- STEAM" columns 30 to 37, leaving three
  // blanks between them. The title must survive the status being written on its row.
  EXPECT_EQ(s.trimmedRow(1), "         ORIFICE BORE SIZE   -- STEAM");
  EXPECT_TRUE(s.isNormal(1, 30));
  EXPECT_TRUE(s.isNormal(1, 37));
  EXPECT_EQ(s.con.cursorRow(), 2);
  EXPECT_EQ(s.con.cursorColumn(), 1);
}

TEST(FluidDialogStatus, ServiceAndTagLabelsInReverseVideoValuesAtColumn10) {
  DialogSession s;
  // The blanks around the name are dropped before it is stored and shown; the one inside it stays.
  ASSERT_TRUE(s.ask(askFluidName, {"   50# STEAM   "}));
  EXPECT_EQ(s.sizingCase.fluidName, "50# STEAM");
  EXPECT_EQ(s.trimmedRow(3), "SERVICE: 50# STEAM");
  EXPECT_TRUE(s.allReverse(3, 1, 8));
  EXPECT_TRUE(s.isNormal(3, 9));
  EXPECT_TRUE(s.isNormal(3, 10));
  EXPECT_EQ(s.con.cursorRow(), 4);
  EXPECT_EQ(s.con.cursorColumn(), 1);

  s.con.locate(12, 1);
  // Clears the first dialog from row 12 down but keeps the status rows above, so the tag is added
  // below a service line that must still be there at the end.
  s.con.clearToBottom();
  ASSERT_TRUE(s.ask(askTagNumber, {"FE-1059-A"}));
  EXPECT_EQ(s.sizingCase.tagNumber, "FE-1059-A");
  // "TAG:" is four columns long against eight for "SERVICE:", so five blanks follow it to bring
  // both values to column 10.
  EXPECT_EQ(s.trimmedRow(4), "TAG:     FE-1059-A");
  EXPECT_TRUE(s.allReverse(4, 1, 4));
  EXPECT_TRUE(s.isNormal(4, 5));
  EXPECT_TRUE(s.isNormal(4, 10));
  EXPECT_EQ(s.trimmedRow(3), "SERVICE: 50# STEAM");
}

TEST(FluidDialogStatus, EmptyNameShowsTheLabelAlone) {
  DialogSession s;
  // An empty name is a valid answer, not a refusal, so the dialog ends after one entry.
  ASSERT_TRUE(s.ask(askFluidName, {""}));
  EXPECT_EQ(s.sizingCase.fluidName, "");
  EXPECT_EQ(s.trimmedRow(3), "SERVICE:");
}

TEST(FluidDialogStatus, NameWithACommaIsAskedAgainUnlessQuoted) {
  DialogSession s;
  // An unquoted comma splits the line into two values where one is expected, so the question is
  // repeated. The quotes keep the text together and are removed before it is stored. The first
  // entry is on row 14, the redo notice on 15 and the second prompt on 16.
  ASSERT_TRUE(s.ask(askFluidName, {"TAR, HEAVY", "\"TAR, HEAVY\""}));
  EXPECT_EQ(s.sizingCase.fluidName, "TAR, HEAVY");
  EXPECT_EQ(s.trimmedRow(15), "?Redo from start");
  EXPECT_EQ(s.trimmedRow(16), "? \"TAR, HEAVY\"");
  EXPECT_EQ(s.trimmedRow(3), "SERVICE: TAR, HEAVY");
}

// Dependent dialogs, as the review screen runs them: whole screen cleared first.
struct ReviewEdit : DialogSession {
  // Puts a marker on row 1, outside the dialog area, and leaves the cursor where dialogs start. If
  // the marker is gone afterwards, a dependent dialog was started and cleared the whole screen.
  ReviewEdit() {
    con.locate(1, 1);
    con.printText("STATUS ROW BEFORE THE EDIT");
    con.locate(12, 1);
  }
  bool statusCleared() const { return rowBlank(1); }
};

// Builds a steam case that has already been through the input once. The non-zero density is what
// makes a changed pressure or temperature start the dependent dialogs; without it they return at
// once.
void steamCase(SizingCase& c, float pressurePsig, float temperatureF) {
  steam(c);
  c.flowUnits = "#/HR";
  c.pressurePsig = pressurePsig;
  c.temperatureF = temperatureF;
  c.densityLbFt3 = 0.1f;
  // Comes after the pressure is set, because the saturation temperature is worked out from it.
  steamSaturationTemp(c);
}

// Gives the expected saturation temperature from a case of its own, independent of the session
// under test.
float saturationAt(float pressurePsig) {
  SizingCase c;
  c.pressurePsig = pressurePsig;
  steamSaturationTemp(c);
  return c.steamSatTempF;
}

TEST(FluidDialogChains, SteamPressureAboveTheTemperatureRunsTemperatureThenDensity) {
  const float saturationF = saturationAt(100);
  // The scenario needs this: the old 300 degrees must lie below saturation at 100 psig, or the
  // temperature would not be asked again.
  ASSERT_GT(saturationF, 300.0f);
  {
    ReviewEdit s;
    steamCase(s.sizingCase, 50, 300);
    // The blocks of this test script one answer more each time, stopping the chain at the
    // temperature, then at the density, then at its end.
    ASSERT_FALSE(s.ask(askPressure, {"100"}));
    EXPECT_TRUE(s.statusCleared()) << s.dump();
    EXPECT_EQ(s.sizingCase.pressurePsig, 100.0f);
    EXPECT_EQ(s.sizingCase.steamSatTempF, saturationF);
    EXPECT_TRUE(s.textAt(12, 20, "INPUT FLOWING TEMPERATURE FAHRENHEIT")) << s.dump();
    EXPECT_TRUE(s.textAt(13, 25, "( 100 PSIG SATURATED STEAM ")) << s.dump();
    EXPECT_TRUE(s.textAt(14, 26, "TEMPERATURE IS" + numberText(saturationF) + " DEG.F)")) << s.dump();
    EXPECT_TRUE(s.rowBlank(15)) << "the pressure entry was cleared\n" << s.dump();
    EXPECT_EQ(s.con.cursorRow(), 16);
  }
  {
    ReviewEdit s;
    steamCase(s.sizingCase, 50, 300);
    // 350 lies above the saturation temperature at 100 psig, so it is accepted and the chain moves
    // on to the density.
    ASSERT_FALSE(s.ask(askPressure, {"100", "350"}));
    EXPECT_EQ(s.sizingCase.temperatureF, 350.0f);
    EXPECT_TRUE(s.textAt(12, 20, "CHOOSE FLOWING DENSITY OPTION--")) << s.dump();
    // Both entries use row 16, so without a clear in between the typed 350 would show behind the
    // new prompt.
    EXPECT_EQ(s.row(16, 20, 8), "?       ") << "the temperature entry was cleared\n" << s.dump();
  }
  {
    ReviewEdit s;
    steamCase(s.sizingCase, 50, 300);
    ASSERT_TRUE(s.ask(askPressure, {"100", "350", "2"}));
    // Choice 2 has the density computed. It must use the newly entered temperature and pressure,
    // not the 300 degrees and 50 psig the case began with.
    EXPECT_EQ(s.sizingCase.densityLbFt3, roundDensity(steamDensity(350, 100)));
  }
}

TEST(FluidDialogChains, SteamStillAboveSaturationGoesStraightToDensity) {
  ReviewEdit s;
  steamCase(s.sizingCase, 100, 350);
  // Lowering the pressure lowers the saturation temperature, so 350 degrees remains valid and the
  // temperature question is skipped. The stored saturation value must still be brought up to date.
  ASSERT_FALSE(s.ask(askPressure, {"50"}));
  EXPECT_EQ(s.sizingCase.pressurePsig, 50.0f);
  EXPECT_EQ(s.sizingCase.steamSatTempF, saturationAt(50));
  EXPECT_TRUE(s.statusCleared());
  EXPECT_TRUE(s.textAt(12, 20, "CHOOSE FLOWING DENSITY OPTION--")) << s.dump();
}

TEST(FluidDialogChains, SteamTemperatureEqualToTheNewSaturationIsKept) {
  const float saturationF = saturationAt(100);
  ReviewEdit s;
  // The temperature is exactly the float the dialog will compute for 100 psig. Being equal is not
  // being below, so the first question of the chain is the density.
  steamCase(s.sizingCase, 50, saturationF);
  ASSERT_FALSE(s.ask(askPressure, {"100"}));
  EXPECT_TRUE(s.textAt(12, 20, "CHOOSE FLOWING DENSITY OPTION--")) << s.dump();
}

TEST(FluidDialogChains, PressureWithoutADensityOrOfALiquidRunsNothing) {
  {
    DialogSession s;  // first pass of the input sequence
    steam(s.sizingCase);
    ASSERT_TRUE(s.ask(askPressure, {"50"}));
    EXPECT_EQ(s.sizingCase.pressurePsig, 50.0f);
    // With no density the chain does not start and the saturation temperature is left uncomputed;
    // the temperature dialog works it out for itself when it is asked.
    EXPECT_EQ(s.sizingCase.steamSatTempF, 0.0f);
  }
  {
    ReviewEdit s;
    liquid(s.sizingCase);
    // A density is present, so it is the fluid that stops the chain here, and the marker on row 1
    // stays.
    s.sizingCase.densityLbFt3 = 62.3f;
    ASSERT_TRUE(s.ask(askPressure, {"150"}));
    EXPECT_EQ(s.sizingCase.pressurePsig, 150.0f);
    EXPECT_FALSE(s.statusCleared());
  }
}

TEST(FluidDialogChains, GasPressureWithADensityRunsTheDensityDialog) {
  ReviewEdit s;
  gas(s.sizingCase);
  s.sizingCase.flowUnits = "#/HR";
  s.sizingCase.densityLbFt3 = 0.5f;
  // 150 is the pressure, 1 chooses to type the density and 0.9 is that density. A gas has no
  // saturation limit, so no temperature question comes in between.
  ASSERT_TRUE(s.ask(askPressure, {"150", "1", "0.9"}));
  EXPECT_EQ(s.sizingCase.pressurePsig, 150.0f);
  EXPECT_EQ(s.sizingCase.densityLbFt3, 0.9f);
}

TEST(FluidDialogChains, TemperatureWithADensityRunsTheDensityDialogForEveryFluid) {
  for (CaseSetup fluid : {gas, vapor, liquid, steam}) {
    ReviewEdit s;
    fluid(s.sizingCase);
    SCOPED_TRACE(s.sizingCase.fluidType);
    s.sizingCase.flowUnits = "#/HR";
    s.sizingCase.densityLbFt3 = 0.5f;
    // 400 degrees is above steam's minimum at the default pressure, so one answer suits all four
    // fluids and each stops at its first density question.
    ASSERT_FALSE(s.ask(askTemperature, {"400"}));
    EXPECT_EQ(s.sizingCase.temperatureF, 400.0f);
    EXPECT_TRUE(s.statusCleared());
    // A liquid's density can only be typed, so its dialog starts with that question.
    EXPECT_TRUE(s.textAt(12, 20, isLiquid(s.sizingCase) ? "INPUT FLOWING DENSITY  LB/CF" : "CHOOSE FLOWING DENSITY OPTION--"))
        << s.dump();
  }
  DialogSession first;  // no density yet: the dialog just returns
  liquid(first.sizingCase);
  ASSERT_TRUE(first.ask(askTemperature, {"60"}));
}

// A starting state and a typed max flow chosen so that the maximum drops below the normal flow: 40
// under 50, or -5 under 0.
struct FlowCase {
  int option;
  float normalFlow;
  const char* typed;
};

TEST(FluidDialogChains, MaxFlowBelowTheNormalFlowAsksForTheNormalFlowAgain) {
  {
    DialogSession s;
    liquidOption1MaxFlow100(s.sizingCase);
    s.sizingCase.normalFlow = 50;
    ASSERT_FALSE(s.ask(askMaxFlow, {"40"}));
    EXPECT_EQ(s.sizingCase.maxFlow, 40.0f);
    EXPECT_TRUE(s.textAt(12, 20, "INPUT NORMAL FLOW GPM")) << s.dump();
    // Row 14 held the max flow entry; in the normal flow dialog it is the empty line between the
    // hint on 13 and the entry on 15.
    EXPECT_TRUE(s.rowBlank(14)) << "the max flow entry was cleared\n" << s.dump();
    EXPECT_EQ(s.con.cursorRow(), 15);
  }
  {
    DialogSession s;
    liquidOption1MaxFlow100(s.sizingCase);
    s.sizingCase.normalFlow = 50;
    // 40 becomes the maximum, 45 is refused against it and 30 is accepted. Had the old maximum of
    // 100 still been in force, 45 would have passed.
    ASSERT_TRUE(s.ask(askMaxFlow, {"40", "45", "30"}));
    expectMessage(s, "VALUE > THAN MAX FLOW--REENTER");
    EXPECT_EQ(s.sizingCase.normalFlow, 30.0f);
  }
  {
    DialogSession s;  // a negative max flow on the first pass
    liquidOption1MaxFlow100(s.sizingCase);
    // The normal flow still has its initial 0, and -5 is below it, so the question comes even
    // though no normal flow was ever entered.
    ASSERT_FALSE(s.ask(askMaxFlow, {"-5"}));
    EXPECT_TRUE(s.textAt(12, 20, "INPUT NORMAL FLOW GPM")) << s.dump();
  }
}

TEST(FluidDialogChains, NormalFlowFollowsMaxFlowSilentlyForOptions2And3) {
  const std::vector<FlowCase> cases = {{3, 50, "40"}, {2, 50, "40"}, {3, 0, "-5"}};
  for (const FlowCase& flow : cases) {
    SCOPED_TRACE(std::string("option ") + std::to_string(flow.option) + " typed " + flow.typed);
    DialogSession s;
    gas(s.sizingCase);
    s.sizingCase.option = flow.option;
    s.sizingCase.flowUnits = "SCFH";
    s.sizingCase.normalFlow = flow.normalFlow;
    ASSERT_TRUE(s.ask(askMaxFlow, {flow.typed}));
    // The normal flow is pulled down to the new maximum without a key being asked for.
    EXPECT_EQ(s.sizingCase.normalFlow, s.sizingCase.maxFlow);
    for (int r = 12; r <= 23; ++r) EXPECT_TRUE(s.rowBlank(r)) << "cleared for the silent normal flow\n" << s.dump();
  }
  // The other side of the comparison: 60 is still above the normal flow of 50, so that value is
  // kept and no second question appears, even under option 1.
  for (int option : {1, 3}) {
    SCOPED_TRACE(option);
    DialogSession s;
    gas(s.sizingCase);
    s.sizingCase.option = option;
    s.sizingCase.flowUnits = "SCFH";
    s.sizingCase.maxFlow = 100;
    s.sizingCase.normalFlow = 50;
    ASSERT_TRUE(s.ask(askMaxFlow, {"60"}));
    EXPECT_EQ(s.sizingCase.maxFlow, 60.0f);
    EXPECT_EQ(s.sizingCase.normalFlow, 50.0f);
  }
  DialogSession s;
  gas(s.sizingCase);
  s.sizingCase.option = 2;
  s.sizingCase.maxFlow = 1234.5f;
  // Called directly, without a max flow entry before it, the normal flow dialog under option 2
  // copies the maximum and reads no key.
  ASSERT_TRUE(s.ask(askNormalFlow));
  EXPECT_EQ(s.sizingCase.normalFlow, 1234.5f);
  EXPECT_EQ(s.keys.keysRead(), 0);
}

}  // namespace
}  // namespace orifice::test
