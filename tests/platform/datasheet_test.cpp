// The PDF data sheets as a reader gets them: every page read back with
// pdftotext must carry each value of each section in its units, the warnings
// and the composition; pdfinfo gives the pages and the paper, pdffonts shows
// every font embedded. Then `orifice datasheet` as a user runs it.
#include <gtest/gtest.h>

#include "support/temp_dir_test.h"
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "calc/compute_case.h"
#include "casefile/case_reader.h"
#include "os/case_log.h"
#include "pdf/pdf_data_sheet.h"
#include "report/data_sheet.h"
#include "text/echo.h"
#include "support/case_rows.h"
#include "tmux_pane.h"

namespace orifice {
namespace {

namespace fs = std::filesystem;
using test::run;
using test::shellQuoted;

// The rows below give their cells in this column order, 27 to a row, and an empty cell still holds
// its place. kTypedGas, for example, has nothing between 4.026 and the plate material because
// bore_in is what its option 1 works out. Adding a column here means adding a cell to every row
// constant that follows the header.
constexpr const char* kLogHeader =
    "calculated_at,tag,fluid_name,option,method,fluid,pressure_psig,temperature_f,viscosity_cp,heat_ratio,flow_units,"
    "max_flow,normal_flow,pipe_size_in,pipe_schedule,pipe_id_in,bore_in,plate_material,taps,max_diff_inwc,"
    "density_basis,density_lbft3,molecular_weight,compressibility_z,base_density_lbft3,mixture_basis,mixture\r\n";

// One row of each kind the sheet must show. Line numbers follow the header (line 1).
constexpr const char* kTypedGas =  // line 2
    "2026-12-20T08:00:00,FE-100,FUEL GAS,1,1,GAS,100,60,0.011,1.3,SCFH,50000,40000,4,40,4.026,,304/316 SS,FLANGE,100,"
    "typed,0.3637,20,,,,\r\n";
// With the basis "mixture" the four density cells stay empty and the last two carry the
// composition: VOLUME, then name and percentage pairs split by semicolons. The parts add up to 100
// (88.5 + 5.2 + 2.5 + 3.8).
constexpr const char* kMixture =  // line 3
    "2026-12-20T08:05:00,FE-6,FUEL,1,2,GAS,60,90,0.0105,1.28,SCFH,30000,25000,4,40,4.026,,304/316 SS,FLANGE,100,"
    "mixture,,,,,VOLUME,Methane 88.5; Ethane 5.2; Nitrogen 2.5; Propane 3.8\r\n";
// The basis "steam" takes no density from the row, so the six cells after it are empty.
constexpr const char* kSteam =  // line 4
    "2026-12-20T08:10:00,FS-20,STEAM,1,1,STEAM,150,400,0.015,1.3,#/HR,20000,15000,6,40,6.065,,CARBON STEEL,FLANGE,100,"
    "steam,,,,,,\r\n";
// Option 3 is given the bore (1.5) and leaves max_diff_inwc empty, the reverse of the option 1
// rows. A liquid has no heat ratio, so that cell is empty too.
constexpr const char* kLiquid =  // line 5
    "2026-12-20T08:15:00,FW-3,WATER,3,2,LIQUID,50,60,1.0,,GPM,200,150,3,40,3.068,1.5,MONEL,FLANGE,,typed,62.4,,,,,\r\n";
// A flare gas at 2 psig: outside p2/p1 >= 0.75, and its bore off by more than the uncertainty.
constexpr const char* kFlare =  // line 6
    "2026-12-20T08:20:00,FL-1,FLARE GAS,1,1,GAS,2,100,0.01,1.3,SCFH,20000,15000,12,40,11.938,,304/316 SS,FLANGE,250,"
    "mw_z,,28,1,,,\r\n";
// The method stops at its beta limit: no page.
constexpr const char* kStopped =  // line 7
    "2026-12-20T08:25:00,FE-7,WATER,1,1,LIQUID,50,60,1.0,,GPM,90000,8000,2,40,2.067,,304/316 SS,FLANGE,10,typed,62.4,,,,,\r\n";

// Makes page text comparable whatever the column spacing: a run of spaces, tabs, newlines and form
// feeds becomes one space, and blanks at either end vanish. "  Bore\t 45  MM\n" becomes "Bore 45
// MM". The form feed is in the list because pdftotext ends a page with one.
std::string collapsed(const std::string& text) {
  std::string out;
  bool blank = false;
  for (const char ch : text) {
    if (ch == ' ' || ch == '\t' || ch == '\n' || ch == '\f') {
      blank = true;
      continue;
    }
    // The space is held back until a further character arrives, which is what drops trailing
    // blanks; the test for an empty result drops leading ones.
    if (blank && !out.empty()) out += ' ';
    blank = false;
    out += ch;
  }
  return out;
}

// Collapses line by line, so text that stood side by side on the page stays together. A blank line
// is kept as an empty string, so positions still count from the tool's first line; the pdffonts
// check relies on that to step over the heading.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(collapsed(line));
  return lines;
}

// Runs the real binary from inside the test's temporary directory, so the arguments and the
// expected messages can use bare names such as log.csv, and reads the PDFs back with the poppler
// tools.
class DataSheetPdfTest : public test::TempDirTest {
 protected:
  DataSheetPdfTest() : TempDirTest("orifice-pdf-") {}

  // Names come back sorted because directory_iterator promises no order. Comparing the whole list
  // is how the tests notice a leftover temporary file. Subdirectories are listed by name and not
  // entered.
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // The arguments go to the shell as they are, so a caller quotes whatever holds a space, as with
  // 'Acme Refining'. ORIFICE_CASES is removed from the environment so that a setting of the person
  // running the tests has no part in the result.
  std::string datasheet(const std::string& arguments) const {
    return "cd " + shellQuoted(dir_.string()) + " && env -u ORIFICE_CASES " + shellQuoted(test::kBinary) +
           " datasheet " + arguments;
  }
  // Pages count from 1. The same number as first and last page limits the output to that page, and
  // -layout keeps a label and its value on one line, which expectOnPage depends on.
  std::string pageText(const std::string& pdf, int page) const {
    const std::string n = std::to_string(page);
    return run("pdftotext -layout -f " + n + " -l " + n + " " + shellQuoted(path(pdf)) + " -").output;
  }
  // pdfinfo pads its labels to a fixed column, so the tests that look for "Pages:" with a literal
  // string must have the exact run of spaces; those that don't know the count use a regex.
  std::string pdfInfo(const std::string& pdf) const { return run("pdfinfo " + shellQuoted(path(pdf))).output; }

