// Batch runs from a string to a string: each row's status, the exit status, the
// round trip, the sheets, and the faults that end a run.
#include "batch/batch_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <tuple>
#include <sstream>
#include <utility>
#include <string>
#include <vector>

#include "calc/compute_case.h"
#include "casefile/case_reader.h"
#include "support/case_rows.h"
#include "text/number_cell.h"

namespace orifice {
namespace {

// Feeds lists held in strings through runBatch and checks the CSV that comes back, with the
// outcome's counts, summary, notices and exit status. Most tests append rows to the header
// constant, which brings its own line end, often as variants of one good gas row made by gasWith;
// run() then splits the output so that cells are looked up by row and column name. The semicolon
// test reads its output with CsvReader instead, and the test that pairs US and SI lists goes
// straight through CaseCsvReader and computeCase. The runs share nothing but constants, since each
// makes its own streams.
constexpr const char* kHeader = test::kCaseInputHeader;

// A natural-gas bore that computes; the refusal rows below change one cell of it.
constexpr const char* kGoodGas =
    "FE-101,NATURAL GAS,1,1,GAS,100,60,0.011,1.3,SCFH,50000,40000,4,40,4.026,,304/316 SS,FLANGE,100,mw_z,,16.8,0.985,,,";

// The header line is kept apart from rows, so rows[0] is the first row after it. The raw output
// stays beside the split cells for checks on exact bytes, line ends or quoting.
struct BatchResult {
  BatchOutcome outcome;
  std::string output;
  std::vector<std::vector<std::string>> rows;  // the output's rows, cells split (no quoted commas here)
  std::vector<std::string> header;

  // Finds the column by its name in the output's header, so tests do not depend on column
  // positions. A short row or an unknown column gives a marker text instead of an empty string,
  // which keeps an expected empty cell distinct from an absent one. A row index past the end
  // throws from at(), so tests with many rows assert the row count first.
  std::string cell(std::size_t row, const std::string& column) const {
    for (std::size_t i = 0; i < header.size(); ++i) {
      if (header[i] == column) return i < rows.at(row).size() ? rows.at(row)[i] : "<NO CELL>";
    }
    return "<NO COLUMN " + column + ">";
  }
};

// Cuts at commas outside quotes and drops the quote characters: "a, b" in quotes becomes the one
// cell a, b. A doubled quote flips the state twice and leaves nothing, so cells with a literal
// quote need CsvReader.
std::vector<std::string> splitRow(const std::string& line) {
  std::vector<std::string> cells;
  std::string cell;
  bool quoted = false;
  for (char ch : line) {
    if (ch == '"') {
      quoted = !quoted;
    } else if (ch == ',' && !quoted) {
      cells.push_back(cell);
      cell.clear();
    } else {
      cell += ch;
    }
  }
  // The last cell has no comma after it, so it is added here. A line that ends in a comma thus
  // yields a final empty cell, and an empty line yields one empty cell.
  cells.push_back(cell);
  return cells;
}

// Runs one list from memory with default settings and no printer unless given. The output is split
// at every newline, even one inside quotes, so a test with a multi-line cell must look at output
// or the counts rather than rows. Empty output leaves header and rows empty.
BatchResult run(const std::string& input, const BatchSettings& settings = {}, PrinterOutput* printer = nullptr) {
  std::istringstream in(input);
  std::ostringstream out;
  BatchResult r;
  r.outcome = runBatch(in, out, settings, printer, nullptr);
  r.output = out.str();
  std::istringstream lines(r.output);
  std::string line;
  bool first = true;
  while (std::getline(lines, line)) {
    // getline removes only the newline of a CRLF. Left in place, the carriage return would become
    // part of the last column's name and of each row's last cell, and a lookup of "warnings" would
    // miss.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (first) {
      r.header = splitRow(line);
      first = false;
    } else {
      r.rows.push_back(splitRow(line));
    }
  }
  return r;
}

// kGoodGas with cells replaced, by their index.
std::string gasWith(std::size_t cellIndex, const std::string& value);
// Indexes count from 0: 4 is the fluid, 5 the pressure, 7 the viscosity, 9 the flow units, 10 and
// 11 the maximum and normal flow, 12 the pipe size, 14 its internal diameter. Values are joined
// without quoting, so they must hold no comma. An index past the 26 cells throws from at().
std::string gasWith(std::initializer_list<std::pair<std::size_t, std::string>> changes) {
  std::vector<std::string> cells = splitRow(kGoodGas);
  for (const auto& [index, value] : changes) cells.at(index) = value;
  std::string row;
  // The comma goes before each cell but the first, so the empty cells at the row's end survive and
  // the row keeps its width.
  for (std::size_t i = 0; i < cells.size(); ++i) row += (i ? "," : "") + cells[i];
  return row;
}
std::string gasWith(std::size_t cellIndex, const std::string& value) { return gasWith({{cellIndex, value}}); }

// Ten rows go through in one run, so the test also shows that a refused or stopped row does not
// end the list. A refusal reads "column: message", while the beta stop has no column because it
// comes from the calculation and not from one input.
TEST(BatchRun, EachRefusedRowNamesItsColumnAndTheDialogsMessageAndTheRestGoOn) {
  struct Case {
    std::string row;
    std::string status;
  };
  // The same good row stands first and last, so anything a bad row left behind would show in the
  // last result. Worked cases: the normal flow of 60000 exceeds the row's maximum of 50000, and
  // Methane 88.5 with Ethane 1.5 totals 90, not 100.
  const std::vector<Case> cases = {
      {kGoodGas, "ok"},
      {gasWith({{12, "6"}, {14, "4.7"}}), "pipe_id_in: VALUE DOES NOT AGREE WITH  6  INCH PIPE"},
      {gasWith(7, "0.001"), "viscosity_cp: ILLEGAL VALUE, REENTER"},
      {gasWith(5, "abc"), "pressure_psig: NOT A NUMBER: abc"},
      {gasWith(10, ""), "max_flow: REQUIRED FOR OPTION 1"},
      {gasWith(4, "PLASMA"), "fluid: PLASMA IS NOT GAS, STEAM, VAPOR OR LIQUID"},
      {gasWith(11, "60000"), "normal_flow: VALUE > THAN MAX FLOW--REENTER"},
      {"FE-6,FUEL,1,1,GAS,60,90,0.0105,1.28,SCFH,30000,25000,4,40,4.026,,304/316 SS,FLANGE,100,mixture,,,,,VOLUME,"
       "Methane 88.5; Ethane 1.5",
       "mixture: MIXTURE TOTAL IS 90.0000 %, NOT 100"},
      // A bore far too large for the pipe: the method's beta limit.
      {"FE-7,WATER,1,1,LIQUID,50,60,1.0,,GPM,90000,8000,2,40,2.067,,304/316 SS,FLANGE,10,typed,62.4,,,,,",
       "BETA > 0.80, CHANGE YOUR INPUT VALUES"},
      {kGoodGas, "ok"},
  };
  std::string input = kHeader;
  for (const Case& k : cases) input += k.row + "\r\n";
  const BatchResult r = run(input);
  ASSERT_EQ(r.outcome.end, BatchEnd::kCompleted);
  // An assertion and not an expectation, because the loop below indexes rows by case and would
  // throw if one were absent.
  ASSERT_EQ(r.rows.size(), cases.size()) << r.output;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE("row " + std::to_string(i + 1));
    EXPECT_EQ(r.cell(i, "status"), cases[i].status);
    // The tag comes back on refused and stopped rows too, so each status can be matched to its
    // item.
    EXPECT_EQ(r.cell(i, "tag"), splitRow(cases[i].row)[0]);
  }
  EXPECT_EQ(r.cell(0, "iso_status"), "ok");
  EXPECT_EQ(r.cell(0, "bore_in"), r.cell(cases.size() - 1, "bore_in"));
  // Index 8 is the ninth case, FE-7, whose bore is too large for the pipe.
  EXPECT_EQ(r.cell(8, "bore_in"), "") << "a stopped row has no result";
  EXPECT_EQ(r.outcome.counts.computed, 2u);
  EXPECT_EQ(r.outcome.counts.stopped, 1u);
  // Ten cases less the two good rows and the one stopped row leave seven refused.
  EXPECT_EQ(r.outcome.counts.refused, cases.size() - 3);
  EXPECT_EQ(r.outcome.exitStatus(), 1);
  EXPECT_EQ(r.outcome.summary(), "10 rows: 2 computed, 7 refused, 1 stopped");
}

