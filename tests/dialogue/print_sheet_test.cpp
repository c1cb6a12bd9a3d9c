// The calculation sheet as the user meets it: the two questions on the screen,
// then the printed lines, compared with expected sheets and at the boundaries
// where a value changes between its plain and its masked form.
#include "dialogue/print_sheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/sheet_support.h"
#include "support/session.h"

namespace orifice {
namespace {

using test::Session;

constexpr std::string_view kLabelIndent = "         ";  // labels start in column 10

// Answers the company question, presses a key at the printer prompt and prints.
// Returns the printer lines of the one sheet delivered (empty when none was).
std::vector<std::string> printSheet(Session& s, const SizingCase& c, std::string_view company = "ACME") {
  // Replaces the session's case. The typed line answers the company question and the single space
  // serves as the key pressed at the printer prompt.
  s.sizingCase = c;
  s.keys.typeLine(company);
  s.keys.type(" ");
  MemoryPrinterOutput out;
  const bool returned = s.run([&](Console& con, SizingCase& sc) { printCalcSheet(sc, con, out); });
  EXPECT_TRUE(returned) << s.dump();
  if (out.sheets.size() != 1) {
    // A function that returns a value cannot use the ASSERT macros, so the failure is recorded by
    // hand. The empty result then keeps callers from reading a sheet that does not exist.
    ADD_FAILURE() << out.sheets.size() << " sheets delivered";
    return {};
  }
  return test::printerLines(out.sheets.front());
}

// The printed line that starts with the label in column 10, or "<MISSING>".
std::string lineOf(const std::vector<std::string>& lines, std::string_view label) {
  // Returns the first match, so the label must be specific enough. The trailing space in "Sizing
  // Index S " matters: without it the label would also match "Sizing Index Sm ".
  const std::string start = std::string(kLabelIndent) + std::string(label);
  for (const std::string& line : lines) {
    if (line.starts_with(start)) return line;
  }
  return "<MISSING>";
}

// A label line as the sheet lays it out: value from column 40 or 41.
std::string labelLine(std::string_view label, int valueColumn, std::string_view value) {
  std::string line = std::string(kLabelIndent) + std::string(label);
  // Columns count from 1, so a value in column 41 needs 40 characters before it. The label must be
  // shorter than that, as resize would otherwise cut it off.
  line.resize(static_cast<std::size_t>(valueColumn - 1), ' ');
  return line + std::string(value);
}

void expectSheetMatches(const std::vector<std::string>& printed, const std::string& fixture) {
  const std::vector<std::string> expected = test::fixtureLines(fixture);
  // Stops on a missing fixture, which would otherwise show up only as a mismatch on every printed
  // line.
  ASSERT_FALSE(expected.empty()) << "fixture " << fixture << " not found";
  // Runs to the longer of the two, so that a missing or surplus line is reported by its number,
  // with <NONE> standing for the side that has ended.
  for (std::size_t i = 0; i < std::max(printed.size(), expected.size()); ++i) {
    SCOPED_TRACE("sheet line " + std::to_string(i + 1));
    EXPECT_EQ(i < printed.size() ? printed[i] : "<NONE>", i < expected.size() ? expected[i] : "<NONE>");
  }
}

TEST(CalcSheet, SpinkGasCaseForTheBorePrintsTheWholeSheet) {
  Session s;
  const SizingCase c = test::spinkGasBoreCase();
  s.sizingCase = c;
  // Works without printSheet because this test also needs the raw text, to check the line ends and
  // the form feed that follow the last printed line.
  s.keys.typeLine("Acme Refining and Chemicals");
  s.keys.type("x");
  MemoryPrinterOutput out;
  ASSERT_TRUE(s.run([&](Console& con, SizingCase& sc) { printCalcSheet(sc, con, out); })) << s.dump();
  ASSERT_EQ(out.sheets.size(), 1u);
  const std::string& sheet = out.sheets.front();
  EXPECT_TRUE(sheet.ends_with("\r\n\f\r\n")) << "the sheet ends with an empty line and the form feed";
  expectSheetMatches(test::printerLines(sheet), "spink_option1_gas.txt");
  EXPECT_EQ(test::allFields(s.sizingCase), test::allFields(c)) << "printing changes nothing in the case";
  // The name and one key are all the routine may read. A key left over would be taken as an answer
  // by whatever asks next.
  EXPECT_EQ(s.keys.pendingKeys(), 0u);
}

TEST(CalcSheet, MillerLiquidCaseForTheDifferentialPrintsCAndSmAndNoGasLines) {
  Session s;
  // Compares every line of a liquid sheet made by the other method, so lines that belong only to
  // gas or only to Spink would show up as surplus.
  expectSheetMatches(printSheet(s, test::millerLiquidDiffCase(), "Water Works"), "miller_option3_liquid.txt");
}

TEST(CalcSheet, LinesEachOptionAndMethodPrints) {
  struct Row {
    int option, method;
    bool normalLines;
    const char* calculatedFor;
    const char* reference;
  };
  // The normal flow and differential lines depend on the option alone, the coefficient lines and
  // the reference on the method alone. The six rows cover every pairing of the two.
  const Row rows[] = {
      {1, 1, true, "bore size", "Reference:  Spink's, Ninth Edition"},
      {2, 1, false, "maximum flow", "Reference:  Spink's, Ninth Edition"},
      {3, 1, false, "maximum differential pressure", "Reference:  Spink's, Ninth Edition"},
      {1, 2, true, "bore size", "Reference:  R.W. Miller's handbook"},
      {2, 2, false, "maximum flow", "Reference:  R.W. Miller's handbook"},
      {3, 2, false, "maximum differential pressure", "Reference:  R.W. Miller's handbook"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE("option " + std::to_string(row.option) + ", method " + std::to_string(row.method));
    // The same gas case serves all rows, so any difference between the sheets comes from the
    // option and method. The Miller rows also print a discharge coefficient, hence the value set
    // for it.
    SizingCase c = test::spinkGasBoreCase();
    c.option = row.option;
    c.method = row.method;
    c.dischargeCoeffC = 0.6f;
    Session s;
    const std::vector<std::string> lines = printSheet(s, c);
    const bool spink = row.method == CalcMethod::kSpink;
    EXPECT_EQ(lineOf(lines, "Normal Flow ") != "<MISSING>", row.normalLines);
    EXPECT_EQ(lineOf(lines, "Normal Diff. Pressure ") != "<MISSING>", row.normalLines);
    EXPECT_EQ(lineOf(lines, "Reynolds No. Correction Fc ") != "<MISSING>", spink);
    EXPECT_EQ(lineOf(lines, "Sizing Index S ") != "<MISSING>", spink);
    EXPECT_EQ(lineOf(lines, "Discharge Coefficient C ") != "<MISSING>", !spink);
    EXPECT_EQ(lineOf(lines, "Sizing Index Sm ") != "<MISSING>", !spink);
    EXPECT_EQ(lineOf(lines, "Calculation for "), std::string(kLabelIndent) + "Calculation for " + row.calculatedFor);
    EXPECT_EQ(lineOf(lines, "Reference:"), std::string(kLabelIndent) + row.reference);
    // The two normal lines account for the difference between 54 and 52. The method does not
    // change the count, because Spink's Fc and S lines give way to Miller's C and Sm.
    EXPECT_EQ(lines.size(), row.normalLines ? 54u : 52u);
  }
}

TEST(CalcSheet, PlainAndMaskedFormsAtTheirBoundaries) {
  struct Row {
    const char* what;
    float SizingCase::*field;
    float value;
    const char* label;
    int column;
    const char* printed;
  };
  // A plain number keeps a place for its sign and a space after it, so 1 prints as " 1 " from
  // column 40 and -40 puts its minus there. Masked values of density and viscosity start in column
  // 41. The bore mask has two places before the point, so it starts in column 40 and 10.0000 fills
  // both. The form is chosen by the value before rounding: 0.99996 is below 1 and stays masked,
  // though it prints as 1.0000.
  const Row rows[] = {
      {"density below 1: mask from 41", &SizingCase::densityLbFt3, 0.5f, "Density, Upstream ", 41, "0.5000 Lb/CF"},
      {"density rounding up to 1 in the mask", &SizingCase::densityLbFt3, 0.99996f, "Density, Upstream ", 41,
       "1.0000 Lb/CF"},
      {"density exactly 1: plain from 40", &SizingCase::densityLbFt3, 1.0f, "Density, Upstream ", 40, " 1  Lb/CF"},
      {"density above 1", &SizingCase::densityLbFt3, 1.25f, "Density, Upstream ", 40, " 1.25  Lb/CF"},
      {"viscosity below 1: three decimals", &SizingCase::viscosityCp, 0.02f, "Viscosity ", 41, "0.020 Centipoise"},
      {"viscosity just below 1", &SizingCase::viscosityCp, 0.9999f, "Viscosity ", 41, "1.000 Centipoise"},
      {"viscosity exactly 1", &SizingCase::viscosityCp, 1.0f, "Viscosity ", 40, " 1  Centipoise"},
      {"viscosity above 1", &SizingCase::viscosityCp, 12.5f, "Viscosity ", 40, " 12.5  Centipoise"},
      {"bore below 1", &SizingCase::boreIn, 0.75f, "Orifice Bore ", 40, " 0.7500 Inches"},
      {"bore just below 10", &SizingCase::boreIn, 9.9999f, "Orifice Bore ", 40, " 9.9999 Inches"},
      {"bore exactly 10", &SizingCase::boreIn, 10.0f, "Orifice Bore ", 40, "10.0000 Inches"},
      {"bore above 10", &SizingCase::boreIn, 12.5f, "Orifice Bore ", 40, "12.5000 Inches"},
      {"Z through its mask", &SizingCase::compressibilityZ, 1.0f, "Compressibility Ratio (Z) ", 41, "1.0000"},
      {"beta, five decimals", &SizingCase::beta, 0.7f, "Diameter Ratio Beta ", 41, "0.70000"},
      {"sizing index of 10 overflows its mask", &SizingCase::sizingIndex, 12.5f, "Sizing Index S ", 41,
       "%12.5000000"},
      {"negative temperature, plain", &SizingCase::temperatureF, -40.0f, "Temperature ", 40, "-40  Deg. F."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    SizingCase c = test::spinkGasBoreCase();
    // Only the field under test differs from the base case, so each row shows the effect of that
    // one value.
    c.*row.field = row.value;
    Session s;
    EXPECT_EQ(lineOf(printSheet(s, c), row.label), labelLine(row.label, row.column, row.printed));
  }
}

TEST(CalcSheet, ZeroMolecularWeightZAndHeatRatioPrintNoneOfTheirLines) {
  SizingCase c = test::spinkGasBoreCase();
  c.molecularWeight = 0;
  c.compressibilityZ = 0;
  c.heatRatio = 0;
  Session s;
  const std::vector<std::string> lines = printSheet(s, c);
  EXPECT_EQ(lineOf(lines, "Molecular Weight "), "<MISSING>");
  EXPECT_EQ(lineOf(lines, "Compressibility Ratio (Z) "), "<MISSING>");
  EXPECT_EQ(lineOf(lines, "Specific Heat Ratio "), "<MISSING>");
  // Three lines fewer than the 54 of the full sheet: they are left out altogether, not printed as
  // blanks.
  EXPECT_EQ(lines.size(), 51u);
}

TEST(CalcSheet, EmptyCompanyNameLeavesItsLineOut) {
  Session s;
  const std::vector<std::string> lines = printSheet(s, test::spinkGasBoreCase(), "");
  ASSERT_GE(lines.size(), 6u);
  // The two empty lines above the heading stay whether or not a name is given; the date then moves
  // up to where the name would stand.
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(lines[3], "");
  EXPECT_EQ(lines[4], std::string(kLabelIndent) + "Calculation date    12-22-2026,  09:30:15");
  EXPECT_EQ(lines[5], "      " + std::string(55, '='));
  // One less than the full 54, for the name line.
  EXPECT_EQ(lines.size(), 53u);
}

TEST(CalcSheet, CompanyNameWithACommaTypedBetweenQuotes) {
  Session s;
  // The quotes make the comma part of the answer instead of a separator between answers, and they
  // are not printed themselves.
  const std::vector<std::string> lines = printSheet(s, test::spinkGasBoreCase(), "\"Acme, Inc.\"");
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[4], std::string(kLabelIndent) + "Acme, Inc.");
}

TEST(CalcSheet, DateLineOnlyWhenTheClockIsAfter1980) {
  struct Row {
    LocalTime clock;
    const char* company;
    const char* dateLine;  // nullptr: no date line
  };
  // The year alone decides: the last second of 1980 still prints no date, and the first second of
  // 1981 does. The month, day and time parts are padded to two digits. Both outcomes are tried
  // with and without a company name, since either line can be absent independently of the other.
  const Row rows[] = {
      {{1980, 1, 1, 0, 0, 0, 0}, "ACME", nullptr},
      {{1980, 12, 31, 23, 59, 59, 0}, "ACME", nullptr},
      {{1979, 6, 1, 12, 0, 0, 0}, "ACME", nullptr},
      {{1980, 6, 1, 12, 0, 0, 0}, "", nullptr},
      {{1981, 1, 1, 0, 0, 0, 0}, "ACME", "Calculation date    01-01-1981,  00:00:00"},
      {{2031, 7, 4, 17, 5, 9, 0}, "ACME", "Calculation date    07-04-2031,  17:05:09"},
      {{1981, 1, 1, 0, 0, 0, 0}, "", "Calculation date    01-01-1981,  00:00:00"},
  };
  const std::string rule = "      " + std::string(55, '=');
  for (const Row& row : rows) {
    SCOPED_TRACE("year " + std::to_string(row.clock.year) + ", company \"" + row.company + "\"");
    Session s;
    s.keys.setTime(row.clock);
    const std::vector<std::string> lines = printSheet(s, test::spinkGasBoreCase(), row.company);
    ASSERT_GE(lines.size(), 7u);
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], "");
    // Index of the next expected line. It moves on only for a line that should be there, so the
    // checks below also prove that an absent name or date leaves no gap before the rule.
    std::size_t next = 4;
    if (*row.company != '\0') {
      EXPECT_EQ(lines[next++], std::string(kLabelIndent) + row.company);
    }
    if (row.dateLine) {
      EXPECT_EQ(lines[next++], std::string(kLabelIndent) + row.dateLine);
    } else {
      EXPECT_EQ(lineOf(lines, "Calculation date"), "<MISSING>");
    }
    EXPECT_EQ(lines[next], rule) << "the rule follows directly";
    EXPECT_EQ(lines[next + 1], "");
    EXPECT_EQ(lines[next + 2], "");
    EXPECT_EQ(lines[next + 3], std::string(19, ' ') + ".......INSTRUMENT DATA.......");
  }
}

TEST(CalcSheet, CompanyNameWithACommaIsAskedForAgain) {
  Session s;
  s.sizingCase = test::spinkGasBoreCase();
  s.keys.typeLine("Acme, Inc.");
  MemoryPrinterOutput out;
  // Without quotes the comma splits the answer in two where one is expected, so the whole answer
  // is refused. The routine asks again and runs out of keys, hence the false.
  EXPECT_FALSE(s.run([&](Console& con, SizingCase& sc) { printCalcSheet(sc, con, out); }));
  EXPECT_EQ(s.trimmedRow(18), std::string(19, ' ') + "? Acme, Inc.");
  EXPECT_EQ(s.trimmedRow(19), "?Redo from start");
  // The question is repeated as a bare prompt at the left edge on the next row, not back at column
  // 20, so the cursor waits in column 3 after the question mark and a space.
  EXPECT_EQ(s.trimmedRow(20), "?");
  EXPECT_EQ(s.con.cursorRow(), 20);
  EXPECT_EQ(s.con.cursorColumn(), 3);
  EXPECT_TRUE(out.sheets.empty());

  // The second run enters the routine from its beginning and draws the question again. The case is
  // still in the session and does not have to be set.
  s.keys.typeLine("Acme Inc.");
  s.keys.type(" ");
  EXPECT_TRUE(s.run([&](Console& con, SizingCase& sc) { printCalcSheet(sc, con, out); })) << s.dump();
  ASSERT_EQ(out.sheets.size(), 1u);
  const std::vector<std::string> lines = test::printerLines(out.sheets.front());
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[4], std::string(kLabelIndent) + "Acme Inc.");
}