  // The sheet the command makes of a tag of the log, composed here from the same row.
  DataSheet expectedSheet(const std::string& log, const std::string& tag, const std::string& company) const {
    std::ifstream in(path(log), std::ios::binary);
    // A tag may have several rows; the newest one makes the sheet, and found.line says which it
    // was, for the source text.
    FoundCase found = findNewestCase(in, tag);
    // EXPECT and not ASSERT, since gtest's ASSERT macros return without a value and cannot be used
    // in a function that returns one.
    EXPECT_TRUE(found.status.isOk()) << found.status.located();
    const CaseResult computed = computeCase(found.sizing);
    EXPECT_TRUE(computed.hasResults());
    DataSheetContext context;
    context.company = company;
    context.program = "orifice 3.01";
    context.source = log + " line " + std::to_string(found.line);
    // Since the expectation comes from composeDataSheet itself, comparing a page with it shows
    // that the model was drawn in full, not that the model is right. The literal strings in the
    // tests cover that side.
    return composeDataSheet(computed, context);
  }

};

// Every value of the model on the page, on the line of its label and followed
// by its unit; the composition by rows; the notes and warnings word for word.
void expectOnPage(const DataSheet& sheet, const std::string& text) {
  // Two views of the same page: lines for things that must stand side by side, and the whole text
  // in one run for sentences that may wrap from one line to the next.
  const std::vector<std::string> lines = linesOf(text);
  const std::string whole = collapsed(text);
  // True if some single line contains all the parts, as substrings and in no set order. {"Design
  // pressure", "740 PSIG"} is met by a line reading "Design pressure 740 PSIG", even with another
  // column's text on the same line.
  auto lineWith = [&](const std::vector<std::string>& parts) {
    for (const std::string& line : lines) {
      bool all = true;
      for (const std::string& part : parts) all = all && line.find(part) != std::string::npos;
      if (all) return true;
    }
    return false;
  };
  for (const DataSheetSection& s : sheet.sections) {
    SCOPED_TRACE(s.title);
    EXPECT_TRUE(lineWith({s.title})) << text;
    for (const DataSheetRow& row : s.rows) {
      // Notes wrap, and the line breaks are the page's own, so their words are looked for one at a
      // time. That shows no word was lost but says nothing of their order; a test that cares for
      // the order looks for the full sentence itself.
      if (s.title == sheettitle::kNotes) {
        std::istringstream words(row.value);
        for (std::string word; words >> word;) EXPECT_NE(whole.find(word), std::string::npos) << row.value;
        continue;
      }
      // The calculation's time is the row's own; its value is checked by the caller.
      if (row.label == "Calculated") continue;
      // The unit has to follow the value directly, so a right number printed with another unit
      // fails. A row without a unit is matched on its value alone, with no trailing space.
      const std::string valueInUnit = row.unit.empty() ? row.value : row.value + " " + row.unit;
      EXPECT_TRUE(lineWith({row.label, valueInUnit})) << row.label << ": " << valueInUnit << "\n" << text;
    }
    for (const DataSheetTable& table : s.tables) {
      for (const std::string& heading : table.headings) EXPECT_TRUE(lineWith({heading})) << heading;
      for (const std::vector<std::string>& cells : table.rows) {
        // The first three cells must be next to each other in this order. A row therefore needs at
        // least three cells, as the index is not checked.
        const std::string row = cells[0] + " " + cells[1] + " " + cells[2];
        EXPECT_TRUE(lineWith({row})) << row << "\n" << text;
      }
    }
  }
  // Warnings are numbered from 1 on the page. They are sought in the collapsed text because a long
  // one runs over several lines.
  for (std::size_t i = 0; i < sheet.warnings.size(); ++i) {
    EXPECT_NE(whole.find(std::to_string(i + 1) + ". " + sheet.warnings[i]), std::string::npos)
        << sheet.warnings[i] << "\n" << text;
  }
  // A failed calculation would print as nan or inf. The search is for bare letters, so a test row
  // must not hold a word like "maintenance", which contains "nan"; the space after "inf" lets
  // "information" pass.
  EXPECT_EQ(whole.find("nan"), std::string::npos);
  EXPECT_EQ(whole.find("inf "), std::string::npos);
}

TEST_F(DataSheetPdfTest, EveryValueOfEverySheetIsOnItsPage) {
  write("log.csv", std::string(kLogHeader) + kTypedGas + kMixture + kSteam + kLiquid + kFlare);
  // FE-6 is asked for as "fe-6" on purpose: a tag is found whatever its case.
  const test::Result made =
      run(datasheet("--cases log.csv --company 'Acme Refining' -o all.pdf FE-100 fe-6 FS-20 FW-3 FL-1"), true);
  ASSERT_EQ(made.status, 0) << made.output;
  EXPECT_EQ(made.output, "orifice datasheet: 5 pages written to all.pdf\n");
  const std::string info = pdfInfo("all.pdf");
  EXPECT_NE(info.find("Pages:           5\n"), std::string::npos) << info;
  // No --paper is given, so this also fixes A4 as the default.
  EXPECT_NE(info.find("Page size:       595 x 842 pts (A4)"), std::string::npos) << info;

  struct Page {
    const char* tag;
    // Written with a space where the log has a T. expectOnPage skips the "Calculated" row, so the
    // time is checked through this field.
    const char* calculatedAt;
    const char* what;  // on the page besides the model's values
  };
  const Page pages[] = {
      {"FE-100", "2026-12-20 08:00:00", "typed in"},
      {"fe-6", "2026-12-20 08:05:00", "from the gas mixture composition"},
      {"FS-20", "2026-12-20 08:10:00", "steam correlation"},
      {"FW-3", "2026-12-20 08:15:00", "GPM"},
      {"FL-1", "2026-12-20 08:20:00", "WARNINGS"},
  };
  for (int n = 1; n <= 5; ++n) {
    const Page& page = pages[n - 1];
    SCOPED_TRACE(page.tag);
    const std::string text = pageText("all.pdf", n);
    const DataSheet expected = expectedSheet("log.csv", page.tag, "Acme Refining");
    expectOnPage(expected, text);
    EXPECT_NE(text.find(page.calculatedAt), std::string::npos);
    EXPECT_NE(text.find(page.what), std::string::npos);
    EXPECT_NE(text.find("ORIFICE PLATE DATA SHEET"), std::string::npos);
    EXPECT_NE(text.find("page " + std::to_string(n) + " of 5"), std::string::npos) << text;
    EXPECT_NE(text.find("Source: log.csv line " + std::to_string(n + 1)), std::string::npos) << text;
    // The plot's axes in the case's units, its points labelled with their values.
    EXPECT_NE(text.find("FLOW, " + expected.plot->flowUnit), std::string::npos);
    EXPECT_NE(text.find("DIFFERENTIAL, INCHES W.C."), std::string::npos);
    EXPECT_NE(text.find("MAX "), std::string::npos);
    // Page 5 is kFlare. 2 PSIG is about 16.7 PSIA and 250 inches of water about 9 PSI, so p2/p1
    // comes to roughly 0.46, well under 0.75. Together with the bore deviation that makes two
    // warnings, and the count is asserted so that a third one doesn't slip by unseen.
    if (n == 5) {
      ASSERT_EQ(expected.warnings.size(), 2u);
      EXPECT_NE(collapsed(text).find("Outside the limits of ISO 5167-2:2003: p2/p1 < 0.75"), std::string::npos);
      EXPECT_NE(collapsed(text).find(" IS BEYOND THE UNCERTAINTY "), std::string::npos);
    } else {
      // The other four rows must stay within the limits; changing their numbers can bring up a
      // warning and fail here.
      EXPECT_NE(text.find("No warnings."), std::string::npos);
    }
  }
  // The mixture's page: the composition, by volume and by weight.
  const std::string mixture = collapsed(pageText("all.pdf", 2));
  EXPECT_NE(mixture.find("Gas % by volume % by weight"), std::string::npos) << mixture;
  // The log says 88.5 and the sheet prints two decimals.
  EXPECT_NE(mixture.find("Methane 88.50"), std::string::npos) << mixture;

  const std::string fonts = run("pdffonts " + shellQuoted(path("all.pdf"))).output;
  const std::vector<std::string> fontLines = linesOf(fonts);
  // The first two lines of pdffonts are the column heading and a rule of dashes. Requiring more
  // than two keeps a failed run, or a PDF without fonts, from passing through a loop that checks
  // nothing.
  ASSERT_GT(fontLines.size(), 2u) << fonts;
  for (std::size_t i = 2; i < fontLines.size(); ++i) {
    if (fontLines[i].empty()) continue;
    EXPECT_NE(fontLines[i].find("DejaVu"), std::string::npos) << fontLines[i];
    // After collapsing, these are the neighbouring "emb" and "sub" columns: the font is embedded,
    // as a subset.
    EXPECT_NE(fontLines[i].find(" yes yes "), std::string::npos) << "not embedded: " << fontLines[i];
  }
}

// The README's gas with every data-sheet column: the sheet a plate maker builds from.
constexpr const char* kSheetLogHeader =
    "calculated_at,tag,fluid_name,option,method,fluid,pressure_psig,temperature_f,viscosity_cp,heat_ratio,flow_units,"
    "max_flow,normal_flow,pipe_size_in,pipe_schedule,pipe_id_in,bore_in,plate_material,taps,max_diff_inwc,"
    "density_basis,density_lbft3,molecular_weight,compressibility_z,base_density_lbft3,mixture_basis,mixture,"
    "line_number,pid,notes,flange_rating,flange_facing,flange_material,plate_type,plate_thickness_in,drain_hole_in,"
    "design_pressure_psig,design_temperature_f,dp_range_inwc,revision,revision_note,prepared_by,checked_by,"
    "approved_by\r\n";
// Builds one log row in the column order of kSheetLogHeader, with the sizing cells fixed and the
// revision cells left to the caller. The remarks are quoted and may hold commas; the other
// arguments go in bare and may not. A double quote in any of them would break the row.
std::string sheetRow(const std::string& at, const std::string& tag, const std::string& name, const std::string& revision,
                     const std::string& note, const std::string& approved, const std::string& remarks) {
  return at + "," + tag + "," + name +
         ",1,1,GAS,250,100,0.012,1.3,SCFH,150000,120000,4,40,4.026,,304/316 SS,FLANGE,100,mw_z,,18,0.98,,,,"
         "4-NG-1001-A1,PID-100-01,\"" + remarks + "\",600,RF,ASTM A105,PADDLE,0.125,0.125,740,200,120," + revision + "," +
         note + ",J. Smith,P. Jones," + approved + "\r\n";
}

// Four rows separate two rules. The sheet itself comes from the newest row of the tag, while the
// revision block gathers the tag's rows that have a revision. FE-102 must not show up at all, and
// the row of 22 December has no revision and so no line in the block.
TEST_F(DataSheetPdfTest, ThePlateMakersFieldsAndTheRevisionHistoryAreOnThePage) {
  write("log.csv", std::string(kSheetLogHeader) +
                       sheetRow("2026-12-20T08:00:00", "FE-101", "NATURAL GAS", "A", "Issued for review", "", "First.") +
                       sheetRow("2026-12-21T08:00:00", "FE-102", "NATURAL GAS", "X", "Another tag", "", "") +
                       sheetRow("2026-12-22T08:00:00", "FE-101", "NATURAL GAS", "", "", "", "Recalculated, no revision.") +
                       sheetRow("2026-12-24T09:41:05", "FE-101", "NATURAL GAS", "B", "Issued for purchase", "K. Lee",
                                "Plate to be stamped with the tag, bore and beta on the upstream side of the paddle."));
  // Without -o and with a single tag the file is named after the tag, hence FE-101.pdf below.
  const test::Result made = run(datasheet("--cases log.csv FE-101"), true);
  ASSERT_EQ(made.status, 0) << made.output;
  const std::string text = pageText("FE-101.pdf", 1);
  DataSheet expected = expectedSheet("log.csv", "FE-101", "");
  expectOnPage(expected, text);
  const std::string whole = collapsed(text);
  // These are literal strings, independent of composeDataSheet. 83.33 % is the 100 inches of
  // maximum differential over the 120 of the transmitter's range. Revisions A and B stand in one
  // string, which proves their order and that nothing, such as the row without a revision, was put
  // between them.
  for (const char* shown :
       {"Line number 4-NG-1001-A1", "P&ID PID-100-01", "Design pressure 740 PSIG", "Design temperature 200 DEG F",
        "Transmitter calibrated range 0 to 120 INCHES W.C.", "Maximum differential, of range 83.33 %",
        "Flange rating ASME B16.36 CLASS 600", "Flange facing RF, raised face", "Flange material ASTM A105",
        "Plate type PADDLE", "Plate thickness E 0.125 INCHES", "Bevel, downstream, required: E > e (5.1.6) 45 +- 15 DEG",
        "Drain or vent hole, not corrected for 0.125 INCHES", "DRAIN OR VENT HOLE 0.125 INCHES",
        "Reynolds RD at normal flow (Spink)", "Reynolds ReD at maximum flow (ISO 5167-2)",
        "Remarks Plate to be stamped with the tag, bore and beta on the upstream side of the paddle.",
        // The revision block: every row of the tag with a revision, oldest first, none of another tag.
        "Rev Date Description Prepared Checked Approved",
        "A 2026-12-20 Issued for review J. Smith P. Jones B 2026-12-24 Issued for purchase J. Smith P. Jones K. Lee",
        "Differentials in inches of water at 60 DEG F;",
        "2026-12-24 09:41:05", "page 1 of 1"}) {
    EXPECT_NE(whole.find(shown), std::string::npos) << shown << "\n" << whole;
  }
  EXPECT_EQ(whole.find("Another tag"), std::string::npos);
}

// The same sheets from an SI list: dates in ISO form, and notes and base conditions in the list's
// own units with none of the US ones left behind.
TEST_F(DataSheetPdfTest, BatchSheetsAreDatedIsoAndNumberedOfTheirTotal) {
  write("list.csv",
        "tag,fluid_name,option,method,fluid,pressure_barg,temperature_c,viscosity_mpas,heat_ratio,flow_units,max_flow,"
        "normal_flow,pipe_size_dn,pipe_schedule,pipe_id_mm,bore_mm,plate_material,taps,max_diff_mbar,density_basis,"
        "density_kgm3,molecular_weight,compressibility_z,revision,revision_note,prepared_by\r\n"
        "FW-10,COOLING WATER,2,2,LIQUID,4,30,0.8,,M3/H,,,80,40,,45,MONEL,FLANGE,200,typed,995.7,,,C,As built,J. Smith\r\n"
        "FE-11,FUEL GAS,1,1,GAS,10,40,0.011,1.3,NM3/H,3000,2000,100,STD,,,304/316 SS,FLANGE,250,mw_z,,17.4,0.97,,,\r\n");
  const std::string command = "cd " + shellQuoted(dir_.string()) + " && " + shellQuoted(test::kBinary) +
                              " batch --datasheets sheets.pdf -o out.csv list.csv";
  const test::Result made = run(command, true);
  ASSERT_EQ(made.status, 0) << made.output << read("out.csv");
  // A batch list has no calculated_at column, so the time can't be known beforehand and only its
  // form is checked.
  const std::regex isoStamp("20[0-9][0-9]-[01][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]");
  // Month-day-year, as in 12-24-2026. An ISO date can't match by accident, because its day is
  // followed by no dash and year.
  const std::regex seedDate("[01][0-9]-[0-3][0-9]-20[0-9][0-9]");
  for (int n = 1; n <= 2; ++n) {
    SCOPED_TRACE(n);
    const std::string text = collapsed(pageText("sheets.pdf", n));
    EXPECT_NE(text.find("page " + std::to_string(n) + " of 2"), std::string::npos) << text;
    EXPECT_TRUE(std::regex_search(text, isoStamp)) << text;
    EXPECT_FALSE(std::regex_search(text, seedDate)) << text;
    // Notes in the sheet's own units.
    EXPECT_NE(text.find("Differentials in MBAR;"), std::string::npos) << text;
    EXPECT_NE(text.find("1.0133 BARA"), std::string::npos) << text;
    EXPECT_EQ(text.find("inches of water"), std::string::npos) << text;
    EXPECT_EQ(text.find("14.7 PSIA"), std::string::npos) << text;
  }
  const std::string water = collapsed(pageText("sheets.pdf", 1));
  // Rounded to four decimals of an inch, 45 mm is 1.7717, which converts back to 45.001; the bore
  // has to be shown as it was given.
  EXPECT_NE(water.find("Bore at 20 DEG C 45 MM"), std::string::npos) << water;  // as typed, not 45.001
  // "20" and eight more digits or dashes make up a ten-character date. The list gives the revision
  // no date, so its value is left open.
  EXPECT_TRUE(std::regex_search(water, std::regex("Rev Date Description Prepared Checked Approved C 20[0-9-]{8} As built J. Smith")))
      << water;
  const std::string gas = collapsed(pageText("sheets.pdf", 2));
  // NM3/H is counted at 0 DEG C, so the note and the base density must both say so, and the 60 DEG
  // F of the US units must not appear anywhere on the page.
  EXPECT_NE(gas.find("Normal cubic metres (NM3/H) at 0 DEG C and 101.325 KPA"), std::string::npos) << gas;
  EXPECT_NE(gas.find("Base density, 0 DEG C and 101.325 KPA"), std::string::npos) << gas;
  EXPECT_EQ(gas.find("60 DEG F"), std::string::npos) << gas;
}

// Forty revisions are more than one page can hold. The number of pages is read from the PDF and
// not fixed here, so the test stands up to changes in the layout as long as FE-100 fits on the
// last page alone.
TEST_F(DataSheetPdfTest, ASheetLongerThanAPageContinuesOnPagesOfItsTag) {
  std::string log = kSheetLogHeader;
  for (int i = 0; i < 40; ++i) {
    char at[32];
    // Two rows to a day, with the minute equal to i, give rising and valid times: i = 0 is 08:00
    // on the 1st, i = 39 is 08:39 on the 20th. The text is 19 characters long, within the 32 of
    // the buffer.
    std::snprintf(at, sizeof at, "2026-12-%02dT08:%02d:00", 1 + i / 2, i);
    log += sheetRow(at, "FE-101", "NATURAL GAS", "R" + std::to_string(i), "Revision " + std::to_string(i) + " of many",
                    "K. Lee", "Remarks of revision " + std::to_string(i) + ".");
  }
  write("log.csv", log + sheetRow("2026-12-24T09:00:00", "FE-100", "FUEL GAS", "", "", "", ""));
  const test::Result made = run(datasheet("--cases log.csv -o long.pdf FE-101 FE-100"), true);
  ASSERT_EQ(made.status, 0) << made.output;
  const std::string info = pdfInfo("long.pdf");
  std::smatch pages;
  // The match holds iterators into info, so info must be a named string that lives as long as
  // pages is read.
  ASSERT_TRUE(std::regex_search(info, pages, std::regex("Pages: +([0-9]+)"))) << info;
  const int total = std::stoi(pages[1]);
  ASSERT_GE(total, 3);  // FE-101 on two pages or more, FE-100 on one
  EXPECT_NE(made.output.find(std::to_string(total) + " pages written to long.pdf"), std::string::npos) << made.output;
  std::string revisions;
  for (int n = 1; n <= total; ++n) {
    SCOPED_TRACE(n);
    const std::string text = collapsed(pageText("long.pdf", n));
    EXPECT_NE(text.find("page " + std::to_string(n) + " of " + std::to_string(total)), std::string::npos) << text;
    // Pages follow the order of the tags: FE-101 takes the pages from 1 to total - 1, FE-100 the
    // last.
    if (n < total) {
      EXPECT_NE(text.find("ORIFICE PLATE DATA SHEET FE-101"), std::string::npos) << text;
      // An equality of two conditions, so it also fails when the words appear where they
      // shouldn't. With three pages, page 1 says "continued on page 2" and page 2, the end of
      // FE-101, says nothing.
      EXPECT_EQ(text.find("continued on page " + std::to_string(n + 1)) != std::string::npos, n < total - 1) << text;
      revisions += text;
    } else {
      EXPECT_NE(text.find("ORIFICE PLATE DATA SHEET FE-100"), std::string::npos) << text;
    }
    // The counterpart at the top of a page: it applies to the FE-101 pages after the first, and so
    // not to FE-100.
    if (n > 1 && n < total) {
      EXPECT_NE(text.find("(continued from page " + std::to_string(n - 1) + ")"), std::string::npos);
    }
  }
  // Every revision once, oldest first.
  std::size_t at = 0;
  // Each search starts where the last one ended, so a revision out of order is not found. The
  // space after the number keeps "R1 " from matching "R10 ".
  for (int i = 0; i < 40; ++i) {
    const std::string line = "R" + std::to_string(i) + " ";
    const std::size_t found = revisions.find(line + "2026-12-", at);
    ASSERT_NE(found, std::string::npos) << line << "\n" << revisions;
    at = found + line.size();
  }
}

// A single row can take several pages when its notes are long; the summary and the footers must
// then count pages and not rows.
TEST_F(DataSheetPdfTest, ABatchRowsLongNotesContinueAndAreCountedAsPages) {
  std::string notes;
  // About 10,000 characters, far more than the remarks area of one page.
  for (int i = 0; i < 300; ++i) notes += "Remark " + std::to_string(i) + " of a long requisition. ";
  // The last two characters of the shared header, its line end, are cut off so that a notes column
  // can be added. The row then has its notes as an additional last cell, quoted.
  write("list.csv", std::string(test::kCaseInputHeader).substr(0, std::string(test::kCaseInputHeader).size() - 2) +
                        ",notes\r\n" + "FE-100,FUEL GAS,1,1,GAS,100,60,0.011,1.3,SCFH,50000,40000,4,40,4.026,,304/316 SS,"
                        "FLANGE,100,typed,0.3637,20,,,,,\"" + notes + "\"\r\n");
  const std::string command = "cd " + shellQuoted(dir_.string()) + " && " + shellQuoted(test::kBinary) +
                              " batch --datasheets sheets.pdf -o out.csv list.csv";
  const test::Result made = run(command, true);
  ASSERT_EQ(made.status, 0) << made.output;
  std::smatch pages;
  const std::string info = pdfInfo("sheets.pdf");
  ASSERT_TRUE(std::regex_search(info, pages, std::regex("Pages: +([0-9]+)"))) << info;
  const std::string total = pages[1];
  EXPECT_GE(std::stoi(total), 2);
  // One row computed, yet the count of pages must agree with what pdfinfo found in the file.
  EXPECT_NE(made.output.find("1 computed, 0 refused, 0 stopped, " + total + " pages"), std::string::npos) << made.output;
  const std::string last = collapsed(pageText("sheets.pdf", std::stoi(total)));
  EXPECT_NE(last.find("Remarks (continued)"), std::string::npos) << last;
  EXPECT_NE(last.find("Remark 299 of a long requisition."), std::string::npos) << last;
  EXPECT_NE(last.find("page " + total + " of " + total), std::string::npos) << last;
}

TEST_F(DataSheetPdfTest, ACjkServiceNameIsDrawnInAnEmbeddedFontThatHasIt) {
  // U+5929 U+7136 U+6C14: "natural gas".
  const std::string name = "\xE5\xA4\xA9\xE7\x84\xB6\xE6\xB0\x94";
  // Asks fontconfig for the fonts that have all three characters, one PostScript name to a line.
  // The list serves twice: to skip the test where there is no such font, and to judge the font the
  // PDF used.
  const std::string cjkFonts = run("fc-list ':charset=5929 7136 6c14' postscriptname").output;
  if (cjkFonts.find("postscriptname=") == std::string::npos) GTEST_SKIP() << "no font with CJK characters (scripts/ensure-deps installs one)";
  write("log.csv", std::string(kLogHeader) +
                       "2026-12-20T08:00:00,FE-100," + name +
                       ",1,1,GAS,100,60,0.011,1.3,SCFH,50000,40000,4,40,4.026,,304/316 SS,FLANGE,100,typed,0.3637,20,,,,\r\n");
  ASSERT_EQ(run(datasheet("--cases log.csv FE-100")).status, 0);
  EXPECT_NE(collapsed(pageText("FE-100.pdf", 1)).find("Service " + name), std::string::npos) << pageText("FE-100.pdf", 1);
  // The font that draws it is embedded, and it is a font that has those characters.
  const std::string fonts = run("pdffonts " + shellQuoted(path("FE-100.pdf"))).output;
  bool covered = false;
  for (const std::string& line : linesOf(fonts)) {
    // An embedded subset is listed as six letters, a plus and the font's name. Lines without a
    // plus include the heading, and DejaVu is the sheet's usual font, so what remains are the
    // fonts brought in for other characters.
    if (line.find("DejaVu") != std::string::npos || line.find('+') == std::string::npos) continue;
    // Takes the name between the plus and the first space. In "ABCDEF+SomeFont CID" the plus is at
    // 6 and the space at 15, which gives 8 characters from 7 on: "SomeFont".
    const std::string font = line.substr(line.find('+') + 1, line.find(' ') - line.find('+') - 1);
    EXPECT_NE(line.find(" yes yes "), std::string::npos) << "not embedded: " << line;
    // The newline closes the name, so a font whose name only begins the same way does not count.
    if (cjkFonts.find("postscriptname=" + font + "\n") != std::string::npos) covered = true;
  }
  EXPECT_TRUE(covered) << fonts << "\n" << cjkFonts;
}

TEST_F(DataSheetPdfTest, LetterPaperAndPagesCountedAsTheyAreAdded) {
  write("log.csv", std::string(kLogHeader) + kTypedGas);
  ASSERT_EQ(run(datasheet("--cases log.csv --paper letter FE-100")).status, 0);
  // 612 x 792 points is 8.5 x 11 inches at 72 points to the inch.
  EXPECT_NE(pdfInfo("FE-100.pdf").find("Page size:       612 x 792 pts (letter)"), std::string::npos);

  // Written in-process without the total up front: the footer still says
  // "page N of M", the pages being counted as the sheets are added; a band
  // of flow uncertainty is shaded and said.
  DataSheet sheet = expectedSheet("log.csv", "FE-100", "");
  // Changed on the model by hand, as the logged case need not bring a band of its own; 1.5 is
  // expected below as "+-1.50 %". The sheet must have a plot for this to be valid.
  sheet.plot->uncertaintyPct = 1.5;
  {
    // The block ends the writer's life before the file is read and the directory listed, so the
    // closing list also shows that the commit and the destructor left no temporary file.
    Result<DataSheetPdf> pdf = DataSheetPdf::create(path("two.pdf"), Paper::kA4);
    ASSERT_TRUE(pdf.isOk()) << pdf.status().message();
    ASSERT_TRUE(pdf.value().addPage(sheet).isOk());
    ASSERT_TRUE(pdf.value().addPage(sheet).isOk());
    EXPECT_FALSE(fs::exists(path("two.pdf")));  // only the temporary file until the commit
    const Status committed = pdf.value().commit();
    ASSERT_TRUE(committed.isOk()) << committed.message();
  }
  const std::string second = pageText("two.pdf", 2);
  EXPECT_NE(second.find("page 2 of 2\n"), std::string::npos) << second;
  EXPECT_NE(second.find("shaded: flow uncertainty +-1.50 %"), std::string::npos) << second;
  EXPECT_EQ(files(), (std::vector<std::string>{"FE-100.pdf", "log.csv", "two.pdf"}));
}

// The writer is dropped with a page added and no commit. The earlier file must be untouched both
// while pages are being added and after the destructor, which has the temporary file to remove.
TEST_F(DataSheetPdfTest, WithoutCommitNothingIsLeft) {
  write("log.csv", std::string(kLogHeader) + kTypedGas);
  write("kept.pdf", "the earlier sheets");
  const DataSheet sheet = expectedSheet("log.csv", "FE-100", "");
  {
    Result<DataSheetPdf> pdf = DataSheetPdf::create(path("kept.pdf"), Paper::kA4);
    ASSERT_TRUE(pdf.isOk()) << pdf.status().message();
    ASSERT_TRUE(pdf.value().addPage(sheet).isOk());
    EXPECT_EQ(read("kept.pdf"), "the earlier sheets");  // the pages go to a temporary file
  }
  EXPECT_EQ(read("kept.pdf"), "the earlier sheets");
  EXPECT_EQ(files(), (std::vector<std::string>{"kept.pdf", "log.csv"}));

  // A path that can't be written is reported by create itself, before any page is composed. The
  // expected message passes the path through echoText because the program's message does, and a
  // long temporary path may be cut by it.
  const Result<DataSheetPdf> missing = DataSheetPdf::create(path("no/such/dir/x.pdf"), Paper::kA4);
  EXPECT_FALSE(missing.isOk());
  EXPECT_EQ(missing.status().message(), "cannot write " + echoText(path("no/such/dir/x.pdf")) + ": No such file or directory");
  const Result<DataSheetPdf> directory = DataSheetPdf::create(dir_.string(), Paper::kA4);
  EXPECT_FALSE(directory.isOk());
  EXPECT_EQ(directory.status().message(), "cannot write " + echoText(dir_.string()) + ": it is a directory");
}

TEST_F(DataSheetPdfTest, CommandExitStatusesAndNames) {
  write("log.csv", std::string(kLogHeader) + kTypedGas + kLiquid + kStopped);
  write("all.pdf", "the earlier sheets");

  // A tag not in the log: a usage error naming it; nothing written.
  const test::Result unknown = run(datasheet("--cases log.csv -o all.pdf FE-100 FX-9"), true);
  EXPECT_EQ(unknown.status, 2);
  EXPECT_NE(unknown.output.find("orifice datasheet: tag FX-9 is not in log.csv\n"), std::string::npos)
      << unknown.output;
  EXPECT_EQ(read("all.pdf"), "the earlier sheets");

  // A stopped method: no page for it, the others written, status 1.
  const test::Result stopped = run(datasheet("--cases log.csv -o all.pdf FE-100 FE-7 FW-3"), true);
  EXPECT_EQ(stopped.status, 1);
  EXPECT_NE(stopped.output.find("orifice datasheet: no sheet for FE-7: log.csv line 4: BETA > 0.80"),
            std::string::npos)
      << stopped.output;
  EXPECT_NE(stopped.output.find("2 pages written to all.pdf"), std::string::npos) << stopped.output;
  EXPECT_NE(pdfInfo("all.pdf").find("Pages:           2\n"), std::string::npos);
  EXPECT_NE(pageText("all.pdf", 2).find("page 2 of 2"), std::string::npos);

  // The default names: TAG.pdf for one tag, datasheets.pdf for several.
  EXPECT_EQ(run(datasheet("--cases log.csv FW-3")).status, 0);
  EXPECT_TRUE(fs::exists(path("FW-3.pdf")));
  EXPECT_EQ(run(datasheet("--cases log.csv FW-3 FE-100")).status, 0);
  EXPECT_NE(pdfInfo("datasheets.pdf").find("Pages:           2\n"), std::string::npos);

  // Usage errors.
  struct Usage {
    const char* arguments;
    const char* says;
  };
  const Usage usages[] = {
      {"--cases log.csv", "orifice datasheet: name at least one tag\n"},
      {"--cases log.csv --paper a3 FW-3", "orifice datasheet: --paper takes a4 or letter, not 'a3'\n"},
      {"--cases log.csv --colour FW-3", "orifice datasheet: unknown option '--colour'\n"},
      {"--cases log.csv FW-3 -o", "orifice datasheet: option '-o' needs a value\n"},
      {"--cases nothere.csv FW-3", "orifice datasheet: cannot read nothere.csv: No such file or directory\n"},
      {"--cases log.csv -o no/dir/x.pdf FW-3", "orifice datasheet: cannot write no/dir/x.pdf: No such file or directory\n"},
  };
  // A usage error has status 2, and its message must open the output; more text may follow it,
  // hence starts_with.
  for (const Usage& u : usages) {
    SCOPED_TRACE(u.arguments);
    const test::Result r = run(datasheet(u.arguments), true);
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.output.starts_with(u.says)) << r.output;
  }
  // With ORIFICE_CASES=off and no --cases the command has no log to read, which is an error too.
  EXPECT_EQ(run("ORIFICE_CASES=off " + shellQuoted(test::kBinary) + " datasheet FW-3").status, 2);
  // No temporary file is left by any of these runs.
  EXPECT_EQ(files(), (std::vector<std::string>{"FW-3.pdf", "all.pdf", "datasheets.pdf", "log.csv"}));
}

