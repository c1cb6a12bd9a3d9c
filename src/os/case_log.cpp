#include "os/case_log.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include "calc/iso5167.h"
#include "casefile/case_columns.h"
#include "casefile/case_reader.h"
#include "casefile/case_row.h"
#include "casefile/csv.h"
#include "os/posix_file.h"
#include "text/echo.h"

namespace orifice {
namespace {

constexpr std::string_view kOff = "off";
constexpr std::string_view kDefaultFile = "orifice/cases.csv";
constexpr std::string_view kHomeDataDir = ".local/share";
constexpr mode_t kDirectoryMode = 0700;
constexpr mode_t kNewFileMode = 0666;       // less the umask
constexpr int kWriteTimeoutMs = 10'000;     // appendWhole's limit; a regular file never waits on it
constexpr std::size_t kEndBytes = 64 * 1024;    // read from the start of the file for the header
constexpr std::size_t kScanBytes = 256 * 1024;  // read at a time to find where the last row ends
constexpr std::size_t kReasonWidth = kReasonColumns - kCaseNotSaved.size();

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// mkdir -p of the directory of path, new directories with mode 0700.
std::optional<std::string> makeDirectoriesFor(const std::string& path) {
  const std::size_t last = path.rfind('/');
  if (last == std::string::npos || last == 0) return std::nullopt;
  for (std::size_t slash = path.find('/', 1); slash != std::string::npos && slash <= last;
       slash = path.find('/', slash + 1)) {
    const std::string dir = path.substr(0, slash);
    if (::mkdir(dir.c_str(), kDirectoryMode) != 0 && errno != EEXIST) {
      return withPath("CANNOT CREATE ", dir, ": " + errorText(errno), kReasonWidth);
    }
  }
  return std::nullopt;
}

// Takes the lock, waiting while another program holds it. False when it was
// still held after wait.limitMs; true also when the file takes no locks at all
// (a file system without flock), which is appended to unlocked as before.
bool lockForAppend(int fd, const LockWait& wait) {
  timespec start{};
  clock_gettime(CLOCK_MONOTONIC, &start);
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK && errno != EINTR) return true;
    if (millisecondsSince(start) >= wait.limitMs) return false;
    const timespec pause{0, std::max(wait.pollMs, 1) * 1'000'000L};
    nanosleep(&pause, nullptr);
  }
  return true;
}

// Where the end of the log stands, found as the case file's reader finds the
// log's rows: a cell starts unquoted or quoted; a quoted cell runs to its
// closing quote (a doubled quote is one quote of its text); a quote inside
// an unquoted cell or text after a closing quote spoils the rest of its line.
// The program writes no line end inside a cell, so every line end ends a row,
// even one inside a quote (that row is damaged, and only it).
class LogEnd {
 public:
  void take(std::string_view bytes) {
    for (const char ch : bytes) step(ch);
    if (!bytes.empty()) last_ = bytes.back();
  }
  // What must be written before a row so that it starts a record of its own:
  // nothing after a whole row; the closing quote of a cell left open on the
  // last line, however long; the rest of a line end.
  std::string_view repair() const {
    switch (state_) {
      case State::kQuoted: return "\"\r\n";
      case State::kCloseThenCr: return "\n";
      case State::kCellStart:
        if (last_ == '\n' || last_ == '\0') return {};
        return "\r\n";
      default: return last_ == '\r' ? "\n" : "\r\n";  // a CR in an unquoted cell ends the line with an LF
    }
  }

 private:
  enum class State { kCellStart, kUnquoted, kQuoted, kQuoteInQuoted, kCloseThenCr, kSpoiledLine };
  void step(char ch) {
    switch (state_) {
      case State::kCellStart:
        state_ = ch == '"' ? State::kQuoted : (ch == ',' || ch == '\n') ? State::kCellStart : State::kUnquoted;
        break;
      case State::kUnquoted:
        if (ch == ',' || ch == '\n') state_ = State::kCellStart;
        if (ch == '"') state_ = State::kSpoiledLine;
        break;
      case State::kQuoted:
        if (ch == '"') state_ = State::kQuoteInQuoted;
        if (ch == '\n') state_ = State::kCellStart;
        break;
      case State::kQuoteInQuoted:
        state_ = ch == '"'                 ? State::kQuoted
                 : ch == ',' || ch == '\n' ? State::kCellStart
                 : ch == '\r'              ? State::kCloseThenCr
                                           : State::kSpoiledLine;
        break;
      case State::kCloseThenCr:
        state_ = ch == '\n' ? State::kCellStart : State::kSpoiledLine;
        break;
      case State::kSpoiledLine:
        if (ch == '\n') state_ = State::kCellStart;
        break;
    }
  }
  State state_ = State::kCellStart;
  char last_ = '\0';
};

