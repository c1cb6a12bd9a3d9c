/*
 * Writes the calculated figures beneath the review list. showResults scrolls that list up, wipes
 * what was under it, then fills four rows with an item on the left and one on the right. Options 2
 * and 3 add a fifth row for their own result. The case is only read.
 */
#include "dialogue/results_screen.h"

namespace orifice {
namespace {

constexpr int kLeftColumn = 5;
constexpr int kRightColumn = 40;
constexpr int kFlowRowColumn = 20;

void leftItem(Console& con, const char* label) {
  con.tab(kLeftColumn);
  con.printText(label);
}

void rightItem(Console& con, const char* label) {
  con.locateColumn(kRightColumn);
  con.printText(label);
}

}  // namespace

void showResults(const SizingCase& c, Console& con) {
  const bool spink = c.method == CalcMethod::kSpink;

  // Push the review list up two rows: its sixteen lines now stand on rows 1 to 16.
  con.locate(24, 1);
  con.newLine();
  con.newLine();
  // The review prompt moved from rows 21 and 22 to 19 and 20, and a refusal from row 20 to 18, so
  // clearing starts at 18.
  con.locateRow(18);
  con.clearToBottom();

  leftItem(con, "Reynolds No. RD= ");
  con.printNumber(c.reynoldsRd);
  rightItem(con, spink ? "Sizing Index S= " : "Sizing Index Sm= ");
  con.printUsing("#.#######", c.sizingIndex);
  con.newLine();

  if (spink) {
    leftItem(con, "Reynolds Corr. Fc= ");
    con.printUsing("#.####", c.reynoldsCorrFc);
  } else {
    leftItem(con, "Discharge Coef. C= ");
    con.printUsing("#.######", c.dischargeCoeffC);
  }
  rightItem(con, "Mass flow Lb/hr= ");
  con.printNumber(c.massFlowLbHr);
  con.newLine();

  leftItem(con, "Thermal Corr. Fa= ");
  con.printUsing("#.####", c.thermalFa);
  rightItem(con, "Diameter Ratio BETA= ");
  con.printUsing("#.#####", c.beta);
  con.newLine();

  leftItem(con, "Expansion Corr. Y1= ");
  con.printUsing("#.####", c.expansionY1);
  rightItem(con, "Orifice Bore (inches)= ");
  // The mask has one digit before the point: 0.75 shows as 0.7500, exactly 1 as 1.0000.
  if (c.boreIn > 1.0f) {
    con.printNumber(c.boreIn);
  } else {
    con.printUsing("#.####", c.boreIn);
  }
  con.newLine();

  // Option 1 needs no extra row, as its result, the bore, is already shown above.
  if (c.option == CalcOption::kMaxFlow) {
    con.tab(kFlowRowColumn);
    con.printText("Maximum Flow = ");
    con.printNumber(c.maxFlow);
    con.printText(" ");
    con.printText(c.flowUnits);
    con.newLine();
  } else if (c.option == CalcOption::kDiffPressure) {
    con.tab(kFlowRowColumn);
    con.printText("Maximum Diff. Press. = ");
    con.printNumber(c.maxDiffInWc);
    con.printText("  Inches Water");
    con.newLine();
  }
}

}  // namespace orifice