// The exit status is 0 when every row computes or there are no rows, 1 when the list is read to
// its end but a row gives no result, and 2 when the list itself cannot be read.
TEST(BatchRun, ExitStatusesAndTheirSummaries) {
  EXPECT_EQ(run(std::string(kHeader) + kGoodGas + "\r\n").outcome.exitStatus(), 0);
  EXPECT_EQ(run(std::string(kHeader) + gasWith(5, "x") + "\r\n").outcome.exitStatus(), 1);
  EXPECT_EQ(run(std::string(kHeader)).outcome.exitStatus(), 0);
  EXPECT_EQ(run("").outcome.exitStatus(), 0);

  // A column this program does not know is carried through; the row lacks its inputs.
  const BatchResult unknown = run("tag,pressure_psi\r\nFE-1,100\r\n");
  EXPECT_EQ(unknown.outcome.end, BatchEnd::kCompleted);
  EXPECT_EQ(unknown.outcome.exitStatus(), 1);
  EXPECT_EQ(unknown.outcome.carriedNotice(), "columns carried through unread: pressure_psi (did you mean pressure_psig?)");
  const BatchResult twice = run("tag,pressure_psig,pressure_barg\r\nFE-1,100,7\r\n");
  EXPECT_EQ(twice.outcome.end, BatchEnd::kUnreadable);
  EXPECT_EQ(twice.outcome.exitStatus(), 2);
  EXPECT_EQ(twice.outcome.fault.located(), "line 1: pressure_barg: SAME QUANTITY AS pressure_psig");

  const BatchResult unbalanced = run(std::string(kHeader) + kGoodGas + "\r\n\"FE-2,NATURAL GAS\r\n");
  EXPECT_EQ(unbalanced.outcome.end, BatchEnd::kUnreadable);
  EXPECT_EQ(unbalanced.outcome.fault.line(), 3) << unbalanced.outcome.fault.located();
}

