// A case file read row by row: the header's columns, then each row's cells, with
// every fault placed on its line and column ("line 7: fluid_name: QUOTE NOT CLOSED").
#pragma once

#include <cstddef>
#include <istream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "case/sizing_case.h"
#include "casefile/case_columns.h"
#include "casefile/csv.h"
#include "text/file_status.h"

namespace orifice {

class CaseCsvReader {
 public:
  explicit CaseCsvReader(std::istream& in, std::size_t maxRowBytes = CsvReader::kMaxRowBytes);

  // Reads the header row into columns(). An input without any row is ok, with
  // hasHeader() false.
  FileStatus readHeader();
  bool hasHeader() const { return hasHeader_; }
  // See CsvReader::acceptLastRowWithoutLineEnd, readRowsAsSingleLines and
  // detectDialect; called before readHeader.
  void acceptLastRowWithoutLineEnd() { csv_.acceptLastRowWithoutLineEnd(); }
  void readRowsAsSingleLines() { csv_.readRowsAsSingleLines(); }
  void detectDialect() { csv_.detectDialect(); }
  CsvDialect dialect() const { return csv_.dialect(); }
  const ColumnMap& columns() const { return columns_; }

  // The next row; a row whose cells are all empty (",,,,", as a spreadsheet
  // leaves below a table) is passed over as an empty line is.
  // kRecord: cells() has one cell per column of the header.
  // kFault: fault() names the line and, where it can, the column; cells()
  // holds the whole cells before the fault (for a row with too few cells, all
  // of them). Reading goes on after a fault while canGoOn().
  CsvRead next();
  bool canGoOn() const { return csv_.canGoOn(); }
  std::span<const std::string_view> cells() const { return csv_.cells(); }
  long line() const { return csv_.line(); }
  const FileStatus& fault() const { return fault_; }

  // The case of the row last read (kRecord), its refusal placed on the row's line.
  FileStatus readCase(SizingCase& c, DensityBasis& basis) const;

 private:
  CsvReader csv_;
  ColumnMap columns_;
  bool hasHeader_ = false;
  FileStatus fault_;
};

// The case log as --open reads it: the newest row (the last in the file)
// whose tag is the tag asked for, ignoring case and surrounding blanks.
struct FoundCase {
  // ok; kTagNotFound; a fault of the file that leaves it unreadable; or the
  // fault or refusal of that newest row (never an older row instead).
  FileStatus status;
  SizingCase sizing;
  DensityBasis basis = DensityBasis::kTyped;
  long line = 0;  // the row's first line
  std::string calculatedAt;  // the row's calculated_at cell as written, "" without one
  // The damaged rows passed over (line and reason), the first kNamedDamage of
  // them, and how many there were. A torn last row is not among them: it may
  // be a row another program is writing.
  static constexpr std::size_t kNamedDamage = 20;
  std::vector<FileStatus> damaged;
  std::size_t damagedRows = 0;
};
// The log is read as the program writes it, one row a line: a quote still
// open at a line end damages its row only. Rows of other tags that are torn or
// damaged are passed over, as is a torn last row whose tag cell was not
// written whole.
FoundCase findNewestCase(std::istream& log, std::string_view tag);
// The same for each of tags, in their order, from one reading of the log (a
// tag asked for twice is found twice). The damaged rows passed over are those
// of no tag asked for.
std::vector<FoundCase> findNewestCases(std::istream& log, std::span<const std::string> tags);

// The columns that rows appended to a log must follow: those of its first
// line (with its line end) when that is a readable header (names this program does not know are
// kept as -1), otherwise caseLogLayout().
ColumnLayout logLayoutOfHeader(std::string_view firstLine);

}  // namespace orifice
