#include "batch/batch_run.h"

#include <algorithm>
#include <charconv>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string_view>
#include <thread>
#include <utility>

#include "calc/compute_case.h"
#include "calc/iso5167.h"
#include "casefile/case_columns.h"
#include "casefile/case_reader.h"
#include "casefile/case_row.h"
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

// Appends the line number's digits.
void appendLine(std::string& text, std::size_t line) {
  char digits[24];
  const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, line);
  text.append(digits, end);
}

// "tag: ALSO ON LINE 7", "tag: ALSO ON LINES 7, 9", at most kShownLines lines
// named, into text: the lines of the tag but the row's own.
void alsoOnLines(std::span<const long> lines, long own, std::string& text) {
  constexpr std::size_t kShownLines = 5;
  const std::size_t others = lines.size() - 1;
  text = others == 1 ? "tag: ALSO ON LINE " : "tag: ALSO ON LINES ";
  std::size_t shown = 0;
  for (const long line : lines) {
    if (line == own) continue;
    if (shown == kShownLines) break;
    if (shown++ > 0) text += ", ";
    appendLine(text, static_cast<std::size_t>(line));
  }
  if (others > kShownLines) {
    text += " AND ";
    appendLine(text, others - kShownLines);
    text += " MORE";
  }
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
  // The tags that stand twice, each as the run of its rows in rows, in the
  // order of their first lines: a run meets them in about that order, so
  // their lines, kept in that order, are read from memory one after another.
  std::vector<std::pair<std::size_t, std::size_t>> runs;
  for (std::size_t at = 0; at < rows.size();) {
    std::size_t end = at + 1;
    while (end < rows.size() && rows[end].first == rows[at].first) ++end;
    if (end - at > 1) runs.emplace_back(at, end);
    at = end;
  }
  std::sort(runs.begin(), runs.end(),
            [&](const auto& a, const auto& b) { return rows[a.first].second < rows[b.first].second; });
  std::size_t kept = 0;
  for (const auto& [at, end] : runs) kept += end - at;
  found.lines_.reserve(kept);
  found.groupOfLine_.reserve(kept);
  found.groupStarts_.reserve(runs.size() + 1);
  found.groupStarts_.push_back(0);
  for (const auto& [at, end] : runs) {
    for (std::size_t i = at; i < end; ++i) {
      found.lines_.push_back(rows[i].second);
      found.groupOfLine_.emplace_back(rows[i].second, found.groupStarts_.size() - 1);
    }
    found.groupStarts_.push_back(found.lines_.size());
  }
  std::vector<std::pair<std::uint64_t, long>>().swap(rows);
  std::sort(found.groupOfLine_.begin(), found.groupOfLine_.end());
  return found;
}

std::span<const long> DuplicateTags::linesOf(long line, Cursor& cursor) const {
  // The first entry at or after the line: galloping on from the cursor when
  // the line is past it, a binary search before it otherwise.
  const auto before = [line](const std::pair<long, std::size_t>& entry) { return entry.first < line; };
  const std::size_t size = groupOfLine_.size();
  std::size_t low = 0;
  std::size_t high = std::min(cursor.at, size);
  if (high == 0 || before(groupOfLine_[high - 1])) {
    low = high;
    std::size_t step = 1;
    high = low;
    while (high < size && before(groupOfLine_[high])) {
      low = high + 1;
      high = std::min(size, high + step);
      step *= 2;
    }
  }
  const auto at = std::partition_point(groupOfLine_.begin() + static_cast<std::ptrdiff_t>(low),
                                       groupOfLine_.begin() + static_cast<std::ptrdiff_t>(high), before);
  cursor.at = static_cast<std::size_t>(at - groupOfLine_.begin());
  if (at == groupOfLine_.end() || at->first != line) return {};
  const std::size_t group = at->second;
  return std::span<const long>(lines_).subspan(groupStarts_[group], groupStarts_[group + 1] - groupStarts_[group]);
}

namespace {

// A chunk of the list: its rows as read (their cells copied), then as
// computed (their output text and what the run counts of them). The reader
// fills chunks, the workers compute them, the writer takes them in order.
struct Chunk {
  struct Row {
    std::size_t firstCell = 0;
    std::size_t cellCount = 0;
    long line = 0;
    bool shapeFault = false;   // a row of the wrong shape: faultMessage says why
    std::string faultMessage;
  };
  enum class Kind : std::uint8_t { kRefused, kStopped, kComputed, kOutsideLimits };