// A list saved without a line end after its last row: that row is whole. A
// quote still open at the end of the list is a fault of the file.
TEST(BatchRun, TheLastRowNeedsNoLineEnd) {
  const BatchResult r = run(std::string(kHeader) + kGoodGas + "\r\n" + kGoodGas);
  ASSERT_EQ(r.rows.size(), 2u);
  EXPECT_EQ(r.cell(1, "status"), "ok");
  EXPECT_EQ(r.cell(1, "bore_in"), r.cell(0, "bore_in"));
  const BatchResult open = run(std::string(kHeader) + kGoodGas + "\r\n\"FE-2,GAS");
  EXPECT_EQ(open.outcome.end, BatchEnd::kUnreadable);
  // The fault also names the column: the quote opens in the row's first cell, which is the tag.
  EXPECT_EQ(open.outcome.fault.located(), "line 3: tag: QUOTE NOT CLOSED");
}

// A list saved by a spreadsheet as "CSV UTF-8" starts with a byte order mark.
TEST(BatchRun, AByteOrderMarkBeforeTheHeaderIsPassedOver) {
  // The three bytes are the UTF-8 byte order mark. Read as text they would join the first column's
  // name, and "tag" would not be recognized.
  const BatchResult r = run("\xEF\xBB\xBF" + std::string(kHeader) + kGoodGas + "\r\n");
  ASSERT_EQ(r.outcome.end, BatchEnd::kCompleted) << r.outcome.fault.located();
  EXPECT_EQ(r.cell(0, "status"), "ok");
  EXPECT_TRUE(r.output.starts_with("tag,")) << "the output has no byte order mark";
}

// An empty sheet saved as "CSV UTF-8" is a byte order mark alone: no rows.
TEST(BatchRun, AByteOrderMarkAloneIsAnEmptyList) {
  const BatchResult r = run("\xEF\xBB\xBF");
  ASSERT_EQ(r.outcome.end, BatchEnd::kCompleted) << r.outcome.fault.located();
  EXPECT_EQ(r.outcome.counts.rows, 0u);
  EXPECT_EQ(r.outcome.exitStatus(), 0);
}

// What a spreadsheet leaves below a table: rows of empty cells, passed over as empty lines are.
TEST(BatchRun, RowsOfEmptyCellsArePassedOver) {
  // Four forms of empty row surround one good row: full width before it, then a short one, one of
  // quoted empty cells, and a full-width one without a line end. None is counted, and none gets an
  // output row.
  const BatchResult r = run(std::string(kHeader) + ",,,,,,,,,,,,,,,,,,,,,,,,,\r\n" + kGoodGas + "\r\n,,,\r\n\"\",\"\"\r\n,,,,,,,,,,,,,,,,,,,,,,,,,");
  ASSERT_EQ(r.outcome.end, BatchEnd::kCompleted) << r.outcome.fault.located();
  EXPECT_EQ(r.outcome.summary(), "1 row: 1 computed, 0 refused, 0 stopped");
  ASSERT_EQ(r.rows.size(), 1u);
  EXPECT_EQ(r.cell(0, "status"), "ok");
}

// Every text of the input that a status or notice repeats is cut and escaped.
TEST(BatchRun, RepeatedInputIsCutAndEscaped) {
  const std::string longName(1'000'000, 'n');
  const BatchResult carried = run("tag," + longName + ",pressure_psi\x07\r\nFE-1,1,2\r\n");
  ASSERT_EQ(carried.outcome.end, BatchEnd::kCompleted) << carried.outcome.fault.located();
  // A name is cut after 40 characters and marked with an ellipsis, and a control byte is written
  // as visible \x07. The near match to pressure_psig is still found with that byte at the name's
  // end.
  EXPECT_EQ(carried.outcome.carriedNotice(),
            "columns carried through unread: " + std::string(40, 'n') + "\u2026, pressure_psi\\x07 (did you mean pressure_psig?)");
  // The length 6 is needed because the text holds a zero byte: built from the bare literal, the
  // string would end after "SC".
  const BatchResult status = run(std::string(kHeader) + gasWith(9, std::string("SC\0FH\r", 6)) + "\r\n");
  EXPECT_EQ(status.cell(0, "status"), "flow_units: SC\\x00FH\\x0D IS NOT A FLOW UNIT (GPM, M3/H, L/MIN, SCFH, SCFD, MSCFH, MSCFD, MMSCFH, MMSCFD, NM3/H, SM3/H, SM3/D, #/HR, "
            "KG/H, KG/S, T/H)");
}

// A case log given as a list: its rows are single lines, so a quote left open
// at a line end costs only its row, which gets an output row naming the fault.
TEST(BatchRun, ALogsDamagedRowGetsItsOwnStatus) {
  // The leading calculated_at column is all that sets this header apart from an ordinary list's.
  std::string log = "calculated_at," + std::string(kHeader);
  const std::string row = "2026-12-24T09:41:05," + std::string(kGoodGas) + "\r\n";
  // The damaged row opens a quote in its second cell, under tag, and never closes it. The good row
  // after it shows that reading picks up again at the next line.
  log += row + "x,\"\r\n" + row;
  const BatchResult r = run(log);
  ASSERT_EQ(r.outcome.end, BatchEnd::kCompleted) << r.outcome.fault.located();
  ASSERT_EQ(r.rows.size(), 3u);
  EXPECT_EQ(r.cell(0, "status"), "ok");
  EXPECT_EQ(r.cell(1, "status"), "tag: QUOTE NOT CLOSED");
  EXPECT_EQ(r.cell(2, "status"), "ok");
  EXPECT_EQ(r.outcome.summary(), "3 rows: 2 computed, 1 refused, 0 stopped");
  // A list made otherwise may hold a line end in a quoted cell, as before.
  const BatchResult multiLine = run("remarks," + std::string(kHeader) + "\"two\nlines\"," + kGoodGas + "\r\n");
  ASSERT_EQ(multiLine.outcome.end, BatchEnd::kCompleted) << multiLine.outcome.fault.located();
  EXPECT_EQ(multiLine.outcome.counts.computed, 1u);
  // Checked on the raw output, because run() would have split this row in two at the newline
  // inside the quoted cell.
  EXPECT_TRUE(multiLine.output.find("\r\n\"two\nlines\",FE-101,") != std::string::npos) << multiLine.output;
}

