/*
 * Turns rows of a case log into the revision lines of a data sheet in two separate steps that
 * share LoggedRevisionCells. One step reads the log once and copies the wanted cells raw, blank
 * revisions included. The other drops the blank ones, sorts the rest by time and makes the cells
 * fit to show.
 */
#include "casefile/revision_history.h"

#include <utility>

#include <algorithm>
#include <optional>

#include "casefile/case_reader.h"
#include "casefile/case_row.h"
#include "rules/accept_sheet_inputs.h"
#include "text/echo.h"
#include "text/number_cell.h"
#include "text/utf8.h"

namespace orifice {
namespace {

// A cell as the sheet shows it: as given when it is a well-formed text, else escaped.
std::string shownCell(const std::string& cell) {
  if (!textCellStatus(cell).isOk()) return echoText(cell, cell.size());
  return std::string(trimBlanks(cell));
}

// The date of an ISO 8601 time stamp, "2026-12-24" of "2026-12-24T09:41:05"; empty when it has none.
std::string dateOf(std::string_view stamp) {
  stamp = trimBlanks(stamp);
  // The length is tested first, so that positions 4 and 7 exist. Only the dashes are checked, not
  // the digits: "24.12.2026" gives an empty date.
  const bool isoDate = stamp.size() >= 10 && stamp[4] == '-' && stamp[7] == '-';
  return isoDate ? shownCell(std::string(stamp.substr(0, 10))) : std::string();
}

}  // namespace

std::vector<DataSheetRevision> revisionLines(std::span<const LoggedRevisionCells> rows) {
  std::vector<const LoggedRevisionCells*> revised;
  for (const LoggedRevisionCells& row : rows) {
    if (!trimBlanks(row.revision).empty()) revised.push_back(&row);
  }
  // The stamps are compared as text, which is time order only while they share the ISO form; an
  // empty stamp sorts first.
  std::stable_sort(revised.begin(), revised.end(), [](const LoggedRevisionCells* a, const LoggedRevisionCells* b) {
    return trimBlanks(a->calculatedAt) < trimBlanks(b->calculatedAt);
  });
  std::vector<DataSheetRevision> lines;
  lines.reserve(revised.size());
  for (const LoggedRevisionCells* row : revised) {
    lines.push_back(DataSheetRevision{shownCell(row->revision), dateOf(row->calculatedAt), shownCell(row->note),
                                      shownCell(row->preparedBy), shownCell(row->checkedBy), shownCell(row->approvedBy)});
  }
  return lines;
}

std::vector<std::vector<LoggedRevisionCells>> loggedRowsOfTags(std::istream& log, std::span<const std::string> tags) {
  // Sized before any return, so that even an unreadable log gives one element per tag; front() in
  // loggedRowsOfTag relies on it.
  std::vector<std::vector<LoggedRevisionCells>> rows(tags.size());
  CaseCsvReader reader(log);
  reader.readRowsAsSingleLines();
  if (!reader.readHeader().isOk() || !reader.hasHeader()) return rows;
  const ColumnMap& columns = reader.columns();
  if (columns.positionOf(Column::kTag) < 0 || columns.positionOf(Column::kRevision) < 0) return rows;
  for (;;) {
    const CsvRead read = reader.next();
    // A fault the reader can go on from is passed over below; any other ends the loop and keeps
    // the rows found so far.
    if (read == CsvRead::kEnd || (read == CsvRead::kFault && !reader.canGoOn())) break;
    if (read != CsvRead::kRecord) continue;
    const auto cells = reader.cells();
    const std::string_view rowTag = columns.cell(cells, Column::kTag);
    const auto cell = [&](Column column) { return std::string(columns.cell(cells, column)); };
    // The search goes on after a match, so a tag given twice gets the row in both elements.
    for (std::size_t i = 0; i < tags.size(); ++i) {
      if (!sameTag(rowTag, tags[i])) continue;
      rows[i].push_back(LoggedRevisionCells{cell(Column::kCalculatedAt), cell(Column::kRevision),
                                            cell(Column::kRevisionNote), cell(Column::kPreparedBy),
                                            cell(Column::kCheckedBy), cell(Column::kApprovedBy)});
    }
  }
  return rows;
}

std::vector<LoggedRevisionCells> loggedRowsOfTag(std::istream& log, std::string_view tag) {
  const std::string tags[] = {std::string(tag)};
  return std::move(loggedRowsOfTags(log, tags).front());
}

}  // namespace orifice