  // As read: each row's bytes from its first cell to its last, back to back,
  // and where each cell stands in them.
  struct Cell {
    std::uint32_t begin;
    std::uint32_t length;
  };
  std::string cellBytes;
  std::vector<Cell> cells;
  std::vector<Row> rows;
  bool unreadable = false;  // the list cannot be read on after the rows: fault says why
  FileStatus fault;

  // As computed, a row each.
  std::string text;
  std::vector<std::size_t> textEnds;  // where each row's text ends
  std::vector<Kind> kinds;
  std::vector<char> firstOfTag;       // the first row of a tag that stands twice
  std::vector<std::string> notices;   // "tag FE-101 is on lines 2, 7" of those rows, the first kNamedDuplicates
  std::vector<std::optional<DataSheet>> dataSheets;  // a computed row's data sheet, when asked for
  std::vector<std::string> calcSheets;               // a computed row's calculation sheet, when asked for
  std::exception_ptr failure;
  bool done = false;

  void clear() {
    cellBytes.clear();
    cells.clear();
    rows.clear();
    unreadable = false;
    fault = FileStatus();
    text.clear();
    textEnds.clear();
    kinds.clear();
    firstOfTag.clear();
    notices.clear();
    dataSheets.clear();
    calcSheets.clear();
    failure = nullptr;
    done = false;
  }
};

// A chunk is given to a worker once it holds this many rows or this many
// bytes of cells; a run with sheets, whose rows each hold a composed sheet
// until it is written, takes fewer rows a chunk.
constexpr std::size_t kChunkRows = 256;
constexpr std::size_t kChunkRowsWithSheets = 16;
constexpr std::size_t kChunkBytes = 1 << 16;

// Reads a row into the chunk: false when the list has no more (at its end,
// or at a fault that leaves the rest unreadable, kept in the chunk).
bool readRow(CaseCsvReader& reader, Chunk& chunk) {
  const CsvRead read = reader.next();
  if (read == CsvRead::kEnd) return false;
  if (read == CsvRead::kFault && !reader.canGoOn()) {
    chunk.unreadable = true;
    chunk.fault = reader.fault();
    return false;
  }
  Chunk::Row& row = chunk.rows.emplace_back();
  row.line = reader.line();
  if (read == CsvRead::kFault) {
    row.shapeFault = true;
    row.faultMessage = reader.fault().message();
  }
  return true;
}

// Reads rows into the chunk, their cells copied, until it is full; false when
// the list has no more.
bool readChunk(CaseCsvReader& reader, Chunk& chunk, std::size_t rowsMost) {
  while (chunk.rows.size() < rowsMost && chunk.cellBytes.size() < kChunkBytes) {
    if (!readRow(reader, chunk)) return false;
    Chunk::Row& row = chunk.rows.back();
    const std::span<const std::string_view> cells = reader.cells();
    row.firstCell = chunk.cells.size();
    row.cellCount = cells.size();
    if (cells.empty()) continue;
    // The reader's cells stand in order in its buffer: one copy takes them all.
    const char* const from = cells.front().data();
    const auto base = chunk.cellBytes.size();
    chunk.cellBytes.append(from, static_cast<std::size_t>(cells.back().data() + cells.back().size() - from));
    for (const std::string_view cell : cells) {
      chunk.cells.push_back({static_cast<std::uint32_t>(base + static_cast<std::size_t>(cell.data() - from)),
                             static_cast<std::uint32_t>(cell.size())});
    }
  }
  return true;
}

// What a run computes rows with, fixed for the run.
struct RunContext {
  const BatchSettings& settings;
  const ColumnMap& map;  // the header's; each worker reads rows with its own copy
  const ColumnLayout& layout;
  CsvDialect dialect;
  int tagPosition;
  bool dataSheets;  // compose a data sheet for every computed row
  bool printing;    // compose a calculation sheet for every computed row
};

// What one worker keeps from row to row: its own copy of the header's map
// (which keeps the draft of the row it read last), its number texts.
struct WorkerState {
  explicit WorkerState(const ColumnMap& header) : map(header) {}
  ColumnMap map;
  NumberTexts texts;
  SizingCase sizing;
  std::vector<std::string_view> cells;
  std::string duplicate;
  DuplicateTags::Cursor cursor;
};

// Computes a row of the chunk (its last when read one at a time) into the
// chunk's text, as a run of one thread does.
void computeRow(const RunContext& run, const Chunk::Row& row, std::span<const std::string_view> cells, Chunk& chunk,
                WorkerState& state) {
  const BatchSettings& settings = run.settings;
  // A tag that stands on other rows too: said in the warnings cell of each, and once on standard error.
  state.duplicate.clear();
  bool first = false;
  if (settings.duplicates) {
    const std::span<const long> lines = settings.duplicates->linesOf(row.line, state.cursor);
    if (!lines.empty()) {
      alsoOnLines(lines, row.line, state.duplicate);
      if (lines.front() == row.line) {
        first = true;
        if (chunk.notices.size() < BatchOutcome::kNamedDuplicates) {
          const auto tagAt = static_cast<std::size_t>(run.tagPosition);
          const std::string_view tag = tagAt < cells.size() ? cells[tagAt] : std::string_view();
          std::string notice = "tag " + echoText(tag) + " is on lines " + std::to_string(row.line);
          for (const long other : lines.subspan(1)) notice += ", " + std::to_string(other);
          chunk.notices.push_back(std::move(notice));
        }
      }
    }
  }
  chunk.firstOfTag.push_back(first ? 1 : 0);
  std::optional<DataSheet> dataSheet;
  std::string calcSheet;
  if (row.shapeFault) {
    // A row of the wrong shape: its cells are not those of the header.
    chunk.kinds.push_back(Chunk::Kind::kRefused);
    appendGivenRow(chunk.text, run.layout, state.map, cells, row.faultMessage, run.dialect, state.duplicate);
  } else {
    DensityBasis basis = DensityBasis::kTyped;
    FileStatus taken = readCase(state.map, cells, state.sizing, basis);
    if (!taken.isOk()) {
      taken = taken.atLine(row.line);
      chunk.kinds.push_back(Chunk::Kind::kRefused);
      appendGivenRow(chunk.text, run.layout, state.map, cells, taken.message(), run.dialect, state.duplicate);
    } else {
      const CaseResult computed = computeCase(std::move(state.sizing));
      appendResultRow(chunk.text, run.layout, computed, {{}, state.duplicate, cells, &state.texts}, run.dialect);
      if (!computed.hasResults()) {
        chunk.kinds.push_back(Chunk::Kind::kStopped);
      } else {
        chunk.kinds.push_back(computed.computed() ? Chunk::Kind::kComputed : Chunk::Kind::kOutsideLimits);
        if (run.dataSheets) {
          const DataSheetContext context{settings.company, sheetDateTime(settings.dateText, settings.timeText),
                                         settings.program, settings.sourceName + " line " + std::to_string(row.line)};
          dataSheet = composeDataSheet(computed, context);
        }
        if (run.printing) calcSheet = composeCalcSheet(computed.sizing, settings.company, settings.dateText, settings.timeText);
      }
    }
  }
  chunk.textEnds.push_back(chunk.text.size());
  if (run.dataSheets) chunk.dataSheets.push_back(std::move(dataSheet));
  if (run.printing) chunk.calcSheets.push_back(std::move(calcSheet));
}

// Computes every row of a chunk read by readChunk.
void computeChunk(const RunContext& run, Chunk& chunk, WorkerState& state) {
  for (const Chunk::Row& row : chunk.rows) {
    state.cells.clear();
    for (std::size_t n = row.firstCell; n < row.firstCell + row.cellCount; ++n) {
      state.cells.emplace_back(chunk.cellBytes.data() + chunk.cells[n].begin, chunk.cells[n].length);
    }
    computeRow(run, row, state.cells, chunk, state);
  }
}

// The threads that compute chunks: each takes the oldest chunk given and
// marks it done. The writer waits for the chunk it needs next.
class Workers {
 public:
  Workers(const RunContext& run, unsigned count) : run_(run) {
    threads_.reserve(count);
    for (unsigned n = 0; n < count; ++n) threads_.emplace_back([this] { work(); });
  }
  Workers(const Workers&) = delete;
  Workers& operator=(const Workers&) = delete;
  ~Workers() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    given_.notify_all();
    for (std::thread& thread : threads_) thread.join();
  }