std::string readAt(int fd, off_t offset, std::size_t size) {
  std::string bytes(size, '\0');
  std::size_t got = 0;
  while (got < size) {
    const ssize_t n = ::pread(fd, bytes.data() + got, size - got, offset + static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);
  return bytes;
}

// The last whole row of the log (of size bytes, its last line torn when
// tornEnd) whose tag cell is tag, read backward from the end a chunk at a
// time, so that a tag calculated lately is found after reading little; ""
// when no row has it. The header (line 1) is not a row.
std::string lastRowOfTag(int fd, std::size_t size, bool tornEnd, const ColumnLayout& layout, std::string_view tag) {
  std::size_t tagAt = layout.size();
  for (std::size_t i = 0; i < layout.size(); ++i) {
    if (layout[i].column == static_cast<int>(Column::kTag)) tagAt = i;
  }
  if (tagAt == layout.size()) return {};
  std::vector<std::string> cells;
  std::string text;  // the bytes from the chunk read last to the end of the lines not yet looked at
  std::size_t start = size;
  bool dropping = tornEnd;  // the torn last line is no row
  while (true) {
    // Every whole line of text after its first line end (or from its start, at the file's start).
    std::size_t end = text.size();
    if (dropping) {
      const std::size_t lastEnd = text.rfind('\n');
      if (lastEnd != std::string::npos) {
        end = lastEnd + 1;
        dropping = false;
      } else {
        end = 0;
      }
    }
    while (!dropping && end > 0) {
      const std::size_t before = end >= 2 ? text.rfind('\n', end - 2) : std::string::npos;
      if (before == std::string::npos && start > 0) break;  // the line begins in an earlier chunk
      if (before == std::string::npos) return {};          // the header
      const std::string_view line = std::string_view(text).substr(before + 1, end - before - 1);
      if (logLineCells(line, layout, cells) && sameTag(cells[tagAt], tag)) return std::string(line);
      end = before + 1;
    }
    if (start == 0 || end > CsvReader::kMaxRowBytes) return {};
    text.resize(end);
    const std::size_t n = std::min(kScanBytes, start);
    start -= n;
    text.insert(0, readAt(fd, static_cast<off_t>(start), n));
  }
}

}  // namespace

CaseLogPlace caseLogPlace(const char* casesOption) {
  CaseLogPlace place;
  if (casesOption != nullptr) {
    place.path = casesOption;
    return place;
  }
  const std::string named = environment("ORIFICE_CASES");
  if (named == kOff) {
    place.off = true;
    return place;
  }
  if (!named.empty()) {
    place.path = named;
    return place;
  }
  place.createDirectories = true;
  const std::string dataHome = environment("XDG_DATA_HOME");
  if (!dataHome.empty() && dataHome.front() == '/') {
    place.path = dataHome + "/" + std::string(kDefaultFile);
    return place;
  }
  const std::string home = environment("HOME");
  if (home.empty()) {
    place.problem = "NO PLACE FOR THE CASE LOG: HOME IS NOT SET";
    return place;
  }
  place.path = home + "/" + std::string(kHomeDataDir) + "/" + std::string(kDefaultFile);
  return place;
}

std::string isoLocalTime(const LocalTime& t) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                t.second);
  return text;
}

std::optional<std::string> CaseLog::record(const CaseResult& computed, const LocalTime& calculatedAt) {
  return append(computed, isoLocalTime(calculatedAt));
}