// A case given in SI units and logged comes back on its data sheet in the
// units it was given in ("9.5 BARG"), although the log's columns are the seed's.
TEST_F(DataSheetPdfTest, ALoggedCaseKeepsTheUnitsItWasGivenIn) {
  std::istringstream list(
      "tag,fluid_name,option,method,fluid,pressure_barg,temperature_c,viscosity_mpas,heat_ratio,flow_units,max_flow,"
      "normal_flow,pipe_size_dn,pipe_schedule,pipe_id_mm,bore_mm,plate_material,taps,max_diff_mbar,density_basis,"
      "density_kgm3,molecular_weight,compressibility_z\r\n"
      "FE-9,FUEL GAS,1,1,GAS,9.5,20,0.011,1.3,NM3/H,4000,3000,100,STD,,,304/316 SS,FLANGE,250,mw_z,,17.4,0.97\r\n");
  // The reader works in steps that must keep their order: the header tells which columns and units
  // there are, next moves to a record, and readCase turns that record into a case.
  CaseCsvReader reader(list);
  ASSERT_TRUE(reader.readHeader().isOk());
  ASSERT_EQ(reader.next(), CsvRead::kRecord);
  SizingCase sizing;
  DensityBasis basis{};
  ASSERT_TRUE(reader.readCase(sizing, basis).isOk());
  // The case goes through the log in-process, with a fixed time, and comes back through the
  // command. 9.5 BARG is about 137.8 PSIG, so a sheet that just printed the log's pressure column
  // would fail below.
  ASSERT_TRUE(CaseLog(caseLogPlace(path("log.csv").c_str())).append(computeCase(sizing), "2026-12-24T09:41:05").isOk());
  ASSERT_EQ(run(datasheet("--cases log.csv FE-9")).status, 0);
  const std::string page = pageText("FE-9.pdf", 1);
  for (const char* shown : {"9.5 BARG", "20 DEG C", "DN 100", "MBAR"}) {
    EXPECT_NE(page.find(shown), std::string::npos) << shown << "\n" << page;
  }
}