  void give(Chunk* chunk) {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      queue_.push_back(chunk);
    }
    given_.notify_one();
  }
  void waitFor(const Chunk& chunk) {
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [&] { return chunk.done; });
  }

 private:
  void work() {
    WorkerState state(run_.map);
    for (;;) {
      Chunk* chunk = nullptr;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        given_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        chunk = queue_.front();
        queue_.pop_front();
      }
      try {
        computeChunk(run_, *chunk, state);
      } catch (...) {
        chunk->failure = std::current_exception();
      }
      {
        const std::lock_guard<std::mutex> lock(mutex_);
        chunk->done = true;
      }
      done_.notify_all();
    }
  }

  const RunContext& run_;
  std::mutex mutex_;
  std::condition_variable given_;
  std::condition_variable done_;
  std::deque<Chunk*> queue_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace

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

  bool printing = settings.sheets && sheets;
  DataSheetSink* dataSheets = settings.dataSheets;
  outcome.withPages = dataSheets != nullptr;
  const RunContext run{settings, reader.columns(), layout, dialect, reader.columns().positionOf(Column::kTag),
                       dataSheets != nullptr, printing};

  // Writes the computed chunk's rows in order, with everything the run does
  // after each row; false when the run ends there.
  const auto writeChunk = [&](Chunk& chunk) {
    if (chunk.failure) std::rethrow_exception(chunk.failure);
    std::size_t noticed = 0;
    for (std::size_t i = 0; i < chunk.rows.size(); ++i) {
      ++outcome.counts.rows;
      if (chunk.firstOfTag[i] != 0) {
        ++outcome.duplicateTags;
        if (outcome.duplicateNotices.size() < BatchOutcome::kNamedDuplicates) {
          outcome.duplicateNotices.push_back(std::move(chunk.notices[noticed]));
        }
        ++noticed;
      }
      const Chunk::Kind kind = chunk.kinds[i];
      ++(kind == Chunk::Kind::kRefused   ? outcome.counts.refused
         : kind == Chunk::Kind::kStopped ? outcome.counts.stopped
         : kind == Chunk::Kind::kComputed ? outcome.counts.computed
                                          : outcome.counts.outsideLimits);
      const std::size_t begin = i == 0 ? 0 : chunk.textEnds[i - 1];
      buffer.append(chunk.text, begin, chunk.textEnds[i] - begin);
      const bool withResults = kind == Chunk::Kind::kComputed || kind == Chunk::Kind::kOutsideLimits;
      if (withResults && dataSheets) {
        if (const Status added = dataSheets->add(*chunk.dataSheets[i]); added.isOk()) {
          ++outcome.counts.pages;
          if (const int pages = dataSheets->pagesAdded(); pages >= 0) outcome.counts.pages = static_cast<std::size_t>(pages);
        } else {
          // The data sheets stop here; the list is still computed and written whole.
          outcome.end = BatchEnd::kDataSheetsFailed;
          outcome.printerReason = added.message();
          dataSheets = nullptr;
        }
      }
      if (withResults && printing) {
        const PrintResult printed = sheets->deliver(chunk.calcSheets[i]);
        if (!printed.ok) {
          // The sheets stop here; the list is still computed and written whole.
          if (outcome.end == BatchEnd::kCompleted) outcome.end = BatchEnd::kPrinterFailed;
          outcome.printerReason = printed.reason;
          printing = false;
        }
      }
      flush(buffer, out, false);
      if (!out) {
        outcome.end = BatchEnd::kOutputFailed;
        return false;
      }
      if (progress) progress->rowsDone(outcome.counts.rows);
    }
    if (chunk.unreadable) {
      outcome.end = BatchEnd::kUnreadable;
      outcome.fault = chunk.fault;
      return false;
    }
    return true;
  };

  const unsigned jobs = std::max(1u, settings.jobs);
  bool more = true;
  if (jobs == 1) {
    // One thread: each row is computed from the reader's cells as it is
    // read, and written with the chunk.
    WorkerState state(run.map);
    Chunk chunk;
    while (more) {
      chunk.clear();
      while (chunk.rows.size() < kChunkRows && (more = readRow(reader, chunk))) {
        computeRow(run, chunk.rows.back(), reader.cells(), chunk, state);
      }
      if (!writeChunk(chunk)) return outcome;
    }
  } else {
    // The reader keeps up to two chunks a worker given; the writer takes the
    // oldest once it is computed, so that memory is bounded by the chunks in flight.
    const std::size_t inFlightMost = 2 * std::size_t{jobs};
    std::vector<std::unique_ptr<Chunk>> spare;
    std::deque<std::unique_ptr<Chunk>> inFlight;
    Workers workers(run, jobs);
    for (;;) {
      while (more && inFlight.size() < inFlightMost) {
        std::unique_ptr<Chunk> chunk;
        if (spare.empty()) {
          chunk = std::make_unique<Chunk>();
        } else {
          chunk = std::move(spare.back());
          spare.pop_back();
          chunk->clear();
        }
        more = readChunk(reader, *chunk, run.dataSheets || run.printing ? kChunkRowsWithSheets : kChunkRows);
        workers.give(chunk.get());
        inFlight.push_back(std::move(chunk));
      }
      if (inFlight.empty()) break;
      Chunk& oldest = *inFlight.front();
      workers.waitFor(oldest);
      if (!writeChunk(oldest)) return outcome;
      spare.push_back(std::move(inFlight.front()));
      inFlight.pop_front();
    }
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
