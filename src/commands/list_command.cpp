/*
 * Reduces a case log to one entry per tag and prints the entries as a table. runListCommand turns
 * away a log that is off, has no path or is not a regular file, then gives the open stream to
 * listTags, which returns tags or an error. listingText builds the whole table as one string, so
 * column widths are known before the first line is laid out. A log that fails puts nothing on
 * standard output.
 */
#include "commands/list_command.h"
#include "os/posix_file.h"

#include "commands/command_messages.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <string_view>
#include <unordered_map>

#include "casefile/case_reader.h"
#include "casefile/case_row.h"
#include "text/ascii.h"
#include "text/echo.h"
#include "text/utf8.h"

namespace orifice {
namespace {

constexpr int kStatusUsage = 2;
// Given to echoText as its limit, so that a long cell is not cut.
constexpr std::size_t kWholeCell = std::numeric_limits<std::size_t>::max();
constexpr std::string_view kColumnGap = "  ";

// The words of the stored numbers, as a batch list may also give them. To add
// a row: the number as the log stores it, then the word.
struct CellWord {
  std::string_view stored;
  std::string_view word;
};
constexpr std::array kOptionWords{CellWord{"1", "bore"}, CellWord{"2", "flow"}, CellWord{"3", "differential"}};
constexpr std::array kMethodWords{CellWord{"1", "spink"}, CellWord{"2", "miller"}};

template <std::size_t N>
std::string wordOf(const std::array<CellWord, N>& words, std::string_view cell) {
  for (const CellWord& w : words) {
    if (cell == w.stored) return std::string(w.word);
  }
  // A cell that is no stored number stays as written, so "bore" remains "bore" and a damaged value
  // can still be seen.
  return std::string(cell);
}

// Rows with equal keys count as one tag: " fe-101" and "FE-101" both give "FE-101". Only the key
// is changed; the listing shows the tag as its row spells it.
std::string tagKey(std::string_view tag) {
  const auto blank = [](char ch) { return ch == ' ' || ch == '\t'; };
  while (!tag.empty() && blank(tag.front())) tag.remove_prefix(1);
  while (!tag.empty() && blank(tag.back())) tag.remove_suffix(1);
  return asciiUpperCase(tag);
}

// Characters on the screen of a shown cell (UTF-8, controls already escaped).
std::size_t widthOf(std::string_view text) {
  // UTF-8 continuation bytes (10xxxxxx) are not counted: "é" is C3 A9, of which only C3 counts, so
  // its width is 1.
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char ch) { return (static_cast<unsigned char>(ch) & 0xC0) != 0x80; }));
}

void say(const std::string& text) { sayOnStandardError(text); }

}  // namespace

ListedLog listTags(std::istream& log) {
  ListedLog listed;
  CaseCsvReader reader(log);
  reader.readRowsAsSingleLines();  // the log's own rule: a quote open at a line end damages that row only
  if (const FileStatus header = reader.readHeader(); !header.isOk()) {
    listed.error = header.located();
    return listed;
  }
  // A log with no header, or with no tag column, gives an empty listing and no error.
  if (!reader.hasHeader()) return listed;
  const ColumnMap& columns = reader.columns();
  const int tagPosition = columns.positionOf(Column::kTag);
  if (tagPosition < 0) return listed;
  const auto tagAt = static_cast<std::size_t>(tagPosition);

  struct Newest {
    ListedTag tag;
    std::size_t row = 0;
  };
  std::unordered_map<std::string, Newest> newest;
  for (std::size_t row = 0;; ++row) {
    const CsvRead read = reader.next();
    if (read == CsvRead::kEnd) break;
    // A fault the reader cannot get past ends the reading with the error alone; one it can get
    // past becomes the status of its row below.
    if (read == CsvRead::kFault && !reader.canGoOn()) {
      listed.error = reader.fault().located();
      listed.tags.clear();
      return listed;
    }
    const auto cells = reader.cells();
    if (tagAt >= cells.size()) continue;  // the tag cell itself is damaged or missing
    // A later row overwrites the entry of an earlier one with the same key, so the last row in the
    // file wins, whatever its calculated_at says.
    Newest& entry = newest[tagKey(cells[tagAt])];
    entry.row = row;
    entry.tag = ListedTag{
        std::string(columns.cell(cells, Column::kCalculatedAt)),
        std::string(cells[tagAt]),
        std::string(columns.cell(cells, Column::kFluidName)),
        wordOf(kMethodWords, columns.cell(cells, Column::kMethod)),
        wordOf(kOptionWords, columns.cell(cells, Column::kOption)),
        read == CsvRead::kFault ? reader.fault().located() : std::string(columns.cell(cells, Column::kStatus)),
    };
    // Text a batch run refuses is flagged as it names it, whatever the status cell says.
    if (read != CsvRead::kFault) {
      // A damaged row keeps its own fault. The tag is checked before the fluid name, and the break
      // keeps the tag's fault when both are bad.
      for (const Column text : {Column::kTag, Column::kFluidName}) {
        if (const Status checked = textCellStatus(columns.cell(cells, text)); !checked.isOk()) {
          entry.tag.status = FileStatus::error(checked.code(), columnName(text), checked.text(), reader.line())
                                 .located();
          break;
        }
      }
    }
  }
  std::vector<Newest> order;
  order.reserve(newest.size());
  for (auto& [key, entry] : newest) order.push_back(std::move(entry));
  // The map has no order of its own, so the row numbers restore the file's, last row first. No two
  // entries share a row, so there are no ties.
  std::sort(order.begin(), order.end(), [](const Newest& a, const Newest& b) { return a.row > b.row; });
  for (Newest& entry : order) listed.tags.push_back(std::move(entry.tag));
  return listed;
}

