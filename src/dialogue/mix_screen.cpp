// The mixture composition screen: 24 gases in a grid, percentages typed by
// weight or by volume, and a results page with both compositions, the
// molecular weight, Z and the flowing density.
#include "dialogue/mix_screen.h"

#include <array>
#include <string>
#include <string_view>

#include "text/numbers.h"
#include "gas/gas_table.h"
#include "gas/mixture.h"
#include "rules/acceptance.h"

namespace orifice {

namespace {

constexpr std::string_view kWeightBasis = "WEIGHT";
constexpr std::string_view kVolumeBasis = "VOLUME";
constexpr std::string_view kPercentMask = "###.####";

constexpr int kDoubleRuleLength = 79;
constexpr int kSingleRuleLength = 70;
constexpr int kPercentFieldWidth = 13;  // blanked before a percentage is written again

// Rows and columns of the composition screen.
constexpr int kTitleRow = 1;
constexpr int kTitleColumn = 25;
constexpr int kBasisLabelColumn = 55;
constexpr int kTopRuleRow = 2;
constexpr int kBottomRuleRow = 21;
constexpr int kPromptRow = 22;
constexpr int kHintRow = 23;  // the "(or ENTER 0 ...)" line, also the refusal message
constexpr int kPromptColumn = 5;
constexpr int kSelectionInputColumn = 30;
constexpr int kTotalsColumn = 55;

// Columns of the results page.
constexpr int kHeadingRow = 3;
constexpr int kNameColumn = 10;
constexpr int kVolumeHeadingColumn = 37;
constexpr int kWeightHeadingColumn = 57;
constexpr int kRuleColumn = 5;
constexpr int kVolumeColumn = 36;
constexpr int kWeightColumn = 56;
constexpr int kPropertyColumn = 20;

constexpr std::string_view kTitle = "MIX GAS COMPOSITION DATA";
constexpr std::string_view kBasisQuestion = "Select <W>eight % or <V>olume %  ";
constexpr std::string_view kBlinkingMark = "_";
// The blanks wipe what is left of a longer percentage prompt and its answer.
constexpr std::string_view kSelectPrompt = "Select Gas by NUMBER                            ";
constexpr std::string_view kSelectHint = "(or ENTER 0 to continue)    ";
constexpr std::string_view kTotalTooHigh = refusal::kMixtureAbove100;

// The results page when Z or the density could not be computed: the density
// data of the case are left as they were and the user goes back to the mixture.
struct FailureMessage {
  MixtureStatus status;
  std::string_view text;
};
constexpr std::array kFailureMessages{
    FailureMessage{MixtureStatus::kNoConvergence, "Z DOES NOT CONVERGE AT THESE CONDITIONS"},
    FailureMessage{MixtureStatus::kZeroDerivative, "Z DOES NOT CONVERGE AT THESE CONDITIONS"},
    FailureMessage{MixtureStatus::kZNotPositive, "Z IS NOT ABOVE 0 AT THESE CONDITIONS"},
    FailureMessage{MixtureStatus::kDensityNotPositive, "DENSITY IS NOT ABOVE 0 AT THESE CONDITIONS"},
    FailureMessage{MixtureStatus::kBelowAbsoluteZero, "TEMPERATURE OR PRESSURE BELOW ABSOLUTE ZERO"},
};
constexpr std::string_view kDensityNotSet = "DENSITY NOT SET";
// At conditions where no mixture computes, 'B' is the way back to the density dialog.
constexpr std::string_view kOtherBasisChoice = "FOR ANOTHER DENSITY BASIS STRIKE 'B'";
constexpr std::string_view kBackToMixture = "OR ANY OTHER KEY TO RETURN TO THE MIXTURE-- ";

struct Position {
  int row;
  int column;
};

// Gas n stands at row 3 + 3 (k div 4), column 1 + 19 (k mod 4), k = n - 1; its
// percentage field one row lower and three columns to the right.
constexpr Position gridEntry(int gas) {
  const int k = gas - 1;
  return {3 + 3 * (k / 4), 1 + 19 * (k % 4)};
}
constexpr Position percentField(int gas) {
  const Position entry = gridEntry(gas);
  return {entry.row + 1, entry.column + 3};
}

void printHighlighted(Console& con, std::string_view text, int foreground, int background) {
  con.setColour(foreground, background);
  con.printText(text);
  con.setNormalColours();
}

float mixTotal(const SizingCase& c) { return mixtureTotalPct(c.mixture); }

void showBasisLabel(const SizingCase& c, Console& con) {
  con.locate(kTitleRow, kBasisLabelColumn);
  printHighlighted(con, "(" + c.mixture.mixtureBasis + " %)", kBlack, kRed);
}

void showGridEntry(Console& con, int gas, bool marked) {
  const Position at = gridEntry(gas);
  con.locate(at.row, at.column);
  const std::string text = " " + std::to_string(gas) + ". " + std::string(gasTable()[gas].name);
  if (marked) {
    printHighlighted(con, text, kBlack, kCyan);
  } else {
    con.printText(text);
  }
}

void showGasGrid(Console& con) {
  for (int gas = 1; gas <= kGasCount; ++gas) showGridEntry(con, gas, false);
}

void blankPercentField(Console& con, int gas) {
  const Position at = percentField(gas);
  con.locate(at.row, at.column);
  con.spaces(kPercentFieldWidth);
}

void showPercent(const SizingCase& c, Console& con, int gas) {
  const Position at = percentField(gas);
  con.locate(at.row, at.column);
  con.printUsing(kPercentMask, c.mixture.mixEnteredPercent[gas]);
  con.printText(" %");
}

void showMixTotals(Console& con, float total) {
  con.locate(kPromptRow, kTotalsColumn);
  con.printText("Total     = ");
  con.printUsing(kPercentMask, total);
  con.printText(" %");
  con.locate(kHintRow, kTotalsColumn);
  con.printText("Remaining = ");
  con.printUsing(kPercentMask, 100.0f - total);
  con.printText(" %");
}

void drawDoubleRule(Console& con, int row) {
  con.locate(row, 1);
  con.printText(std::string(kDoubleRuleLength, glyph::kDoubleHorizontal));
}

bool isLetter(const Key& key, char upper) {
  return key.code == KeyCode::Char && (key.ch == static_cast<char32_t>(upper) ||
                                       key.ch == static_cast<char32_t>(upper - 'A' + 'a'));
}

// Asks for the basis until W or V is struck; any other key asks again.
void askMixtureBasis(SizingCase& c, Console& con) {
  for (;;) {
    con.locate(kPromptRow, kPromptColumn);
    con.printText(kBasisQuestion);
    printHighlighted(con, kBlinkingMark, kLightGrey + kBlink, kBlack);
    con.newLine();
    const Key key = con.waitKey();
    if (isLetter(key, 'W')) {
      c.mixture.mixtureBasis = kWeightBasis;
      break;
    }
    if (isLetter(key, 'V')) {
      c.mixture.mixtureBasis = kVolumeBasis;
      break;
    }
  }
  showBasisLabel(c, con);
}

// The composition screen as it opens: the grid, the rules, and either the basis
// question (no percentage typed yet) or the mixture as it stands.
void drawCompositionScreen(SizingCase& c, Console& con) {
  con.setNormalColours();
  con.clearScreen();
  con.locate(kTitleRow, kTitleColumn);
  con.printText(kTitle);
  if (!c.mixture.mixtureBasis.empty()) showBasisLabel(c, con);
  drawDoubleRule(con, kTopRuleRow);
  showGasGrid(con);
  const float total = mixTotal(c);
  drawDoubleRule(con, kBottomRuleRow);
  // A mixture without a basis cannot be shown or converted: ask for one.
  if (total == 0.0f || c.mixture.mixtureBasis.empty()) askMixtureBasis(c, con);
  if (total != 0.0f) {
    for (int gas = 1; gas <= kGasCount; ++gas) {
      if (c.mixture.mixPercent[gas] > 0.0f) {
        showGridEntry(con, gas, true);
        showPercent(c, con, gas);
      }
    }
    showMixTotals(con, total);
  }
  drawDoubleRule(con, kBottomRuleRow);
}

// Asks for one gas's percentage until it is accepted; a total above 100 is
// refused with a message and the gas set back to 0.
void askGasPercent(SizingCase& c, Console& con, int gas) {
  const std::string prompt =
      "Enter " + std::string(gasTable()[gas].name) + " " + c.mixture.mixtureBasis + " Percent   ";
  for (;;) {
    con.locate(kPromptRow, kPromptColumn);
    con.printText(prompt);
    const double percent = leadingNumber(con.lineInput());
    if (percent < 0 || percent > 100) continue;  // asked again without a message
    const Answer<float> accepted = acceptGasPercent(percent, c.mixture, gas);
    if (!accepted.isOk()) {
      c.mixture.mixEnteredPercent[gas] = 0;
      con.locate(kHintRow, kPromptColumn);
      con.printReverse(kTotalTooHigh);
      blankPercentField(con, gas);
      showMixTotals(con, mixTotal(c));
      continue;
    }
    c.mixture.mixEnteredPercent[gas] = accepted.value();
    blankPercentField(con, gas);
    showPercent(c, con, gas);
    showMixTotals(con, mixTotal(c));
    return;
  }
}

// Selection and entry until the user confirms a complete mixture with "0".
void editMixture(SizingCase& c, Console& con) {
  for (;;) {
    con.locate(kPromptRow, kPromptColumn);
    con.printText(kSelectPrompt);
    con.locate(kHintRow, kPromptColumn);
    con.printText(kSelectHint);
    con.locate(kPromptRow, kSelectionInputColumn);
    const std::string answer = con.lineInput();
    if (answer == "0" && mixtureIsComplete(c.mixture)) return;
    const double number = leadingNumber(answer);
    if (number < 1 || number > kGasCount) continue;
    const int gas = static_cast<int>(wholePart(number));
    showGridEntry(con, gas, true);
    askGasPercent(c, con, gas);
  }
}

void drawSingleRule(Console& con) {
  con.locateColumn(kRuleColumn);
  con.printText(std::string(kSingleRuleLength, glyph::kLightHorizontal));
  con.newLine();
}

// The composition table; long tables scroll the page up line by line.
void showMixComposition(const SizingCase& c, Console& con) {
  con.locate(kHeadingRow, kNameColumn);
  con.printText("GAS COMPOSITION:");
  con.locateColumn(kVolumeHeadingColumn);
  con.printText("VOL %");
  con.locateColumn(kWeightHeadingColumn);
  con.printText("WEIGHT %");
  con.newLine();
  drawSingleRule(con);
  for (int gas = 1; gas <= kGasCount; ++gas) {
    if (c.mixture.mixPercent[gas] == 0.0f) continue;
    con.locateColumn(kNameColumn);
    con.printText(gasTable()[gas].name);
    con.locateColumn(kVolumeColumn);
    con.printUsing(kPercentMask, c.mixture.mixPercent[gas]);
    con.locateColumn(kWeightColumn);
    con.printUsing(kPercentMask, c.mixture.mixWeightPercent[gas]);
    con.newLine();
  }
  drawSingleRule(con);
}

void printPropertyLine(Console& con, std::string_view label) {
  con.locateColumn(kPropertyColumn);
  con.printText(label);
}

std::string_view failureText(MixtureStatus status) {
  for (const FailureMessage& message : kFailureMessages) {
    if (message.status == status) return message.text;
  }
  return kFailureMessages.front().text;
}

enum class ResultsChoice { NewMixture, Continue, OtherBasis };

// The results page. A mixture whose Z or density cannot be computed is shown
// with the reason; 'B' then leaves for another density basis and any other key
// goes back to the composition.
ResultsChoice showResultsPage(SizingCase& c, Console& con) {
  con.setNormalColours();
  con.clearScreen();
  showMixComposition(c, con);
  const MixtureResult result = mixtureProperties(c);
  con.newLine();
  printPropertyLine(con, "Average Molecular Weight = ");
  con.printNumber(result.molecularWeight);
  con.newLine();
  if (result.status != MixtureStatus::kComputed) {
    con.locateColumn(kPropertyColumn);
    con.printReverse(failureText(result.status));
    con.newLine();
    con.locateColumn(kPropertyColumn);
    con.printReverse(kDensityNotSet);
    con.newLine();
    con.newLine();
    printPropertyLine(con, kOtherBasisChoice);
    con.newLine();
    printPropertyLine(con, kBackToMixture);
    con.newLine();
    return isLetter(con.waitKey(), 'B') ? ResultsChoice::OtherBasis : ResultsChoice::NewMixture;
  }
  printPropertyLine(con, "Compressibility Factor Z = ");
  con.printNumber(c.compressibilityZ);
  con.newLine();
  printPropertyLine(con, "Density = ");
  con.printNumber(c.densityLbFt3);
  con.printText(" Lb./Cu.Ft.");
  con.newLine();
  con.newLine();
  printPropertyLine(con, "FOR NEW GAS MIXTURE STRIKE 'N'");
  con.newLine();
  printPropertyLine(con, "OR ANY OTHER KEY TO CONTINUE-- ");
  con.newLine();
  return isLetter(con.waitKey(), 'N') ? ResultsChoice::NewMixture : ResultsChoice::Continue;
}

}  // namespace

MixScreenExit mixGasScreen(SizingCase& c, Console& con) {
  for (;;) {
    drawCompositionScreen(c, con);
    editMixture(c, con);
    convertMixture(c);
    switch (showResultsPage(c, con)) {
      case ResultsChoice::Continue: return MixScreenExit::kDensitySet;
      case ResultsChoice::OtherBasis: return MixScreenExit::kOtherBasis;
      case ResultsChoice::NewMixture: break;
    }
  }
}

}  // namespace orifice
