// The review list and the results rows, drawn from prepared cases.
#include <gtest/gtest.h>

#include "dialogue/results_screen.h"
#include "dialogue/review_screen.h"
#include "support/session.h"

namespace orifice {
namespace {

using test::Session;

// Draws the review list, its line-number prompt and the results rows on a test console, then reads
// the cells back to check text, position and colour. A Session holds the case, the typed keys and
// the console, and a test fills the case and queues its keys before it draws or runs anything.
// Session::run gives true when the screen returned by itself and false when the keys ran out while
// it still waited. The results tests draw the list first, because the results scroll it up instead
// of drawing it. This gas case is the common starting point, which the tests then change.
SizingCase gasBoreCase() {
  SizingCase c;
  c.option = CalcOption::kBoreSize;
  c.method = CalcMethod::kSpink;
  c.fluidType = "GAS";
  c.fluidName = "NATURAL GAS";
  c.tagNumber = "FE-101";
  c.temperatureF = 100;
  c.pressurePsig = 250;
  c.viscosityCp = 0.012f;
  c.heatRatio = 1.3f;
  c.flowUnits = "SCFH";
  c.maxFlow = 150000;
  c.normalFlow = 120000;
  c.nominalPipeSizeIn = 4;
  c.pipeSchedule = 40;
  c.pipeIdIn = 4.026f;
  c.plateMaterial = "304/316 SS";
  c.tapLocation = "FLANGE";
  c.maxDiffInWc = 100;
  c.densityLbFt3 = 0.0764f;
  return c;
}

// Item n of the list stands on row n + 2, so item 1 is on row 3 and item 16 on row 18. Row 2 stays
// blank under the heading, and the cursor is left on row 19.
TEST(ReviewList, LinesStandAtTheirRowsAndColumns) {
  Session s;
  s.sizingCase = gasBoreCase();
  drawReviewList(s.sizingCase, s.con);
  SCOPED_TRACE(s.dump());
  EXPECT_EQ(s.row(1, 20, 25), "CHECK YOUR INPUT VALUES--");
  // The heading is in reverse colours, black on light grey.
  EXPECT_EQ(s.cell(1, 20).fg, kBlack);
  EXPECT_EQ(s.cell(1, 20).bg, kLightGrey);
  EXPECT_EQ(s.trimmedRow(2), "");
  struct Expected {
    int row;
    const char* text;  // from column 20
  };
  const Expected lines[] = {
      {3, "1.  Calc. Method    Spink"},
      {4, "2.  Fluid Name      NATURAL GAS"},
      {5, "3.  Tag Number      FE-101"},
      {6, "4.  Temperature     100  Deg F."},
      {7, "5.  Pressure        250  PSIG"},
      {8, "6.  Viscosity       0.0120 Centipoise"},
      {9, "7.  Sp. Heat Ratio  1.3"},
      {10, "8.  Max Flow        150000  SCFH"},
      {11, "9.  Normal Flow     120000  SCFH"},
      {12, "10. Nom. Pipe Size  4  Inches"},
      {13, "11. Pipe Schedule   40"},
      {14, "12. Pipe I.D.       4.026  Inches"},
      {15, "13. Plate Material  304/316 SS"},
      {16, "14. Tap Location    FLANGE"},
      {17, "15. Max Diff. W.C.  100  Inches Water"},
      {18, "16. Flow. Density   0.0764 Lb/CF"},
  };
  for (const Expected& e : lines) {
    SCOPED_TRACE(e.row);
    // 61 characters from column 20 reach column 80, so stray text anywhere to the right of a value
    // makes the comparison fail. Only trailing blanks are cut off.
    std::string shown = s.row(e.row, 20, 61);
    while (!shown.empty() && shown.back() == ' ') shown.pop_back();
    EXPECT_EQ(shown, e.text);
  }
  // Plain numbers have their sign position at column 39.
  EXPECT_EQ(s.row(6, 39, 4), " 100");
  // A density not above 1 goes through a four-decimal mask without a sign position, so its first
  // digit is in column 40, in line with the digits of the plain numbers.
  EXPECT_EQ(s.row(18, 40, 6), "0.0764");
  EXPECT_EQ(s.trimmedRow(19), "");
  EXPECT_EQ(s.con.cursorRow(), 19);
}

// Each case changes the gas case and checks the one row that depends on the change. The limit for
// the bore is strictly above 1: 1.25 is printed plain and followed by two blanks, while exactly 1
// goes through the mask as 1.0000 with one blank. A name of 25 characters is cut to 18 and marked
// with " +", and one of 18 is shown whole. A minus sign takes column 39, so the digits of -40 stay
// in column 40.
TEST(ReviewList, FormsDependOnOptionFluidAndMagnitude) {
  struct Case {
    const char* what;
    // A plain function pointer is enough here because the lambdas in the table capture nothing.
    void (*prepare)(SizingCase&);
    int row;
    const char* text;  // from column 20
  };
  const Case cases[] = {
      {"liquid heat ratio", [](SizingCase& c) { c.fluidType = "LIQUID"; }, 9,
       "7.  Sp. Heat Ratio Does Not Apply"},
      {"option 2 bore above 1", [](SizingCase& c) { c.option = 2; c.boreIn = 1.25f; }, 10,
       "8.  Bore Size       1.25  Inches"},
      {"option 2 bore of exactly 1", [](SizingCase& c) { c.option = 2; c.boreIn = 1; }, 10,
       "8.  Bore Size       1.0000 Inches"},
      {"option 2 flow units", [](SizingCase& c) { c.option = 2; }, 11, "9.  Flow Units      SCFH"},
      {"option 3 bore", [](SizingCase& c) { c.option = 3; c.boreIn = 0.5f; }, 17,
       "15. Bore Size       0.5000 Inches"},
      {"density above 1", [](SizingCase& c) { c.densityLbFt3 = 62.4f; }, 18,
       "16. Flow. Density   62.4  Lb/CF"},
      {"viscosity above 1", [](SizingCase& c) { c.viscosityCp = 1.5f; }, 8,
       "6.  Viscosity       1.5  Centipoise"},
      {"Miller method", [](SizingCase& c) { c.method = 2; }, 3, "1.  Calc. Method    Miller Sm"},
      {"name of 25 characters", [](SizingCase& c) { c.fluidName = "ABCDEFGHIJKLMNOPQRSTUVWXY"; }, 4,
       "2.  Fluid Name      ABCDEFGHIJKLMNOPQR +"},
      {"name of 18 characters", [](SizingCase& c) { c.fluidName = "ABCDEFGHIJKLMNOPQR"; }, 4,
       "2.  Fluid Name      ABCDEFGHIJKLMNOPQR"},
      {"negative temperature", [](SizingCase& c) { c.temperatureF = -40; }, 6,
       "4.  Temperature    -40  Deg F."},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Session s;
    s.sizingCase = gasBoreCase();
    // The change must come after the gas case is copied in, or the copy would overwrite it.
    k.prepare(s.sizingCase);
    drawReviewList(s.sizingCase, s.con);
    std::string shown = s.row(k.row, 20, 61);
    while (!shown.empty() && shown.back() == ' ') shown.pop_back();
    EXPECT_EQ(shown, k.text);
  }
}

TEST(ReviewPrompt, EnterAloneAsksForTheCalculation) {
  Session s;
  s.sizingCase = gasBoreCase();
  s.keys.typeLine("");
  // True means the empty line was taken as 0 and the screen returned without asking for more keys.
  EXPECT_TRUE(s.run([](Console& con, SizingCase& c) { reviewScreen(c, con, ReviewEntry::Full); }));
  SCOPED_TRACE(s.dump());
  EXPECT_EQ(s.row(21, 18, 29), "TO CHANGE VALUE, ENTER LINE #");
  EXPECT_EQ(s.row(22, 21, 23), "OR ENTER '0' IF CORRECT");
  EXPECT_EQ(s.cell(21, 18).bg, kLightGrey);
  EXPECT_EQ(s.row(23, 21, 2), "? ");
  // The answer row is in normal colours, unlike the reversed prompt lines above it.
  EXPECT_EQ(s.cell(23, 21).bg, kBlack);
}

TEST(ReviewPrompt, OutOfRangeChoicesBlinkTheMessageAndAskAgain) {
  for (const char* typed : {"17", "16.4", "-0.6", "1E9"}) {
    SCOPED_TRACE(typed);
    Session s;
    s.sizingCase = gasBoreCase();
    s.keys.typeLine(typed);
    s.keys.typeLine("0");
    EXPECT_TRUE(s.run([](Console& con, SizingCase& c) { reviewScreen(c, con, ReviewEntry::Full); }));
    EXPECT_EQ(s.row(20, 1, 24), "CHOOSE 0 THRU 16, PLEASE");
    // Blinking is a value added to the foreground colour, so it has to be part of the expected
    // foreground.
    EXPECT_EQ(s.cell(20, 1).fg, kBlack + kBlink);
    EXPECT_EQ(s.cell(20, 1).bg, kLightGrey);
    // The list was not drawn again: the prompt was asked twice on row 23.
    EXPECT_EQ(s.keys.pendingKeys(), 0u);
  }
}

TEST(ReviewPrompt, ANearZeroFractionRedrawsWithoutADialog) {
  Session s;
  s.sizingCase = gasBoreCase();
  // 0.4 is not 0, so it does not accept the list, but its nearest line is 0, which has no dialog.
  // The list is drawn and the prompt asks again, and the empty line then ends the screen.
  s.keys.typeLine("0.4");
  s.keys.typeLine("");
  EXPECT_TRUE(s.run([](Console& con, SizingCase& c) { reviewScreen(c, con, ReviewEntry::PromptOnly); }));
  // PromptOnly starts without a list, so the heading can only be here because the answer 0.4 had
  // the list drawn.
  EXPECT_EQ(s.row(1, 20, 25), "CHECK YOUR INPUT VALUES--");
}

TEST(ReviewPrompt, LiquidHeatRatioLineRunsNoDialog) {
  Session s;
  s.sizingCase = gasBoreCase();
  s.sizingCase.fluidType = "LIQUID";
  s.keys.typeLine("7");
  s.keys.typeLine("0");
  EXPECT_TRUE(s.run([](Console& con, SizingCase& c) { reviewScreen(c, con, ReviewEntry::Full); }));
  // The stored ratio is kept although the list shows it as not applying.
  EXPECT_EQ(s.sizingCase.heatRatio, 1.3f);
  EXPECT_EQ(s.row(9, 20, 33), "7.  Sp. Heat Ratio Does Not Apply");
}

TEST(ReviewPrompt, LineOneSwitchesTheMethod) {
  Session s;
  s.sizingCase = gasBoreCase();
  s.keys.typeLine("1");
  s.keys.typeLine("3");  // refused: asked again
  s.keys.typeLine("2");
  s.keys.typeLine("0");
  EXPECT_TRUE(s.run([](Console& con, SizingCase& c) { reviewScreen(c, con, ReviewEntry::Full); }));
  EXPECT_EQ(s.sizingCase.method, CalcMethod::kMiller);
  // The list is drawn again after the dialog, so the new method shows at once in the value column.
  EXPECT_EQ(s.row(3, 40, 9), "Miller Sm");
}

// Each line runs its option's dialog: the dialog's heading stands at (12, 20)
// when the keys run out inside it. Fractions pick the nearest line.
TEST(ReviewPrompt, EachLineRunsTheDialogOfItsOption) {
  struct Case {
    int option;
    const char* typed;
    const char* heading;
  };
  const Case cases[] = {
      {1, "1", "PLEASE CHOOSE CALCULATION METHOD--"},
      {1, "0.5", "PLEASE CHOOSE CALCULATION METHOD--"},
      {1, "2", "INPUT FLUID NAME (TAR, 50# STEAM, ETC.)"},
      {1, "3", "INPUT FUNCTIONAL TAG (FE-1059-A  ETC.)"},
      {1, "4", "INPUT FLOWING TEMPERATURE FAHRENHEIT"},
      {1, "5", "INPUT UPSTREAM PRESSURE PSIG"},
      {1, "6", "INPUT VISCOSITY CENTIPOISE"},
      {1, "7", "ENTER SPECIFIC HEAT RATIO"},
      {1, "7.5", "INPUT MAX FLOW SCFH"},
      {1, "8", "INPUT MAX FLOW SCFH"},
      {1, "9", "INPUT NORMAL FLOW SCFH"},
      {1, "10", "INPUT NOMINAL PIPE SIZE IN INCHES"},
      {1, "11", "INPUT NOMINAL PIPE SCHEDULE"},
      {1, "12", "INPUT ACTUAL PIPE INTERNAL DIAMETER"},
      {1, "13", "CHOOSE PLATE MATERIAL--"},
      {1, "14", "CHOOSE TAP LOCATION--"},
      {1, "15", "INPUT MAXIMUM DIFFERENTIAL INCHES W.C."},
      {1, "15.5", "CHOOSE FLOWING DENSITY OPTION--"},
      {1, "16", "CHOOSE FLOWING DENSITY OPTION--"},
      {2, "8", "INPUT ACTUAL ORIFICE BORE SIZE"},
      {2, "9", "PLEASE CHOOSE FLOW UNITS--"},
      {2, "15", "INPUT MAXIMUM DIFFERENTIAL INCHES W.C."},
      {3, "8", "INPUT MAX FLOW SCFH"},
      {3, "15", "INPUT ACTUAL ORIFICE BORE SIZE"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.option) + " [" + k.typed + "]");
    Session s;
    s.sizingCase = gasBoreCase();
    // The option decides which dialog a line number stands for, so it must be set before the
    // screen runs.
    s.sizingCase.option = k.option;
    s.sizingCase.boreIn = 1.5f;
    s.keys.typeLine(k.typed);
    EXPECT_FALSE(s.run([](Console& con, SizingCase& c) { reviewScreen(c, con, ReviewEntry::Full); }));
    SCOPED_TRACE(s.dump());
    const std::string heading = k.heading;
    EXPECT_EQ(s.row(12, 20, static_cast<int>(heading.size())), heading);
    // The screen was cleared for the dialog: no review line is left.
    EXPECT_EQ(s.trimmedRow(3), "");
  }
}

// Lines whose dialog shows no screen for the case: the value is set, the list
// drawn again, and the next answer goes to the prompt.
TEST(ReviewPrompt, LinesWithoutAScreenOnlyRedrawTheList) {
  struct Case {
    const char* what;
    void (*prepare)(SizingCase&);
    int row;
    const char* text;  // from column 20
  };
  // For option 3 the normal flow becomes the maximum flow, so 120000 turns into 150000. For steam
  // under option 2 the units turn from SCFH into #/HR. Neither needs an answer.
  const Case cases[] = {
      {"option 3 normal flow", [](SizingCase& c) { c.option = 3; c.boreIn = 1.5f; }, 11,
       "9.  Normal Flow     150000  SCFH"},
      {"option 2 steam units",
       [](SizingCase& c) { c.option = 2; c.boreIn = 1.5f; c.fluidType = "STEAM"; }, 11,
       "9.  Flow Units      #/HR"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Session s;
    s.sizingCase = gasBoreCase();
    k.prepare(s.sizingCase);
    s.keys.typeLine("9");
    s.keys.typeLine("0");
    EXPECT_TRUE(s.run([](Console& con, SizingCase& c) { reviewScreen(c, con, ReviewEntry::Full); }));
    SCOPED_TRACE(s.dump());
    EXPECT_EQ(s.row(1, 20, 25), "CHECK YOUR INPUT VALUES--");
    std::string shown = s.row(k.row, 20, 61);
    while (!shown.empty() && shown.back() == ' ') shown.pop_back();
    EXPECT_EQ(shown, k.text);
  }
}

// From the prompt only (after a stopped calculation) the rows above the prompt
// are left as they stand; the prompt is written again over rows 21 and 22.
TEST(ReviewPrompt, PromptOnlyLeavesTheScreenAlone) {
  Session s;
  s.sizingCase = gasBoreCase();
  s.con.locate(5, 3);
  // This text stands for whatever a stopped calculation left on the screen, and it has to be there
  // before the prompt runs.
  s.con.printText("WARNING STAYS");
  s.keys.typeLine("0");
  EXPECT_TRUE(s.run([](Console& con, SizingCase& c) { reviewScreen(c, con, ReviewEntry::PromptOnly); }));
  SCOPED_TRACE(s.dump());
  EXPECT_EQ(s.row(5, 3, 13), "WARNING STAYS");
  // A blank row 1 shows that the list was not drawn, since its heading would stand there.
  EXPECT_EQ(s.trimmedRow(1), "");
  EXPECT_EQ(s.row(21, 18, 29), "TO CHANGE VALUE, ENTER LINE #");
  // The typed 0 is echoed straight after the question mark and blank, in column 23.
  EXPECT_EQ(s.row(23, 21, 3), "? 0");
}

// The order matters: showResults moves up what is already on the screen, so the list has to be
// there first.
void drawResults(Session& s) {
  drawReviewList(s.sizingCase, s.con);
  showResults(s.sizingCase, s.con);
}

TEST(Results, SpinkBoreRowsAtTheirColumns) {
  Session s;
  s.sizingCase = gasBoreCase();
  // A reference, so the values set below reach the case that drawResults reads.
  SizingCase& c = s.sizingCase;
  c.reynoldsRd = 1234567;
  c.sizingIndex = 0.3456789f;
  c.reynoldsCorrFc = 1.0012f;
  c.massFlowLbHr = 6789.5f;
  c.thermalFa = 1.0005f;
  c.beta = 0.52341f;
  c.expansionY1 = 0.9961f;
  c.boreIn = 2.1072f;
  drawResults(s);
  SCOPED_TRACE(s.dump());
  // The list moved up two rows.
  EXPECT_EQ(s.row(1, 20, 16), "1.  Calc. Method");
  EXPECT_EQ(s.row(16, 20, 17), "16. Flow. Density");
  EXPECT_EQ(s.trimmedRow(17), "");
  // Only the right end is trimmed, so the four leading blanks also check that the left half starts
  // in column 5. The Reynolds number is printed plain, and its empty sign position makes the
  // second blank after the equals sign.
  EXPECT_EQ(s.trimmedRow(18), "    Reynolds No. RD=  1234567          Sizing Index S= 0.3456789");
  EXPECT_EQ(s.trimmedRow(19), "    Reynolds Corr. Fc= 1.0012          Mass flow Lb/hr=  6789.5");
  EXPECT_EQ(s.trimmedRow(20), "    Thermal Corr. Fa= 1.0005           Diameter Ratio BETA= 0.52341");
  // The bore of 2.1072 is above 1 and so printed plain, again with a blank for the sign.
  EXPECT_EQ(s.trimmedRow(21), "    Expansion Corr. Y1= 0.9961         Orifice Bore (inches)=  2.1072");
  EXPECT_EQ(s.trimmedRow(22), "");
  EXPECT_EQ(s.trimmedRow(23), "");
  // Option 1 has no row of its own below the four result rows, so the cursor stays on row 22.
  // Options 2 and 3 fill that row and leave the cursor on row 23.
  EXPECT_EQ(s.con.cursorRow(), 22);
  EXPECT_EQ(s.con.cursorColumn(), 1);
}

TEST(Results, MillerRowsAndTheOptionRow) {
  struct Case {
    int option;
    const char* row22;
    int cursorRow;
  };
  const Case cases[] = {
      {2, "                   Maximum Flow =  150000  SCFH", 23},
      {3, "                   Maximum Diff. Press. =  100   Inches Water", 23},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.option);
    Session s;
    s.sizingCase = gasBoreCase();
    SizingCase& c = s.sizingCase;
    c.option = k.option;
    c.method = CalcMethod::kMiller;
    c.reynoldsRd = 98765;
    c.sizingIndex = 12.5f;  // overflows its mask
    c.dischargeCoeffC = 0.6034567f;
    c.boreIn = 1;
    drawResults(s);
    SCOPED_TRACE(s.dump());
    // 12.5 has two digits before the point, too many for the mask. It is still printed in full
    // with its seven decimals, and a percent sign in front marks the overflow.
    EXPECT_EQ(s.row(18, 40, 30), "Sizing Index Sm= %12.5000000  ");
    // Six decimals are shown, so 0.6034567 is rounded up to 0.603457. The Miller method has this
    // coefficient where Spink has the Reynolds correction.
    EXPECT_EQ(s.row(19, 5, 27), "Discharge Coef. C= 0.603457");
    EXPECT_EQ(s.row(21, 63, 6), "1.0000");
    EXPECT_EQ(s.trimmedRow(22), k.row22);
    EXPECT_EQ(s.con.cursorRow(), k.cursorRow);
  }
}

// The bore: plain from column 63 (its sign position) when above 1, through the
// mask from column 63 otherwise; a sizing index of 10 or more overflows its mask.
TEST(Results, BoreAndSizingIndexForms) {
  struct Case {
    float boreIn;
    float sizingIndex;
    const char* bore;   // from column 63
    const char* index;  // from column 56
  };
  // The form follows the value and not its rounded text: 0.99996 is not above 1, so it takes the
  // mask and comes out as 1.0000. Likewise 9.999999 still fits the mask of the index, while 10
  // overflows it.
  const Case cases[] = {
      {1.0f, 1.0f, "1.0000", "1.0000000"},
      {0.5f, 9.999999f, "0.5000", "9.9999990"},
      {1.25f, 0.25f, " 1.25 ", "0.2500000"},
      {1.5f, 10.0f, " 1.5 ", "%10.0000000"},
      {0.99996f, 0.0f, "1.0000", "0.0000000"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.bore);
    Session s;
    s.sizingCase = gasBoreCase();
    s.sizingCase.boreIn = k.boreIn;
    s.sizingCase.sizingIndex = k.sizingIndex;
    drawResults(s);
    SCOPED_TRACE(s.dump());
    const std::string bore = k.bore;
    const std::string index = k.index;
    EXPECT_EQ(s.row(21, 63, static_cast<int>(bore.size())), bore);
    EXPECT_EQ(s.row(18, 56, static_cast<int>(index.size())), index);
    // Five blanks after the bore fix the end of the number, so extra digits would be noticed.
    EXPECT_EQ(s.row(21, 63 + static_cast<int>(bore.size()), 5), "     ");
  }
}

// Results in the left and right halves use normal colours, and the rows pushed
// up keep the colours of the review list (the heading has left the screen).
TEST(Results, ScrollKeepsTheListAndClearsTheRowsBelow) {
  Session s;
  s.sizingCase = gasBoreCase();
  drawReviewList(s.sizingCase, s.con);
  // Moved up two rows with the list, a message on row 23 would land on row 21, among the results.
  // The loop below checks that no row still shows it.
  s.con.locate(23, 21);
  s.con.printBlinkingReverse("COMPUTING, PLEASE WAIT");
  s.con.newLine();
  showResults(s.sizingCase, s.con);
  SCOPED_TRACE(s.dump());
  EXPECT_EQ(s.row(1, 20, 16), "1.  Calc. Method");
  for (int r = 1; r <= 24; ++r) {
    EXPECT_EQ(s.trimmedRow(r).find("CHECK YOUR"), std::string::npos) << r;
    EXPECT_EQ(s.trimmedRow(r).find("COMPUTING"), std::string::npos) << r;
  }
  // Column 5 holds the first letter of "Reynolds". The parentheses keep the commas inside the
  // braces from splitting the macro's arguments.
  EXPECT_EQ(s.cell(18, 5), (Cell{'R', kLightGrey, kBlack}));
  // Column 40 is where the right half of the results starts.
  EXPECT_EQ(s.cell(21, 40).bg, kBlack);
}

}  // namespace
}  // namespace orifice
