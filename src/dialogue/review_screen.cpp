#include "dialogue/review_screen.h"

#include <array>
#include <string>

#include "dialogue/fluid_dialogs.h"
#include "dialogue/pipe_dialogs.h"
#include "text/numbers.h"
#include "dialogue/main_dialogue.h"
#include "dialogue/density_dialog.h"

namespace orifice {
namespace {

constexpr int kLabelColumn = 20;
constexpr int kPlainValueColumn = 39;   // sign position of a plain number
constexpr int kMaskedValueColumn = 40;  // texts and numbers through a mask
constexpr std::size_t kShownTextLength = 18;
constexpr int kLineCount = 16;

// A user text longer than 18 characters shows as its first 18 and " +".
std::string shortened(const std::string& text) {
  // Only the display is cut; the case keeps the whole text. Exactly 18 characters stay as they
  // are, while 19 become 20 with the mark and fill columns 40 to 59.
  if (text.size() <= kShownTextLength) return text;
  return text.substr(0, kShownTextLength) + " +";
}

// Values above 1 are shown plain from column 39, others through "#.####" from column 40.
void printPlainOrMasked(Console& con, float value, const char* unit) {
  // The mask has a single digit before the point, so larger values cannot go through it. Exactly 1
  // takes the mask and shows as 1.0000.
  if (value > 1.0f) {
    con.locateColumn(kPlainValueColumn);
    con.printNumber(value);
  } else {
    con.locateColumn(kMaskedValueColumn);
    con.printUsing("#.####", value);
  }
  con.printText(unit);
}

void printPlain(Console& con, float value, const char* unit) {
  con.locateColumn(kPlainValueColumn);
  con.printNumber(value);
  con.printText(unit);
}

void printTextValue(Console& con, std::string_view text) {
  con.locateColumn(kMaskedValueColumn);
  con.printText(text);
}

void label(Console& con, const char* text) {
  con.tab(kLabelColumn);
  con.printText(text);
}

// One review line: its label and value on the current row (the row is not ended).
void drawLine(const SizingCase& c, Console& con, int line) {
  // The quantity an option calculates is not offered as an input: option 2 shows the bore in place
  // of the maximum flow, option 3 shows it in place of the differential.
  const bool maxFlowCase = c.option == CalcOption::kMaxFlow;
  const bool diffCase = c.option == CalcOption::kDiffPressure;
  switch (line) {
    case 1:
      label(con, "1.  Calc. Method");
      printTextValue(con, c.method == CalcMethod::kSpink ? "Spink" : "Miller Sm");
      break;
    case 2:
      label(con, "2.  Fluid Name");
      printTextValue(con, shortened(c.fluidName));
      break;
    case 3:
      label(con, "3.  Tag Number");
      printTextValue(con, shortened(c.tagNumber));
      break;
    case 4:
      label(con, "4.  Temperature");
      printPlain(con, c.temperatureF, " Deg F.");
      break;
    case 5:
      label(con, "5.  Pressure");
      printPlain(con, c.pressurePsig, " PSIG");
      break;
    case 6:
      label(con, "6.  Viscosity");
      printPlainOrMasked(con, c.viscosityCp, " Centipoise");
      break;
    case 7:
      // The line keeps its place for a liquid so that the numbers after it still match the edit
      // tables. Choosing 7 runs askHeatRatio all the same, since the tables do not look at the
      // fluid.
      if (isLiquid(c)) {
        label(con, "7.  Sp. Heat Ratio Does Not Apply");
      } else {
        label(con, "7.  Sp. Heat Ratio");
        printPlain(con, c.heatRatio, "");
      }
      break;
    case 8:
      label(con, maxFlowCase ? "8.  Bore Size" : "8.  Max Flow");
      if (maxFlowCase) {
        printPlainOrMasked(con, c.boreIn, " Inches");
      } else {
        printPlain(con, c.maxFlow, " ");
        con.printText(c.flowUnits);
      }
      break;
    case 9:
      // Without a maximum or normal flow to enter, option 2 has the flow units as a line of their
      // own.
      if (maxFlowCase) {
        label(con, "9.  Flow Units");
        printTextValue(con, c.flowUnits);
      } else {
        label(con, "9.  Normal Flow");
        printPlain(con, c.normalFlow, " ");
        con.printText(c.flowUnits);
      }
      break;
    case 10:
      label(con, "10. Nom. Pipe Size");
      printPlain(con, c.nominalPipeSizeIn, " Inches");
      break;
    case 11:
      label(con, "11. Pipe Schedule");
      // askPipeSchedule sets pipeSchedule to 0 when it stores a name, so the name has to be tested
      // first or the line would show 0.
      if (hasNamedSchedule(c)) {
        // A named schedule as typed, where a number's first digit would stand.
        con.locateColumn(kPlainValueColumn);
        con.printText(" " + c.pipeScheduleName);
      } else {
        printPlain(con, c.pipeSchedule, "");
      }
      break;
    case 12:
      label(con, "12. Pipe I.D.");
      printPlain(con, c.pipeIdIn, " Inches");
      break;
    case 13:
      label(con, "13. Plate Material");
      printTextValue(con, c.plateMaterial);
      break;
    case 14:
      label(con, "14. Tap Location");
      printTextValue(con, c.tapLocation);
      break;
    case 15:
      if (diffCase) {
        label(con, "15. Bore Size");
        printPlainOrMasked(con, c.boreIn, " Inches");
      } else {
        label(con, "15. Max Diff. W.C.");
        printPlain(con, c.maxDiffInWc, " Inches Water");
      }
      break;
    case 16:
      label(con, "16. Flow. Density");
      printPlainOrMasked(con, c.densityLbFt3, " Lb/CF");
      break;
    default:
      break;
  }
}

using Edit = void (*)(SizingCase&, Console&);

// Gives methodMenu the exact Edit signature that the function pointers in the tables require.
void methodMenuEdit(SizingCase& c, Console& con) { methodMenu(c, con); }

// The dialog each line runs, by option (index 0 of each row unused).
constexpr std::array<std::array<Edit, kLineCount + 1>, 3> kEditTables{{
    // option 1: bore size
    {nullptr, methodMenuEdit, askFluidName, askTagNumber, askTemperature, askPressure, askViscosity,
     askHeatRatio, askMaxFlow, askNormalFlow, askPipeSize, askPipeSchedule, askPipeId,
     askPlateMaterial, askTapLocation, askMaxDiff, askDensity},
    // option 2: maximum flow
    {nullptr, methodMenuEdit, askFluidName, askTagNumber, askTemperature, askPressure, askViscosity,
     askHeatRatio, askBoreSize, askFlowUnits, askPipeSize, askPipeSchedule, askPipeId,
     askPlateMaterial, askTapLocation, askMaxDiff, askDensity},
    // option 3: differential pressure
    {nullptr, methodMenuEdit, askFluidName, askTagNumber, askTemperature, askPressure, askViscosity,
     askHeatRatio, askMaxFlow, askNormalFlow, askPipeSize, askPipeSchedule, askPipeId,
     askPlateMaterial, askTapLocation, askBoreSize, askDensity},
}};

Edit editFor(int option, int line) {
  if (option < CalcOption::kBoreSize || option > CalcOption::kDiffPressure) return nullptr;
  if (line < 1 || line > kLineCount) return nullptr;
  return kEditTables[option - 1][line];
}

}  // namespace

void drawReviewList(const SizingCase& c, Console& con) {
  con.clearScreen();
  con.locateColumn(kLabelColumn);
  con.printReverse("CHECK YOUR INPUT VALUES--");
  con.newLine();
  con.newLine();
  // Line n stands on row n + 2, so the list ends on row 18, clear of the messages reviewScreen
  // writes from row 20 down. showResults counts on this layout when it scrolls.
  for (int line = 1; line <= kLineCount; ++line) {
    drawLine(c, con, line);
    con.newLine();
  }
}

void reviewScreen(SizingCase& c, Console& con, ReviewEntry entry) {
  if (entry == ReviewEntry::Full) drawReviewList(c, con);
  for (;;) {
    con.locate(21, 18);
    con.printReverse("TO CHANGE VALUE, ENTER LINE #");
    con.newLine();
    con.locate(22, 21);
    con.printReverse("OR ENTER '0' IF CORRECT");
    con.newLine();
    con.setNormalColours();
    con.locateColumn(21);
    const double v = leadingNumber(con.lineInput());
    if (v == 0) return;
    const double n = v > kLineCount ? -1 : roundToWhole(v);
    // The list is still intact here, so only the prompt is written again. The refusal on row 20
    // stays until an accepted number clears the screen.
    if (n < 0) {
      con.locateRow(20);
      con.printBlinkingReverse("CHOOSE 0 THRU 16, PLEASE");
      con.newLine();
      con.setNormalColours();
      continue;
    }
    con.clearScreen();
    con.locateRow(12);
    // One edit can change several lines: with a pipe diameter already entered, askPipeSize goes on
    // to the schedule and the diameter, and for options 2 and 3 to a bore already entered. The
    // whole list is therefore redrawn afterwards.
    if (Edit edit = editFor(c.option, static_cast<int>(n))) edit(c, con);
    drawReviewList(c, con);
  }
}

}  // namespace orifice