TEST(CalcSheet, CompanyNameTooLongForItsLineStartsOnTheNextLine) {
  const std::string indent(kLabelIndent);
  const std::string dateLine = indent + "Calculation date    12-22-2026,  09:30:15";
  struct Row {
    std::size_t length;
    std::vector<std::string> printed;  // sheet lines from line 5 to the date line
  };
  // A printer line has 80 columns and the indent takes 9, which leaves 71. A longer name is not
  // split at that point but moved whole to column 1 of the next line, leaving the indent on a line
  // of its own. Only a name above 80 characters is split, so 85 gives 80 and then 5.
  const Row rows[] = {
      // Fills column 80, which ends the printer line; the line end then leaves an empty one.
      {71, {indent + std::string(71, 'N'), "", dateLine}},
      {72, {indent, std::string(72, 'N'), dateLine}},  // one more than the 71 columns left
      {85, {indent, std::string(80, 'N'), std::string(5, 'N'), dateLine}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.length) + " characters");
    Session s;
    const std::vector<std::string> lines = printSheet(s, test::spinkGasBoreCase(), std::string(row.length, 'N'));
    // The first four lines come before the name and are indexed past below, so the sheet must have
    // at least that many plus the expected ones.
    ASSERT_GE(lines.size(), 4 + row.printed.size());
    for (std::size_t i = 0; i < row.printed.size(); ++i) {
      SCOPED_TRACE("sheet line " + std::to_string(i + 5));
      EXPECT_EQ(lines[4 + i], row.printed[i]);
    }
  }
}

