// The data sheet's own columns: read from a row in any unit of their
// quantity, refused naming the column, written back as given, warned about
// where ISO 5167-2 or the calculation calls for it; and the revision lines of
// a tag's logged rows.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "calc/compute_case.h"
#include "casefile/case_columns.h"
#include "casefile/case_reader.h"
#include "casefile/revision_history.h"

namespace orifice {
namespace {

// The README's gas, option 1, with the data-sheet cells after its inputs.
constexpr const char* kInputs =
    "tag,fluid_name,option,method,fluid,pressure_psig,temperature_f,viscosity_cp,heat_ratio,flow_units,max_flow,"
    "normal_flow,pipe_size_in,pipe_schedule,pipe_id_in,plate_material,taps,max_diff_inwc,density_basis,"
    "molecular_weight,compressibility_z";
// Cell by cell the values for the 21 names in kInputs, so the two strings must change together.
// Later expectations rest on two of them: the pipe bore 4.026 sets the plate thickness limits, and
// the maximum differential 100 is what a dp range is compared with.
constexpr const char* kInputCells =
    "FE-101,NATURAL GAS,1,1,GAS,250,100,0.012,1.3,SCFH,150000,120000,4,40,4.026,304/316 SS,FLANGE,100,mw_z,18,0.98";

// Filled step by step by readWith, so a row refused early leaves the later fields at their
// defaults; check status before relying on them.
struct Read {
  FileStatus status;
  SizingCase sizing;
  DensityBasis basis = DensityBasis::kTyped;
  ColumnLayout layout;
};

// The row of the gas with the extra columns and cells.
Read readWith(const std::string& columns, const std::string& cells) {
  // The extra cells go in as raw CSV text, so a caller whose cell holds a comma has to quote it.
  std::istringstream in(std::string(kInputs) + "," + columns + "\r\n" + kInputCells + "," + cells + "\r\n");
  CaseCsvReader reader(in);
  Read read;
  read.status = reader.readHeader();
  if (!read.status.isOk()) return read;
  // Taken before the row is read, so the layout is there even when the row itself is refused.
  read.layout = reader.columns().outputLayout();
  // With no record to read, the reader's own fault becomes the status, and readCase is not called.
  if (reader.next() != CsvRead::kRecord) {
    read.status = reader.fault();
    return read;
  }
  read.status = reader.readCase(read.sizing, read.basis);
  return read;
}

TEST(SheetColumns, EveryColumnIsReadAndWrittenBackAsGiven) {
  const std::string columns =
      "line_number,pid,notes,flange_rating,flange_facing,flange_material,plate_type,plate_thickness_mm,"
      "drain_hole_in,design_pressure_barg,design_temperature_c,dp_range_mbar,revision,revision_note,prepared_by,"
      "checked_by,approved_by";
  // The notes cell is quoted because its comma would otherwise shift every later cell by one
  // column. The words rtj and paddle are in small letters on purpose: they are expected back in
  // capitals.
  const std::string cells =
      "4-NG-1001,PID-100,\"Stamp the tag, bore and beta\",600,rtj,ASTM A105,paddle,3.2,0.125,51,93.5,250,B,"
      "Issued for purchase,J. Smith,P. Jones,K. Lee";
  const Read read = readWith(columns, cells);
  ASSERT_TRUE(read.status.isOk()) << read.status.located();
  const SheetInputs& s = read.sizing.sheet;
  EXPECT_EQ(s.lineNumber, "4-NG-1001");
  EXPECT_EQ(s.pid, "PID-100");
  EXPECT_EQ(s.notes, "Stamp the tag, bore and beta");
  EXPECT_EQ(s.flangeRating, 600);
  EXPECT_EQ(s.flangeFacing, "RTJ");
  EXPECT_EQ(s.plateType, "PADDLE");
  // An exact comparison with the double 3.2, which a value that had passed through a float would
  // fail; 93.5 below has the same value in both types and could not show that.
  EXPECT_EQ(s.plateThickness.value, 3.2);
  EXPECT_EQ(s.plateThickness.unit, Unit::kMm);
  EXPECT_EQ(s.designPressure.unit, Unit::kBarg);
  EXPECT_EQ(s.designTemperature.value, 93.5);
  EXPECT_EQ(s.dpRange.unit, Unit::kMbar);
  EXPECT_EQ(s.approvedBy, "K. Lee");

  // Written back in the header's columns, each number as it was given.
  std::string out;
  // The text searched for starts and ends with a comma, so its first and last cells must match
  // whole and not as part of a longer cell.
  appendCaseRow(out, read.layout, {read.sizing, read.basis, "", ""});
  EXPECT_NE(out.find(",4-NG-1001,PID-100,\"Stamp the tag, bore and beta\",600,RTJ,ASTM A105,PADDLE,3.2,0.125,51,93.5,250,"
                     "B,Issued for purchase,J. Smith,P. Jones,K. Lee,"),
            std::string::npos)
      << out;
  // A new log has every data-sheet column.
  std::string header;
  appendHeader(header, caseLogLayout());
  for (const char* name : {"line_number", "pid", "notes", "flange_rating", "plate_thickness_in", "drain_hole_in",
                           "design_pressure_psig", "design_temperature_f", "dp_range_inwc", "revision", "approved_by"}) {
    // The commas on both sides keep revision from being found inside revision_note. They also mean
    // that none of these names may be the first or the last column of the header.
    EXPECT_NE(header.find(std::string(",") + name + ","), std::string::npos) << name;
  }
}

TEST(SheetColumns, RefusalsNameTheColumn) {
  struct Case {
    const char* column;
    const char* cell;
    const char* refusal;
  };
  // Each row is the good gas row plus one bad cell, so the refusal can only come from that cell.
  // In the notes case the byte count starts at 1: o, k and the blank are bytes 1 to 3, and \xFF is
  // byte 4.
  const Case cases[] = {
      {"flange_rating", "450", "flange_rating: 450 IS NOT 150, 300, 600, 900, 1500 OR 2500"},
      {"flange_rating", "CLASS 600", "flange_rating: CLASS 600 IS NOT 150, 300, 600, 900, 1500 OR 2500"},
      {"flange_facing", "RFX", "flange_facing: RFX IS NOT RF, RTJ OR FF"},
      {"plate_thickness_mm", "0", "plate_thickness_mm: MUST BE ABOVE 0"},
      {"plate_thickness_in", "abc", "plate_thickness_in: NOT A NUMBER: abc"},
      {"design_pressure_bara", "-1", "design_pressure_bara: MUST NOT BE BELOW 0 ABSOLUTE"},
      {"design_temperature_c", "-300", "design_temperature_c: MUST NOT BE BELOW ABSOLUTE ZERO"},
      {"dp_range_kpa", "1e300", "dp_range_kpa: ILLEGAL VALUE, REENTER"},
      {"notes", "ok \xFF", "notes: NOT UTF-8 AT BYTE 4"},
      {"pid", "P\x1B[2J", "pid: CONTROL CHARACTER IN THE TEXT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column + std::string(" ") + c.cell);
    const Read read = readWith(c.column, c.cell);
    EXPECT_EQ(read.status.message(), c.refusal);
  }
}

// The warnings of the computed row, as its warnings cell words them.
std::string warningsOf(const std::string& columns, const std::string& cells) {
  const Read read = readWith(columns, cells);
  // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a function
  // that returns a string.
  EXPECT_TRUE(read.status.isOk()) << read.status.located();
  std::string text;
  // The row's own layout is passed along, so a warning names the column as the header spelled it,
  // plate_thickness_mm in one row and plate_thickness_in in another.
  appendWarningsText(text, computeCase(read.sizing).warnings, read.layout);
  return text;
}

TEST(SheetColumns, ThePlateThicknessIsCheckedAgainstIso5167AndTheDrainHoleIsNamed) {
  // D = 4.026 in = 102.26 mm: e from 0.511 mm to 2.05 mm, E at most 5.11 mm (0.05 D).
  EXPECT_EQ(warningsOf("plate_thickness_mm", "6.5"),
            "plate_thickness_mm: 6.5 MM IS ABOVE THE LARGEST PLATE THICKNESS E, 5.11 MM (0.05 D, ISO 5167-2 5.1.5)");
  // 0.005 x 4.026 in = 0.0201 in, so 0.015 is too thin. The whole text is compared, so a second
  // warning from the gas row itself would fail the test too.
  EXPECT_EQ(warningsOf("plate_thickness_in", "0.015"),
            "plate_thickness_in: 0.015 INCHES IS BELOW THE LEAST ORIFICE THICKNESS e, 0.0201 INCHES (0.005 D, ISO 5167-2 5.1.5)");
  EXPECT_EQ(warningsOf("plate_thickness_in", "0.125"), "");  // within e and E: a bevel, no warning
  EXPECT_EQ(warningsOf("drain_hole_mm", "3"),
            "drain_hole_mm: DRAIN OR VENT HOLE 3 MM: THE CALCULATION DOES NOT CORRECT FOR IT");
  // The 100 comes from max_diff_inwc in kInputCells.
  EXPECT_EQ(warningsOf("dp_range_inwc", "50"), "dp_range_inwc: 50 INCHES W.C. IS BELOW THE MAXIMUM DIFFERENTIAL 100 INCHES W.C.");
}

TEST(RevisionHistory, EveryRowWithARevisionIsALineOldestFirst) {
  const std::vector<LoggedRevisionCells> rows{
      {"2026-12-24T09:41:05", "B", "Issued for purchase", "J. Smith", "P. Jones", "K. Lee"},
      {"2026-12-21T10:00:00", " ", "no revision: no line", "", "", ""},
      {"2026-12-20T08:00:00", "A", "Issued for review", "J. Smith", "", ""},
      {"2026-12-24T09:41:05", "B1", "the same time keeps the log's order", "", "", ""},
      {"2026-12-25T07:00:00", "C", "edited \x1B[2J", "", "", ""},
  };
  // By time the rows sort to A, B, B1, C, with the blank revision dropped. B and B1 share a time,
  // so only an order-keeping sort leaves B first.
  const std::vector<DataSheetRevision> lines = revisionLines(rows);
  ASSERT_EQ(lines.size(), 4u);
  // Just the date part of the logged time goes into the line.
  EXPECT_EQ(lines[0], (DataSheetRevision{"A", "2026-12-20", "Issued for review", "J. Smith", "", ""}));
  EXPECT_EQ(lines[1], (DataSheetRevision{"B", "2026-12-24", "Issued for purchase", "J. Smith", "P. Jones", "K. Lee"}));
  EXPECT_EQ(lines[2].revision, "B1");
  EXPECT_EQ(lines[3].note, "edited \\x1B[2J");  // never the Escape itself
}

TEST(RevisionHistory, TheLogsRowsOfTheTagAreRead) {
  std::istringstream log(
      "calculated_at,tag,revision,revision_note,prepared_by\r\n"
      "2026-12-20T08:00:00,FE-101,A,first,JS\r\n"
      "2026-12-20T09:00:00,FE-102,A,another tag,JS\r\n"
      "x,\"\r\n"  // a damaged row of no tag
      "2026-12-24T09:41:05, fe-101 ,B,second,JS\r\n");
  // Two rows are expected only if the tag matches without regard to case or outer blanks, and if
  // the quote left open in the damaged row ends with its line. Were it to run on, it would swallow
  // the row of revision B.
  const std::vector<LoggedRevisionCells> rows = loggedRowsOfTag(log, "FE-101");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].note, "first");
  EXPECT_EQ(rows[1].revision, "B");
  // The tag matches here, but a log with no revision column still gives no rows.
  std::istringstream without("calculated_at,tag\r\n2026-12-20T08:00:00,FE-101\r\n");
  EXPECT_TRUE(loggedRowsOfTag(without, "FE-101").empty());
}

}  // namespace
}  // namespace orifice
