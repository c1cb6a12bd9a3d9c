// The case log on disk: where it is, appending one row per calculation, and
// reading the newest row of tags back (--open, the datasheet command). The rows themselves are composed and read by
// casefile/ from strings and streams; this file only finds, opens, locks,
// writes and reads the file.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>
#include <string_view>

#include "case/sizing_case.h"
#include "casefile/revision_history.h"
#include "casefile/case_reader.h"
#include "console/console.h"
#include "dialogue/main_dialogue.h"

namespace orifice {

// Where the log is: --cases FILE, else ORIFICE_CASES ("off" turns it off),
// else $XDG_DATA_HOME/orifice/cases.csv, else $HOME/.local/share/orifice/cases.csv.
struct CaseLogPlace {
  bool off = false;
  std::string path;             // empty when no place can be named (problem says why)
  bool createDirectories = false;  // the default place: missing directories made with mode 0700
  std::string problem;          // upper case, for the screen
};
// casesOption is the value of --cases, or null. Reads the environment.
CaseLogPlace caseLogPlace(const char* casesOption);

// "2026-12-24T09:41:05": local date and time, ISO 8601, whole seconds.
std::string isoLocalTime(const LocalTime& t);

// How long an append waits for the log's lock while another program holds it.
struct LockWait {
  int limitMs = 10'000;  // past this the row is not written
  int pollMs = 10;       // how often the lock is tried
};

// The reason of a row not written because another program held the lock.
inline constexpr std::string_view kLogLocked = "LOG LOCKED BY ANOTHER PROGRAM";

class CaseLog : public CaseRecorder {
 public:
  explicit CaseLog(CaseLogPlace place, LockWait lockWait = {}) : place_(std::move(place)), lockWait_(lockWait) {}
  Status record(const CaseResult& computed, const LocalTime& calculatedAt) override;
  // Appends the row of a calculated case: one write on an O_APPEND descriptor
  // under an advisory lock (flock), after the header when the file is empty
  // and after a line end when its last row is torn, in the columns of the
  // file's header. A write cut short is taken back. A lock another program
  // holds is waited for up to lockWait.limitMs; then nothing is written and
  // the reason is kLogLocked. Ok when the row was written, was there already
  // (an unchanged calculation) or the log is off; otherwise kIoFailed with the
  // reason as its message, sized to follow kCaseNotSaved on row 24.
  Status append(const CaseResult& computed, std::string_view calculatedAt) const;

 private:
  CaseLogPlace place_;
  LockWait lockWait_;
};

// The newest row of each of tags in the log at place, from one reading of it
// (findNewestCases), for --open, the datasheet command and any other front
// end; the file is only read. When the log cannot be read, problem says how
// and status why (regularFileStatus, or the error of opening it: kIoFailed,
// kIsADirectory, kNotRegularFile, with strerror's words).
struct LogCases {
  enum class Problem { kNone, kOff, kNoPlace, kNotRegular, kCannotOpen };
  Problem problem = Problem::kNone;
  Status status;
  std::vector<FoundCase> found;  // one per tag, in their order, when problem is kNone
  // With withRevisions: the logged rows of each tag that the revision block takes.
  std::vector<std::vector<LoggedRevisionCells>> revisions;
};
LogCases readLogCases(const CaseLogPlace& place, std::span<const std::string> tags, bool withRevisions = false);

// The newest case of a tag in the log, for --open; the file is only read.
struct OpenedCase {
  std::optional<SizingCase> sizing;
  std::string error;  // one line without "orifice: ", naming the tag and the file
  // The damaged rows passed over, one line each without "orifice: ", naming the file and the line.
  std::vector<std::string> notices;
};
OpenedCase openCaseFromLog(const CaseLogPlace& place, std::string_view tag);

}  // namespace orifice
