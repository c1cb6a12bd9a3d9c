// The batch command: options by the one option parser (command_options.h), the input from a file or standard
// input, the output to standard output or to a file written whole (a temporary
// file in the same directory, fsync, rename), the sheets through the printer
// destination, and the progress line on a terminal.
#include "commands/batch_command.h"
#include "commands/command_options.h"
#include "commands/program_text.h"
#include "commands/command_messages.h"
#include "pdf/pdf_data_sheet.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <streambuf>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>

#include "batch/batch_run.h"
#include "casefile/row_ends.h"
#include "text/echo.h"
#include "os/posix_file.h"
#include "os/printer_destination.h"
#include "os/terminal_backend.h"

namespace orifice {
namespace {

constexpr int kStatusUsage = 2;
constexpr std::string_view kUsage =
    "usage: orifice batch [-o OUT.csv] [--sheets] [--datasheets FILE.pdf] [--paper a4|letter]\n"
    "                     [--company TEXT] [--jobs N] [--quiet] IN.csv\n";

void say(std::string_view text) { sayOnStandardError(text); }

int usageError(const std::string& complaint) { return commandUsageError("orifice batch", kUsage, complaint); }

struct Options {
  std::string inputPath;
  std::string outputPath;  // empty: standard output
  std::string dataSheetsPath;  // --datasheets: a PDF page per computed row; empty: none
  Paper paper = Paper::kA4;
  bool sheets = false;
  std::string company;
  unsigned jobs = 0;  // --jobs: the threads that compute rows; 0: one per core
  bool quiet = false;
};

// The most --jobs takes: far more than any machine's cores, few enough that
// the chunks in flight (two a thread) stay small.
constexpr unsigned long kMostJobs = 256;

// Parses argv; the complaint of a usage error.
Status parseOptions(int argc, char** argv, Options& options) {
  enum : int { kOutput = 1000, kSheets, kCompany, kQuiet, kDataSheets, kPaper, kJobs };
  static constexpr CommandOption kOptions[] = {
      {"output", 'o', true, kOutput},          {"sheets", 0, false, kSheets}, {"datasheets", 0, true, kDataSheets},
      {"paper", 0, true, kPaper},              {"company", 0, true, kCompany}, {"quiet", 0, false, kQuiet},
      {"jobs", 0, true, kJobs},
  };
  const auto usage = [](std::string text) { return Status::error(StatusCode::kUsage, std::move(text)); };
  const Result<std::vector<std::string>> operands =
      readCommandOptions(argc, argv, kOptions, [&](int key, const char* value) -> Status {
        switch (key) {
          case kOutput:
            if (*value == '\0') return usage("-o needs a file name");
            options.outputPath = value;
            break;
          case kSheets: options.sheets = true; break;
          case kDataSheets:
            if (*value == '\0') return usage("--datasheets needs a file name");
            options.dataSheetsPath = value;
            break;
          case kPaper: {
            const Result<Paper> paper = paperNamed(value);
            if (!paper.isOk()) return paper.status();
            options.paper = paper.value();
            break;
          }
          case kCompany: options.company = value; break;
          case kQuiet: options.quiet = true; break;
          case kJobs: {
            const std::string_view given(value);
            unsigned long jobs = 0;
            const auto [end, ec] = std::from_chars(given.data(), given.data() + given.size(), jobs);
            if (given.empty() || ec != std::errc() || end != given.data() + given.size() || jobs < 1 ||
                jobs > kMostJobs) {
              return usage("--jobs takes a whole number from 1 to " + std::to_string(kMostJobs) + ", not '" +
                           echoText(value) + "'");
            }
            options.jobs = static_cast<unsigned>(jobs);
            break;
          }
          default: break;
        }
        return Status::ok();
      });
  if (!operands.isOk()) return operands.status();
  if (operands.value().empty()) return usage("no input file (use - for standard input)");
  if (operands.value().size() > 1) return unexpectedArgument(operands.value()[1]);
  options.inputPath = operands.value().front();
  return Status::ok();
}

// A stream buffer over a file descriptor: every byte written, short writes and
// EINTR taken care of; the first error is kept.
class FdOutputBuffer : public std::streambuf {
 public:
  explicit FdOutputBuffer(int fd) : fd_(fd) {}
  int error() const { return error_; }

 protected:
  std::streamsize xsputn(const char* data, std::streamsize count) override {
    return writeAll(data, static_cast<std::size_t>(count)) ? count : 0;
  }
  int_type overflow(int_type ch) override {
    if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
    const char byte = traits_type::to_char_type(ch);
    return writeAll(&byte, 1) ? ch : traits_type::eof();
  }