std::optional<std::string> CaseLog::append(const CaseResult& computed, std::string_view calculatedAt) const {
  if (place_.off) return std::nullopt;
  if (place_.path.empty()) return place_.problem.substr(0, kReasonWidth);
  const std::string& path = place_.path;
  if (place_.createDirectories) {
    if (auto problem = makeDirectoriesFor(path)) return problem;
  }
  // A FIFO, a device or a socket would swallow the row or block: the log is a regular file or nothing.
  const std::string notRegular = withPath("CANNOT SAVE TO ", path, ": NOT A REGULAR FILE", kReasonWidth);
  struct stat before {};
  if (::stat(path.c_str(), &before) == 0 && !S_ISREG(before.st_mode) && !S_ISDIR(before.st_mode)) return notRegular;
  WriteSignalsHeld held;
  // Read as well as written, for the header and the last row; a log that may
  // only be written is appended to as it is.
  bool readable = true;
  int fd = openForAppend(path, O_RDWR, kNewFileMode);
  if (fd < 0 && errno == EACCES) {
    readable = false;
    fd = openForAppend(path, O_WRONLY, kNewFileMode);
  }
  if (fd < 0) return withPath("CANNOT OPEN ", path, ": " + errorText(errno), kReasonWidth);
  FileDescriptor file(fd);
  struct stat st {};
  // Put in the path's place since it was looked at: still not written to.
  if (!blockingIfRegular(fd, st)) return notRegular;
  // Released when the descriptor closes.
  if (!lockForAppend(fd, lockWait_)) return std::string(kLogLocked);
  ::fstat(fd, &st);  // the size as the lock found it

  const auto size = static_cast<std::size_t>(st.st_size);
  ColumnLayout layout = caseLogLayout();
  std::string text;
  if (size > 0 && readable) {
    const std::string head = readAt(fd, 0, std::min(size, kEndBytes));
    const std::size_t lineEnd = head.find('\n');
    if (lineEnd != std::string::npos) layout = logLayoutOfHeader(head.substr(0, lineEnd + 1));
    // The whole file is read: a torn row's start may lie any distance back.
    LogEnd end;
    for (std::size_t at = 0; at < size; at += kScanBytes) {
      end.take(readAt(fd, static_cast<off_t>(at), std::min(kScanBytes, size - at)));
    }
    text += end.repair();
  }
  if (size == 0) appendHeader(text, layout);
  const SizingCase& c = computed.sizing;
  CaseRowSource source{c, densityBasisOf(c), computed.statusText(), calculatedAt};
  source.result = &computed;
  std::string warnings;
  appendWarningsText(warnings, computed.warnings, layout);
  source.warnings = warnings;
  std::string row;
  appendCaseRow(row, layout, source);
  // The same calculation as the tag's last row (recomputed after printing its sheet, say) is there already.
  if (size > 0 && readable) {
    const bool tornEnd = !text.empty();  // a repair is needed: the last line has no line end
    const std::string last = lastRowOfTag(fd, size, tornEnd, layout, c.tagNumber);
    if (!last.empty() && sameCalculation(last, row, layout)) return std::nullopt;
  }
  text += row;

  const Appended appended = appendWhole(fd, text, true, kWriteTimeoutMs);
  if (appended.timedOut) return withPath("TIMED OUT WRITING TO ", path, "", kReasonWidth);
  if (!appended.whole()) {
    if (appended.written > 0) {
      return withPath("ONLY " + std::to_string(appended.written) + " OF " + std::to_string(text.size()) +
                          " BYTES WRITTEN TO ",
                      path, ": " + errorText(appended.error), kReasonWidth);
    }
    return withPath("CANNOT WRITE TO ", path, ": " + errorText(appended.error), kReasonWidth);
  }
  if (const int closeError = file.reset(); closeError != 0) {
    return withPath("CANNOT WRITE TO ", path, ": " + errorText(closeError), kReasonWidth);
  }
  return std::nullopt;
}

OpenedCase openCaseFromLog(const CaseLogPlace& place, std::string_view tag) {
  const std::string what = "cannot open case " + echoText(tag);
  OpenedCase opened;
  if (place.off) {
    opened.error = what + ": the case log is off (ORIFICE_CASES=off); name a file with --cases FILE";
    return opened;
  }
  if (place.path.empty()) {
    opened.error = what + ": no case log: HOME is not set";
    return opened;
  }
  const std::string from = what + " from " + echoText(place.path) + ": ";
  if (const std::optional<std::string> why = whyNotARegularFile(place.path)) {
    opened.error = from + *why;
    return opened;
  }
  std::ifstream in(place.path, std::ios::binary);
  if (!in) {
    opened.error = from + std::strerror(errno);
    return opened;
  }
  FoundCase found = findNewestCase(in, tag);
  for (const FileStatus& damage : found.damaged) {
    opened.notices.push_back(echoText(place.path) + ": damaged row passed over: " + damage.located());
  }
  if (found.damagedRows > found.damaged.size()) {
    opened.notices.push_back(echoText(place.path) + ": " + std::to_string(found.damagedRows - found.damaged.size()) +
                             " more damaged rows passed over");
  }
  if (found.status.code() == FileCode::kTagNotFound) {
    opened.error = "case " + echoText(tag) + " is not in " + echoText(place.path);
  } else if (!found.status.isOk()) {
    opened.error = from + found.status.located();
  } else if (found.sizing.method == CalcMethod::kIso5167) {
    // The screens offer the two methods of their menu; a case sized by the
    // ISO 5167-2 method is one of a file's, and its data sheet or a batch run shows it.
    opened.error = from + "line " + std::to_string(found.line) +
                   ": sized by ISO 5167-2 (method 3), which the screens do not offer; "
                   "see it with orifice datasheet " + echoText(tag);
  } else {
    opened.sizing = std::move(found.sizing);
  }
  return opened;
}

}  // namespace orifice