// A list saved by a spreadsheet of a decimal-comma locale: semicolons between
// cells, decimal commas in numbers. It reads as the comma list does, and is
// answered in the same form.
TEST(BatchRun, SemicolonListsWithDecimalCommasAreAnsweredInKind) {
  // Changes separators and decimal marks in one pass, so a comma made from a point is not then
  // taken for a separator: "4.026,," becomes "4,026;;". Commas inside quotes stay.
  const auto semicolons = [](std::string text) {
    std::string out;
    bool quoted = false;
    for (char ch : text) {
      if (ch == '"') quoted = !quoted;
      if (!quoted && ch == ',') ch = ';';
      else if (ch == '.') ch = ',';
      out += ch;
    }
    return out;
  };
  const std::string mixture =
      "FE-6,FUEL,1,1,GAS,60,90,0.0105,1.28,SCFH,30000,25000,4,40,4.026,,304/316 SS,FLANGE,100,mixture,,,,,VOLUME,"
      "Methane 88.5; Ethane 5.2; Propane 2; Nitrogen 2.5; Carbon Dioxide 1.8";
  const std::string commaList = std::string(kHeader) + kGoodGas + "\r\n" + mixture + "\r\n";
  std::string semicolonList = semicolons(std::string(kHeader) + kGoodGas + "\r\n");
  // The mixture cell is written by hand: its components are parted by semicolons, which now
  // separate cells, so it has to be quoted.
  semicolonList += semicolons(mixture.substr(0, mixture.find(",Methane"))) + ";\"Methane 88,5; Ethane 5,2; Propane 2; "
                   "Nitrogen 2,5; Carbon Dioxide 1,8\"\r\n";
  // HEAT holds the place through the conversion, which would otherwise turn the point of 1.3 into
  // a comma. The row then has one number with a decimal point and must be refused for it.
  std::string pointed = semicolons(gasWith(8, "HEAT"));
  pointed.replace(pointed.find("HEAT"), 4, "1.3");  // a point is no decimal mark here
  semicolonList += pointed + "\r\n";
  const BatchResult comma = run(commaList);
  // run() is not used here, since its splitter knows only commas.
  std::istringstream in(semicolonList);
  std::ostringstream out;
  const BatchOutcome outcome = runBatch(in, out, {}, nullptr, nullptr);
  ASSERT_EQ(outcome.end, BatchEnd::kCompleted) << outcome.fault.located();
  EXPECT_EQ(outcome.dialect, kSemicolonDialect);
  EXPECT_EQ(outcome.summary(), "3 rows: 2 computed, 1 refused, 0 stopped");
  // Cell for cell the comma list's output: number cells with a decimal
  // comma, texts (the status, the warnings, the names) as they are.
  std::istringstream commaOut(comma.output);
  std::istringstream semicolonOut(out.str());
  CsvReader commaCells(commaOut);
  CsvReader semicolonCells(semicolonOut);
  // Called before the first next(), so that the header is already split at semicolons.
  semicolonCells.detectDialect();
  // Three records: the header and the two computed rows. The refused row has no counterpart in the
  // comma list and is checked after the loop.
  for (int row = 0; row < 3; ++row) {
    SCOPED_TRACE(row);
    ASSERT_EQ(commaCells.next(), CsvRead::kRecord);
    ASSERT_EQ(semicolonCells.next(), CsvRead::kRecord) << semicolonCells.fault().located();
    ASSERT_EQ(semicolonCells.cells().size(), commaCells.cells().size());
    for (std::size_t i = 0; i < commaCells.cells().size(); ++i) {
      std::string want(commaCells.cells()[i]);
      double value = 0;
      if (readNumberCell(want, value) == NumberCell::kNumber) std::replace(want.begin(), want.end(), '.', ',');
      // The mixture is no number cell, so the replacement above leaves it alone and its text is
      // spelled out. Carbon Dioxide comes back ahead of Nitrogen, though the input has them the
      // other way round.
      if (want.starts_with("Methane")) want = "Methane 88,5; Ethane 5,2; Propane 2; Carbon Dioxide 1,8; Nitrogen 2,5";
      EXPECT_EQ(semicolonCells.cells()[i], want) << i;
    }
  }
  ASSERT_EQ(semicolonCells.next(), CsvRead::kRecord);
  // The first and last rows share the tag FE-101, so the search runs from the end; adding 2 steps
  // over the line end before the tag.
  const std::string refusedRow = out.str().substr(out.str().rfind("\r\nFE-101;") + 2);
  EXPECT_NE(refusedRow.find(";1.3;SCFH;"), std::string::npos) << "the cell as given";
  EXPECT_NE(refusedRow.find(";heat_ratio: NOT A NUMBER: 1.3;"), std::string::npos) << refusedRow;
}