 private:
  bool writeAll(const char* data, std::size_t size) {
    if (error_ != 0) return false;
    while (size > 0) {
      const ssize_t written = ::write(fd_, data, size);
      if (written < 0) {
        if (errno == EINTR) continue;
        error_ = errno;
        return false;
      }
      data += written;
      size -= static_cast<std::size_t>(written);
    }
    return true;
  }
  int fd_;
  int error_ = 0;
};

// The records of a regular file, for the progress line's total: the rows
// the list's reader ends (a semicolon list's when its first line has a
// semicolon and no comma), and a last line without a line end.
std::size_t countRows(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char buffer[1 << 16];
  std::optional<RowEnds> ends;
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    const std::string_view bytes(buffer, static_cast<std::size_t>(in.gcount()));
    if (!ends) {
      const std::string_view firstLine = bytes.substr(0, bytes.find('\n'));
      const bool semicolons = firstLine.find(';') != std::string_view::npos && firstLine.find(',') == std::string_view::npos;
      ends.emplace(false, semicolons ? ';' : ',');
    }
    ends->take(bytes);
  }
  return ends && ends->rows() > 0 ? ends->rows() - 1 : 0;  // the header is not a row
}

// The progress line on standard error: rows done of the total, rows per second
// and the time left, redrawn at most ten times a second once the run has taken
// half a second.
class ProgressLine : public BatchProgress {
 public:
  explicit ProgressLine(std::size_t total) : total_(total), start_(Clock::now()), lastDrawn_(start_) {}

  void rowsDone(std::size_t rows) override {
    if ((rows & 0xFF) != 0) return;  // the clock is read every 256 rows
    const Clock::time_point now = Clock::now();
    if (now - start_ < std::chrono::milliseconds(500) || now - lastDrawn_ < std::chrono::milliseconds(100)) return;
    lastDrawn_ = now;
    const double seconds = std::chrono::duration<double>(now - start_).count();
    const double rate = static_cast<double>(rows) / seconds;
    char line[160];
    if (total_ > rows && rate > 0) {
      const double left = static_cast<double>(total_ - rows) / rate;
      std::snprintf(line, sizeof line, "\r%zu of %zu rows, %.0f rows/s, %.0f s left\033[K", rows, total_, rate, left);
    } else {
      std::snprintf(line, sizeof line, "\r%zu rows, %.0f rows/s\033[K", rows, rate);
    }
    say(line);
    drawn_ = true;
  }

  // Takes the line away before the summary.
  void finish() {
    if (drawn_) say("\r\033[K");
  }

 private:
  using Clock = std::chrono::steady_clock;
  std::size_t total_;
  Clock::time_point start_;
  Clock::time_point lastDrawn_;
  bool drawn_ = false;
};

// The sheets' date line: the time of the run, in the form the screens print it.
void runTime(BatchSettings& settings) {
  const LocalTime now = localTimeNow();
  settings.dateText = dateTextOf(now);
  settings.timeText = timeTextOf(now);
}

// Where the output goes: standard output; a device or FIFO named by -o,
// written as it is; or a regular file (through its symbolic links), written
// whole to a temporary file beside it and put in its place only when the run
// completed (ReplacementFile).
class OutputTarget {
 public:
  // Opens the target; false with the reason on failure. path empty: standard output.
  bool open(const std::string& path, std::string& reason) {
    path_ = path;
    if (path.empty()) return true;
    if (ReplacementFile::isSpecial(path)) {
      fd_ = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
      if (fd_ < 0) return failed(errno, reason);
      return true;
    }
    removeTemporariesOnEndingSignals();
    if (const Status opened = file_.open(path); !opened.isOk()) {
      reason = "cannot write " + echoText(path) + ": " +
               (opened.code() == StatusCode::kIsADirectory ? std::string("it is a directory") : opened.message());
      return false;
    }
    fd_ = file_.fd();
    replacing_ = true;
    return true;
  }

  int fd() const { return fd_ >= 0 ? fd_ : STDOUT_FILENO; }
  std::string name() const { return path_.empty() ? std::string("standard output") : echoText(path_); }

  // The run completed: the file is put in place. False with the reason on failure.
  bool commit(std::string& reason) {
    if (fd_ < 0) return true;
    const int fd = fd_;
    fd_ = -1;
    if (replacing_) {
      replacing_ = false;
      const Status committed = file_.commit();
      if (!committed.isOk()) reason = "cannot write " + echoText(path_) + ": " + committed.message();
      return committed.isOk();
    }
    if (::close(fd) != 0 && errno != EINTR) return failed(errno, reason);
    return true;
  }

