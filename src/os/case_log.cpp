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
#include "casefile/log_tail.h"
#include "casefile/result_row.h"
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
constexpr std::size_t kReasonWidth = kReasonColumns - kCaseNotSaved.size();

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// mkdir -p of the directory of path, new directories with mode 0700.
// Why a row was not saved, as the screen shows it after kCaseNotSaved.
Status notSaved(std::string reason) { return Status::error(StatusCode::kIoFailed, std::move(reason)); }

Status makeDirectoriesFor(const std::string& path) {
  const std::size_t last = path.rfind('/');
  if (last == std::string::npos || last == 0) return Status::ok();
  for (std::size_t slash = path.find('/', 1); slash != std::string::npos && slash <= last;
       slash = path.find('/', slash + 1)) {
    const std::string dir = path.substr(0, slash);
    if (::mkdir(dir.c_str(), kDirectoryMode) != 0 && errno != EEXIST) {
      return notSaved(withPath("CANNOT CREATE ", dir, ": " + errorText(errno), kReasonWidth));
    }
  }
  return Status::ok();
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

// Reads up to size bytes at offset; fewer only at the end of the file or on a failure.
std::size_t readAt(int fd, std::uint64_t offset, char* into, std::size_t size) {
  std::size_t got = 0;
  while (got < size) {
    const ssize_t n = ::pread(fd, into + got, size - got, static_cast<off_t>(offset + got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  return got;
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

Status CaseLog::record(const CaseResult& computed, const LocalTime& calculatedAt) {
  return append(computed, isoLocalTime(calculatedAt));
}

Status CaseLog::append(const CaseResult& computed, std::string_view calculatedAt) const {
  if (place_.off) return Status::ok();
  if (place_.path.empty()) return notSaved(place_.problem.substr(0, kReasonWidth));
  const std::string& path = place_.path;
  if (place_.createDirectories) {
    if (Status made = makeDirectoriesFor(path); !made.isOk()) return made;
  }
  // A FIFO, a device or a socket would swallow the row or block: the log is a regular file or nothing.
  const std::string notRegular = withPath("CANNOT SAVE TO ", path, ": NOT A REGULAR FILE", kReasonWidth);
  struct stat before {};
  if (::stat(path.c_str(), &before) == 0 && !S_ISREG(before.st_mode) && !S_ISDIR(before.st_mode)) return notSaved(notRegular);
  WriteSignalsHeld held;
  // Read as well as written, for the header and the last row; a log that may
  // only be written is appended to as it is.
  bool readable = true;
  int fd = openForAppend(path, O_RDWR, kNewFileMode);
  if (fd < 0 && errno == EACCES) {
    readable = false;
    fd = openForAppend(path, O_WRONLY, kNewFileMode);
  }
  if (fd < 0) return notSaved(withPath("CANNOT OPEN ", path, ": " + errorText(errno), kReasonWidth));
  FileDescriptor file(fd);
  struct stat st {};
  // Put in the path's place since it was looked at: still not written to.
  if (!blockingIfRegular(fd, st)) return notSaved(notRegular);
  // Released when the descriptor closes.
  if (!lockForAppend(fd, lockWait_)) return notSaved(std::string(kLogLocked));
  ::fstat(fd, &st);  // the size as the lock found it

  const auto size = static_cast<std::uint64_t>(st.st_size);
  // Only the log's ends are read: its header, and its tail back to the tag's last row.
  LogTail tail;
  tail.layout = caseLogLayout();
  if (size > 0 && readable) {
    tail = readLogTail(size, [fd](std::uint64_t at, char* into, std::size_t n) { return readAt(fd, at, into, n); },
                       computed.sizing.tagNumber);
  }
  std::string text = tail.repair;
  if (size == 0) appendHeader(text, tail.layout);
  std::string row;
  appendResultRow(row, tail.layout, computed, {calculatedAt});
  // The same calculation as the tag's last row (recomputed after printing its sheet, say) is there already.
  if (!tail.lastOfTag.empty() && sameCalculation(tail.lastOfTag, row, tail.layout)) return Status::ok();
  text += row;

  const Appended appended = appendWhole(fd, text, true, kWriteTimeoutMs);
  if (appended.timedOut) return notSaved(withPath("TIMED OUT WRITING TO ", path, "", kReasonWidth));
  if (!appended.whole()) {
    if (appended.written > 0) {
      return notSaved(withPath("ONLY " + std::to_string(appended.written) + " OF " + std::to_string(text.size()) +
                          " BYTES WRITTEN TO ",
                      path, ": " + errorText(appended.error), kReasonWidth));
    }
    return notSaved(withPath("CANNOT WRITE TO ", path, ": " + errorText(appended.error), kReasonWidth));
  }
  if (const int closeError = file.reset(); closeError != 0) {
    return notSaved(withPath("CANNOT WRITE TO ", path, ": " + errorText(closeError), kReasonWidth));
  }
  return Status::ok();
}

LogCases readLogCases(const CaseLogPlace& place, std::span<const std::string> tags, bool withRevisions) {
  LogCases cases;
  if (place.off) {
    cases.problem = LogCases::Problem::kOff;
    return cases;
  }
  if (place.path.empty()) {
    cases.problem = LogCases::Problem::kNoPlace;
    return cases;
  }
  if (Status regular = regularFileStatus(place.path); !regular.isOk()) {
    cases.problem = LogCases::Problem::kNotRegular;
    cases.status = std::move(regular);
    return cases;
  }
  std::ifstream in(place.path, std::ios::binary);
  if (!in) {
    cases.problem = LogCases::Problem::kCannotOpen;
    cases.status = Status::error(StatusCode::kIoFailed, std::strerror(errno));
    return cases;
  }
  cases.found = findNewestCases(in, tags);
  if (withRevisions) {
    in.clear();
    in.seekg(0);
    cases.revisions = loggedRowsOfTags(in, tags);
  }
  return cases;
}

OpenedCase openCaseFromLog(const CaseLogPlace& place, std::string_view tag) {
  const std::string what = "cannot open case " + echoText(tag);
  OpenedCase opened;
  const std::string tags[] = {std::string(tag)};
  LogCases cases = readLogCases(place, tags);
  const std::string from = what + " from " + echoText(place.path) + ": ";
  switch (cases.problem) {
    case LogCases::Problem::kNone: break;
    case LogCases::Problem::kOff:
      opened.error = what + ": the case log is off (ORIFICE_CASES=off); name a file with --cases FILE";
      return opened;
    case LogCases::Problem::kNoPlace:
      opened.error = what + ": no case log: HOME is not set";
      return opened;
    case LogCases::Problem::kNotRegular:
    case LogCases::Problem::kCannotOpen:
      opened.error = from + cases.status.message();
      return opened;
  }
  FoundCase& found = cases.found.front();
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
