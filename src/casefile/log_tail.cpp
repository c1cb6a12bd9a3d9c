#include "casefile/log_tail.h"

#include <algorithm>
#include <vector>

#include "casefile/case_reader.h"
#include "casefile/case_row.h"
#include "casefile/csv.h"
#include "casefile/row_ends.h"
#include "text/ascii.h"
#include "text/number_cell.h"

namespace orifice {
namespace {

constexpr std::size_t kFirstPieceBytes = 4 * 1024;
constexpr std::size_t kLargestPieceBytes = 256 * 1024;
constexpr std::size_t kHeaderBytes = 64 * 1024;  // a header longer than this is not the log's

std::string piece(const LogBytesAt& bytesAt, std::uint64_t offset, std::size_t size) {
  std::string bytes(size, '\0');
  bytes.resize(bytesAt(offset, bytes.data(), size));
  return bytes;
}

ColumnLayout headerLayout(std::uint64_t sizeBytes, const LogBytesAt& bytesAt) {
  std::string head;
  std::size_t want = kFirstPieceBytes;
  for (;;) {
    const std::size_t end = static_cast<std::size_t>(std::min<std::uint64_t>(sizeBytes, want));
    if (end > head.size()) {
      head += piece(bytesAt, head.size(), end - head.size());
    }
    const std::size_t lineEnd = head.find('\n');
    if (lineEnd != std::string::npos) return logLayoutOfHeader(head.substr(0, lineEnd + 1));
    if (end < want || want >= kHeaderBytes || head.size() < end) return caseLogLayout();
    want = std::min(want * 2, kHeaderBytes);
  }
}

// Whether a line may hold the tag at all, as its text ignoring case: a quick
// look that spares reading the cells of most other tags' rows. A tag with a
// quote, written doubled, is not looked for so.
bool mayHoldTag(std::string_view line, std::string_view trimmedTag) {
  if (trimmedTag.find('"') != std::string_view::npos) return true;
  const auto same = [](char a, char b) { return asciiUpper(a) == asciiUpper(b); };
  return std::search(line.begin(), line.end(), trimmedTag.begin(), trimmedTag.end(), same) != line.end();
}

}  // namespace

LogTail readLogTail(std::uint64_t sizeBytes, const LogBytesAt& bytesAt, std::string_view tag) {
  LogTail tail;
  if (sizeBytes == 0) {
    tail.layout = caseLogLayout();
    return tail;
  }
  tail.layout = headerLayout(sizeBytes, bytesAt);

  // text holds the log's bytes from start to the end of the lines not yet looked at.
  std::string text;
  std::uint64_t start = sizeBytes;
  std::size_t pieceBytes = kFirstPieceBytes;
  const auto readBack = [&] {
    const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(pieceBytes, start));
    start -= n;
    text.insert(0, piece(bytesAt, start, n));
    pieceBytes = std::min(pieceBytes * 2, kLargestPieceBytes);
  };

  // The last line, back to its start: whole, the repair is nothing.
  std::size_t lastLineAt = std::string::npos;  // in text
  while (true) {
    readBack();
    lastLineAt = text.rfind('\n');
    if (lastLineAt != std::string::npos || start == 0) break;
    if (text.size() > CsvReader::kMaxRowBytes) break;  // a torn line longer than a row: scanned below
  }
  if (lastLineAt == std::string::npos && start > 0) {
    // Where the long torn line starts, then its quotes from there, a piece at a time.
    std::uint64_t lineStart = start;
    while (lineStart > 0) {
      const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(kLargestPieceBytes, lineStart));
      const std::string bytes = piece(bytesAt, lineStart - n, n);
      const std::size_t at = bytes.rfind('\n');
      if (at != std::string::npos) {
        lineStart = lineStart - n + at + 1;
        break;
      }
      lineStart -= n;
    }
    RowEnds ends(true);
    for (std::uint64_t at = lineStart; at < sizeBytes; at += kLargestPieceBytes) {
      ends.take(piece(bytesAt, at, static_cast<std::size_t>(std::min<std::uint64_t>(kLargestPieceBytes, sizeBytes - at))));
    }
    tail.repair = std::string(ends.repair());
    return tail;  // no whole row within a row's length of the end: none is the tag's last
  }
  tail.repair = std::string(lineEndRepair(std::string_view(text).substr(lastLineAt == std::string::npos ? 0 : lastLineAt)));

  // The tag's last whole row: the whole lines of text from the last, back to the header (line 1).
  std::size_t tagAt = tail.layout.size();
  for (std::size_t i = 0; i < tail.layout.size(); ++i) {
    if (tail.layout[i].column == static_cast<int>(Column::kTag)) tagAt = i;
  }
  if (tagAt == tail.layout.size() || lastLineAt == std::string::npos) return tail;
  const std::string_view trimmedTag = trimBlanks(tag);
  std::vector<std::string> cells;
  std::size_t end = lastLineAt + 1;  // the torn last line is no row
  while (true) {
    while (end > 0) {
      const std::size_t before = end >= 2 ? text.rfind('\n', end - 2) : std::string::npos;
      if (before == std::string::npos && start > 0) break;  // the line begins in an earlier piece
      if (before == std::string::npos) return tail;          // the header
      const std::string_view line = std::string_view(text).substr(before + 1, end - before - 1);
      if (mayHoldTag(line, trimmedTag) && logLineCells(line, tail.layout, cells) && sameTag(cells[tagAt], tag)) {
        tail.lastOfTag = std::string(line);
        return tail;
      }
      end = before + 1;
    }
    if (start == 0 || end > CsvReader::kMaxRowBytes || sizeBytes - start >= kTagLookBackBytes) return tail;
    text.resize(end);
    readBack();
    end = text.size();
  }
}

}  // namespace orifice
