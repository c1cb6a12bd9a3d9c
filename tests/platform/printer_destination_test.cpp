// Where sheets go: each ORIFICE_PRINTER destination with real files, FIFOs,
// devices and shell commands, and each way they fail with its message.
#include "os/printer_destination.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "dialogue/print_sheet.h"
#include "support/sheet_support.h"
#include "support/session.h"

namespace orifice {
namespace {

namespace fs = std::filesystem;

// A sheet-like document: CR LF line ends and a form feed, as the printer gets it.
const std::string kSheet = "      ORIFICE\r\n         Item number    FE-101\r\n\f\r\n";

// Binary mode keeps CR LF and form feed bytes as they are on disk. A file that cannot be opened
// gives an empty string, so a missing file shows up as a failed comparison and not as an
// exception.
std::string contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Each test runs in a fresh directory of its own with ORIFICE_PRINTER as given,
// and puts back the working directory and the variable afterwards.
class PrinterDestination : public ::testing::Test {
 protected:
  // The working directory has to move too: tests name destinations such as adir relative to it,
  // and the shell commands write spooled.txt and sheet.txt there.
  void SetUp() override {
    previousDir_ = fs::current_path();
    char pattern[] = "/tmp/orifice-printer-XXXXXX";
    // mkdtemp fills in the X's in place, so the pattern must be a writable array. The old
    // directory is saved before this point because TearDown also runs when this assertion fails.
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
    fs::current_path(dir_);
    // The value is copied, since a later setenv may invalidate the pointer from getenv. hadValue_
    // tells a variable that was set but empty from one that was not set.
    if (const char* value = std::getenv("ORIFICE_PRINTER")) previousValue_ = value, hadValue_ = true;
  }
  void TearDown() override {
    // The process leaves the directory before deleting it. Errors of the two calls below go into a
    // code that is dropped, so the cleanup does not throw over them and the variable is still
    // restored.
    fs::current_path(previousDir_);
    std::error_code ignored;
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(dir_, ignored);
    if (hadValue_) {
      ::setenv("ORIFICE_PRINTER", previousValue_.c_str(), 1);
    } else {
      ::unsetenv("ORIFICE_PRINTER");
    }
  }
  // The value goes through the real environment variable, so a test takes the same way in as the
  // program. It stays set until the next call or TearDown.
  static std::unique_ptr<PrinterOutput> printerFor(const std::string& value) {
    ::setenv("ORIFICE_PRINTER", value.c_str(), 1);
    return printerFromEnvironment();
  }
  // No child of the test process is left behind, running or as a zombie.
  static void expectNoChildLeft() {
    // With WNOHANG, waitpid gives 0 for a child still running and a process id for a zombie. Only
    // when there are no children at all does it give -1 with ECHILD; errno is cleared first so
    // that an old value cannot pass for it.
    errno = 0;
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
  }

  // Descriptors open in this process, to see that a delivery leaves none behind.
  static long openDescriptors() {
    // Listing the directory opens a descriptor that is counted as well, so a single count means
    // little; compare two counts taken the same way.
    long count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) ++count;
    return count;
  }

  fs::path dir_;

