// batch/ (pure core): a whole list of cases computed from a case CSV, row by
// row, with the same rules and arithmetic as the screens, written back as a
// case CSV with each row's status and results.
//
// The run streams: the list is read in chunks of rows, each chunk computed
// into its own text (by worker threads when BatchSettings::jobs asks for
// them) and written in input order; at most two chunks a thread are held, so
// its memory does not grow with the length of the list. The caller owns the
// streams, the clock and the printer; nothing here touches a file or a terminal.
#pragma once

#include <cstddef>
#include <istream>
#include <ostream>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "casefile/case_columns.h"
#include "report/data_sheet.h"
#include "text/file_status.h"
#include "text/report_printer.h"

namespace orifice {

// Where a run's data sheets go, a page per computed row (the PDF of pdf/).
class DataSheetSink {
 public:
  virtual ~DataSheetSink() = default;
  // Adds the sheet as a page: ok, or why it cannot be written.
  virtual Status add(const DataSheet& sheet) = 0;
  // The pages of the sheets added so far, for a sink whose sheet may take more
  // than one page (its revisions or remarks continued); -1: one page each.
  virtual int pagesAdded() const { return -1; }
};

// The tags that stand on more than one row of a list: for the line of each
// such row, the lines of the others. Found by reading the list once before
// the run, keeping a 64-bit hash of each row's tag (upper case, blanks
// trimmed, as --open matches tags) and its line, 16 bytes a row; after
// sorting, only the rows of tags seen twice are kept. An empty tag is no tag.
class DuplicateTags {
 public:
  // Reads the list as runBatch reads it, so that the lines are the run's.
  static DuplicateTags of(std::istream& list);
  // Where a reader of rows in ascending line order stands, so that the next
  // row's lookup starts there; one a reader (a worker of a run keeps one).
  struct Cursor {
    std::size_t at = 0;
  };
  // Every line of the tag of the row starting on line, that one too, in
  // order; empty when it stands once. Any order of lookups gives the same
  // answers; ascending order gives them fastest. Valid while this lives.
  std::span<const long> linesOf(long line, Cursor& cursor) const;
  bool empty() const { return groupOfLine_.empty(); }

 private:
  std::vector<long> lines_;               // each tag's lines in order, one tag after another
  std::vector<std::size_t> groupStarts_;  // where each tag's lines start in lines_, and the end
  std::vector<std::pair<long, std::size_t>> groupOfLine_;  // sorted by line
};

struct BatchSettings {
  // A calculation sheet for every computed row, delivered to the printer given to runBatch.
  bool sheets = false;
  std::string company;   // the sheets' company line; empty for none
  std::string dateText;  // "MM-DD-YYYY" and "HH:MM:SS" of the run, for the sheets' date line and the data sheets
  std::string timeText;
  // A data sheet for every computed row, in input order, to this sink (null: none).
  DataSheetSink* dataSheets = nullptr;
  std::string program;     // the data sheets' program line, "orifice 3.01"
  std::string sourceName;  // the data sheets' source, "list.csv" (its line is added)
  // The list's tags that stand twice (null: not looked for): each of their
  // rows gets "tag: ALSO ON LINE 7" in its warnings cell.
  const DuplicateTags* duplicates = nullptr;
  // The threads that compute the rows: 1 (or 0) computes them in the caller's
  // thread; more compute chunks of rows at once. The output, the counts, the
  // notices, the sheets and the pages are the same for any number, in input
  // order. The streams, the printer, the data sheet sink and the progress are
  // used from the caller's thread only; the duplicates are read from every thread.
  unsigned jobs = 1;
};

struct BatchCounts {
  std::size_t rows = 0;      // rows read after the header
  std::size_t computed = 0;  // status "ok"
  std::size_t outsideLimits = 0;  // the ISO 5167-2 method answered outside its limits (warned)
  std::size_t refused = 0;   // an input refused, missing or unreadable: status names the column
  std::size_t stopped = 0;   // the method stopped: status is its warning
  std::size_t pages = 0;     // pages of the data sheets written
};

// Told of the rows done as the run goes; called after every row.
class BatchProgress {
 public:
  virtual ~BatchProgress() = default;
  virtual void rowsDone(std::size_t rows) = 0;
};

// How a run ended.
enum class BatchEnd {
  kCompleted,      // every row has its output row
  kUnreadable,     // the input cannot be read as a case CSV (see fault): no output is usable
  kDataSheetsFailed,  // a data sheet could not be written (see printerReason); the list was still written whole
  kPrinterFailed,  // a sheet could not be delivered (see printerReason); the sheets before it are
                   // whole, and the list was still computed and written whole
  kOutputFailed,   // the output stream took no more; the run stopped there
};

struct BatchOutcome {
  BatchEnd end = BatchEnd::kCompleted;
  FileStatus fault;           // kUnreadable: the line and column of the fault
  std::string printerReason;  // kPrinterFailed: the printer's reason
  BatchCounts counts;
  bool withPages = false;  // data sheets were asked for: the summary counts them
  // The form of the list, and so of the output: commas, or semicolons with decimal commas.
  CsvDialect dialect = kCommaDialect;
  // "tag FE-101 is on lines 2, 7", one a tag that stands twice, the first kNamedDuplicates of them.
  static constexpr std::size_t kNamedDuplicates = 20;
  std::vector<std::string> duplicateNotices;
  std::size_t duplicateTags = 0;  // how many tags stand twice
  // The header's columns this program does not know, carried through unread.
  std::vector<CarriedColumn> carried;
  // "columns carried through unread: notes, presure_psig (did you mean pressure_psig?)"; empty for none.
  // The names are repeated through echoText.
  std::string carriedNotice() const;

  // 0 when every row computed, 1 when any was refused, stopped or outside the limits, 2 when the
  // run could not complete.
  int exitStatus() const;
  // With data sheets the pages follow: "3 rows: 2 computed, 1 refused, 0 stopped, 2 pages".
  // "3 rows: 2 computed, 1 refused, 0 stopped"; with ISO 5167-2 rows outside
  // the limits "12 rows: 10 computed, 2 outside limits, 0 refused, 0 stopped"
  std::string summary() const;
};

// Reads the case CSV from in and writes the output CSV to out: the header, then
// for each input row, in input order, the inputs as stored (enumerations in
// their stored texts, numbers in the shortest form of their single-precision
// value), its status and its result and ISO 5167-2 columns. A row that cannot
// be computed still gets its row, with the inputs as they were given.
// sheets: where the sheets go when settings.sheets is set (may be null otherwise).
// progress: may be null.
BatchOutcome runBatch(std::istream& in, std::ostream& out, const BatchSettings& settings, PrinterOutput* sheets,
                      BatchProgress* progress);

}  // namespace orifice