TEST(CalcSheet, ServiceTooLongForTheRestOfTheLineStartsOnTheNextLine) {
  const std::string fits(40, 'F');     // columns 41 to 80
  const std::string tooLong(41, 'L');  // one more than is left after column 41
  {
    SCOPED_TRACE("40 characters stay on the line");
    SizingCase c = test::spinkGasBoreCase();
    c.fluidName = fits;
    Session s;
    // Forty characters from column 41 end exactly in column 80, the longest service that can stay
    // beside its label.
    EXPECT_EQ(lineOf(printSheet(s, c), "Service "), labelLine("Service ", 41, fits));
  }
  {
    SCOPED_TRACE("41 characters move to column 1 of the next line");
    SizingCase c = test::spinkGasBoreCase();
    c.fluidName = tooLong;
    Session s;
    const std::vector<std::string> lines = printSheet(s, c);
    // lineOf returns only the text of a line. Here the position is needed as well, to look at the
    // lines that follow.
    const auto service = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
      return line.starts_with(std::string(kLabelIndent) + "Service ");
    });
    ASSERT_NE(service, lines.end());
    // The label line is padded to column 40 and then ends without a value, so its trailing spaces
    // are part of the expected text.
    EXPECT_EQ(*service, labelLine("Service ", 41, "")) << "the tab to column 41 is written first";
    ASSERT_NE(service + 1, lines.end());
    EXPECT_EQ(*(service + 1), tooLong);
    EXPECT_EQ(*(service + 2), "") << "then the empty line before FLOW DATA";
  }
}

