#include "batch/batch_run.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <utility>
#include <string_view>

#include "calc/compute_case.h"
#include "calc/iso5167.h"
#include "casefile/case_columns.h"
#include "casefile/case_reader.h"
#include "casefile/csv.h"
#include "casefile/result_row.h"
#include "report/calc_sheet.h"
#include "text/ascii.h"
#include "text/echo.h"
#include "text/number_cell.h"

namespace orifice {
namespace {

// The output buffer goes to the stream whenever it holds this much.
constexpr std::size_t kFlushBytes = 1 << 16;

// The reader set as a run reads its list.
FileStatus startReading(CaseCsvReader& reader) {
  reader.acceptLastRowWithoutLineEnd();  // an instrument list may end without one
  reader.detectDialect();                // a semicolon list is answered in kind
  const FileStatus header = reader.readHeader();
  // A list with the log's time stamp is a case log: the program's own file,
  // one row a line, so an unclosed quote damages only its row. A list made
  // otherwise may hold a line end in a quoted cell.
  if (header.isOk() && reader.columns().positionOf(Column::kCalculatedAt) >= 0) reader.readRowsAsSingleLines();
  return header;
}

// FNV-1a of the tag as --open matches it: blanks trimmed, ASCII upper case.
std::uint64_t tagHash(std::string_view tag) {
  std::uint64_t hash = 14695981039346656037ULL;
  for (const char ch : trimBlanks(tag)) {
    hash ^= static_cast<unsigned char>(asciiUpper(ch));
    hash *= 1099511628211ULL;
  }
  return hash;
}

// The position of the warnings column among the layout's, or -1.
int warningsColumn() {
  const auto& columns = caseColumns();
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (columns[i].name == "warnings") return static_cast<int>(i);
  }
  return -1;
}

// "tag: ALSO ON LINE 7", "tag: ALSO ON LINES 7, 9", at most kShownLines lines named.
std::string alsoOnLines(const std::vector<long>& others) {
  constexpr std::size_t kShownLines = 5;
  std::string text = others.size() == 1 ? "tag: ALSO ON LINE " : "tag: ALSO ON LINES ";
  for (std::size_t i = 0; i < others.size() && i < kShownLines; ++i) {
    if (i > 0) text += ", ";
    text += std::to_string(others[i]);
  }
  if (others.size() > kShownLines) text += " AND " + std::to_string(others.size() - kShownLines) + " MORE";
  return text;
}


// A row whose inputs could not all be taken: each input cell as it was given
// (so that the row reads back to the same refusal), the carried cells, the
// status, empty results.
void appendGivenRow(std::string& out, const ColumnLayout& layout, const ColumnMap& map,
                    std::span<const std::string_view> cells, std::string_view status, CsvDialect dialect,
                    std::string_view warnings) {
  CsvRowWriter w(out, dialect);
  const auto statusColumn = static_cast<int>(Column::kStatus);
  const int warningsAt = warnings.empty() ? -2 : warningsColumn();
  for (const LayoutColumn& l : layout) {
    if (l.column == statusColumn) {
      w.text(status);
    } else if (l.column == warningsAt) {
      w.text(warnings);
    } else if (l.column >= 0 && l.column < statusColumn &&
               caseColumns()[static_cast<std::size_t>(l.column)].role == ColumnRole::kInput) {
      w.text(map.cell(cells, static_cast<Column>(l.column)));
    } else if (l.carriedFrom >= 0 && static_cast<std::size_t>(l.carriedFrom) < cells.size()) {
      w.text(cells[static_cast<std::size_t>(l.carriedFrom)]);
    } else {
      w.empty();
    }
  }
  w.endRow();
}

// Writes out what the buffer holds once it is large enough (or at the end).
void flush(std::string& buffer, std::ostream& out, bool always) {
  if (buffer.empty() || (!always && buffer.size() < kFlushBytes)) return;
  out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
  buffer.clear();
}

}  // namespace

