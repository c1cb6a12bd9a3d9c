/*
 * Runs a session as a loop of states: the menus set the option and method in the case, the dialogs
 * of the chosen option fill in the rest, and then review, calculation and results follow one
 * another. The case lives in the MainDialogue object and is passed by reference to each step, so a
 * later pass starts from the values already typed. The step functions write at fixed rows of one
 * shared console, which is why the order of drawing matters. After the results, the user's answer
 * leads back to the review or, on a restart, to the option menu. The loop has no exit of its own:
 * a SessionEnded exception ends it.
 */
#include "dialogue/main_dialogue.h"

#include <array>
#include <string>
#include <string_view>

#include "dialogue/fluid_dialogs.h"
#include "dialogue/pipe_dialogs.h"
#include "text/numbers.h"
#include "text/program_version.h"
#include "dialogue/calc_screen.h"
#include "dialogue/results_screen.h"
#include "dialogue/review_screen.h"
#include "dialogue/density_dialog.h"
#include "dialogue/iso_line.h"
#include "dialogue/print_sheet.h"

namespace orifice {
namespace {

// Menus and dialogs start here; the option and method labels on rows 1 and 2 stand above it and
// stay visible during input.
constexpr int kWorkingAreaRow = 12;
constexpr int kMenuColumn = 20;
constexpr int kMessageRow = 23;

// Indexed by option - 1, so the order must follow the CalcOption values.
constexpr std::array<std::string_view, 3> kOptionLabels{"ORIFICE BORE SIZE", "MAX FLOW RATE",
                                                        "DIFF. PRESSURE"};
constexpr std::array<std::string_view, 2> kMethodLabels{"SPINK UNIVERSAL CALCULATION",
                                                        "ISO/ASME (MILLER `Sm' METHOD)"};

constexpr std::array<std::string_view, 8> kDisclaimer{
    "TALVERN ENGINEERING,INC., OR ANY DEALER DISTRIBUTING THIS",
    "PRODUCT, MAKES NO WARRANTY, EITHER EXPRESS OR IMPLIED,",
    "OF ANY KIND WITH RESPECT TO THIS PROGRAM AND WILL NOT BE",
    "LIABLE FOR DAMAGES OF WHATEVER KIND, INCLUDING CONSEQUENTIAL",
    "DAMAGES, RESULTING FROM THE USE OR MISUSE OF THIS PROGRAM.",
    "TALVERN ENGINEERING, INC., RESERVES THE RIGHT TO MAKE",
    "CORRECTIONS OR IMPROVEMENTS TO THIS SOFTWARE AT ANY",
    "TIME WITHOUT NOTICE.",
};

using Dialog = void (*)(SizingCase&, Console&);
// The length of the longest sequence. Options 1 and 3 use all 17 steps; option 2 has 16 dialogs
// and fills up with a null entry.
constexpr int kInputSteps = 17;

// The input sequence of each option: one dialog per step, or none (the working
// area is only cleared). Pressure comes before temperature so that the steam
// check of the temperature can use it.
constexpr std::array<std::array<Dialog, kInputSteps>, 3> kInputSequences{{
    {askFluidType, askFluidName, askTagNumber, askPressure, askTemperature, askViscosity,
     askHeatRatio, askFlowUnits, askMaxFlow, askNormalFlow, askPipeSize, askPipeSchedule, askPipeId,
     askPlateMaterial, askTapLocation, askMaxDiff, askDensity},
    {askFluidType, askFluidName, askTagNumber, askPressure, askTemperature, askViscosity,
     askHeatRatio, askFlowUnits, askPipeSize, askPipeSchedule, askPipeId, askBoreSize,
     askPlateMaterial, askTapLocation, askMaxDiff, askDensity, nullptr},
    {askFluidType, askFluidName, askTagNumber, askPressure, askTemperature, askViscosity,
     askHeatRatio, askFlowUnits, askMaxFlow, askNormalFlow, askPipeSize, askPipeSchedule, askPipeId,
     askBoreSize, askPlateMaterial, askTapLocation, askDensity},
}};

// The count must not be negative: the cast would turn it into a huge size and the string
// constructor would throw.
std::string repeated(char ch, int count) { return std::string(static_cast<std::size_t>(count), ch); }

// A double-line box row: left corner, fill, right corner (or the walls around a text).
std::string boxRow(char left, std::string_view middle, char right) {
  std::string row(1, left);
  row += middle;
  row += right;
  return row;
}

// A double-line box around a one-line text, its top-left corner at (row, column).
void doubleLineBox(Console& con, int row, int column, std::string_view text) {
  // The rule is as long as the text, so the corners line up with the walls: a text of 9 characters
  // gives a box 11 columns wide and 3 rows high.
  const std::string rule = repeated(glyph::kDoubleHorizontal, static_cast<int>(text.size()));
  con.locate(row, column);
  con.printText(boxRow(glyph::kDoubleDownRight, rule, glyph::kDoubleDownLeft));
  con.locate(row + 1, column);
  con.printText(boxRow(glyph::kDoubleVertical, text, glyph::kDoubleVertical));
  con.locate(row + 2, column);
  con.printText(boxRow(glyph::kDoubleUpRight, rule, glyph::kDoubleUpLeft));
}

// Any key goes on; Ctrl+C quits here as at every question.
void waitAnyKeyOrQuit(Console& con) {
  if (con.waitKey().code == KeyCode::Break) throw SessionEnded{KeyCode::Break};
}

void titleScreen(Console& con) {
  con.locate(5, 3);
  con.printText(repeated(glyph::kDarkShade, 76));
  con.newLine();
  // The side walls, 4 columns each at 3 to 6 and 75 to 78, meet the ends of the 76-column bands on
  // rows 5 and 19.
  for (int row = 6; row <= 18; ++row) {
    con.locate(row, 3);
    con.printText(repeated(glyph::kDarkShade, 4));
    con.locate(row, 75);
    con.printText(repeated(glyph::kDarkShade, 4));
    con.newLine();
  }
  con.locate(19, 3);
  con.printText(repeated(glyph::kDarkShade, 76));
  doubleLineBox(con, 7, 35, " ORIFICE ");
  con.locate(11, 19);
  con.printText(" COPYRIGHT (C) TALVERN ENGINEERING, INC. ");
  con.locate(13, 28);
  con.printText(" VERSION " + std::string(kProgramVersion));
  con.locate(15, 28);
  con.printText(" PRESS ANY KEY TO CONTINUE ");
  waitAnyKeyOrQuit(con);
}

void disclaimerScreen(Console& con) {
  con.clearScreen();
  doubleLineBox(con, 7, 28, " NOTICE OF DISCLAIMER ");
  // The eight lines take rows 10 to 17, between the box on rows 7 to 9 and the prompt on row 19.
  int row = 10;
  for (std::string_view line : kDisclaimer) {
    con.locate(row++, 10);
    con.printText(line);
  }
  con.locate(19, 25);
  con.printText("PRESS ANY KEY TO CONTINUE--");
  waitAnyKeyOrQuit(con);
}

void startUp(Console& con) {
  con.setNormalColours();
  con.clearScreen();
  con.setColour(kBlack, kCyan, kBrown);
  titleScreen(con);
  disclaimerScreen(con);
  con.setColour(kLightGrey, kBlack, kBlack);
  con.clearScreen();
}

// Asks until 1, 2 or 3 is typed; writes the option's status label.
void optionMenu(SizingCase& c, Console& con) {
  for (;;) {
    con.locateRow(kWorkingAreaRow);
    con.tab(kMenuColumn);
    con.printText("PLEASE CHOOSE CALCULATION OPTION--");
    con.newLine();
    con.newLine();
    con.locate(14, 25);
    con.printText("1.  CALCULATE ORIFICE BORE (FLOW ");
    con.locate(15, 30);
    con.printText("AND D/P IS KNOWN)");
    con.locate(17, 25);
    con.printText("2.  CALCULATE MAXIMUM FLOW (BORE   ");
    con.locate(18, 30);
    con.printText("SIZE AND D/P KNOWN)");
    con.locate(20, 25);
    con.printText("3.  CALCULATE DIFF. PRESSURE (BORE");
    con.locate(21, 30);
    con.printText("SIZE AND FLOW KNOWN)");
    con.locate(22, kMenuColumn);
    // The answer is stored before it is checked, so a refused number stays in the case until the
    // next answer replaces it.
    c.option = menuChoice(wholePart(leadingNumber(con.lineInput())));
    // This range check protects the table lookups by option - 1, here and later in inputSequence.
    if (c.option >= CalcOption::kBoreSize && c.option <= CalcOption::kDiffPressure) {
      con.locateRow(1);
      con.printReverse("CALC.:");
      con.locate(1, 10);
      con.printText(kOptionLabels[c.option - 1]);
      con.newLine();
      return;
    }
    con.locateRow(kMessageRow);
    con.printReverse("CHOOSE 1,2, OR 3 PLEASE");
    con.newLine();
  }
}

// The menu from its heading on; asks until 1 or 2 is typed. Returns true when
// the case has no pipe diameter yet, so the input sequence must follow.
bool methodMenuFromHeading(SizingCase& c, Console& con) {
  for (;;) {
    // Sets a column but no row: the caller must already have put the cursor on the heading's row.
    con.tab(kMenuColumn);
    con.printText("PLEASE CHOOSE CALCULATION METHOD--    ");
    con.newLine();
    con.newLine();
    con.locate(14, 25);
    con.printText("1.  SPINK UNIVERSAL CALCULATION");
    con.locate(15, 25);
    con.printText("2.  ISO/ASME (MILLER `Sm' METHOD)");
    con.newLine();
    con.locate(17, kMenuColumn);
    c.method = menuChoice(wholePart(leadingNumber(con.lineInput())));
    if (c.method == CalcMethod::kSpink || c.method == CalcMethod::kMiller) {
      // A pipe diameter above 0 means the data are already there, so the label on row 2 is left
      // alone and the caller can go straight to the review.
      if (c.pipeIdIn > 0) return false;
      con.locateRow(2);
      con.printReverse("METHOD:");
      con.locate(2, 10);
      con.printText(kMethodLabels[c.method - 1]);
      con.newLine();
      return true;
    }
    con.locateRow(kMessageRow);
    con.printReverse("CHOOSE 1 OR 2 PLEASE");
    con.newLine();
    // The loop starts with a tab on the current row, so the cursor has to leave the message row
    // before the heading is printed again.
    con.locateRow(kWorkingAreaRow);
  }
}

void inputSequence(SizingCase& c, Console& con) {
  // The option must be 1 to 3 by now; it is used as an index without a further check.
  for (Dialog dialog : kInputSequences[c.option - 1]) {
    con.locateRow(kWorkingAreaRow);
    con.clearToBottom();
    if (dialog) dialog(c, con);
  }
}

enum class PostResultChoice { ChangeData, Restart, Print };

constexpr int kNoticeRow = 24;
constexpr int kMenuRow = 23;
constexpr int kPostResultMenuColumn = 4;
constexpr std::string_view kPostResultMenu = "'0'=CHANGE THIS DATA   '1'=RESTART PROGRAM   '2'=PRINT CALC. SHEET";
// The 66 characters of the menu start in column 4 and so end in column 69.
constexpr int kMenuEndColumn = kPostResultMenuColumn + static_cast<int>(kPostResultMenu.size()) - 1;  // its line input follows

// A message on row 24 scrolls up with the screen when the menu's answer runs
// past row 24 or is refused with "?Redo from start". Whatever of it is left in
// rows 1 to 23 is blanked, so that they show what they show without it. The
// menu's own row, unique on the screen and untouched by the answer up to its
// last column, tells how far the screen scrolled (up to 22 rows).
void blankScrolledNotice(Console& con, const ScreenState& before, std::string_view notice) {
  if (notice.empty()) return;
  // Compares whole cells, colours included, from column 1 to the end of the menu; what lies beyond
  // may have been changed by the typed answer.
  const auto sameCells = [&](int row, int beforeRow) {
    for (int column = 1; column <= kMenuEndColumn; ++column) {
      if (!(con.screen().at(row, column) == before.at(beforeRow, column))) return false;
    }
    return true;
  };
  // Starts at 1 because without scrolling the notice is still in its own row. If the menu row is
  // not found again, nothing is blanked.
  for (int scrolled = 1; scrolled < kMenuRow; ++scrolled) {
    if (!sameCells(kMenuRow - scrolled, kMenuRow)) continue;
    // The notice moved up as far as the menu did: a menu found on row 21 means 2 rows of
    // scrolling, so the notice is now on row 22.
    const int row = kNoticeRow - scrolled;
    const int cursorRow = con.cursorRow();
    const int cursorColumn = con.cursorColumn();
    const int foreground = con.foreground();
    const int background = con.background();
    con.setNormalColours();
    for (std::size_t i = 0; i < notice.size(); ++i) {
      const int column = static_cast<int>(i) + 1;
      const Cell& cell = con.screen().at(row, column);
      // Blanks a cell only if it still holds the notice's character in reverse video, so text
      // written over the notice since then is kept.
      if (cell == Cell{static_cast<unsigned char>(notice[i]), kBlack, kLightGrey}) {
        con.locate(row, column);
        con.printText(" ");
      }
    }
    // Colours and cursor go back to what the line input left, so the blanking has no other effect
    // on the screen.
    con.setColour(foreground, background);
    con.locate(cursorRow, cursorColumn);
    return;
  }
}

PostResultChoice postResultMenu(Console& con, std::string_view notice) {
  for (;;) {
    con.locate(kMenuRow, kPostResultMenuColumn);
    con.printReverse(kPostResultMenu);
    con.setNormalColours();
    // A copy taken with the menu drawn and before the input, since typing the answer may scroll
    // the screen.
    const ScreenState before = con.screen();
    const std::string answer = con.lineInput();
    blankScrolledNotice(con, before, notice);
    const double v = leadingNumber(answer);
    // Numbers above 2 ask again. Everything else that is not exactly 1 or 2 means change the data:
    // 0, but also 1.5 or a negative number, as no whole part is taken here.
    if (v > 2) continue;
    if (v == 1) return PostResultChoice::Restart;
    if (v == 2) return PostResultChoice::Print;
    return PostResultChoice::ChangeData;
  }
}

void restartCase(SizingCase& c, Console& con) {
  clearForRestart(c);
  con.clearScreen();
}

}  // namespace

// The result is dropped because the review screen, not the state loop, decides what comes next.
// The cursor must be on the heading's row at the call.
void methodMenu(SizingCase& c, Console& con) { methodMenuFromHeading(c, con); }

// Has to be called before run(), which looks at opened_ once, right after the start-up screens.
void MainDialogue::open(const SizingCase& c) {
  case_ = c;
  opened_ = true;
}

bool MainDialogue::recordCase(const CaseResult& computed) {
  // Cleared first, so that the message of an earlier case cannot reach the menu of this one.
  notSaved_.clear();
  if (recorder_ == nullptr) return true;
  const Status recorded = recorder_->record(computed, con_.localTime());
  if (recorded.isOk()) return true;
  // The prefix takes 16 columns, which leaves 63 of the 79 for the recorder's own message. The cut
  // text is kept because the post-result menu needs exactly what was printed to find it again.
  notSaved_ = (std::string(kCaseNotSaved) + recorded.message()).substr(0, kScreenColumns - 1);
  const int row = con_.cursorRow();
  const int column = con_.cursorColumn();
  con_.locate(kNoticeRow, 1);
  con_.printReverse(notSaved_);
  con_.setNormalColours();
  con_.locate(row, column);
  return false;
}

void MainDialogue::run() {
  enum class State { OptionMenu, MethodMenu, InputSequence, ReviewFull, ReviewPrompt, Calculation };

  startUp(con_);
  State state = opened_ ? State::ReviewFull : State::OptionMenu;
  for (;;) {
    switch (state) {
      case State::OptionMenu:
        optionMenu(case_, con_);
        state = State::MethodMenu;
        break;
      case State::MethodMenu:
        con_.locateRow(kWorkingAreaRow);
        con_.clearToBottom();
        // A case that already has a pipe diameter skips the input dialogs.
        state = methodMenuFromHeading(case_, con_) ? State::InputSequence : State::ReviewFull;
        break;
      case State::InputSequence:
        inputSequence(case_, con_);
        state = State::ReviewFull;
        break;
      case State::ReviewFull:
      case State::ReviewPrompt:
        // Both review states share this call; only the entry differs, full or with the prompt
        // alone.
        reviewScreen(case_, con_, state == State::ReviewFull ? ReviewEntry::Full : ReviewEntry::PromptOnly);
        state = State::Calculation;
        break;
      case State::Calculation: {
        CaseResult computed;
        const CalcOutcome outcome = calcOnScreen(case_, con_, &computed);
        if (outcome == CalcOutcome::Stopped) {
          // A stopped calculation is neither shown nor recorded; the user returns to the review
          // prompt with the case still in place.
          state = State::ReviewPrompt;
          break;
        }
        showResults(case_, con_);
        // Must follow showResults, since both lines go on row 24 of that screen. They exclude each
        // other: the ISO line is written only when recordCase has left the row free.
        if (recordCase(computed)) showIsoCrossCheck(case_, computed.iso, con_);
        switch (postResultMenu(con_, notSaved_)) {
          case PostResultChoice::Restart:
            restartCase(case_, con_);
            state = State::OptionMenu;
            break;
          case PostResultChoice::Print:
            printCalcSheet(case_, con_, printer_);
            // The case is kept after printing, so the review shows it again, ready for changes.
            state = State::ReviewFull;
            break;
          case PostResultChoice::ChangeData:
            state = State::ReviewFull;
            break;
        }
        break;
      }
    }
  }
}

}  // namespace orifice
