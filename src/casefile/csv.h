// The CSV syntax of the case file (RFC 4180): a streaming reader and a row writer.
//
// The reader is written here rather than taken from a library. Debian's libcsv
// was tried: it reports neither the line nor the offset of a fault (its
// callbacks get no positions and csv_fini only says "parse error"), so the line
// of an unbalanced quote would have to be recounted from every cell; it pushes
// cells through callbacks, so reading one record at a time needs a queue and a
// copy of every cell; and it read 500,000 rows of 36 cells in 0.20 s where the
// loop below takes 0.03 s, a fifth of the whole per-row budget of a batch run.
//
// Reader: one record per call, the cells as views into a buffer that is reused
// (memory stays that of the longest row); a quoted cell's doubled quotes are
// undone in place. Line ends are CR LF or LF; an empty line is skipped.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <istream>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "text/file_status.h"

namespace orifice {

// The two forms of a case file: RFC 4180 (cells separated by commas, a point
// in numbers), and the form spreadsheets of many European locales save (cells
// separated by semicolons, a decimal comma in numbers).
struct CsvDialect {
  char separator = ',';
  char decimalMark = '.';
  bool operator==(const CsvDialect&) const = default;
};
inline constexpr CsvDialect kCommaDialect{',', '.'};
inline constexpr CsvDialect kSemicolonDialect{';', ','};

enum class CsvRead {
  kRecord,  // cells() holds the record
  kEnd,     // no more records
  kFault,   // fault() says why; cells() holds the whole cells before the fault
};

class CsvReader {
 public:
  static constexpr std::size_t kMaxRowBytes = 1 << 20;

  explicit CsvReader(std::istream& in, std::size_t maxRowBytes = kMaxRowBytes);

  // Reads the next record. After a fault that leaves the rest of the input
  // unreadable (an unbalanced quote, a row too long, a failed read) every
  // further call gives the same fault; after a stray quote reading goes on at
  // the next line. A torn last row (no line end) is a kTornRow fault with its
  // whole cells; the cell it was cut in is left out.
  CsvRead next();

  // A last row without a line end is read as a whole row instead of a torn
  // one (a list made by hand or by a spreadsheet may end so; a log may not).
  void acceptLastRowWithoutLineEnd() { lastRowMayLackLineEnd_ = true; }
  // Every row is one line: a quote still open at a line end is a damaged row
  // (kUnbalancedQuote on its line), and reading goes on at the next line.
  // For the case log, which the program writes with no line end in any cell.
  void readRowsAsSingleLines() { singleLineRows_ = true; }
  // Before the first record: the dialect is taken from the first line, the
  // semicolon form when it holds a semicolon and no comma.
  void detectDialect() { detectDialect_ = true; }
  CsvDialect dialect() const { return dialect_; }
  // Valid until the next call of next().
  std::span<const std::string_view> cells() const { return cells_; }
  // The line the record (or the fault's record) starts on, from 1.
  long line() const { return recordLine_; }
  // The fault of the last kFault; its column is empty, faultCell() tells which
  // cell it is in (the header names it).
  const FileStatus& fault() const { return fault_; }
  std::size_t faultCell() const { return faultCell_; }
  // False after a fault that leaves the rest of the input unreadable.
  bool canGoOn() const { return !broken_; }

 private:
  enum class Scan { kRecord, kEnd, kMore, kFault };
  Scan scanRecord();
  Scan fault(FileCode code, std::string_view text, long line, std::size_t at);
  // Moves the bytes not yet taken to the front and reads more; false when the
  // input has ended or the row fills the largest buffer allowed.
  bool refill();
  bool skipRestOfLine();  // false while more input is needed
  bool lookAtStart();
  // Appends the cell of buf_ from begin to end to cells_; doubled: a quoted
  // cell with doubled quotes, undone once the record is whole.
  void addCell(std::size_t begin, std::size_t end, bool doubled);
  void undoDoubledQuotes();

