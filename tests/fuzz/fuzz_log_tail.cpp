// What an append reads of the case log, on any bytes.
//
// The log's tail read backward from its end agrees with the log read forward
// from its start: the repair is that of the quote scanner over every byte
// (the whole file, as appends once read it), and the tag's last row is the
// last whole line after the header whose cells are a record of the header's
// size with that tag. The quote scanner gives the same rows and repair
// however the bytes are cut into pieces.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "casefile/case_reader.h"
#include "casefile/case_row.h"
#include "casefile/log_tail.h"
#include "casefile/row_ends.h"

using namespace orifice;

namespace {

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "FAULT: %s\n", what.c_str());
  std::abort();
}

// The tag's last row, read forward: every whole line after the first.
std::string lastRowReadForward(std::string_view log, std::string_view tag) {
  const std::size_t headerEnd = log.find('\n');
  if (headerEnd == std::string_view::npos) return {};
  const ColumnLayout layout = logLayoutOfHeader(log.substr(0, headerEnd + 1));
  std::size_t tagAt = layout.size();
  for (std::size_t i = 0; i < layout.size(); ++i) {
    if (layout[i].column == static_cast<int>(Column::kTag)) tagAt = i;
  }
  if (tagAt == layout.size()) return {};
  std::string last;
  std::vector<std::string> cells;
  for (std::size_t start = headerEnd + 1; start < log.size();) {
    const std::size_t end = log.find('\n', start);
    if (end == std::string_view::npos) break;  // the torn last line
    const std::string_view line = log.substr(start, end + 1 - start);
    if (logLineCells(line, layout, cells) && sameTag(cells[tagAt], tag)) last = std::string(line);
    start = end + 1;
  }
  return last;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string log(reinterpret_cast<const char*>(data), size);
  const LogBytesAt bytesAt = [&](std::uint64_t offset, char* into, std::size_t n) {
    if (offset > log.size()) fail("read past the end");
    const std::size_t got = std::min<std::size_t>(n, log.size() - offset);
    std::memcpy(into, log.data() + offset, got);
    return got;
  };
  for (const std::string_view tag : {"FE-1", "a"}) {
    const LogTail tail = readLogTail(log.size(), bytesAt, tag);
    if (tail.repair != lineEndRepair(log)) fail("repair differs from the whole file's");
    if (tail.lastOfTag != lastRowReadForward(log, tag)) fail("last row differs: " + tail.lastOfTag);
  }
  for (const bool singleLineRows : {false, true}) {
    RowEnds whole(singleLineRows);
    whole.take(log);
    RowEnds pieces(singleLineRows);
    for (std::size_t at = 0; at < log.size(); at += 3) pieces.take(std::string_view(log).substr(at, 3));
    if (whole.rows() != pieces.rows() || whole.repair() != pieces.repair()) fail("pieces differ from the whole");
  }
  return 0;
}
