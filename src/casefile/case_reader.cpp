#include "casefile/case_reader.h"

#include <algorithm>
#include <sstream>

#include "casefile/case_row.h"
#include "text/echo.h"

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
  columns_ = std::move(map);
  columns_.setDecimalMark(csv_.dialect().decimalMark);
  hasHeader_ = true;
  return FileStatus::ok();
}

CsvRead CaseCsvReader::next() {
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
  FoundCase found;
  const FileStatus notFound = FileStatus::error(FileCode::kTagNotFound, {}, "NO ROW HAS THIS TAG");
  CaseCsvReader reader(log);
  reader.readRowsAsSingleLines();
  found.status = reader.readHeader();
  if (!found.status.isOk()) return found;
  const int tagPosition = reader.columns().positionOf(Column::kTag);
  if (!reader.hasHeader() || tagPosition < 0) {
    found.status = notFound;
    return found;
  }
  const auto tagAt = static_cast<std::size_t>(tagPosition);
  std::vector<std::string> kept;  // the cells of the newest row of the tag
  bool any = false;
  FileStatus keptFault;
  for (;;) {
    const CsvRead read = reader.next();
    if (read == CsvRead::kEnd) break;
    if (read == CsvRead::kFault && !reader.canGoOn()) {
      found.status = reader.fault();
      return found;
    }
    const auto cells = reader.cells();
    if (tagAt >= cells.size() || !sameTag(cells[tagAt], tag)) {
      if (read == CsvRead::kFault && reader.fault().code() != FileCode::kTornRow) {
        if (found.damaged.size() < FoundCase::kNamedDamage) found.damaged.push_back(reader.fault());
        ++found.damagedRows;
      }
      continue;
    }
    any = true;
    found.line = reader.line();
    keptFault = read == CsvRead::kFault ? reader.fault() : FileStatus::ok();
    kept.assign(cells.begin(), cells.end());
  }
  if (!any) {
    found.status = notFound;
    return found;
  }
  if (!keptFault.isOk()) {
    found.status = keptFault;
    return found;
  }
  const std::vector<std::string_view> cells(kept.begin(), kept.end());
  const FileStatus status = readCase(reader.columns(), cells, found.sizing, found.basis);
  found.status = status.isOk() ? status : status.atLine(found.line);
  return found;
}

ColumnLayout logLayoutOfHeader(std::string_view firstLine) {
  std::istringstream in{std::string(firstLine)};
  CsvReader csv(in);
  if (csv.next() != CsvRead::kRecord) return caseLogLayout();
  ColumnMap map;
  if (!ColumnMap::fromHeader(csv.cells(), map).isOk()) return caseLogLayout();
  return map.layout();
}

std::string_view lineEndRepair(std::string_view tail) {
  if (tail.empty() || tail.back() == '\n') return {};
  if (tail.back() == '\r') return "\n";
  const std::size_t lineStart = tail.rfind('\n');
  const std::string_view torn = lineStart == std::string_view::npos ? tail : tail.substr(lineStart + 1);
  return std::count(torn.begin(), torn.end(), '"') % 2 == 1 ? "\"\r\n" : "\r\n";
}

}  // namespace orifice
