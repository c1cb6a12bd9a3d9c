/*
 * Builds a value from a fault's code, column, text and line, and words it from the parts that are
 * set.
 */
#include "text/file_status.h"

#include <array>
#include <cstddef>

namespace orifice {
namespace {

// Indexed by the code's numeric value, so both orders must match; the assertion checks the count,
// and two swapped names would still compile.
constexpr std::array<std::string_view, 15> kCodeNames{
    "ok",          "unbalanced-quote", "stray-quote",      "torn-row",      "cell-count",
    "row-too-long", "read-failed",     "unknown-column",   "duplicate-column", "not-a-number",
    "bad-enumeration", "required",     "refused",          "bad-text",      "tag-not-found",
};
static_assert(kCodeNames.size() == static_cast<std::size_t>(FileCode::kTagNotFound) + 1,
              "one name per FileCode, in order");

}  // namespace

std::string_view fileCodeName(FileCode code) { return kCodeNames[static_cast<std::size_t>(code)]; }

FileStatus FileStatus::error(FileCode code, std::string_view column, std::string text, long line) {
  FileStatus status;
  status.code_ = code;
  status.line_ = line;
  status.column_ = column;
  status.text_ = std::move(text);
  return status;
}

// Changes a copy, so the status it is called on keeps its own line.
FileStatus FileStatus::atLine(long line) const {
  FileStatus placed = *this;
  placed.line_ = line;
  return placed;
}

std::string FileStatus::message() const {
  if (column_.empty()) return text_;
  return column_ + ": " + text_;
}

std::string FileStatus::located() const {
  if (line_ <= 0) return message();
  return "line " + std::to_string(line_) + ": " + message();
}

}  // namespace orifice