 private:
  fs::path previousDir_;
  std::string previousValue_;
  bool hadValue_ = false;
};

TEST_F(PrinterDestination, UnsetOrEmptyStacksSheetsInTheDefaultFile) {
  // Both settings must lead to the same file. It is removed at the start of each pass because
  // deliveries append: the second pass would otherwise find the sheets of the first.
  for (const bool unset : {true, false}) {
    SCOPED_TRACE(unset ? "unset" : "empty");
    fs::remove(dir_ / "orifice-sheets.txt");
    if (unset) {
      ::unsetenv("ORIFICE_PRINTER");
    } else {
      ::setenv("ORIFICE_PRINTER", "", 1);
    }
    const auto printer = printerFromEnvironment();
    EXPECT_TRUE(printer->deliver(kSheet).ok);
    EXPECT_TRUE(printer->deliver("SECOND\r\n\f\r\n").ok);
    EXPECT_EQ(contents(dir_ / "orifice-sheets.txt"), kSheet + "SECOND\r\n\f\r\n");
  }
}

TEST_F(PrinterDestination, FilePathIsAppendedToAndCreatedUnderTheUmask) {
  const fs::path existing = dir_ / "kept.txt";
  // The temporary stream is closed at the end of this statement, so the earlier sheet is on disk
  // before the delivery starts.
  std::ofstream(existing) << "EARLIER SHEET\r\n";
  EXPECT_TRUE(printerFor(existing.string())->deliver(kSheet).ok);
  EXPECT_EQ(contents(existing), "EARLIER SHEET\r\n" + kSheet);

  // A file asked for with mode 0666 under mask 027 ends up as 0640: the group loses write and
  // others lose everything. The mask belongs to the whole process, so it is put back before any
  // check.
  const mode_t previousMask = ::umask(027);
  const fs::path created = dir_ / "new.txt";
  const PrintResult result = printerFor(created.string())->deliver(kSheet);
  ::umask(previousMask);
  EXPECT_TRUE(result.ok) << result.reason;
  struct stat st {};
  ASSERT_EQ(::stat(created.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(contents(created), kSheet);
}

TEST_F(PrinterDestination, DeviceLikePathsTakeTheSheet) {
  EXPECT_TRUE(printerFor("/dev/null")->deliver(kSheet).ok);

  const fs::path fifo = dir_ / "printer.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string received;
  // Opening blocks until a writer comes, and read gives 0 once the last writer has closed. The
  // thread therefore ends only when the delivery has let go of the FIFO.
  std::thread reader([&] {
    const int fd = ::open(fifo.c_str(), O_RDONLY);
    char buffer[256];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0) received.append(buffer, static_cast<std::size_t>(n));
    ::close(fd);
  });
  // The reader may not have opened the FIFO yet; a real printer daemon would be
  // waiting already, so try until it is there.
  PrintResult result{false, ""};
  // A delivery to a FIFO without a reader fails at once and does not wait, which is what makes
  // retrying possible. 200 attempts 10 ms apart allow about two seconds.
  for (int attempt = 0; attempt < 200 && !result.ok; ++attempt) {
    result = printerFor(fifo.string())->deliver(kSheet);
    if (!result.ok) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // The thread fills received without a lock, so the string may be read only after the join.
  reader.join();
  EXPECT_TRUE(result.ok) << result.reason;
  EXPECT_EQ(received, kSheet);
}

TEST_F(PrinterDestination, PathFailuresSayWhy) {
  // Counted before the failures, to compare with the count after them: a delivery that fails must
  // close what it opened too.
  const long descriptors = openDescriptors();
  ASSERT_TRUE(fs::create_directory(dir_ / "adir"));
  ASSERT_EQ(::mkfifo((dir_ / "unread.fifo").c_str(), 0600), 0);
  struct Row {
    std::string path;
    std::string reason;
  };
  // /dev/full opens normally and then refuses every write, so it reaches the write failure where
  // the first two rows stop at the open. The unread FIFO gets a message of its own in place of the
  // system's error text.
  const Row rows[] = {
      {"adir", "CANNOT OPEN adir: IS A DIRECTORY"},
      {"no/such/dir/sheets.txt", "CANNOT OPEN no/such/dir/sheets.txt: NO SUCH FILE OR DIRECTORY"},
      {"/dev/full", "CANNOT WRITE TO /dev/full: NO SPACE LEFT ON DEVICE"},
      {"unread.fifo", "NOTHING IS READING FROM unread.fifo"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path);
    const PrintResult result = printerFor(row.path)->deliver(kSheet);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.reason, row.reason);
  }
  EXPECT_EQ(openDescriptors(), descriptors);
}

TEST_F(PrinterDestination, UnwritableDirectoryIsReportedWhenNotRoot) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
  ASSERT_TRUE(fs::create_directory(dir_ / "locked"));
  // Without the write bit the directory can be entered but no file can be created in it.
  fs::permissions(dir_ / "locked", fs::perms::owner_read | fs::perms::owner_exec);
  const PrintResult result = printerFor((dir_ / "locked/sheets.txt").string())->deliver(kSheet);
  fs::permissions(dir_ / "locked", fs::perms::owner_all);
  EXPECT_FALSE(result.ok);
  EXPECT_TRUE(result.reason.ends_with(": PERMISSION DENIED")) << result.reason;
}

TEST_F(PrinterDestination, LongPathInAMessageLosesItsBeginning) {
  // 120 characters is a legal name length, so the open fails because the directory is missing and
  // not because the name is too long.
  const std::string path = (dir_ / std::string(120, 'd') / "sheets.txt").string();
  const PrintResult result = printerFor(path)->deliver(kSheet);
  EXPECT_FALSE(result.ok);
  // "CANNOT OPEN " takes 12 characters and the ending with its colon 27, which leaves 40 of the 79
  // for the path: three dots and its last 37 characters.
  EXPECT_EQ(result.reason.size(), 79u) << result.reason;
  EXPECT_TRUE(result.reason.starts_with("CANNOT OPEN ...")) << result.reason;
  EXPECT_TRUE(result.reason.ends_with("ddd/sheets.txt: NO SUCH FILE OR DIRECTORY")) << result.reason;
}

TEST_F(PrinterDestination, SheetCutShortByAFileSizeLimitIsTakenBackAndReported) {
  const fs::path file = dir_ / "limited.txt";
  std::ofstream(file) << "WHOLE\r\n";
  rlimit previous{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
  // Only the soft limit is lowered, so an ordinary user can raise it again. A write past it raises
  // SIGXFSZ, which by default ends the process, and fails with EFBIG if the process lives on.
  rlimit limited = previous;
  limited.rlim_cur = 20;  // the earlier sheet and 13 bytes of this one
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  const PrintResult result = printerFor(file.string())->deliver(kSheet);
  ::setrlimit(RLIMIT_FSIZE, &previous);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.reason, "SHEET NOT WRITTEN TO " + file.string() + ": FILE TOO LARGE");
  EXPECT_EQ(contents(file), "WHOLE\r\n") << "no part of a sheet is left behind";
}

TEST_F(PrinterDestination, CommandGetsTheSheetOnItsStandardInput) {
  const auto printer = printerFor("|cat >> spooled.txt");
  const long descriptors = openDescriptors();
  EXPECT_TRUE(printer->deliver(kSheet).ok);
  EXPECT_TRUE(printer->deliver(kSheet).ok);
  // The file is read as soon as deliver returns, so this holds only if deliver waits for the
  // command to finish.
  EXPECT_EQ(contents(dir_ / "spooled.txt"), kSheet + kSheet);
  EXPECT_EQ(openDescriptors(), descriptors);
  expectNoChildLeft();
}

TEST_F(PrinterDestination, CommandStartsWithDefaultSignalHandling) {
  // The program ignores SIGPIPE for itself; a pipeline in the print command
  // must still see it as usual. SigIgn is the ignored-signal mask in hex.
  struct sigaction ignore {};
  struct sigaction previous {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  // An ignored signal stays ignored across exec, so the command would inherit this setting unless
  // it is reset in the child.
  ASSERT_EQ(::sigaction(SIGPIPE, &ignore, &previous), 0);
  const PrintResult result =
      printerFor("|cat >/dev/null; grep SigIgn /proc/$$/status >&2; exit 7")->deliver(kSheet);
  ::sigaction(SIGPIPE, &previous, nullptr);
  // The kernel puts a tab after the colon in the status file. The message shows it as a question
  // mark and the letters in upper case.
  const std::string prefix = "PRINT COMMAND FAILED WITH EXIT STATUS 7: SIGIGN:?";
  ASSERT_TRUE(result.reason.starts_with(prefix)) << result.reason;
  const unsigned long long ignored = std::stoull(result.reason.substr(prefix.size()), nullptr, 16);
  // Signal n is bit n - 1 of the mask: SIGPIPE is 13, so bit 12, or 1000 in hex, must be clear.
  EXPECT_EQ(ignored & (1ull << (SIGPIPE - 1)), 0u) << result.reason;
}

TEST_F(PrinterDestination, CommandFailuresSayWhy) {
  struct Row {
    const char* destination;
    const char* reason;
  };
  // The commands that end with a chosen status or signal read the whole sheet first, so that the
  // message is about how they ended and not about an unread sheet.
  const Row rows[] = {
      {"|cat >/dev/null; exit 3", "PRINT COMMAND FAILED WITH EXIT STATUS 3"},
      {"|cat >/dev/null; echo 'lp: The printer does not exist.' >&2; exit 1",
       "PRINT COMMAND FAILED WITH EXIT STATUS 1: LP: THE PRINTER DOES NOT EXIST."},
      {"|no-such-print-command-here", nullptr},  // the shell's own words follow
      {"|cat >/dev/null; kill -TERM $$", "PRINT COMMAND ENDED BY SIGNAL 15"},
      {"|", "NO PRINT COMMAND AFTER | IN ORIFICE_PRINTER"},
      {"|   ", "NO PRINT COMMAND AFTER | IN ORIFICE_PRINTER"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.destination);
    const PrintResult result = printerFor(row.destination)->deliver(kSheet);
    EXPECT_FALSE(result.ok);
    // 127 is the shell's status for a command it cannot find. Its wording differs between shells,
    // so only the beginning is compared.
    if (row.reason) {
      EXPECT_EQ(result.reason, row.reason);
    } else {
      EXPECT_TRUE(result.reason.starts_with("PRINT COMMAND FAILED WITH EXIT STATUS 127: ")) << result.reason;
    }
    EXPECT_LE(result.reason.size(), 79u);
  }
  expectNoChildLeft();
}

TEST_F(PrinterDestination, CommandThatStopsReadingNeitherKillsTheProgramNorCountsAsPrinted) {
  // Far more than a pipe holds, so the write meets the closed pipe (SIGPIPE).
  const std::string bigSheet(4 << 20, 'x');
  // The command itself succeeds with status 0, so the exit status alone must not decide whether a
  // sheet counts as printed.
  const PrintResult result = printerFor("|exit 0")->deliver(bigSheet);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.reason, "PRINT COMMAND DID NOT READ THE WHOLE SHEET");
  const PrintResult partial = printerFor("|head -c 10 >/dev/null")->deliver(bigSheet);
  EXPECT_FALSE(partial.ok);
  expectNoChildLeft();
}

TEST_F(PrinterDestination, CommandRunsAwayFromTheTerminal) {
  // Its standard output goes nowhere near the screen, and it has no controlling
  // terminal to draw on; what it says on stderr comes back in the message.
  const PrintResult result =
      printerFor("|cat >/dev/null; echo $(readlink /proc/$$/fd/1) >&2; exit 5")->deliver(kSheet);
  // $$ stays the id of the main shell even inside $( ), so readlink shows where the command's own
  // output goes and not the pipe of the substitution.
  EXPECT_EQ(result.reason, "PRINT COMMAND FAILED WITH EXIT STATUS 5: /DEV/NULL");
  const PrintResult noTerminal =
      printerFor("|cat >/dev/null; if (: </dev/tty) 2>/dev/null; then exit 0; else exit 6; fi")->deliver(kSheet);
  // Opening /dev/tty fails in a process without a controlling terminal, so status 6 is the wanted
  // result; 0 would mean a terminal was found.
  EXPECT_EQ(noTerminal.reason, "PRINT COMMAND FAILED WITH EXIT STATUS 6");
  expectNoChildLeft();
}

TEST_F(PrinterDestination, ExitStatusIsKeptEvenWhenChildSignalsAreIgnored) {
  struct sigaction ignore {};
  struct sigaction previous {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  // While SIGCHLD is ignored the kernel discards ended children itself and waitpid has no status
  // to report, so the 4 below would be lost.
  ASSERT_EQ(::sigaction(SIGCHLD, &ignore, &previous), 0);
  const PrintResult failed = printerFor("|cat >/dev/null; exit 4")->deliver(kSheet);
  const PrintResult printed = printerFor("|cat >/dev/null")->deliver(kSheet);
  // The call below restores the test's setting and hands back the one in force until then, which
  // is what the deliveries left behind.
  struct sigaction after {};
  ::sigaction(SIGCHLD, &previous, &after);
  EXPECT_EQ(failed.reason, "PRINT COMMAND FAILED WITH EXIT STATUS 4");
  EXPECT_TRUE(printed.ok) << printed.reason;
  EXPECT_EQ(after.sa_handler, SIG_IGN) << "the program's own setting is put back";
}

// The whole path as the user meets it: a sheet printed to a destination that
// fails shows the reason and leaves the case as it was.
TEST_F(PrinterDestination, FailedDestinationIsShownOnTheScreen) {
  ASSERT_TRUE(fs::create_directory(dir_ / "adir"));
  const auto printer = printerFor((dir_ / "adir").string());
  test::Session s;
  const SizingCase c = test::spinkGasBoreCase();
  // A copy is kept to compare field by field after the failed print.
  s.sizingCase = c;
  s.keys.typeLine("ACME");
  s.keys.type("  ");
  EXPECT_TRUE(s.run([&](Console& con, SizingCase& sc) { printCalcSheet(sc, con, *printer); }));
  EXPECT_EQ(s.trimmedRow(22), "CANNOT OPEN " + (dir_ / "adir").string() + ": IS A DIRECTORY");
  EXPECT_EQ(s.cell(22, 1).bg, kLightGrey);
  EXPECT_EQ(test::allFields(s.sizingCase), test::allFields(c));

  const auto working = printerFor("|cat > sheet.txt");
  s.keys.typeLine("ACME");
  s.keys.type(" ");
  // The same session prints again after the failure, now to a command that works.
  EXPECT_TRUE(s.run([&](Console& con, SizingCase& sc) { printCalcSheet(sc, con, *working); }));
  const std::vector<std::string> lines = test::printerLines(contents(dir_ / "sheet.txt"));
  EXPECT_EQ(lines.size(), 54u);
  EXPECT_EQ(lines.back(), "\f");
}

}  // namespace
}  // namespace orifice