// The output fed back in gives the same output, byte for byte: inputs are
// written as stored, and result columns of the input are ignored.
TEST(BatchRun, TheOutputReadBackGivesTheSameOutput) {
  // The rows cover a computed case, a refused one, one with lower-case words and a padded 50.00,
  // and one with steam. The refused row matters because its bad cell has to survive for the second
  // run to refuse it in the same words.
  const std::string input = std::string(kHeader) + kGoodGas + "\r\n" + gasWith(5, "abc") + "\r\n" +
                            "FT-202,WATER,2,2,liquid,50.00,100,0.68,,gpm,,,3,40,3.068,1.5,monel,flange,150,typed,62,,,,,\r\n" +
                            "FE-303,STEAM,3,1,STEAM,150,400,0.015,1.3,#/HR,20000,,6,40,6.065,3.5,CARBON STEEL,PIPE TAPS,,steam,,,,,,\r\n";
  const BatchResult first = run(input);
  ASSERT_EQ(first.outcome.end, BatchEnd::kCompleted);
  // Row 2 was given as liquid, 50.00 and monel. The first run may change such spellings; the
  // second must find nothing left to change.
  EXPECT_EQ(first.cell(2, "fluid"), "LIQUID");
  EXPECT_EQ(first.cell(2, "pressure_psig"), "50");
  EXPECT_EQ(first.cell(2, "plate_material"), "MONEL");
  const BatchResult second = run(first.output);
  EXPECT_EQ(second.output, first.output);
}

TEST(BatchRun, SheetsAreThoseOfTheScreensAndAFailedSheetEndsTheRun) {
  BatchSettings settings;
  settings.sheets = true;
  settings.company = "Acme";
  settings.dateText = "12-24-2026";
  settings.timeText = "09:41:05";
  MemoryPrinterOutput printer;
  const std::string input = std::string(kHeader) + kGoodGas + "\r\n" + gasWith(5, "abc") + "\r\n" + kGoodGas + "\r\n";
  const BatchResult r = run(input, settings, &printer);
  ASSERT_EQ(printer.sheets.size(), 2u) << "one sheet per computed row";
  EXPECT_NE(printer.sheets[0].find("Acme"), std::string::npos);
  EXPECT_NE(printer.sheets[0].find("Calculation date    12-24-2026,  09:41:05"), std::string::npos);
  // The date and time come from the settings, so the same case printed twice gives identical text.
  EXPECT_EQ(printer.sheets[0], printer.sheets[1]);

  MemoryPrinterOutput broken;
  // A sheet that cannot be printed ends the whole run with exit status 2, where a refused row
  // costs only itself. The printer's reason must arrive unchanged.
  broken.failWith = "CANNOT OPEN /dev/lp9: NO SUCH FILE OR DIRECTORY";
  const BatchResult failed = run(input, settings, &broken);
  EXPECT_EQ(failed.outcome.end, BatchEnd::kPrinterFailed);
  EXPECT_EQ(failed.outcome.printerReason, broken.failWith);
  EXPECT_EQ(failed.outcome.exitStatus(), 2);
}


// The same cases in a list written wholly in SI units and in a list in the
// seed's units: each SI value below is the exact conversion of the US value
// beside it, so both lists must give the same results to the last digit of
// single precision.
struct UnitsPair {
  const char* what;
  const char* usHeader;
  const char* usRow;
  const char* siHeader;
  const char* siRow;
};

