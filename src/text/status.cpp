/*
 * Turns status codes into their persisted names and builds, places and spells out Status values;
 * located() puts the line in front of what message() composes from column and text.
 */
#include "text/status.h"

#include <array>
#include <cstddef>

namespace orifice {
namespace {

// PERSISTED: one name per StatusCode, in its order.
constexpr std::array<std::string_view, 26> kCodeNames{
    "ok",          "unbalanced-quote", "stray-quote",      "torn-row",      "cell-count",
    "row-too-long", "read-failed",     "unknown-column",   "duplicate-column", "not-a-number",
    "bad-enumeration", "required",     "refused",          "bad-text",      "tag-not-found",
    "io-failed",   "usage",            "stopped",          "not-converged", "is-a-directory",
    "not-regular-file", "outside-normal-range", "outside-range", "not-positive", "unknown-component",
    "bad-composition",
};
// Counts the names up to kBadComposition, value 25, so 26 are needed; a code added after it must
// take its place here.
static_assert(kCodeNames.size() == static_cast<std::size_t>(StatusCode::kBadComposition) + 1,
              "one name per StatusCode, in order");

}  // namespace

// The code indexes the table unchecked, so it must be one of the enumerators.
std::string_view statusCodeName(StatusCode code) { return kCodeNames[static_cast<std::size_t>(code)]; }

Status Status::error(StatusCode code, std::string_view column, std::string text, long line) {
  Status status;
  status.code_ = code;
  status.line_ = line;
  status.column_ = column;
  status.text_ = std::move(text);
  return status;
}

// Works on a copy: code, column and text carry over, an earlier line is replaced.
Status Status::atLine(long line) const {
  Status placed = *this;
  placed.line_ = line;
  return placed;
}

std::string Status::message() const {
  if (column_.empty()) return text_;
  return column_ + ": " + text_;
}

std::string Status::located() const {
  if (line_ <= 0) return message();
  return "line " + std::to_string(line_) + ": " + message();
}

}  // namespace orifice
