// The revision history of a tag: every logged row of the tag that carries a
// revision is one line of its data sheet's revision block, oldest first.
#pragma once

#include <istream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "report/data_sheet.h"

namespace orifice {

// The cells of one logged row that the revision block takes.
struct LoggedRevisionCells {
  std::string calculatedAt;  // "2026-12-24T09:41:05"
  std::string revision, note, preparedBy, checkedBy, approvedBy;
};

// The revision lines of a tag's rows, in the order of their calculated_at
// (rows of the same time in their order): a row whose revision is empty or
// blank has no line; the date is the date of calculated_at. A cell that is not
// a well-formed text (a control character, a byte that is not UTF-8, as an
// edited log may hold) is shown through echoText, never as itself.
// Example: rows A (2026-12-20), none, B (2026-12-24) give the lines A, B.
std::vector<DataSheetRevision> revisionLines(std::span<const LoggedRevisionCells> rows);

// The rows of the log whose tag is tag (ignoring case and surrounding blanks),
// in the order of the log; damaged rows are passed over, as --open passes
// them. A log without a revision column gives none.
std::vector<LoggedRevisionCells> loggedRowsOfTag(std::istream& log, std::string_view tag);
// The same for several tags in one reading of the log: element i holds the
// rows of tags[i].
std::vector<std::vector<LoggedRevisionCells>> loggedRowsOfTags(std::istream& log, std::span<const std::string> tags);

}  // namespace orifice
