// What appending a row to the case log needs to know of the log, read from
// its ends only: the header's columns, what must come before the row so that
// it starts a line of its own, and the tag's last whole row. Pure: the bytes
// come through a reading function the caller gives (a file under its lock, a
// string in a test).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "casefile/case_columns.h"

namespace orifice {

// Reads up to size bytes at offset into `into`; returns how many it read
// (fewer only at the end of the log or on a failure).
using LogBytesAt = std::function<std::size_t(std::uint64_t offset, char* into, std::size_t size)>;

// How far back from the log's end the tag's last row is looked for: some
// sixty rows, so that a calculation repeated at once is found, and an append
// never reads the whole log.
inline constexpr std::uint64_t kTagLookBackBytes = 64 * 1024;

struct LogTail {
  ColumnLayout layout;    // the header's columns (logLayoutOfHeader), caseLogLayout() for an empty log
  std::string repair;     // lineEndRepair of the log's last line: "" after a whole row
  std::string lastOfTag;  // the tag's last whole row (one line, its line end included), "" when none
};

// The tail of a log of sizeBytes bytes. The header is read from the start a
// few kilobytes at a time until its line end (at most 64 KiB). Then the log
// is read backward from its end, a piece at a time (4 KiB first, doubling up
// to 256 KiB), to the start of its last line for the repair, and on through
// whole lines to the last row whose tag cell is tag (sameTag), among the
// rows that begin in the last kTagLookBackBytes: a tag logged lately is found
// after reading little; one not among them costs at most that and one more
// piece, however long the log. A last line longer than a row may be is only scanned for its
// quotes; the search stops at a line longer than a row may be.
// Example: a log whose last row is the tag's reads the header's and the last
// row's kilobytes, however long the log.
LogTail readLogTail(std::uint64_t sizeBytes, const LogBytesAt& bytesAt, std::string_view tag);

}  // namespace orifice
