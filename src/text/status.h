// Status and Result<T>: the one way every module of the program says how an
// operation went.
//
// The rules of the idiom:
//  1. An operation that can fail returns a Status (when it has nothing else to
//     give) or a Result<T> (its value, or the Status of why there is none).
//     The dialogs' rules answer Result<T, Refusal> (rules/acceptance.h), whose
//     refusal keeps the number it quotes; Refusal::status() makes it a Status.
//     The seed methods' steps answer CalcStatus (calc/calc_status.h), the one
//     compact form (a byte, constexpr); its status() makes it a Status.
//     Nothing throws, with one exception: SessionEnded (console/console.h)
//     unwinds a screen session when its keyboard goes away.
//  2. A Status is ok, or it has a stable code (StatusCode) and a message. The
//     codes and their names (statusCodeName) are PERSISTED: a batch status, a
//     web answer's "code" and the tests quote them. Add a code at the end
//     only; never renumber or rename one.
//  3. Callers decide by the code, never by the message's words. The message is
//     the program's own text, composed where the fault is found; the form it
//     takes for a screen row, a file's status cell, standard error or a web
//     answer is chosen where it is shown.
//  4. Input quoted in a message is cut and its control bytes escaped
//     (text/echo.h) where it is put in, never where it is shown.
//  5. A Status may be placed: the column of a case file it concerns and the
//     line of the file (atLine); message() and located() spell them out.
//  6. An ok Status is cheap (no allocation); pass and return them by value.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace orifice {

// Why an operation failed. PERSISTED (see rule 2): add at the end only.
enum class StatusCode : std::uint8_t {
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
  kIoFailed,         // the operating system refused a call (open, write, rename, ...)
  kUsage,            // a command line, option or request that cannot be obeyed as given
  kStopped,          // a calculation stopped by its own rule (a beta or differential stop)
  kNotConverged,     // an iteration that did not reach its tolerance within its cap
  kIsADirectory,     // a file was wanted and the path names a directory
  kNotRegularFile,   // a file of rows was wanted and the path names a FIFO, a device or a socket
  kOutsideNormalRange,  // computed, with a warning: outside a standard's normal range (see isUsable)
  kOutsideRange,     // refused: outside the range a standard covers at all
  kNotPositive,      // a pressure, temperature or density not above 0, or not finite
  kUnknownComponent, // a component a standard does not have
  kBadComposition,   // a mole fraction below 0, or fractions not adding up to 1
};

// "ok", "unbalanced-quote", ..., "not-converged": the code's stable name.
std::string_view statusCodeName(StatusCode code);

class Status {
 public:
  Status() = default;
  static Status ok() { return Status(); }
  // column may be empty (a fault of the whole row, file or call); line 0 is "not known".
  static Status error(StatusCode code, std::string_view column, std::string text, long line = 0);
  // A fault that concerns no column: error(code, {}, text).
  static Status error(StatusCode code, std::string text) { return error(code, {}, std::move(text)); }

  bool isOk() const { return code_ == StatusCode::kOk; }
  // A value computed with a warning (kOutsideNormalRange): it is there and may be used.
  bool isWarning() const { return code_ == StatusCode::kOutsideNormalRange; }
  // The values are there: ok, or a warning.
  bool isUsable() const { return isOk() || isWarning(); }
  StatusCode code() const { return code_; }
  std::string_view name() const { return statusCodeName(code_); }
  long line() const { return line_; }
  const std::string& column() const { return column_; }
  const std::string& text() const { return text_; }

  // The same fault, placed on a line of the file.
  Status atLine(long line) const;

  // "pressure_psig: NOT A NUMBER: abc"; the text alone when no column is named.
  // This is the status a batch run writes for the row.
  std::string message() const;
  // "line 5: pressure_psig: NOT A NUMBER: abc"; message() when no line is known.
  std::string located() const;

 private:
  StatusCode code_ = StatusCode::kOk;
  long line_ = 0;
  std::string column_;
  std::string text_;
};

// A value, or why there is none: a Status (Result<T>), or, where the reason
// must keep more structure than a message, an error value of its own kind
// (Result<T, Refusal>: the dialogs' refusals, whose quoted number a file
// quotes again in its own unit).
template <typename T, typename E = Status>
class [[nodiscard]] Result {
 public:
  Result(T value) : value_(std::move(value)) {}  // NOLINT: a value converts, as a return
  // REQUIRES: the error is one (for a Status: !error.isOk()).
  Result(E error) : error_(std::move(error)) {}  // NOLINT: so does a failure

  bool isOk() const { return value_.has_value(); }
  // REQUIRES: isOk().
  const T& value() const& { return *value_; }
  T& value() & { return *value_; }
  T&& value() && { return std::move(*value_); }
  // REQUIRES: !isOk().
  const E& error() const { return error_; }
  // A Status result's status: ok when there is a value.
  const Status& status() const
    requires std::is_same_v<E, Status>
  {
    return error_;
  }

 private:
  std::optional<T> value_;
  E error_{};
};

}  // namespace orifice