  std::istream& in_;
  std::size_t maxRowBytes_;
  std::string buf_;
  std::size_t begin_ = 0;  // first byte not yet taken
  std::size_t end_ = 0;    // end of the bytes read
  bool eof_ = false;
  long line_ = 1;          // line of buf_[begin_]
  long recordLine_ = 0;
  // The record's cells as views into buf_, made as the record is scanned (a
  // scan that needs more input starts the record again, after buf_ moved).
  std::vector<std::string_view> cells_;
  std::vector<std::size_t> doubled_;  // the cells with doubled quotes
  FileStatus fault_;
  std::size_t faultCell_ = 0;
  std::size_t faultAt_ = 0;  // where in buf_ the fault was found
  bool broken_ = false;    // the rest of the input cannot be read
  bool skipLine_ = false;  // after a stray quote: the rest of its line is dropped
  bool readFailed_ = false;
  bool lastRowMayLackLineEnd_ = false;
  bool singleLineRows_ = false;
  bool detectDialect_ = false;
  bool atStart_ = true;  // the byte order mark and the dialect are still to be looked at
  CsvDialect dialect_;
  const std::array<bool, 256>* special_;  // the bytes that end an unquoted cell or need a closer look
};

// The texts of the single-precision numbers written lately, kept so that a
// value met again is not formatted again. A case list repeats most of its
// input values (pressures, pipe sizes, schedules, plates), so a small
// direct-mapped table spares most of the shortest-form searches; a value that
// is not there is formatted and takes its slot. The texts are those the
// writer would make without it, byte for byte.
//
// Not shared between threads: whoever writes rows owns one (a batch run keeps
// one per worker) and hands it to each CsvRowWriter. 32 KiB.
class NumberTexts {
 public:
  NumberTexts();
  // places: -1 for the shortest plain form, else that many fixed places (0 to 6).
  // The view is valid until the next call.
  std::string_view of(float value, int places);

 private:
  static constexpr int kSlotBits = 10;
  struct Slot {
    std::uint32_t bits = 0;
    std::int8_t places = -1;
    std::uint8_t length = 0;  // 0: empty
    char text[26];            // a longer text (the longest has 48) is made each time, in longText_
  };
  static_assert(sizeof(Slot) == 32, "two slots a cache line: the table is 32 KiB");
  std::unique_ptr<std::array<Slot, std::size_t{1} << kSlotBits>> slots_;
  std::unique_ptr<char[]> longText_;
};

// Appends the cells of one row to a string: text cells quoted when they must
// be, numbers as the shortest plain decimal (never an exponent: 500000, not
// 5e+05) that reads back to the same value, with the dialect's separator and
// decimal mark.
class CsvRowWriter {
 public:
  // texts: the caller's kept number texts, or null to format every number.
  explicit CsvRowWriter(std::string& out, CsvDialect dialect = kCommaDialect, NumberTexts* texts = nullptr);
  const CsvDialect& dialect() const { return dialect_; }
  void text(std::string_view cell);
  void number(float value);
  // A double-precision value (the ISO 5167-2 columns), shortest round-trip form.
  void real(double value);
  // A result the calculation rounds to a fixed number of places, written with
  // exactly those places (a bore 1.6449, not 1.6449001).
  void decimals(float value, int places);
  void whole(int value);
  void empty();
  // Ends the row with CR LF.
  void endRow();

 private:
  void separate();
  // The number just appended from start on, with the dialect's decimal mark.
  void markDecimals(std::size_t start);
  std::string& out_;
  CsvDialect dialect_;
  const std::array<bool, 256>* special_;
  NumberTexts* texts_;
  bool first_ = true;
};

// The shortest plain decimal that reads back as the same single-precision
// value (std::to_chars, fixed); empty for a value that is not finite, which the program
// never stores: no "nan" or "inf" is ever written.
std::string floatText(float value);

}  // namespace orifice