TEST(CalcSheet, AsksForTheCompanyNameOnAClearedScreen) {
  Session s;
  // Puts text on a row that the question does not write to, so only a real clearing of the screen
  // can remove it.
  s.con.locate(5, 1);
  s.con.printText("LEFT OVER FROM THE RESULTS");
  s.sizingCase = test::spinkGasBoreCase();
  MemoryPrinterOutput out;
  // With no keys supplied the routine stops at the company question, which leaves its screen in
  // place for the checks below.
  EXPECT_FALSE(s.run([&](Console& con, SizingCase& sc) { printCalcSheet(sc, con, out); }));
  EXPECT_EQ(s.trimmedRow(5), "");
  EXPECT_EQ(s.row(12, 20, 34), "INPUT COMPANY NAME (OR OTHER DATA)");
  EXPECT_EQ(s.row(13, 20, 38), "TO BE PRINTED ON THE CALCULATION SHEET");
  EXPECT_EQ(s.trimmedRow(14), "");
  EXPECT_EQ(s.row(15, 20, 38), "(Example: Acme Refining and Chemicals)");
  EXPECT_EQ(s.trimmedRow(16), "");
  EXPECT_EQ(s.trimmedRow(17), std::string(29, ' ') + "--OPTIONAL--");
  EXPECT_EQ(s.trimmedRow(18), std::string(19, ' ') + "?");
  EXPECT_EQ(s.con.cursorRow(), 18);
  // The question mark is in column 20 and a space follows, so typing starts in column 22.
  EXPECT_EQ(s.con.cursorColumn(), 22);
  EXPECT_EQ(s.cell(12, 20).fg, kLightGrey);
  EXPECT_EQ(s.cell(12, 20).bg, kBlack);
  EXPECT_TRUE(out.sheets.empty());
}

