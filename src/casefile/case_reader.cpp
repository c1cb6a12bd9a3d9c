/*
 * Turns CSV records into rows checked against their header, and searches a case log for the newest
 * row of each tag. CaseCsvReader wraps the CSV reader: readHeader fills the columns that next()
 * uses to name faults and check cell counts, so it has to come first. findNewestCases drives that
 * reader over the log once, keeps the last match per distinct tag, and hands those rows to
 * readLogCase after the end is reached, so an older match is never turned into a case.
 */
#include "casefile/case_reader.h"

#include <algorithm>
#include <sstream>
#include <unordered_map>

#include "casefile/case_row.h"
#include "text/ascii.h"
#include "text/echo.h"
#include "text/number_cell.h"

namespace orifice {
namespace {

// A carried column's name is the header's text: echoed, as all input is.
std::string nameAt(const ColumnMap& map, std::size_t position) {
  return position < map.layout().size() ? echoText(layoutColumnName(map.layout()[position])) : std::string();
}

bool allEmpty(std::span<const std::string_view> cells) {
  return std::all_of(cells.begin(), cells.end(), [](std::string_view cell) { return cell.empty(); });
}

}  // namespace

CaseCsvReader::CaseCsvReader(std::istream& in, std::size_t maxRowBytes) : csv_(in, maxRowBytes) {}

FileStatus CaseCsvReader::readHeader() {
  switch (csv_.next()) {
    case CsvRead::kEnd: return FileStatus::ok();
    case CsvRead::kFault: return csv_.fault();
    case CsvRead::kRecord: break;
  }
  ColumnMap map;
  const FileStatus status = ColumnMap::fromHeader(csv_.cells(), map);
  if (!status.isOk()) return status.atLine(csv_.line());
  // Taken over only once the whole header is accepted; a refused header leaves columns_ and
  // hasHeader_ as they were.
  columns_ = std::move(map);
  columns_.setDecimalMark(csv_.dialect().decimalMark);
  hasHeader_ = true;
  return FileStatus::ok();
}

CsvRead CaseCsvReader::next() {
  // An all-empty record is dropped before its cells are counted, so ",,," under a header of five
  // columns is no cell count fault.
  CsvRead read = csv_.next();
  while (read == CsvRead::kRecord && allEmpty(csv_.cells())) read = csv_.next();
  if (read == CsvRead::kFault) {
    const FileStatus& f = csv_.fault();
    fault_ = FileStatus::error(f.code(), nameAt(columns_, csv_.faultCell()), f.text(), f.line());
    return read;
  }
  if (read == CsvRead::kRecord && csv_.cells().size() != columns_.size()) {
    const std::size_t n = csv_.cells().size();
    const std::string counts = std::to_string(n);
    const std::string header = std::to_string(columns_.size());
    // With 3 cells under 5 columns, position 3 names the fourth column, the first one missing. A
    // surplus cell has no column, so that fault carries the counts only.
    fault_ = n < columns_.size()
                 ? FileStatus::error(FileCode::kCellCount, nameAt(columns_, n),
                                     "ROW HAS " + counts + " OF " + header + " CELLS", csv_.line())
                 : FileStatus::error(FileCode::kCellCount, {}, "ROW HAS " + counts + " CELLS, THE HEADER " + header,
                                     csv_.line());
    return CsvRead::kFault;
  }
  return read;
}

FileStatus CaseCsvReader::readCase(SizingCase& c, DensityBasis& basis) const {
  const FileStatus status = orifice::readCase(columns_, csv_.cells(), c, basis);
  return status.isOk() ? status : status.atLine(csv_.line());
}

FoundCase findNewestCase(std::istream& log, std::string_view tag) {
  const std::string tags[] = {std::string(tag)};
  return std::move(findNewestCases(log, tags).front());
}

std::vector<FoundCase> findNewestCases(std::istream& log, std::span<const std::string> tags) {
  std::vector<FoundCase> found(tags.size());
  const auto everyOne = [&](const FileStatus& status) {
    for (FoundCase& f : found) f.status = status;
    // Moves the results out through the captured reference; found is spent afterwards, so each
    // call has to be returned at once.
    return std::move(found);
  };
  const FileStatus notFound = FileStatus::error(FileCode::kTagNotFound, {}, "NO ROW HAS THIS TAG");
  CaseCsvReader reader(log);
  reader.readRowsAsSingleLines();
  const FileStatus header = reader.readHeader();
  if (!header.isOk()) return everyOne(header);
  const int tagPosition = reader.columns().positionOf(Column::kTag);
  if (!reader.hasHeader() || tagPosition < 0) return everyOne(notFound);
  const auto tagAt = static_cast<std::size_t>(tagPosition);
  // The tags asked for by their key (upper case, blanks trimmed), as sameTag compares them.
  const auto keyOf = [](std::string_view tag) { return asciiUpperCase(trimBlanks(tag)); };
  std::unordered_map<std::string, std::size_t> wanted;  // key -> the newest row's slot
  std::vector<std::size_t> slotOf(tags.size());
  // Tags with equal keys share a slot: "FE-1", " fe-1" and "FE-2" give slots 0, 0 and 1, so three
  // tags need two entries in newest. The size passed is the one before the insertion, which is the
  // next free slot.
  for (std::size_t i = 0; i < tags.size(); ++i) slotOf[i] = wanted.try_emplace(keyOf(tags[i]), wanted.size()).first->second;
  struct Newest {
    bool any = false;
    long line = 0;
    FileStatus fault;
    std::vector<std::string> cells;
  };
  std::vector<Newest> newest(wanted.size());
  std::vector<FileStatus> damaged;
  std::size_t damagedRows = 0;
  for (;;) {
    const CsvRead read = reader.next();
    if (read == CsvRead::kEnd) break;
    // When reading cannot go on, a newer match could lie beyond this point, so even the tags
    // already matched get the fault.
    if (read == CsvRead::kFault && !reader.canGoOn()) return everyOne(reader.fault());
    const auto cells = reader.cells();
    // A faulted row still has the cells before its fault, so it is matched when its tag cell is
    // among them.
    const auto slot = tagAt < cells.size() ? wanted.find(keyOf(cells[tagAt])) : wanted.end();
    if (slot == wanted.end()) {
      if (read == CsvRead::kFault && reader.fault().code() != FileCode::kTornRow) {
        // The list stops at kNamedDamage while the count goes on: 25 such rows leave 20 faults
        // here and damagedRows at 25.
        if (damaged.size() < FoundCase::kNamedDamage) damaged.push_back(reader.fault());
        ++damagedRows;
      }
      continue;
    }
    Newest& row = newest[slot->second];
    row.any = true;
    row.line = reader.line();
    row.fault = read == CsvRead::kFault ? reader.fault() : FileStatus::ok();
    // Copied into strings, since the row is used after further calls of next().
    row.cells.assign(cells.begin(), cells.end());
  }
  const int calculatedAtPosition = reader.columns().positionOf(Column::kCalculatedAt);
  for (std::size_t i = 0; i < tags.size(); ++i) {
    FoundCase& f = found[i];
    const Newest& row = newest[slotOf[i]];
    f.damaged = damaged;
    f.damagedRows = damagedRows;
    if (!row.any) {
      f.status = notFound;
      continue;
    }
    f.line = row.line;
    if (!row.fault.isOk()) {
      f.status = row.fault;
      continue;
    }
    if (calculatedAtPosition >= 0 && static_cast<std::size_t>(calculatedAtPosition) < row.cells.size()) {
      f.calculatedAt = row.cells[static_cast<std::size_t>(calculatedAtPosition)];
    }
    const std::vector<std::string_view> cells(row.cells.begin(), row.cells.end());
    const FileStatus status = readLogCase(reader.columns(), cells, f.sizing, f.basis);
    f.status = status.isOk() ? status : status.atLine(f.line);
  }
  return found;
}

ColumnLayout logLayoutOfHeader(std::string_view firstLine) {
  std::istringstream in{std::string(firstLine)};
  CsvReader csv(in);
  // Unlike the reader in logLineCells, this one is not told to accept a row without a line end, so
  // firstLine has to bring its own.
  if (csv.next() != CsvRead::kRecord) return caseLogLayout();
  ColumnMap map;
  if (!ColumnMap::fromHeader(csv.cells(), map).isOk()) return caseLogLayout();
  return map.layout();
}

}  // namespace orifice