// datasheet -o writes as batch -o does: through a symbolic link to the file
// it leads to (the link kept), the file's mode kept, a read-only file refused
// as "> FILE" refuses it (as nobody when run as root).
TEST_F(DataSheetPdfTest, TheOutputIsReplacedAsBatchReplacesIt) {
  write("log.csv", std::string(kLogHeader) + kLiquid);
  fs::create_directories(dir_ / "sheets");
  write("sheets/fw.pdf", "earlier");
  // Mode 0640 is chosen to differ from the 0644 a new file commonly gets, so that a mode that was
  // not carried over shows up.
  fs::permissions(path("sheets/fw.pdf"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // The link's target is relative to the directory the link is in. Replacing link.pdf itself would
  // turn it into a plain file and leave sheets/fw.pdf with the old text; the checks below look at
  // both.
  fs::create_symlink("sheets/fw.pdf", dir_ / "link.pdf");
  EXPECT_EQ(run(datasheet("--cases log.csv -o link.pdf FW-3")).status, 0);
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.pdf"));
  EXPECT_TRUE(read("sheets/fw.pdf").starts_with("%PDF-"));
  EXPECT_EQ(fs::status(path("sheets/fw.pdf")).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

  write("locked.pdf", "someone else's sheets");
  fs::permissions(path("locked.pdf"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  std::string asUser;
  // Root is not held back by permission bits, so as root the command is run under the uid and gid
  // 65534. The directory and the log are opened to everyone first, so that the refusal can come
  // from locked.pdf alone and not from its surroundings.
  if (::geteuid() == 0) {
    fs::permissions(dir_, fs::perms::all);
    fs::permissions(path("log.csv"), fs::perms::all);
    asUser = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
  }
  const test::Result refused = run("cd " + shellQuoted(dir_.string()) + " && " + asUser + shellQuoted(test::kBinary) +
                                       " datasheet --cases log.csv -o locked.pdf FW-3",
                                   true);
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.output, "orifice datasheet: cannot write locked.pdf: Permission denied\n");
  // The directory is writable, so a plain rename over the file would have succeeded; the old text
  // shows that the file's own mode was respected.
  EXPECT_TRUE(read("locked.pdf") == "someone else's sheets");
  EXPECT_EQ(files(), (std::vector<std::string>{"link.pdf", "locked.pdf", "log.csv", "sheets"}));
}

// orifice batch --datasheets: a page for each computed row, in input order,
// for an SI liquid list, a method-3 row outside the standard's limits (its
// warning box) and a seed-method row whose flow deviation exceeds its
// uncertainty; refused and stopped rows get no page; the summary counts pages.
TEST_F(DataSheetPdfTest, BatchRunsGiveAPageForEachComputedRow) {
  // The rows are a computed liquid, an ISO 5167 gas outside the limits, a seed-method flare gas,
  // and a row refused for its pressure of "x". The first three get pages 1 to 3, so a page's
  // number is its row's place among the rows that were not refused.
  write("list.csv",
        "tag,fluid_name,option,method,fluid,pressure_barg,temperature_c,viscosity_mpas,heat_ratio,flow_units,max_flow,"
        "normal_flow,pipe_size_dn,pipe_schedule,pipe_id_mm,bore_mm,plate_material,taps,max_diff_mbar,density_basis,"
        "density_kgm3,molecular_weight,compressibility_z\r\n"
        "FW-10,COOLING WATER,2,2,LIQUID,4,30,0.8,,M3/H,,,80,40,,38.1,MONEL,FLANGE,200,typed,995.7,,\r\n"
        "FE-11,FUEL GAS,1,iso5167,GAS,1,40,0.011,1.3,KG/H,9000,6000,100,STD,,,304/316 SS,CORNER,250,mw_z,,17.4,0.97\r\n"
        "FL-12,FLARE GAS,1,1,GAS,0.14,38,0.01,1.3,KG/H,700,500,300,40,,,304/316 SS,FLANGE,620,mw_z,,28,1\r\n"
        "FE-13,BAD,1,1,GAS,x,40,0.011,1.3,KG/H,9000,6000,100,STD,,,304/316 SS,FLANGE,250,mw_z,,17.4,0.97\r\n");
  const std::string command = "cd " + shellQuoted(dir_.string()) + " && " + shellQuoted(test::kBinary) +
                              " batch --datasheets sheets.pdf -o out.csv list.csv";
  const test::Result made = run(command, true);
  EXPECT_EQ(made.status, 1) << made.output;  // a refused row, a row outside the limits
  // The four counts add up to the four rows, and the pages are those computed plus those outside
  // the limits: 2 + 1 = 3.
  EXPECT_NE(made.output.find("4 rows: 2 computed, 1 outside limits, 1 refused, 0 stopped, 3 pages"), std::string::npos)
      << made.output;
  const std::string info = pdfInfo("sheets.pdf");
  EXPECT_NE(info.find("Pages:           3\n"), std::string::npos) << info;

  const std::string liquid = pageText("sheets.pdf", 1);
  for (const char* shown : {"FW-10", "4 BARG", "30 DEG C", "0.8 MPA.S", "995.7 KG/M3", "M3/H", "38.1 MM", "MBAR",
                            "DN 80", "Source: list.csv line 2", "FLOW, M3/H", "DIFFERENTIAL, MBAR"}) {
    EXPECT_NE(liquid.find(shown), std::string::npos) << shown << "\n" << liquid;
  }
  const std::string outside = collapsed(pageText("sheets.pdf", 2));
  EXPECT_NE(outside.find("ISO 5167-2:2003"), std::string::npos);
  EXPECT_NE(outside.find("Corner taps"), std::string::npos) << outside;
  EXPECT_NE(outside.find("WARNING 1. "), std::string::npos) << outside;
  EXPECT_NE(outside.find("Outside the limits of ISO 5167-2:2003: "), std::string::npos) << outside;
  EXPECT_NE(outside.find("no drain-hole correction"), std::string::npos) << outside;
  const std::string deviation = collapsed(pageText("sheets.pdf", 3));
  // FL-12 has its warning on the page although the summary counts no second row outside the
  // limits.
  EXPECT_NE(deviation.find("FL-12"), std::string::npos);
  EXPECT_NE(deviation.find(" IS BEYOND THE UNCERTAINTY "), std::string::npos) << deviation;
}

}  // namespace
}  // namespace orifice