std::string listingText(const ListedLog& listed, bool aligned) {
  using Line = std::array<std::string, 6>;
  std::vector<Line> lines;
  lines.push_back({"calculated_at", "tag", "fluid_name", "method", "option", "status"});
  for (const ListedTag& t : listed.tags) {
    lines.push_back({echoText(t.calculatedAt, kWholeCell), echoText(t.tag, kWholeCell),
                     echoText(t.fluidName, kWholeCell), echoText(t.method, kWholeCell),
                     echoText(t.option, kWholeCell), echoText(t.status, kWholeCell)});
  }
  // The heading line is measured with the rest, so a column is at least as wide as its name.
  std::array<std::size_t, 6> widths{};
  for (const Line& line : lines) {
    for (std::size_t i = 0; i < line.size(); ++i) widths[i] = std::max(widths[i], widthOf(line[i]));
  }
  std::string text;
  for (const Line& line : lines) {
    for (std::size_t i = 0; i < line.size(); ++i) {
      text += line[i];
      if (i + 1 == line.size()) break;
      if (aligned) {
        // Cannot go below zero, since widths[i] is the largest width in the column. With "FE-101"
        // as the widest tag, the heading "tag" gets 6 - 3 = 3 blanks, then the gap of 2.
        text.append(widths[i] - widthOf(line[i]), ' ');
        text += kColumnGap;
      } else {
        text += '\t';
      }
    }
    // An empty status would leave the padding of the cells before it at the line's end. The
    // trimming stops at the previous line's newline at the latest.
    if (aligned) {
      while (!text.empty() && text.back() == ' ') text.pop_back();
    }
    text += '\n';
  }
  return text;
}

int runListCommand(const CaseLogPlace& place) {
  const std::string what = "cannot list the case log";
  if (place.off) {
    say("orifice: " + what + ": it is off (ORIFICE_CASES=off); name a file with --cases FILE\n");
    return kStatusUsage;
  }
  if (place.path.empty()) {
    say("orifice: " + what + ": HOME is not set\n");
    return kStatusUsage;
  }
  const std::string from = "orifice: cannot list " + echoText(place.path) + ": ";
  // Asked before opening, because opening a FIFO that has no writer would block.
  if (const Status regular = regularFileStatus(place.path); !regular.isOk()) {
    say(from + regular.message() + "\n");
    return kStatusUsage;
  }
  std::ifstream in(place.path, std::ios::binary);
  if (!in) {
    say(from + std::strerror(errno) + "\n");
    return kStatusUsage;
  }
  const ListedLog listed = listTags(in);
  if (!listed.error.empty()) {
    say(from + echoText(listed.error, kWholeCell) + "\n");
    return kStatusUsage;
  }
  const std::string text = listingText(listed, ::isatty(STDOUT_FILENO) != 0);
  // Standard output is buffered, so a full device may show only at the flush; both results are
  // needed to know that the listing was written.
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
    say("orifice: cannot write the listing: " + std::string(std::strerror(errno)) + "\n");
    return kStatusUsage;
  }
  return 0;
}

}  // namespace orifice