TEST(CalcSheet, WaitsForTheReadyPrinterThenPrintsOnABlankScreen) {
  Session s;
  s.sizingCase = test::spinkGasBoreCase();
  s.keys.typeLine("ACME");
  MemoryPrinterOutput out;
  // The name is answered but no key is pressed at the prompt, so the routine is still waiting
  // there and must not have delivered anything.
  EXPECT_FALSE(s.run([&](Console& con, SizingCase& sc) { printCalcSheet(sc, con, out); }));
  EXPECT_TRUE(out.sheets.empty()) << "nothing is printed before a key is pressed";
  // Goes through every row, so anything left from the company question would be found as well as a
  // misplaced prompt.
  for (int r = 1; r <= kScreenRows; ++r) {
    SCOPED_TRACE("row " + std::to_string(r));
    if (r == 10) {
      EXPECT_EQ(s.trimmedRow(r), std::string(19, ' ') + "TURN ON PRINTER AND ALIGN PAPER");
    } else if (r == 12) {
      EXPECT_EQ(s.trimmedRow(r), std::string(19, ' ') + "PRESS ANY KEY WHEN READY");
    } else {
      EXPECT_EQ(s.trimmedRow(r), "");
    }
  }

  // The screen stays blank while the sheet goes out, and the terminal shows it
  // blank: a slow printer must not leave the ready prompt standing.
  struct RecordingBackend : MemoryBackend {
    // Holds the screen last handed to the terminal. It can lag behind the console's own screen, so
    // a clearing that was made but not yet presented shows up as a difference between the two.
    ScreenState shown;
    void present(const ScreenState& screen) override {
      MemoryBackend::present(screen);
      shown = screen;
    }
  };
  struct ScreenWatcher : PrinterOutput {
    const Console* con = nullptr;
    const RecordingBackend* backend = nullptr;
    // Both flags start false and are set only during a delivery, so the test also fails if no
    // sheet is ever delivered.
    bool blank = false;
    bool shownBlank = false;
    PrintResult deliver(std::string_view) override {
      // This runs in the middle of printing, the only moment at which the screen behind a slow
      // printer can be observed. Each flag starts at true and drops to false at the first row that
      // is not blank.
      blank = shownBlank = true;
      for (int r = 1; r <= kScreenRows; ++r) {
        blank = blank && con->screen().rowText(r) == std::string(kScreenColumns, ' ');
        shownBlank = shownBlank && backend->shown.rowText(r) == std::string(kScreenColumns, ' ');
      }
      return {};
    }
  };
  RecordingBackend backend;
  // A Session is not used because the console has to run on the recording backend. The company
  // name and the ready key are therefore typed into that backend directly.
  Console con(backend);
  backend.typeLine("ACME");
  backend.type("y");
  ScreenWatcher watcher;
  watcher.con = &con;
  watcher.backend = &backend;
  printCalcSheet(test::spinkGasBoreCase(), con, watcher);
  EXPECT_TRUE(watcher.blank);
  EXPECT_TRUE(watcher.shownBlank);
}

