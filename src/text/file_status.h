// How reading a case file, or one row of it, went: ok, or a stable code with
// the line, the column and the text of the fault. Errors are values; nothing
// here throws.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orifice {

// Why a file or a row was refused. The numeric values and the names of
// fileCodeName are stable (a batch status or a test may quote them); add a code
// at the end only.
enum class FileCode : std::uint8_t {
  kOk = 0,
  kUnbalancedQuote,  // a quote opened a cell and the file ended inside it
  kStrayQuote,       // a quote inside an unquoted cell, or text after a closing quote
  kTornRow,          // the last row has no line end
  kCellCount,        // a row with more or fewer cells than the header
  kRowTooLong,       // a row beyond the reader's limit
  kReadFailed,       // the stream could not be read
  kUnknownColumn,    // a header name that is not a column of the case file
  kDuplicateColumn,  // a header name given twice
  kNotANumber,       // a number cell that is not a plain decimal
  kBadEnumeration,   // an enumeration cell with an unknown text
  kRequired,         // an input the row needs is empty
  kRefused,          // refused by the rule of the input's dialog
  kBadText,          // a text cell with a control character
  kTagNotFound,      // no row of the log has the tag asked for
};

std::string_view fileCodeName(FileCode code);

class FileStatus {
 public:
  FileStatus() = default;
  static FileStatus ok() { return FileStatus(); }
  // column may be empty (a fault of the whole row or file); line 0 is "not known".
  static FileStatus error(FileCode code, std::string_view column, std::string text, long line = 0);

  bool isOk() const { return code_ == FileCode::kOk; }
  FileCode code() const { return code_; }
  std::string_view name() const { return fileCodeName(code_); }
  long line() const { return line_; }
  const std::string& column() const { return column_; }
  const std::string& text() const { return text_; }

  // The same fault, placed on a line of the file.
  FileStatus atLine(long line) const;

  // "pressure_psig: NOT A NUMBER: abc"; the text alone when no column is named.
  // This is the status a batch run writes for the row.
  std::string message() const;
  // "line 5: pressure_psig: NOT A NUMBER: abc"; message() when no line is known.
  std::string located() const;

 private:
  FileCode code_ = FileCode::kOk;
  long line_ = 0;
  std::string column_;
  std::string text_;
};

}  // namespace orifice