int BatchOutcome::exitStatus() const {
  if (end != BatchEnd::kCompleted) return 2;
  return counts.refused + counts.stopped + counts.outsideLimits == 0 ? 0 : 1;
}

std::string BatchOutcome::summary() const {
  return std::to_string(counts.rows) + (counts.rows == 1 ? " row: " : " rows: ") + std::to_string(counts.computed) +
         " computed, " +
         (counts.outsideLimits > 0 ? std::to_string(counts.outsideLimits) + " outside limits, " : std::string()) +
         std::to_string(counts.refused) + " refused, " + std::to_string(counts.stopped) + " stopped" +
         (withPages ? ", " + std::to_string(counts.pages) + (counts.pages == 1 ? " page" : " pages") : std::string());
}

DuplicateTags DuplicateTags::of(std::istream& list) {
  DuplicateTags found;
  CaseCsvReader reader(list);
  if (!startReading(reader).isOk()) return found;
  const int tagPosition = reader.columns().positionOf(Column::kTag);
  if (tagPosition < 0) return found;
  const auto tagAt = static_cast<std::size_t>(tagPosition);
  std::vector<std::pair<std::uint64_t, long>> rows;  // the tag's hash, the row's line
  for (;;) {
    const CsvRead read = reader.next();
    if (read == CsvRead::kEnd || (read == CsvRead::kFault && !reader.canGoOn())) break;
    const auto cells = reader.cells();
    if (tagAt >= cells.size() || trimBlanks(cells[tagAt]).empty()) continue;
    rows.emplace_back(tagHash(cells[tagAt]), reader.line());
  }
  std::sort(rows.begin(), rows.end());
  for (std::size_t at = 0; at < rows.size();) {
    std::size_t end = at + 1;
    while (end < rows.size() && rows[end].first == rows[at].first) ++end;
    if (end - at > 1) {
      std::vector<long>& lines = found.groups_.emplace_back();
      for (std::size_t i = at; i < end; ++i) {
        lines.push_back(rows[i].second);
        found.groupOfLine_.emplace_back(rows[i].second, found.groups_.size() - 1);
      }
    }
    at = end;
  }
  std::sort(found.groupOfLine_.begin(), found.groupOfLine_.end());
  return found;
}

std::vector<long> DuplicateTags::othersOf(long line) const {
  const auto at = std::lower_bound(groupOfLine_.begin(), groupOfLine_.end(), std::make_pair(line, std::size_t{0}));
  if (at == groupOfLine_.end() || at->first != line) return {};
  std::vector<long> others;
  for (const long other : groups_[at->second]) {
    if (other != line) others.push_back(other);
  }
  return others;
}