  // The run did not complete: a temporary file is removed, an existing output left as it was.
  void discard() {
    if (replacing_) {
      file_.discard();
    } else if (fd_ >= 0) {
      ::close(fd_);
    }
    fd_ = -1;
    replacing_ = false;
  }

 private:
  bool failed(int error, std::string& reason) const {
    reason = "cannot write " + echoText(path_) + ": " + std::strerror(error);
    return false;
  }
  std::string path_;
  ReplacementFile file_;
  int fd_ = -1;
  bool replacing_ = false;
};

// The input named: refused when it is missing or a directory.
bool openInput(const std::string& path, std::string& reason) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    reason = "cannot open " + echoText(path) + ": " + std::strerror(errno);
    return false;
  }
  if (S_ISDIR(info.st_mode)) {
    reason = "cannot read " + echoText(path) + ": it is a directory";
    return false;
  }
  return true;
}

// Standard input, or a list that is not a regular file (a named pipe, a
// device, a shell's <(...)), copied whole to a temporary file without a name
// (or one unlinked at once), so that the list can be read twice, once for its
// tags that stand twice and once for the run, with no more memory than a row.
// The file is read through /proc/self/fd while its descriptor is open. -1 when
// it cannot be made (the run then reads the input as it comes, without that
// check). The descriptor, or -1.
int spoolInput(int from) {
  const char* tmp = std::getenv("TMPDIR");
  const std::string directory = tmp != nullptr && *tmp == '/' ? tmp : "/tmp";
  int made = ::open(directory.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (made < 0) {
    std::string name = directory + "/.orifice-list-XXXXXX";
    made = ::mkostemp(name.data(), O_CLOEXEC);
    if (made >= 0) ::unlink(name.c_str());
  }
  if (made < 0) return -1;
  FileDescriptor fd(made);
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(from, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return -1;
    if (got == 0) break;
    for (ssize_t done = 0; done < got;) {
      const ssize_t wrote = ::write(made, buffer + done, static_cast<std::size_t>(got - done));
      if (wrote < 0 && errno == EINTR) continue;
      if (wrote <= 0) return -1;
      done += wrote;
    }
  }
  return fd.release();
}

// The data sheets of a run, a page each, into the PDF.
class PdfSheets : public DataSheetSink {
 public:
  explicit PdfSheets(DataSheetPdf& pdf) : pdf_(pdf) {}
  Status add(const DataSheet& sheet) override { return pdf_.addPage(sheet); }
  int pagesAdded() const override { return pdf_.pagesAdded(); }

 private:
  DataSheetPdf& pdf_;
};

int finish(const BatchOutcome& outcome, const std::string& inputName) {
  switch (outcome.end) {
    case BatchEnd::kDataSheetsFailed:
      say("orifice batch: data sheets not written: " + outcome.printerReason + "\n");
      say("orifice batch: " + outcome.summary() + "\n");
      return kStatusUsage;
    case BatchEnd::kUnreadable:
      say("orifice batch: " + inputName + ": " + outcome.fault.located() + "\n");
      return kStatusUsage;
    case BatchEnd::kPrinterFailed:
      say("orifice batch: sheet not printed: " + outcome.printerReason + "\n");
      say("orifice batch: " + outcome.summary() + "\n");
      return kStatusUsage;
    case BatchEnd::kOutputFailed:
      say("orifice batch: cannot write the output\n");
      return kStatusUsage;
    case BatchEnd::kCompleted:
      say("orifice batch: " + outcome.summary() + "\n");
      return outcome.exitStatus();
  }
  return kStatusUsage;
}

}  // namespace

