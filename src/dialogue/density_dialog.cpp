// The flowing-density dialog: typed, from molecular weight or base density with
// Z by the ideal gas law, from the steam correlation, or from a gas mixture.
#include "dialogue/density_dialog.h"

#include <string>

#include "units/units.h"

#include <array>
#include <span>
#include <string_view>

#include "gas/flowing_density.h"
#include "rules/acceptance.h"
#include "text/numbers.h"
#include "dialogue/mix_screen.h"

namespace orifice {

namespace {

// Message rows: dialog messages on row 22, the basis menu's on row 23.
constexpr int kDialogMessageRow = 22;
constexpr int kMenuMessageRow = 23;

constexpr std::string_view kIllegalValue = refusal::kIllegalValueDashes;
constexpr std::string_view kChooseOption = "CHOOSE 1 OR 2";
constexpr std::string_view kChooseBasis = "CHOOSE 1, 2, 3, OR 4";
// A computed density that is not a positive finite number (no positive absolute
// pressure or temperature, or a molecular weight too large for the arithmetic),
// and a mixture left without a density for another basis.
constexpr std::string_view kNotComputable = refusal::kDensityNotComputable;

// One question: its text lines and where the line input starts.
struct Prompt {
  std::span<const PlacedText> lines;
  int inputRow;
  int inputColumn;
};

constexpr std::array kOptionMenuLines{
    PlacedText{12, 20, "CHOOSE FLOWING DENSITY OPTION--"},
    PlacedText{14, 25, "1.  INPUT DENSITY VALUE LB/CF"},
    PlacedText{15, 25, "2.  COMPUTER DENSITY CALCULATE"},
};
constexpr std::array kBasisMenuLines{
    PlacedText{6, 20, "TO CALCULATE FLOWING DENSITY, YOU"},
    PlacedText{7, 20, "MUST SELECT BASIS:"},
    PlacedText{10, 20, "   1.  AVERAGE MOLECULAR WT. 'MW' &"},
    PlacedText{11, 20, "       COMPRESSIBILITY RATIO 'Z'"},
    PlacedText{13, 20, "   2.  BASE DENSITY LB/CF AT STD. COND."},
    PlacedText{14, 20, "       & COMPRESSIBILITY RATIO 'Z'"},
    PlacedText{16, 20, "   3.  ENTER DENSITY DIRECTLY"},
    PlacedText{18, 20, "   4.  USE MIX-GAS SUBPROGRAM"},
    PlacedText{20, 20, "PLEASE CHOOSE OPTION 1, 2, 3, OR 4"},
};
constexpr std::array kDirectDensityLines{
    PlacedText{12, 20, "INPUT FLOWING DENSITY  LB/CF"},
};
constexpr std::array kStandardFlowMwLines{
    PlacedText{12, 20, "INPUT AVERAGE MOLECULAR WEIGHT"},
    PlacedText{13, 20, "  (AIR = 28.964, HYDROGEN = 2.016, ETC.)"},
};
constexpr std::array kBasisMolecularWeightLines{
    PlacedText{12, 20, "INPUT AVG. MOLECULAR WEIGHT"},
    PlacedText{13, 25, "(AIR = 28.964, METHANE = 16.04, ETC)"},
};
constexpr std::array kBaseDensityLines{
    PlacedText{12, 20, "INPUT BASE DENSITY #/CF"},
    PlacedText{13, 20, "  (BASE IS 60 DEG. F & 14.7 PSIA,"},
    PlacedText{14, 20, "   AIR = 0.0764 , ETC.)"},
};
constexpr std::array kCompressibilityLines{
    PlacedText{12, 20, "INPUT COMPRESSIBILITY RATIO AT"},
    PlacedText{13, 20, "   FLOWING CONDITIONS."},
    PlacedText{14, 20, "   (PERFECT GASES = 1.0)"},
};

constexpr Prompt kOptionMenu{kOptionMenuLines, 16, 20};
constexpr Prompt kBasisMenu{kBasisMenuLines, 21, 20};
constexpr Prompt kDirectDensity{kDirectDensityLines, 14, 20};
constexpr Prompt kStandardFlowMw{kStandardFlowMwLines, 15, 20};
constexpr Prompt kBasisMolecularWeight{kBasisMolecularWeightLines, 15, 20};
constexpr Prompt kBaseDensity{kBaseDensityLines, 16, 20};
constexpr Prompt kCompressibility{kCompressibilityLines, 16, 20};

// The steps of the dialog; each runs one question and names the next step.
enum class Step {
  OptionMenu,        // A: typed or computed density
  Basis,             // B: steam correlation, or the basis menu for gases and vapors
  DirectDensity,     // D: typed density
  StandardFlowMw,    // D2: molecular weight for SCFH / SCFD flow after a typed density
  BasisMolecularWeight,  // M
  BaseDensity,       // E
  Compressibility,   // Z, then the gas law
  ReturnClearing,    // clear the screen and return
  ReturnAsIs,        // return, leaving the mixture screen as it is
};

// Writes the question's lines, each ending its line, and reads the answer at the
// input position. Rows between the lines are left as they are.
std::string askLine(Console& con, const Prompt& prompt) {
  printPlacedLines(con, prompt.lines);
  con.locate(prompt.inputRow, prompt.inputColumn);
  return con.lineInput();
}
double ask(Console& con, const Prompt& prompt) { return leadingNumber(askLine(con, prompt)); }

// A message in reverse video at column 1 of the row; it stays while the question is asked again.
void showMessage(Console& con, int row, std::string_view message) {
  con.locate(row, 1);
  con.printReverse(message);
  con.blankEarlierMessageTail();
}

// Blanks rows `row` to 23 and leaves the cursor at (row, 1).
void clearRowsFrom(Console& con, int row) {
  con.locate(row, 1);
  con.clearToBottom();
}

// A computed density the rest of the program can use: positive (0 means "not entered") and finite.
bool usableDensity(float densityLbFt3) { return acceptComputedDensity(densityLbFt3).isOk(); }

Step optionMenu(Console& con) {
  for (;;) {
    const double v = ask(con, kOptionMenu);
    if (v < 1 || v > 2) {
      showMessage(con, kDialogMessageRow, kChooseOption);
      continue;
    }
    if (v == 1) {
      clearRowsFrom(con, 12);
      return Step::DirectDensity;
    }
    clearRowsFrom(con, 6);
    return Step::Basis;
  }
}

Step basis(SizingCase& c, Console& con) {
  for (;;) {
    if (isSteam(c)) {
      const float densityLbFt3 = flowingDensityLbFt3(c, DensityBasis::kSteam, 0, 0);
      if (!usableDensity(densityLbFt3)) {
        // Back to the typed-or-computed choice; row 23 keeps clear of that menu's own message.
        clearRowsFrom(con, 12);
        showMessage(con, kMenuMessageRow, kNotComputable);
        return Step::OptionMenu;
      }
      c.densityLbFt3 = densityLbFt3;
      c.densityBasis = DensityBasis::kSteam;
      return Step::ReturnClearing;
    }
    const double v = ask(con, kBasisMenu);
    if (v < 1 || v > 4) {
      showMessage(con, kMenuMessageRow, kChooseBasis);
      continue;
    }
    if (v == 4) {
      if (mixGasScreen(c, con) == MixScreenExit::kDensitySet) {
        c.densityBasis = DensityBasis::kMixture;
        return Step::ReturnAsIs;
      }
      // No mixture computes at these flowing conditions and the user asked for
      // another basis: the menu again on a cleared screen, the density not set.
      con.clearScreen();
      showMessage(con, kDialogMessageRow, kNotComputable);
      continue;
    }
    clearRowsFrom(con, 6);
    switch (static_cast<int>(wholePart(v))) {
      case 3:
        con.locate(12, 1);
        return Step::DirectDensity;
      case 2:
        c.densityBasis = DensityBasis::kBaseZ;
        return Step::BaseDensity;
      default:
        c.densityBasis = DensityBasis::kMwZ;
        return Step::BasisMolecularWeight;
    }
  }
}

Step directDensity(SizingCase& c, Console& con) {
  for (;;) {
    c.molecularWeight = 0;
    c.compressibilityZ = 0;
    // A density typed with KG/M3 after it is taken in kg/m3; other words are refused.
    const UnitAnswer typed = readAnswerWithUnit(askLine(con, kDirectDensity), Unit::kLbFt3);
    if (typed.outcome == UnitWordOutcome::kRefused) {
      showMessage(con, kDialogMessageRow, refusedUnitMessage(Unit::kLbFt3));
      con.locate(12, 1);
      continue;
    }
    const Answer<float> densityLbFt3 = acceptTypedDensity(typed.inQuestionUnit);
    if (!densityLbFt3.isOk()) {
      showMessage(con, kDialogMessageRow, kIllegalValue);
      con.locate(12, 1);
      continue;
    }
    c.densityLbFt3 = densityLbFt3.value();
    c.densityBasis = DensityBasis::kTyped;
    c.given.density = GivenValue{typed.typed, typed.typedUnit, c.densityLbFt3};
    if (startsWith(c.flowUnits, 'S') && isGasOrVapor(c)) {
      clearRowsFrom(con, 12);
      return Step::StandardFlowMw;
    }
    return Step::ReturnClearing;
  }
}

// Molecular weight of steps D2 and M, or the base density of step E: each sets the other.
bool storeMolecularWeight(SizingCase& c, const Answer<MolecularWeightValues>& answer) {
  if (!answer.isOk()) return false;
  c.molecularWeight = answer.value().molecularWeight;
  c.baseDensity = answer.value().baseDensity;
  return true;
}

Step standardFlowMw(SizingCase& c, Console& con) {
  while (!storeMolecularWeight(c, acceptMolecularWeight(ask(con, kStandardFlowMw)))) {
    showMessage(con, kDialogMessageRow, kIllegalValue);
  }
  return Step::ReturnClearing;
}

Step basisMolecularWeight(SizingCase& c, Console& con) {
  while (!storeMolecularWeight(c, acceptMolecularWeight(ask(con, kBasisMolecularWeight)))) {
    showMessage(con, kDialogMessageRow, kIllegalValue);
  }
  clearRowsFrom(con, 12);
  return Step::Compressibility;
}

Step baseDensity(SizingCase& c, Console& con) {
  for (;;) {
    if (!storeMolecularWeight(c, acceptBaseDensity(ask(con, kBaseDensity)))) {
      showMessage(con, kDialogMessageRow, kIllegalValue);
      continue;
    }
    clearRowsFrom(con, 12);
    return Step::Compressibility;
  }
}

Step compressibility(SizingCase& c, Console& con) {
  for (;;) {
    const Answer<float> compressibilityZ = acceptCompressibility(ask(con, kCompressibility));
    if (!compressibilityZ.isOk()) {
      showMessage(con, kDialogMessageRow, kIllegalValue);
      continue;
    }
    const float z = compressibilityZ.value();
    const float densityLbFt3 = flowingDensityLbFt3(c, c.densityBasis, c.molecularWeight, z);
    if (!usableDensity(densityLbFt3)) {
      // No Z helps here: back to the basis menu, where another basis or a typed density can be chosen.
      clearRowsFrom(con, 6);
      showMessage(con, kDialogMessageRow, kNotComputable);
      return Step::Basis;
    }
    c.compressibilityZ = z;
    c.densityLbFt3 = densityLbFt3;
    return Step::ReturnClearing;
  }
}

}  // namespace

void askDensity(SizingCase& c, Console& con) {
  Step step = isLiquid(c) ? Step::DirectDensity : Step::OptionMenu;
  for (;;) {
    switch (step) {
      case Step::OptionMenu: step = optionMenu(con); break;
      case Step::Basis: step = basis(c, con); break;
      case Step::DirectDensity: step = directDensity(c, con); break;
      case Step::StandardFlowMw: step = standardFlowMw(c, con); break;
      case Step::BasisMolecularWeight: step = basisMolecularWeight(c, con); break;
      case Step::BaseDensity: step = baseDensity(c, con); break;
      case Step::Compressibility: step = compressibility(c, con); break;
      case Step::ReturnClearing:
        con.clearScreen();
        return;
      case Step::ReturnAsIs:
        return;
    }
  }
}

}  // namespace orifice