BatchOutcome runBatch(std::istream& in, std::ostream& out, const BatchSettings& settings, PrinterOutput* sheets,
                      BatchProgress* progress) {
  BatchOutcome outcome;
  CaseCsvReader reader(in);
  const FileStatus header = startReading(reader);
  if (!header.isOk()) {
    outcome.end = BatchEnd::kUnreadable;
    outcome.fault = header;
    return outcome;
  }
  const CsvDialect dialect = reader.dialect();
  outcome.dialect = dialect;
  outcome.carried = reader.columns().carried();
  const ColumnLayout layout = reader.hasHeader() ? reader.columns().outputLayout() : caseFileLayout();
  std::string buffer;
  buffer.reserve(kFlushBytes + 4096);
  appendHeader(buffer, layout, dialect);

  SizingCase c;
  std::string duplicate;
  bool printing = settings.sheets && sheets;
  DataSheetSink* dataSheets = settings.dataSheets;
  outcome.withPages = dataSheets != nullptr;
  for (;;) {
    const CsvRead read = reader.next();
    if (read == CsvRead::kEnd) break;
    if (read == CsvRead::kFault && !reader.canGoOn()) {
      outcome.end = BatchEnd::kUnreadable;
      outcome.fault = reader.fault();
      return outcome;
    }
    ++outcome.counts.rows;
    // A tag that stands on other rows too: said in the warnings cell of each, and once on standard error.
    duplicate.clear();
    if (settings.duplicates) {
      const std::vector<long> others = settings.duplicates->othersOf(reader.line());
      if (!others.empty()) {
        duplicate = alsoOnLines(others);
        if (others.front() > reader.line()) {
          ++outcome.duplicateTags;
          if (outcome.duplicateNotices.size() < BatchOutcome::kNamedDuplicates) {
            const auto tagAt = static_cast<std::size_t>(reader.columns().positionOf(Column::kTag));
            const std::string_view tag = tagAt < reader.cells().size() ? reader.cells()[tagAt] : std::string_view();
            std::string notice = "tag " + echoText(tag) + " is on lines " + std::to_string(reader.line());
            for (const long other : others) notice += ", " + std::to_string(other);
            outcome.duplicateNotices.push_back(std::move(notice));
          }
        }
      }
    }
    if (read == CsvRead::kFault) {
      // A row of the wrong shape: its cells are not those of the header.
      ++outcome.counts.refused;
      appendGivenRow(buffer, layout, reader.columns(), reader.cells(), reader.fault().message(), dialect, duplicate);
    } else {
      DensityBasis basis = DensityBasis::kTyped;
      const FileStatus taken = reader.readCase(c, basis);
      if (!taken.isOk()) {
        ++outcome.counts.refused;
        appendGivenRow(buffer, layout, reader.columns(), reader.cells(), taken.message(), dialect, duplicate);
      } else {
        const CaseResult computed = computeCase(std::move(c));
        appendResultRow(buffer, layout, computed, {{}, duplicate, reader.cells()}, dialect);
        if (!computed.hasResults()) {
          ++outcome.counts.stopped;
        } else {
          ++(computed.computed() ? outcome.counts.computed : outcome.counts.outsideLimits);
          if (dataSheets) {
            const DataSheetContext context{settings.company, sheetDateTime(settings.dateText, settings.timeText), settings.program,
                                           settings.sourceName + " line " + std::to_string(reader.line())};
            std::string error;
            if (dataSheets->add(composeDataSheet(computed, context), error)) {
              ++outcome.counts.pages;
              if (const int pages = dataSheets->pagesAdded(); pages >= 0) outcome.counts.pages = static_cast<std::size_t>(pages);
            } else {
              // The data sheets stop here; the list is still computed and written whole.
              outcome.end = BatchEnd::kDataSheetsFailed;
              outcome.printerReason = error;
              dataSheets = nullptr;
            }
          }
          if (printing) {
            const PrintResult printed = sheets->deliver(
                composeCalcSheet(computed.sizing, settings.company, settings.dateText, settings.timeText));
            if (!printed.ok) {
              // The sheets stop here; the list is still computed and written whole.
              if (outcome.end == BatchEnd::kCompleted) outcome.end = BatchEnd::kPrinterFailed;
              outcome.printerReason = printed.reason;
              printing = false;
            }
          }
        }
      }
    }
    flush(buffer, out, false);
    if (!out) {
      outcome.end = BatchEnd::kOutputFailed;
      return outcome;
    }
    if (progress) progress->rowsDone(outcome.counts.rows);
  }
  flush(buffer, out, true);
  out.flush();
  if (!out) outcome.end = BatchEnd::kOutputFailed;
  return outcome;
}

std::string BatchOutcome::carriedNotice() const {
  if (carried.empty()) return {};
  std::string notice = "columns carried through unread: ";
  for (std::size_t n = 0; n < carried.size(); ++n) {
    if (n > 0) notice += ", ";
    notice += echoText(carried[n].name);
    if (!carried[n].nearest.empty()) notice += " (did you mean " + std::string(carried[n].nearest) + "?)";
  }
  return notice;
}

}  // namespace orifice
