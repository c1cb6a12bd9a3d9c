// Whole sessions through the main dialogue on the in-memory console.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "dialogue/main_dialogue.h"
#include "support/session.h"

namespace orifice {
namespace {

// A session of the whole program: keys in, screen, case and printed sheets out.
struct ProgramSession : test::ScreenReader {
  ProgramSession() : ScreenReader(con) {}
  MemoryBackend keys;
  Console con{keys};
  MemoryPrinterOutput printer;
  MainDialogue dialogue{con, printer};

  void lines(std::initializer_list<const char*> answers) {
    for (const char* a : answers) keys.typeLine(a);
  }
  // Runs until the scripted keys run out.
  void run() {
    try {
      dialogue.run();
    } catch (const SessionEnded& e) {
      EXPECT_EQ(e.cause, KeyCode::EndOfInput);
    }
  }
  const SizingCase& sizingCase() const { return dialogue.sizingCase(); }
};

// The answers of a Spink bore-size case for natural gas, from the fluid type to the density.
void naturalGasBoreCase(ProgramSession& p) {
  p.lines({"1",            // GAS
           "NATURAL GAS", "FE-101",
           "250",          // psig
           "100",          // deg F
           "0.012",        // cP
           "1.3",          // heat ratio
           "2",            // SCFH
           "150000", "120000",
           "4", "40", "4.026",
           "1",            // 304/316 SS
           "1",            // flange taps
           "100",          // inches of water
           "2", "1", "18", "0.98"});  // density computed from MW 18 and Z 0.98
}

TEST(StartUp, TitleScreenCharactersPositionsAndColours) {
  ProgramSession p;
  p.run();  // no keys: ends at the title screen's key wait
  SCOPED_TRACE(p.dump());
  EXPECT_EQ(p.row(5, 3, 76), std::string(76, '\xB2'));
  EXPECT_EQ(p.row(5, 1, 2), "  ");
  EXPECT_EQ(p.row(5, 79, 2), "  ");
  for (int r = 6; r <= 18; ++r) {
    EXPECT_EQ(p.row(r, 3, 4), std::string(4, '\xB2'));
    EXPECT_EQ(p.row(r, 75, 4), std::string(4, '\xB2'));
  }
  EXPECT_EQ(p.row(19, 3, 76), std::string(76, '\xB2'));
  EXPECT_EQ(p.row(7, 35, 11), "\xC9" + std::string(9, '\xCD') + "\xBB");
  EXPECT_EQ(p.row(8, 35, 11), "\xBA ORIFICE \xBA");
  EXPECT_EQ(p.row(9, 35, 11), "\xC8" + std::string(9, '\xCD') + "\xBC");
  EXPECT_NE(p.row(11, 19, 40).find("TALVERN ENGINEERING, INC."), std::string::npos);
  EXPECT_EQ(p.row(13, 28, 13), " VERSION 3.01");
  EXPECT_EQ(p.row(15, 28, 27), " PRESS ANY KEY TO CONTINUE ");
  EXPECT_EQ(p.con.cursorRow(), 15);
  EXPECT_EQ(p.con.cursorColumn(), 55);
  // Written characters are black on cyan; the rest of the screen stays black.
  EXPECT_EQ(p.cell(5, 3), (Cell{0xB2, kBlack, kCyan}));
  EXPECT_EQ(p.cell(8, 36).bg, kCyan);
  EXPECT_EQ(p.cell(6, 10).bg, kBlack);
  EXPECT_EQ(p.cell(1, 1).bg, kBlack);
  EXPECT_EQ(p.con.screen().border, kBrown);
}

// Ctrl+C quits at the title and at the disclaimer at once, as at a question.
TEST(StartUp, CtrlCAtTheTitleOrTheDisclaimerQuits) {
  for (int anyKeysFirst : {0, 1}) {
    SCOPED_TRACE(anyKeysFirst == 0 ? "at the title" : "at the disclaimer");
    ProgramSession p;
    if (anyKeysFirst == 1) p.keys.push(Key::character(' '));
    p.keys.push(KeyCode::Break);
    p.keys.typeLine("1");  // would choose an option were the session still going
    KeyCode cause = KeyCode::Unknown;
    try {
      p.dialogue.run();
    } catch (const SessionEnded& e) {
      cause = e.cause;
    }
    EXPECT_EQ(cause, KeyCode::Break);
    const int promptRow = anyKeysFirst == 0 ? 15 : 19;
    EXPECT_NE(p.row(promptRow).find("PRESS ANY KEY TO CONTINUE"), std::string::npos) << p.dump();
  }
}

TEST(StartUp, DisclaimerFillsTheScreenInCyan) {
  ProgramSession p;
  p.keys.type("x");
  p.run();
  SCOPED_TRACE(p.dump());
  EXPECT_EQ(p.row(7, 28, 24), "\xC9" + std::string(22, '\xCD') + "\xBB");
  EXPECT_EQ(p.row(8, 28, 24), "\xBA NOTICE OF DISCLAIMER \xBA");
  EXPECT_EQ(p.row(10, 10, 57), "TALVERN ENGINEERING,INC., OR ANY DEALER DISTRIBUTING THIS");
  EXPECT_EQ(p.row(17, 10, 20), "TIME WITHOUT NOTICE.");
  EXPECT_EQ(p.row(19, 25, 27), "PRESS ANY KEY TO CONTINUE--");
  EXPECT_EQ(p.cell(1, 1).bg, kCyan);
  EXPECT_EQ(p.cell(24, 80).bg, kCyan);
}

TEST(StartUp, EveryDisclaimerLineAtColumn10) {
  const char* const lines[] = {
      "TALVERN ENGINEERING,INC., OR ANY DEALER DISTRIBUTING THIS",
      "PRODUCT, MAKES NO WARRANTY, EITHER EXPRESS OR IMPLIED,",
      "OF ANY KIND WITH RESPECT TO THIS PROGRAM AND WILL NOT BE",
      "LIABLE FOR DAMAGES OF WHATEVER KIND, INCLUDING CONSEQUENTIAL",
      "DAMAGES, RESULTING FROM THE USE OR MISUSE OF THIS PROGRAM.",
      "TALVERN ENGINEERING, INC., RESERVES THE RIGHT TO MAKE",
      "CORRECTIONS OR IMPROVEMENTS TO THIS SOFTWARE AT ANY",
      "TIME WITHOUT NOTICE.",
  };
  ProgramSession p;
  p.keys.type("x");
  p.run();
  SCOPED_TRACE(p.dump());
  int row = 10;
  for (const char* line : lines) {
    SCOPED_TRACE(row);
    EXPECT_EQ(p.row(row, 1, 9), std::string(9, ' '));
    EXPECT_EQ(p.trimmedRow(row).substr(9), line);
    ++row;
  }
  EXPECT_EQ(p.row(9, 28, 24), "\xC8" + std::string(22, '\xCD') + "\xBC");
  EXPECT_EQ(p.con.cursorRow(), 19);
  EXPECT_EQ(p.con.cursorColumn(), 52);
}

// The option menu as drawn after the disclaimer: every text at its place,
// trailing spaces included, in normal colours on a black screen.
TEST(OptionMenu, TextsAtTheirPlaces) {
  ProgramSession p;
  p.keys.type("xx");
  p.run();
  SCOPED_TRACE(p.dump());
  struct Expected {
    int row, column;
    const char* text;
  };
  const Expected texts[] = {
      {12, 20, "PLEASE CHOOSE CALCULATION OPTION--"},
      {14, 25, "1.  CALCULATE ORIFICE BORE (FLOW "},
      {15, 30, "AND D/P IS KNOWN)"},
      {17, 25, "2.  CALCULATE MAXIMUM FLOW (BORE   "},
      {18, 30, "SIZE AND D/P KNOWN)"},
      {20, 25, "3.  CALCULATE DIFF. PRESSURE (BORE"},
      {21, 30, "SIZE AND FLOW KNOWN)"},
      {22, 20, "? "},
  };
  for (const Expected& e : texts) {
    SCOPED_TRACE(e.text);
    const int length = static_cast<int>(std::string(e.text).size());
    EXPECT_EQ(p.row(e.row, e.column, length), e.text);
    EXPECT_EQ(p.row(e.row, 1, e.column - 1), std::string(static_cast<std::size_t>(e.column - 1), ' '));
  }
  for (int r : {13, 16, 19}) EXPECT_EQ(p.trimmedRow(r), "");
  EXPECT_EQ(p.cell(14, 25), (Cell{'1', kLightGrey, kBlack}));
  EXPECT_EQ(p.cell(25, 80).bg, kBlack);
  EXPECT_EQ(p.con.screen().border, kBlack);
  EXPECT_EQ(p.con.cursorRow(), 22);
  EXPECT_EQ(p.con.cursorColumn(), 22);
}

TEST(OptionMenu, WholePartSelectsAndOtherValuesAreRefused) {
  struct Case {
    const char* typed;
    int option;  // 0: refused
  };
  const Case cases[] = {{"2.9", 2}, {"1", 1}, {"3", 3}, {"-0.5", 0}, {"", 0}, {"0.99", 0},
                        {"4", 0},   {"ABC", 0}, {"1E12", 0}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.typed);
    ProgramSession p;
    p.keys.type("xx");
    p.lines({k.typed});
    p.run();
    SCOPED_TRACE(p.dump());
    if (k.option) {
      EXPECT_EQ(p.sizingCase().option, k.option);
      EXPECT_EQ(p.row(1, 1, 6), "CALC.:");
      EXPECT_EQ(p.cell(1, 1).bg, kLightGrey);
      EXPECT_EQ(p.row(12, 20, 38), "PLEASE CHOOSE CALCULATION METHOD--    ");
      EXPECT_EQ(p.row(14, 25, 31), "1.  SPINK UNIVERSAL CALCULATION");
      EXPECT_EQ(p.row(15, 25, 33), "2.  ISO/ASME (MILLER `Sm' METHOD)");
      EXPECT_EQ(p.row(17, 20, 2), "? ");
    } else {
      EXPECT_EQ(p.row(23, 1, 23), "CHOOSE 1,2, OR 3 PLEASE");
      EXPECT_EQ(p.cell(23, 1).fg, kBlack);
      EXPECT_EQ(p.cell(23, 1).bg, kLightGrey);
      EXPECT_EQ(p.row(12, 20, 34), "PLEASE CHOOSE CALCULATION OPTION--");
      EXPECT_EQ(p.row(22, 20, 2), "? ");
    }
  }
}

TEST(OptionMenu, LabelsOfTheChosenOptionAndMethod) {
  ProgramSession p;
  p.keys.type("xx");
  p.lines({"3", "7", "2"});
  p.run();
  SCOPED_TRACE(p.dump());
  EXPECT_EQ(p.trimmedRow(1).substr(0, 23), "CALC.:   DIFF. PRESSURE");
  EXPECT_EQ(p.trimmedRow(2), "METHOD:  ISO/ASME (MILLER `Sm' METHOD)");
  EXPECT_EQ(p.cell(2, 1).bg, kLightGrey);
  EXPECT_EQ(p.cell(2, 10).bg, kBlack);
  EXPECT_EQ(p.sizingCase().method, CalcMethod::kMiller);
}

TEST(MethodMenu, RefusalShowsItsMessage) {
  for (const char* typed : {"0", "", "3", "-0.5", "ABC"}) {
    SCOPED_TRACE(typed);
    ProgramSession p;
    p.keys.type("xx");
    p.lines({"1", typed});
    p.run();
    SCOPED_TRACE(p.dump());
    EXPECT_EQ(p.row(23, 1, 20), "CHOOSE 1 OR 2 PLEASE");
    EXPECT_EQ(p.cell(23, 1).bg, kLightGrey);
    EXPECT_EQ(p.cell(23, 21).bg, kBlack);
    EXPECT_EQ(p.row(12, 20, 34), "PLEASE CHOOSE CALCULATION METHOD--");
    EXPECT_EQ(p.row(17, 20, 2), "? ");
    EXPECT_EQ(p.row(2, 1, 7), "       ");
  }
}

TEST(MethodMenu, WholePartSelects) {
  ProgramSession p;
  p.keys.type("xx");
  p.lines({"1", "2.9"});
  p.run();
  SCOPED_TRACE(p.dump());
  EXPECT_EQ(p.sizingCase().method, CalcMethod::kMiller);
  EXPECT_EQ(p.trimmedRow(2), "METHOD:  ISO/ASME (MILLER `Sm' METHOD)");
  // The input sequence has begun with the fluid type.
  EXPECT_EQ(p.row(12, 20, 35), "PLEASE CHOOSE FLUID TYPE (1 THRU 4)");
}

TEST(WholeSession, SpinkBoreSizeForNaturalGasToTheResults) {
  ProgramSession p;
  p.keys.type("xx");
  p.lines({"1", "1"});
  naturalGasBoreCase(p);
  p.lines({"0"});  // compute
  p.run();
  SCOPED_TRACE(p.dump());
  const SizingCase& c = p.sizingCase();
  EXPECT_FLOAT_EQ(c.densityLbFt3, 0.8095f);
  EXPECT_FLOAT_EQ(c.massFlowLbHr, 7115.0f);
  EXPECT_GT(c.boreIn, 1.8f);
  EXPECT_LT(c.boreIn, 2.0f);
  EXPECT_EQ(p.row(1, 20, 16), "1.  Calc. Method");
  EXPECT_EQ(p.row(18, 5, 17), "Reynolds No. RD= ");
  EXPECT_EQ(p.row(21, 40, 23), "Orifice Bore (inches)= ");
  EXPECT_EQ(p.row(23, 4, 66), "'0'=CHANGE THIS DATA   '1'=RESTART PROGRAM   '2'=PRINT CALC. SHEET");
  EXPECT_EQ(p.row(23, 70, 2), "? ");
}

TEST(WholeSession, PostResultMenuChoices) {
  struct Case {
    const char* typed;
    bool reviewShown;  // the review screen drawn anew
    bool optionMenu;   // restarted
  };
  const Case cases[] = {{"0", true, false}, {"", true, false}, {"1.5", true, false},
                        {"-3", true, false}, {"1", false, true}, {"3", false, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.typed);
    ProgramSession p;
    p.keys.type("xx");
    p.lines({"1", "1"});
    naturalGasBoreCase(p);
    p.lines({"0", k.typed});
    p.run();
    SCOPED_TRACE(p.dump());
    EXPECT_EQ(p.row(1, 20, 25) == "CHECK YOUR INPUT VALUES--", k.reviewShown);
    EXPECT_EQ(p.row(12, 20, 34) == "PLEASE CHOOSE CALCULATION OPTION--", k.optionMenu);
    if (!k.reviewShown && !k.optionMenu) {
      // Asked again: the menu line is written once more at (23, 4).
      EXPECT_EQ(p.row(23, 4, 20), "'0'=CHANGE THIS DATA");
    }
  }
}

TEST(WholeSession, RestartClearsItsListAndRunsTheSequenceAgain) {
  ProgramSession p;
  p.keys.type("xx");
  p.lines({"1", "1"});
  naturalGasBoreCase(p);
  p.lines({"0", "1", "2", "1"});  // compute, restart, option 2, Spink
  p.run();
  SCOPED_TRACE(p.dump());
  const SizingCase& c = p.sizingCase();
  EXPECT_EQ(c.option, 2);
  for (float v : {c.densityLbFt3, c.boreIn, c.maxDiffInWc, c.nominalPipeSizeIn, c.maxFlow,
                  c.normalDiffInWc, c.normalFlow, c.beta, c.heatRatio, c.pipeIdIn, c.molecularWeight,
                  c.baseDensity, c.compressibilityZ, c.reynoldsCorrFc, c.dischargeCoeffC}) {
    EXPECT_EQ(v, 0.0f);
  }
  // Not on the list: kept until the new sequence overwrites them.
  EXPECT_EQ(c.fluidName, "NATURAL GAS");
  EXPECT_EQ(c.temperatureF, 100.0f);
  EXPECT_NE(c.reynoldsRd, 0.0f);
  // The new sequence started with the fluid type.
  EXPECT_EQ(p.trimmedRow(1), "CALC.:   MAX FLOW RATE");
}

TEST(WholeSession, PrintingGoesToThePrinterAndBackToTheReview) {
  ProgramSession p;
  p.keys.type("xx");
  p.lines({"1", "1"});
  naturalGasBoreCase(p);
  p.lines({"0", "2", "ACME PLANT"});
  p.keys.type("x");  // printer ready
  p.run();
  SCOPED_TRACE(p.dump());
  ASSERT_EQ(p.printer.sheets.size(), 1u);
  EXPECT_NE(p.printer.sheets[0].find("ACME PLANT"), std::string::npos);
  EXPECT_EQ(p.row(1, 20, 25), "CHECK YOUR INPUT VALUES--");
}

TEST(WholeSession, ReviewLineOneChangesTheMethodWithoutTheSequence) {
  ProgramSession p;
  p.keys.type("xx");
  p.lines({"1", "1"});
  naturalGasBoreCase(p);
  p.lines({"1", "2", "0"});  // line 1, Miller, compute
  p.run();
  SCOPED_TRACE(p.dump());
  EXPECT_EQ(p.sizingCase().method, CalcMethod::kMiller);
  EXPECT_EQ(p.row(18, 40, 17), "Sizing Index Sm= ");
  EXPECT_EQ(p.row(19, 5, 19), "Discharge Coef. C= ");
}

TEST(WholeSession, OptionSequencesAskForTheBoreAfterTheInternalDiameter) {
  // Option 2: no flow questions; bore right after the internal diameter.
  ProgramSession p;
  p.keys.type("xx");
  p.lines({"2", "2",
           "4",  // LIQUID
           "WATER", "FT-7", "50", "60", "1.1",
           "1",  // GPM
           "3", "40", "3.068", "1.5", "1", "2", "50", "62.37", "0"});
  p.run();
  SCOPED_TRACE(p.dump());
  const SizingCase& c = p.sizingCase();
  EXPECT_EQ(c.fluidType, "LIQUID");
  EXPECT_EQ(c.boreIn, 1.5f);
  EXPECT_EQ(c.tapLocation, "PIPE TAPS");
  EXPECT_EQ(c.maxDiffInWc, 50.0f);
  EXPECT_EQ(c.densityLbFt3, 62.37f);
  EXPECT_GT(c.maxFlow, 0.0f);
  EXPECT_EQ(c.normalFlow, c.maxFlow);
  EXPECT_EQ(p.row(22, 20, 15), "Maximum Flow = ");
}

// A calculation stopped by its beta limit goes back to the review prompt: the
// list and the warning stay on the screen, no results are shown, and the
// calculation can be asked for again at once.
TEST(WholeSession, BetaLimitReturnsToThePromptWithTheListKept) {
  ProgramSession p;
  p.keys.type("xx");
  p.lines({"1", "1", "1", "NATURAL GAS", "FE-101", "250", "100", "0.012", "1.3", "2",
           "1500000", "120000",  // ten times the flow: the bore would need beta above 0.80
           "4", "40", "4.026", "1", "1", "100", "2", "1", "18", "0.98"});
  p.lines({""});  // compute
  p.run();
  SCOPED_TRACE(p.dump());
  EXPECT_EQ(p.row(1, 20, 25), "CHECK YOUR INPUT VALUES--");
  EXPECT_EQ(p.row(18, 20, 17), "16. Flow. Density");
  EXPECT_EQ(p.row(20, 19, 37), "BETA > 0.80, CHANGE YOUR INPUT VALUES");
  EXPECT_EQ(p.cell(20, 19).fg, kBlack + kBlink);
  EXPECT_EQ(p.row(21, 18, 29), "TO CHANGE VALUE, ENTER LINE #");
  EXPECT_EQ(p.row(22, 21, 23), "OR ENTER '0' IF CORRECT");
  EXPECT_EQ(p.row(23, 21, 2), "? ");
  for (int r = 1; r <= 24; ++r) EXPECT_EQ(p.trimmedRow(r).find("Reynolds"), std::string::npos) << r;

  // Asked again, it stops again the same way.
  ProgramSession again;
  again.keys.type("xx");
  again.lines({"1", "1", "1", "NATURAL GAS", "FE-101", "250", "100", "0.012", "1.3", "2", "1500000",
               "120000", "4", "40", "4.026", "1", "1", "100", "2", "1", "18", "0.98", "", ""});
  again.run();
  SCOPED_TRACE(again.dump());
  EXPECT_EQ(again.row(1, 20, 25), "CHECK YOUR INPUT VALUES--");
  EXPECT_EQ(again.row(20, 19, 37), "BETA > 0.80, CHANGE YOUR INPUT VALUES");
  EXPECT_EQ(again.row(23, 21, 2), "? ");
}

// A gas at 0 psig (407 inches of water absolute) with 500 inches of water of
// differential: the warning, longer than the others, ends at column 79.
TEST(WholeSession, ADifferentialAboveTheUpstreamPressureStops) {
  ProgramSession p;
  p.keys.type("xx");
  p.lines({"1", "1", "1", "AIR", "FE-7", "0", "60", "0.018", "1.4", "2", "20000", "20000", "4", "40", "4.026", "1",
           "1", "500", "2", "1", "29", "1"});
  p.lines({""});  // compute
  p.run();
  SCOPED_TRACE(p.dump());
  const std::string warning = "DIFFERENTIAL EXCEEDS UPSTREAM PRESSURE--CHANGE YOUR INPUT VALUES";
  EXPECT_EQ(p.row(20, 16, 64), warning);
  EXPECT_EQ(p.row(20, 1, 15), std::string(15, ' '));
  EXPECT_EQ(p.cell(20, 16).fg, kBlack + kBlink);
  EXPECT_EQ(p.cell(20, 80), (Cell{' ', kLightGrey, kBlack}));
  EXPECT_EQ(p.row(21, 18, 29), "TO CHANGE VALUE, ENTER LINE #");
  for (int r = 1; r <= 24; ++r) EXPECT_EQ(p.trimmedRow(r).find("Reynolds"), std::string::npos) << r;
}

// Option 3: no maximum-differential dialog, the normal flow shows no screen,
// and the bore follows the internal diameter; the differential is the result.
TEST(WholeSession, DiffPressureSequenceForALiquid) {
  ProgramSession p;
  p.keys.type("xx");
  p.lines({"3", "1",
           "4",  // LIQUID
           "WATER", "FT-9", "50", "60", "1.1",
           "1",    // GPM
           "200",  // maximum flow; no normal-flow question follows
           "3", "40", "3.068", "1.5", "1", "1",
           "62.37",  // the density, asked right after the taps
           "0"});
  p.run();
  SCOPED_TRACE(p.dump());
  const SizingCase& c = p.sizingCase();
  EXPECT_EQ(c.maxFlow, 200.0f);
  EXPECT_EQ(c.normalFlow, 200.0f);
  EXPECT_EQ(c.boreIn, 1.5f);
  EXPECT_EQ(c.densityLbFt3, 62.37f);
  EXPECT_GT(c.maxDiffInWc, 0.0f);
  EXPECT_EQ(p.row(22, 20, 23), "Maximum Diff. Press. = ");
  EXPECT_EQ(p.row(22, 43, 1), " ");  // the sign position of the differential
  EXPECT_EQ(p.row(23, 4, 20), "'0'=CHANGE THIS DATA");
  // The review lines above the results: option 3 shows the bore on line 15.
  EXPECT_EQ(p.row(15, 20, 13), "15. Bore Size");
}

// The restart goes to the option menu on a cleared screen, and once a valid
// option and method are chosen the new case runs the whole input sequence.
TEST(WholeSession, RestartShowsTheOptionMenuOnAClearedScreen) {
  ProgramSession p;
  p.keys.type("xx");
  p.lines({"1", "1"});
  naturalGasBoreCase(p);
  p.lines({"0", "1"});
  p.run();
  SCOPED_TRACE(p.dump());
  for (int r = 1; r <= 11; ++r) EXPECT_EQ(p.trimmedRow(r), "") << r;
  EXPECT_EQ(p.row(12, 20, 34), "PLEASE CHOOSE CALCULATION OPTION--");
  EXPECT_EQ(p.trimmedRow(23), "");
  EXPECT_EQ(p.row(22, 20, 2), "? ");
}

// Edits from the review screen run their dependent dialogs before the list is
// drawn again: the temperature asks for the density again, the nominal pipe
// size for the schedule, the internal diameter and (option 2) the bore.
TEST(WholeSession, ReviewEditsRunTheirDependentDialogs) {
  {
    ProgramSession p;
    p.keys.type("xx");
    p.lines({"1", "1"});
    naturalGasBoreCase(p);
    p.lines({"4", "160",                  // temperature, then the density dialog again
             "2", "1", "18", "0.98"});     // the density from MW and Z at the new temperature
    p.run();
    SCOPED_TRACE(p.dump());
    const SizingCase& c = p.sizingCase();
    EXPECT_EQ(c.temperatureF, 160.0f);
    EXPECT_LT(c.densityLbFt3, 0.8095f);
    EXPECT_EQ(p.row(1, 20, 25), "CHECK YOUR INPUT VALUES--");
    EXPECT_EQ(p.row(6, 39, 12), " 160  Deg F.");
    EXPECT_EQ(p.row(23, 21, 2), "? ");
    EXPECT_EQ(p.keys.pendingKeys(), 0u);
  }
  {
    ProgramSession p;
    p.keys.type("xx");
    p.lines({"2", "2", "4", "WATER", "FT-7", "50", "60", "1.1", "1", "3", "40", "3.068", "1.5", "1",
             "2", "50", "62.37"});
    p.lines({"10", "4", "80", "3.826", "2.25"});  // size, schedule, diameter, bore
    p.run();
    SCOPED_TRACE(p.dump());
    const SizingCase& c = p.sizingCase();
    EXPECT_EQ(c.nominalPipeSizeIn, 4.0f);
    EXPECT_EQ(c.pipeSchedule, 80.0f);
    EXPECT_EQ(c.pipeIdIn, 3.826f);
    EXPECT_EQ(c.boreIn, 2.25f);
    EXPECT_EQ(p.row(1, 20, 25), "CHECK YOUR INPUT VALUES--");
    EXPECT_EQ(p.row(10, 20, 25), "8.  Bore Size       2.25 ");
    EXPECT_EQ(p.keys.pendingKeys(), 0u);
  }
}

// After the results the review lines show the inputs as typed; the result of
// option 1, the bore, appears only in the results rows.
TEST(WholeSession, ResultsStandBelowTheInputsAsTyped) {
  ProgramSession p;
  p.keys.type("xx");
  p.lines({"1", "1"});
  naturalGasBoreCase(p);
  p.lines({"0"});
  p.run();
  SCOPED_TRACE(p.dump());
  EXPECT_EQ(p.row(8, 20, 32), "8.  Max Flow        150000  SCFH");
  EXPECT_EQ(p.row(15, 20, 37), "15. Max Diff. W.C.  100  Inches Water");
  EXPECT_EQ(p.trimmedRow(17), "");
  EXPECT_EQ(p.row(21, 63, 1), " ");  // a bore above 1 plain: sign position at 63
  EXPECT_EQ(p.row(21, 64, 1), "1");
  EXPECT_EQ(p.trimmedRow(22), "");
}

}  // namespace
}  // namespace orifice