TEST(BatchUnits, AListWhollyInSiGivesTheResultsOfTheSameCaseInUsUnits) {
  // The conversions can be checked by hand: 100 psig is 6.894757293168 bar, 10000 kg/h over
  // 0.45359237 is 22046.226 lb/h, 2 in is 50.8 mm, and 482 F is 250 C or 523.15 K. The first SI
  // row leaves the internal diameter blank, so the pipe table has to supply the 5.761 in that the
  // US row types.
  const UnitsPair pairs[] = {
      {"air bore, mass flow, schedule I.D. from the table",
       "tag,fluid_name,option,method,fluid,pressure_psig,temperature_f,viscosity_cp,heat_ratio,flow_units,max_flow,"
       "normal_flow,pipe_size_in,pipe_schedule,pipe_id_in,plate_material,taps,max_diff_inwc,density_basis,"
       "molecular_weight,compressibility_z\r\n",
       "FE-1,AIR,1,1,GAS,100,212,0.011,1.4,#/HR,22046.226218487757,11023.113109243879,6,80,5.761,304/316 SS,FLANGE,"
       "100,mw_z,29,1\r\n",
       "tag,fluid_name,option,method,fluid,pressure_barg,temperature_c,viscosity_mpas,heat_ratio,flow_units,max_flow,"
       "normal_flow,pipe_size_dn,pipe_schedule,pipe_id_mm,plate_material,taps,max_diff_mbar,density_basis,"
       "molecular_weight,compressibility_z\r\n",
       "FE-1,AIR,1,1,GAS,6.894757293168,100,0.011,1.4,KG/H,10000,5000,150,80,,304/316 SS,FLANGE,248.84,mw_z,29,1\r\n"},
      {"water flow through a bore, typed density",
       "tag,fluid_name,option,method,fluid,pressure_psig,temperature_f,viscosity_cp,flow_units,pipe_size_in,"
       "pipe_schedule,pipe_id_in,bore_in,plate_material,taps,max_diff_inwc,density_basis,density_lbft3\r\n",
       "FT-2,WATER,2,2,LIQUID,50,68,1,GPM,4,40,4.026,2,CARBON STEEL,FLANGE,100,typed,62.427960576144606\r\n",
       "tag,fluid_name,option,method,fluid,pressure_kpag,temperature_c,viscosity_pas,flow_units,pipe_size_in,"
       "pipe_schedule,pipe_id_mm,bore_mm,plate_material,taps,max_diff_kpa,density_basis,density_kgm3\r\n",
       "FT-2,WATER,2,2,LIQUID,344.7378646584,20,0.001,M3/H,4,40,102.2604,50.8,CARBON STEEL,FLANGE,24.884,typed,1000\r\n"},
      {"steam differential, bar absolute and tonnes an hour",
       "tag,fluid_name,option,method,fluid,pressure_psia,temperature_f,viscosity_cp,heat_ratio,flow_units,max_flow,"
       "pipe_size_in,pipe_schedule,pipe_id_in,bore_in,plate_material,taps,density_basis\r\n",
       "FS-3,STEAM,3,1,STEAM,145.03773773020922,482,0.018,1.3,#/HR,4409.2452436975515,4,STD,4.026,2.5,MONEL,FLANGE,"
       "steam\r\n",
       "tag,fluid_name,option,method,fluid,pressure_bara,temperature_k,viscosity_mpas,heat_ratio,flow_units,max_flow,"
       "pipe_size_dn,pipe_schedule,pipe_id_mm,bore_mm,plate_material,taps,density_basis\r\n",
       "FS-3,STEAM,3,1,STEAM,10,523.15,0.018,1.3,T/H,2,100,std,102.2604,63.5,MONEL,FLANGE,steam\r\n"},
  };
  for (const UnitsPair& p : pairs) {
    SCOPED_TRACE(p.what);
    SizingCase us;
    SizingCase si;
    // Both lists take the same path, and the pointer says which case receives the result. The
    // order is fixed: the header first, then next() for the record, then readCase() to turn its
    // cells into a case.
    for (auto [header, row, into] : {std::tuple{p.usHeader, p.usRow, &us}, std::tuple{p.siHeader, p.siRow, &si}}) {
      std::istringstream in(std::string(header) + row);
      CaseCsvReader reader(in);
      ASSERT_TRUE(reader.readHeader().isOk());
      ASSERT_EQ(reader.next(), CsvRead::kRecord);
      DensityBasis basis{};
      const FileStatus taken = reader.readCase(*into, basis);
      ASSERT_TRUE(taken.isOk()) << taken.located();
      // The result carries its own sizing case with inputs and computed values together. Copying
      // it over the case as read is what lets the loop below compare results as well as inputs.
      const CaseResult computed = computeCase(*into);
      ASSERT_TRUE(computed.computed()) << computed.statusText();
      *into = computed.sizing;
    }
    // Pointers to members let one loop check inputs and results alike. The fields hold US units
    // whichever list they came from, so they compare directly.
    const std::pair<const char*, float SizingCase::*> fields[] = {
        {"pressurePsig", &SizingCase::pressurePsig},     {"temperatureF", &SizingCase::temperatureF},
        {"viscosityCp", &SizingCase::viscosityCp},       {"maxFlow", &SizingCase::maxFlow},
        {"normalFlow", &SizingCase::normalFlow},         {"pipeIdIn", &SizingCase::pipeIdIn},
        {"boreIn", &SizingCase::boreIn},                 {"maxDiffInWc", &SizingCase::maxDiffInWc},
        {"densityLbFt3", &SizingCase::densityLbFt3},     {"massFlowLbHr", &SizingCase::massFlowLbHr},
        {"beta", &SizingCase::beta},                     {"reynoldsRd", &SizingCase::reynoldsRd},
        {"sizingIndex", &SizingCase::sizingIndex},       {"normalDiffInWc", &SizingCase::normalDiffInWc},
        {"expansionY1", &SizingCase::expansionY1},       {"thermalFa", &SizingCase::thermalFa},
    };
    for (const auto& [name, field] : fields) {
      SCOPED_TRACE(name);
      // Exact equality on floats, with no tolerance: a conversion that rounds differently in the
      // last bit fails here.
      EXPECT_EQ(us.*field, si.*field);
    }
  }
}

