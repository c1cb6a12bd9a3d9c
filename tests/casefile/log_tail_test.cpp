// What an append reads of the case log: its header, its tail back to the
// tag's last row, and nothing else, counted through the reading function.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "casefile/case_columns.h"
#include "casefile/log_tail.h"

namespace orifice {
namespace {

constexpr std::string_view kHeader = "calculated_at,tag,pressure_psig\r\n";

std::string row(std::string_view tag, int pressure) {
  return "2026-12-24T09:41:05," + std::string(tag) + "," + std::to_string(pressure) + "\r\n";
}

// A log of the header and `rows` rows of FE-9, about 31 bytes each.
std::string logOf(std::size_t rows) {
  std::string log(kHeader);
  const std::string other = row("FE-9", 100);
  log.reserve(log.size() + rows * other.size() + 4096);
  for (std::size_t i = 0; i < rows; ++i) log += other;
  return log;
}

struct Read {
  LogTail tail;
  std::size_t bytesRead = 0;
};

Read tailOf(const std::string& log, std::string_view tag) {
  Read read;
  const LogBytesAt bytesAt = [&](std::uint64_t offset, char* into, std::size_t size) {
    const std::size_t n = offset >= log.size() ? 0 : std::min<std::size_t>(size, log.size() - offset);
    std::memcpy(into, log.data() + offset, n);
    read.bytesRead += n;
    return n;
  };
  read.tail = readLogTail(log.size(), bytesAt, tag);
  return read;
}

TEST(LogTail, AnAppendReadsTheHeaderAndTheLastRowsOfALongLog) {
  std::string log = logOf(300'000);  // about 9 MB
  log += row("FE-1", 250);
  const Read read = tailOf(log, " fe-1 ");
  EXPECT_EQ(read.tail.lastOfTag, row("FE-1", 250));
  EXPECT_EQ(read.tail.repair, "");
  ASSERT_EQ(read.tail.layout.size(), 3u);
  EXPECT_EQ(read.tail.layout[1].column, static_cast<int>(Column::kTag));
  EXPECT_LE(read.bytesRead, 8u * 1024) << "the header's and the tail's first pieces only";
}

TEST(LogTail, ATornLastRowIsRepairedAndIsNoRowOfTheTag) {
  struct Case {
    const char* name;
    std::string after;  // the bytes after the tag's whole row
    std::string repair;
  };
  const Case cases[] = {
      {"torn in an unquoted cell", "2026-12-24T09:42:00,FE-1,2", "\r\n"},
      {"torn between CR and LF", row("FE-1", 300).substr(0, row("FE-1", 300).size() - 1), "\n"},
      {"torn inside a quoted cell", "2026-12-24T09:42:00,\"FE-1", "\"\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string log = logOf(1000) + row("FE-1", 250) + c.after;
    const Read read = tailOf(log, "FE-1");
    EXPECT_EQ(read.tail.repair, c.repair);
    EXPECT_EQ(read.tail.lastOfTag, row("FE-1", 250));
  }
}

// The tag's last row is looked for in the log's last kTagLookBackBytes only:
// found there behind many other rows, not beyond, and a tag that is not there
// costs a bounded read however long the log.
TEST(LogTail, TheTagsLastRowIsLookedForInTheLastRowsOnly) {
  const std::size_t rowsInLookBack = kTagLookBackBytes / row("FE-9", 100).size();
  const std::string near =
      std::string(kHeader) + row("FE-1", 250) + row("FE-1", 260) + logOf(rowsInLookBack - 20).substr(kHeader.size());
  EXPECT_EQ(tailOf(near, "FE-1").tail.lastOfTag, row("FE-1", 260));

  const std::string far = std::string(kHeader) + row("FE-1", 250) + logOf(200'000).substr(kHeader.size());
  const Read beyond = tailOf(far, "FE-1");
  EXPECT_EQ(beyond.tail.lastOfTag, "");
  EXPECT_EQ(beyond.tail.repair, "");
  EXPECT_LE(beyond.bytesRead, 2 * kTagLookBackBytes + 4096) << "never the whole log";
  const Read missing = tailOf(far, "FE-2");
  EXPECT_EQ(missing.tail.lastOfTag, "");
  EXPECT_LE(missing.bytesRead, 2 * kTagLookBackBytes + 4096);
}

TEST(LogTail, ALastLineLongerThanARowIsScannedForItsQuotesOnly) {
  // A quoted cell left open two mebibytes before the end, and one closed.
  const std::string open = logOf(10) + row("FE-1", 250) + "2026-12-24T09:42:00,\"" + std::string(2 << 20, 'x');
  const Read read = tailOf(open, "FE-1");
  EXPECT_EQ(read.tail.repair, "\"\r\n");
  EXPECT_EQ(read.tail.lastOfTag, "") << "no whole row within a row's length of the end";
  const Read closed = tailOf(open + "\",1", "FE-1");
  EXPECT_EQ(closed.tail.repair, "\r\n");
}

TEST(LogTail, AnEmptyLogTakesTheLogsColumns) {
  const Read read = tailOf("", "FE-1");
  EXPECT_EQ(read.tail.layout, caseLogLayout());
  EXPECT_EQ(read.tail.repair, "");
  EXPECT_EQ(read.bytesRead, 0u);
}

}  // namespace
}  // namespace orifice