int runBatchCommand(int argc, char** argv) {
  Options options;
  if (const Status parsed = parseOptions(argc, argv, options); !parsed.isOk()) return usageError(parsed.message());
  const auto complain = [](const std::string& reason) {
    say("orifice batch: " + reason + "\n");
    return kStatusUsage;
  };

  std::ifstream file;
  const bool fromStandardInput = options.inputPath == "-";
  const std::string inputName = fromStandardInput ? "standard input" : echoText(options.inputPath);
  std::string reason;
  // The list is read once before the run for the tags that stand on two rows.
  // Standard input, and a list that is not a regular file (a named pipe, a
  // shell's <(...)) and so cannot be read twice, is first copied to a
  // temporary file for that.
  struct stat inputInfo {};
  const bool regularFile = !fromStandardInput && ::stat(options.inputPath.c_str(), &inputInfo) == 0 &&
                           S_ISREG(inputInfo.st_mode);
  if (!fromStandardInput && !openInput(options.inputPath, reason)) return complain(reason);
  const bool notRegular = !fromStandardInput && !regularFile;
  const FileDescriptor listFd(notRegular ? ::open(options.inputPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY) : -1);
  if (notRegular && !listFd.valid()) return complain("cannot open " + inputName + ": " + std::strerror(errno));
  const int spoolFrom = fromStandardInput ? STDIN_FILENO : listFd.get();
  const FileDescriptor spooled(spoolFrom >= 0 ? spoolInput(spoolFrom) : -1);
  const bool fromSpool = spooled.valid();
  std::string listPath = options.inputPath;
  if (fromSpool) {
    listPath = "/proc/self/fd/" + std::to_string(spooled.get());
  } else if (listFd.valid()) {
    listPath = "/proc/self/fd/" + std::to_string(listFd.get());  // read as it comes
  }
  if (!fromStandardInput || fromSpool) {
    file.open(listPath, std::ios::binary);
    if (!file) return complain("cannot open " + inputName + ": " + std::strerror(errno));
  }
  std::optional<DuplicateTags> duplicates;
  if (regularFile || fromSpool) {
    std::ifstream list(listPath, std::ios::binary);
    if (list) duplicates = DuplicateTags::of(list);
  }
  if (fromStandardInput && !fromSpool) std::ios::sync_with_stdio(false);
  std::istream& in = fromStandardInput && !fromSpool ? std::cin : file;

  BatchSettings settings;
  settings.sheets = options.sheets;
  settings.company = options.company;
  settings.jobs = options.jobs != 0 ? options.jobs : std::max(1u, std::thread::hardware_concurrency());
  if (duplicates && !duplicates->empty()) settings.duplicates = &*duplicates;
  runTime(settings);
  std::optional<DataSheetPdf> pdf;
  std::optional<PdfSheets> pdfSheets;
  if (!options.dataSheetsPath.empty()) {
    removeTemporariesOnEndingSignals();  // the data sheets' temporary file goes with a signal that ends the run
    Result<DataSheetPdf> created = DataSheetPdf::create(options.dataSheetsPath, options.paper);
    if (!created.isOk()) return complain(created.status().message());
    pdf.emplace(std::move(created).value());
    pdfSheets.emplace(*pdf);
    settings.dataSheets = &*pdfSheets;
    settings.program = std::string(kProgramText);
    settings.sourceName = fromStandardInput ? "standard input" : fileNameOf(options.inputPath);
  }
  std::unique_ptr<PrinterOutput> printer;
  if (options.sheets) printer = printerFromEnvironment();
  // A printer command that exits early, or a reader of standard output that
  // stops, is a failure to report, not a signal to die of.
  std::signal(SIGPIPE, SIG_IGN);

  OutputTarget target;
  if (!target.open(options.outputPath, reason)) return complain(reason);
  FdOutputBuffer outBuffer(target.fd());
  std::ostream out(&outBuffer);
  const bool drawProgress = !options.quiet && ::isatty(STDERR_FILENO) != 0;
  ProgressLine progress(drawProgress && !fromStandardInput ? countRows(options.inputPath) : 0);
  const BatchOutcome outcome = runBatch(in, out, settings, printer.get(), drawProgress ? &progress : nullptr);
  progress.finish();

  if (outBuffer.error() != 0) {
    target.discard();
    return complain("cannot write " + target.name() + ": " + std::strerror(outBuffer.error()));
  }
  if (file.bad()) {
    target.discard();
    return complain("cannot read " + inputName);
  }
  if (!outcome.carried.empty()) say("orifice batch: " + outcome.carriedNotice() + "\n");
  for (const std::string& notice : outcome.duplicateNotices) say("orifice batch: " + notice + "\n");
  if (outcome.duplicateTags > outcome.duplicateNotices.size()) {
    say("orifice batch: " + std::to_string(outcome.duplicateTags - outcome.duplicateNotices.size()) +
        " more tags stand on more than one row\n");
  }
  // A printer or data sheets that failed stop the sheets, not the list: its results are written whole.
  if (outcome.end != BatchEnd::kCompleted && outcome.end != BatchEnd::kPrinterFailed &&
      outcome.end != BatchEnd::kDataSheetsFailed) {
    target.discard();
    return finish(outcome, inputName);
  }
  if (!target.commit(reason)) return complain(reason);
  // The data sheets are put in place with the list, and only when they are whole.
  if (pdf && outcome.end != BatchEnd::kDataSheetsFailed) {
    if (const Status kept = pdf->commit(); !kept.isOk()) return complain("data sheets not written: " + kept.message());
  }
  return finish(outcome, inputName);
}

}  // namespace orifice