TEST(BatchUnits, AnSiListIsWrittenBackInItsOwnUnitsWithItsResultsInSi) {
  const BatchResult r = run(
      "tag,fluid_name,option,method,fluid,pressure_barg,temperature_c,viscosity_mpas,heat_ratio,flow_units,max_flow,"
      "normal_flow,pipe_size_dn,pipe_schedule,pipe_id_mm,bore_mm,plate_material,taps,max_diff_mbar,density_basis,"
      "molecular_weight,compressibility_z\r\n"
      "FE-1,AIR,1,1,GAS,6.894757293168,100,0.011,1.4,KG/H,10000,5000,150,80,,,304/316 SS,FLANGE,248.84,mw_z,29,1\r\n");
  ASSERT_EQ(r.cell(0, "status"), "ok") << r.output;
  // Inputs come back as given, and results take the units of the list. The blank internal diameter
  // is filled as 5.761 x 25.4 = 146.3294 mm, and half the maximum flow gives a quarter of the
  // differential, 248.84 / 4 = 62.21 mbar. The deviation of 0.66 % against 0.58 % is only a
  // warning, so the status stays ok.
  const std::pair<const char*, const char*> cells[] = {
      {"pressure_barg", "6.894757293168"}, {"temperature_c", "100"}, {"flow_units", "KG/H"},
      {"max_flow", "10000"},               {"normal_flow", "5000"},  {"pipe_size_dn", "150"},
      {"pipe_id_mm", "146.3294"},          {"bore_mm", "93.76156"},  {"max_diff_mbar", "248.84"},
      {"mass_flow_kgh", "9999.987"},       {"normal_diff_mbar", "62.21"}, {"density_kgm3", "7.392521"},
      {"beta", "0.64075"},                 {"reynolds_rd", "1099337"},
      {"warnings", "iso: FLOW DEVIATION -0.66 % IS BEYOND THE UNCERTAINTY 0.58 %"},
  };
  for (const auto& [column, text] : cells) {
    SCOPED_TRACE(column);
    EXPECT_EQ(r.cell(0, column), text);
  }
}

TEST(BatchUnits, ColumnsThisProgramDoesNotKnowAreCarriedThroughInTheirPlaces) {
  const std::string header = std::string("remarks,") + kHeader;
  // The header's own line end is cut off first, so that Remark joins the same line.
  std::string withNotes = header.substr(0, header.size() - 2) + ",Remark\r\n";
  withNotes.insert(withNotes.find("pipe_size_in"), "presure_psig,");
  const std::string good = std::string(kGoodGas);
  std::string row = "first row," + good + ",\"a, b\"\r\n";
  // Puts the extra cell where the header has its extra column, between normal flow and pipe size:
  // "40000,4,40" becomes "40000,x,4,40".
  row.insert(row.find(",4,40,") + 1, "x,");
  const BatchResult r = run(withNotes + row + "second,1\r\n");
  EXPECT_EQ(r.outcome.carriedNotice(),
            "columns carried through unread: remarks, presure_psig (did you mean pressure_psig?), Remark");
  ASSERT_EQ(r.header.front(), "remarks");
  // Remark is the input's last column but not the output's: the result columns follow it, ending
  // with warnings.
  EXPECT_EQ(r.header.back(), "warnings");
  const auto place = [&](const std::string& name) {
    // An absent name gives the header's size, so a "one after" check cannot pass when both names
    // are absent.
    return std::find(r.header.begin(), r.header.end(), name) - r.header.begin();
  };
  EXPECT_EQ(place("presure_psig"), place("normal_flow") + 1);
  EXPECT_EQ(place("Remark"), place("mixture") + 1);
  EXPECT_EQ(r.cell(0, "remarks"), "first row");
  EXPECT_EQ(r.cell(0, "presure_psig"), "x");
  EXPECT_EQ(r.cell(0, "Remark"), "a, b");
  EXPECT_EQ(r.cell(0, "status"), "ok");
  // A refused row carries its cells too.
  EXPECT_EQ(r.cell(1, "remarks"), "second");
}

TEST(BatchUnits, ThePipeTableFillsAndChecksTheInternalDiameter) {
  const std::string header = "tag,option,method,fluid,pressure_psig,temperature_f,viscosity_cp,heat_ratio,flow_units,"
                             "max_flow,normal_flow,pipe_size_in,pipe_schedule,pipe_id_in,plate_material,taps,"
                             "max_diff_inwc,density_basis,molecular_weight,compressibility_z\r\n";
  const auto row = [](const std::string& size, const std::string& schedule, const std::string& id) {
    // The two literals join into "FE,1,1,GAS", which is tag, option, method and fluid.
    return "FE," "1,1,GAS,100,60,0.011,1.3,SCFH,5000,4000," + size + "," + schedule + "," + id +
           ",304/316 SS,FLANGE,100,mw_z,16.8,0.985\r\n";
  };
  // In order: a blank diameter the table fills, one that disagrees with its schedule, a schedule
  // the table lacks, a small pipe, a lower-case schedule with a slightly different diameter, and a
  // heavy-walled pipe. Disagreement only warns; a blank that cannot be filled refuses the row.
  const BatchResult r = run(header + row("6", "80", "") + row("6", "80", "6.065") + row("6", "35", "") +
                            row("0.5", "40", "0.622") + row("6", "xs", "5.78") + row("2", "XXS", "1.503"));
  EXPECT_EQ(r.cell(0, "pipe_id_in"), "5.761");
  EXPECT_EQ(r.cell(0, "warnings"), "");
  EXPECT_EQ(r.cell(1, "warnings"), "pipe_id_in: 6.065 IS NOT SCHEDULE 80 (5.761)");
  EXPECT_EQ(r.cell(2, "status"), "pipe_id_in: REQUIRED: THE SIZE AND SCHEDULE ARE NOT IN THE PIPE TABLE");
  // Real pipes the seed's 0.8 to 1.2 band refused: 1/2" schedule 40 and 2" XXS.
  EXPECT_EQ(r.cell(3, "pipe_id_in"), "0.622");
  // Only a status that starts with pipe_id_in would mean the diameter was refused, so another
  // outcome is let through. The ratio of diameter to size is 0.622 / 0.5 = 1.244 here and 1.503 /
  // 2 = 0.75 in the last row, both outside 0.8 to 1.2.
  EXPECT_NE(r.cell(3, "status").find("pipe_id_in"), 0u) << r.cell(3, "status");
  EXPECT_EQ(r.cell(4, "pipe_schedule"), "XS");
  EXPECT_EQ(r.cell(4, "warnings"), "");
  EXPECT_NE(r.cell(5, "status").find("pipe_id_in"), 0u) << r.cell(5, "status");
}

