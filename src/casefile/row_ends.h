// The quoting of the case file as one scanner: where a quoted cell closes, and
// where rows end, found by the rules CsvReader reads rows by. The reader, the
// log's tail (what an appended row must follow) and a list's row count for a
// batch run's progress all take their quotes from here.
//
// The rules (RFC 4180, docs/case-file.md): a cell starts unquoted or quoted; a
// quoted cell runs to its closing quote, a doubled quote being one quote of
// its text; a quote inside an unquoted cell, or text after a closing quote,
// spoils the rest of its line (the reader passes over it). A line end inside a
// quoted cell is part of the cell in a list, and ends the row in the case log,
// whose rows are one line each. Pure: bytes in, positions out.
#pragma once

#include <cstddef>
#include <string_view>

namespace orifice {

// The end of a quoted cell's text in bytes, looked for from `from` (just after
// the opening quote, or after a doubled quote).
struct QuotedCellEnd {
  // The closing quote's position; npos when the bytes end first, or end on a
  // quote that the next byte makes doubled or closing (pendingQuote).
  std::size_t close = std::string_view::npos;
  bool doubledQuotes = false;  // a doubled quote stands before close (or the end)
  bool pendingQuote = false;   // the last byte is a quote not yet known to close
};
// lastBytes: no byte follows, so a quote at the end closes the cell.
// Example: quotedCellEnd("say \"\"hi\"\",x\",y", 0, false) is close 12, doubledQuotes.
QuotedCellEnd quotedCellEnd(std::string_view bytes, std::size_t from, bool lastBytes);

// Rows ended in bytes taken a piece at a time, as the reader ends them; empty
// lines are no rows.
class RowEnds {
 public:
  // singleLineRows: every line end ends a row (the case log). separator: ','
  // or a semicolon list's ';'.
  explicit RowEnds(bool singleLineRows, char separator = ',')
      : singleLineRows_(singleLineRows), separator_(separator) {}
  void take(std::string_view bytes);
  // The rows ended so far, and one more when the last has no line end.
  std::size_t rows() const { return rows_ + (lineHasBytes_ ? 1 : 0); }
  // What must be written after the bytes taken so that a row written next
  // starts a record of its own: nothing after a whole row (or no bytes), the
  // closing quote of a cell left open on the last line, the rest of a line end.
  std::string_view repair() const;

 private:
  enum class State { kCellStart, kUnquoted, kQuoted, kQuoteInQuoted, kCloseThenCr, kSpoiledLine };
  void endLine();
  bool singleLineRows_;
  char separator_;
  State state_ = State::kCellStart;
  std::size_t rows_ = 0;
  bool lineHasBytes_ = false;  // the line being read holds a byte other than its line end
  char last_ = '\0';
};

// What must be written before a row appended to a case log that ends in
// `tail` (at least its last line), so that the row stands on its own line:
// nothing after a line end, "\n" after a CR, else "\r\n", and a closing
// quote before it when the torn last line was cut inside a quoted cell.
std::string_view lineEndRepair(std::string_view tail);

}  // namespace orifice