TEST(CalcSheet, FailedDeliveryIsShownInReverseVideoAndWaitsForAKey) {
  const SizingCase c = test::spinkGasBoreCase();
  MemoryPrinterOutput out;
  out.failWith = "CANNOT OPEN /dev/lp0: PERMISSION DENIED";
  {
    SCOPED_TRACE("without a key after the message the routine keeps waiting");
    Session s;
    s.sizingCase = c;
    s.keys.typeLine("ACME");
    s.keys.type(" ");
    // The two inputs cover the name and the ready prompt. False shows that the routine wants one
    // more key after the message, so the user has time to read it.
    EXPECT_FALSE(s.run([&](Console& con, SizingCase& sc) { printCalcSheet(sc, con, out); })) << s.dump();
  }
  Session s;
  s.sizingCase = c;
  s.keys.typeLine("ACME");
  s.keys.type(" ");
  // This third input answers the prompt below the failure message; the check on pending keys
  // confirms that it was used.
  s.keys.type(" ");
  EXPECT_TRUE(s.run([&](Console& con, SizingCase& sc) { printCalcSheet(sc, con, out); })) << s.dump();
  EXPECT_EQ(s.keys.pendingKeys(), 0u);
  EXPECT_EQ(s.trimmedRow(22), "CANNOT OPEN /dev/lp0: PERMISSION DENIED");
  EXPECT_EQ(s.cell(22, 1).fg, kBlack);
  EXPECT_EQ(s.cell(22, 1).bg, kLightGrey);
  // The message is 39 characters long, so column 39 is its last cell and column 40 the first that
  // must be back in normal colours.
  EXPECT_EQ(s.cell(22, 39).bg, kLightGrey);
  EXPECT_EQ(s.cell(22, 40).bg, kBlack) << "reverse video covers the message only";
  EXPECT_EQ(s.trimmedRow(12), std::string(19, ' ') + "THE CALCULATION SHEET WAS NOT PRINTED");
  EXPECT_EQ(s.trimmedRow(14), std::string(19, ' ') + "PRESS ANY KEY TO CONTINUE");
  // The colours have to be restored on the console too, or whatever is printed next would also
  // appear in reverse video.
  EXPECT_EQ(s.con.foreground(), kLightGrey);
  EXPECT_EQ(s.con.background(), kBlack);
  EXPECT_TRUE(out.sheets.empty());
  EXPECT_EQ(test::allFields(s.sizingCase), test::allFields(c));

  // The case is as it was, so printing again works once the printer does.
  out.failWith.clear();
  // The new attempt asks for the company name again, since the earlier answer is not kept in the
  // case.
  s.keys.typeLine("ACME");
  s.keys.type(" ");
  EXPECT_TRUE(s.run([&](Console& con, SizingCase& sc) { printCalcSheet(sc, con, out); }));
  EXPECT_EQ(out.sheets.size(), 1u);
}

TEST(CalcSheet, FailureReasonIsKeptToOneScreenRowOfPrintableText) {
  Session s;
  s.sizingCase = test::spinkGasBoreCase();
  s.keys.typeLine("");
  s.keys.type(" ");
  s.keys.type(" ");
  MemoryPrinterOutput out;
  // The reason has 109 characters, with a tab in the middle: both too long for a row and not
  // entirely printable.
  out.failWith = std::string("BAD\tBYTE ") + std::string(100, 'X');
  EXPECT_TRUE(s.run([&](Console& con, SizingCase& sc) { printCalcSheet(sc, con, out); }));
  // The tab is replaced by a question mark, which keeps the length at 9 characters before the X's,
  // so 70 of the 100 fit into 79 columns.
  EXPECT_EQ(s.row(22, 1, 79), "BAD?BYTE " + std::string(70, 'X'));
  // Column 80 stays free and row 23 empty, so the message neither fills its row to the edge nor
  // runs on to the next.
  EXPECT_EQ(s.row(22, 80, 1), " ");
  EXPECT_EQ(s.trimmedRow(23), "");
}

}  // namespace
}  // namespace orifice