// The ISO 5167-2 method beside the seed's two in one list, on the example of
// ISO 5167-1:2022 Annex E (flange taps, D 193.68 mm, d 96.84 mm, 257.6 mbar,
// 13.93 kg/m3, 1.1145e-5 Pa s, kappa 1.308, 20 bar absolute): C 0.6026 and
// qm 13928.4 kg/h, the latter within 0.02 % as the example's inputs are rounded.
TEST(BatchIsoMethod, ListsMixTheThreeMethodsAndCountRowsOutsideTheLimits) {
  const std::string header =
      "tag,option,method,fluid,pressure_bara,temperature_c,viscosity_pas,heat_ratio,flow_units,max_flow,normal_flow,"
      "pipe_size_dn,pipe_schedule,pipe_id_mm,bore_mm,plate_material,taps,max_diff_mbar,density_basis,density_kgm3,"
      "molecular_weight,compressibility_z,upstream_fitting\r\n";
  // These cells end just before max_flow, so a row that goes on with ",,200" leaves both flows
  // blank.
  const std::string gas = ",GAS,20,20,0.000011145,1.308,KG/H,";
  // The ISO method is asked for in three spellings: iso5167, ISO 5167-2 and 3. FE-E gives the bore
  // and asks for the flow, FE-W wants about ten times that flow and so too large a bore, and FE-P
  // asks for taps the method lacks. The last two rows use the other methods.
  const BatchResult r = run(header +                                                                   //
                            "FE-E,2,iso5167" + gas + ",,200,40,193.68,96.84,304/316 SS,FLANGE,257.6,typed,13.93,,,90 BEND\r\n" +
                            "FE-W,1,ISO 5167-2" + gas + "139280,100000,200,40,193.68,,304/316 SS,D-D/2,257.6,typed,13.93,,,\r\n" +
                            "FE-P,1,3" + gas + "13928.4,10000,200,40,193.68,,304/316 SS,PIPE,257.6,typed,13.93,,,\r\n" +
                            "FE-S,1,1" + gas + "13928.4,10000,200,40,193.68,,304/316 SS,FLANGE,257.6,mw_z,,18,0.98,\r\n" +
                            "FE-M,2,miller" + gas + ",,200,40,193.68,96.84,304/316 SS,FLANGE,257.6,mw_z,,18,0.98,\r\n");
  EXPECT_EQ(r.outcome.summary(), "5 rows: 3 computed, 1 outside limits, 1 refused, 0 stopped");
  EXPECT_EQ(r.outcome.exitStatus(), 1);

  EXPECT_EQ(r.cell(0, "status"), "ok");
  EXPECT_EQ(r.cell(0, "iso_status"), "ok");
  EXPECT_NEAR(std::stod(r.cell(0, "iso_c")), 0.6026, 0.00005);
  // The input left max_flow blank; with option 2 the computed flow is written there. The tolerance
  // comes to about 2.8 kg/h.
  EXPECT_NEAR(std::stod(r.cell(0, "max_flow")), 13928.4, 13928.4 * 0.0002);
  EXPECT_EQ(r.cell(0, "bore_mm"), "96.84");
  EXPECT_EQ(r.cell(0, "straight_upstream_d"), "22");  // a 90-degree bend at beta 0.50
  EXPECT_EQ(r.cell(0, "straight_upstream_half_pct_d"), "9");
  EXPECT_EQ(r.cell(0, "straight_downstream_d"), "6");
  // These columns are still in the output for an ISO row, only empty: an absent column would give
  // cell()'s marker text and fail.
  for (const char* seedOnly : {"reynolds_corr_fc", "sizing_index", "thermal_fa", "expansion_y1", "discharge_coeff_c",
                               "iso_flow_deviation_pct"}) {
    EXPECT_EQ(r.cell(0, seedOnly), "") << seedOnly;
  }

  EXPECT_EQ(r.cell(1, "status"), "outside ISO 5167-2: beta > 0.75");
  EXPECT_EQ(r.cell(1, "taps"), "D AND D/2");
  // A row outside the limits keeps its computed bore, unlike a stopped row, and is counted apart
  // from the computed ones.
  EXPECT_NE(r.cell(1, "bore_mm"), "");
  EXPECT_EQ(r.cell(2, "status"), "taps: ISO 5167-2 HAS NO PIPE TAPS");

  // The seed's flange-tap rows get the data sheet's quantities from the cross-check.
  EXPECT_EQ(r.cell(3, "status"), "ok");
  EXPECT_NE(r.cell(3, "pressure_loss_mbar"), "");
  EXPECT_NE(r.cell(3, "thickness_e_max_mm"), "");
  EXPECT_NE(r.cell(3, "iso_flow_deviation_pct"), "");
  EXPECT_EQ(r.cell(4, "status"), "ok");
}
}  // namespace
}  // namespace orifice
