// `orifice batch` as a user runs it: files, standard input and output, exit
// statuses, the output written whole, and the sheets against the screens'.
#include <fcntl.h>
#include <gtest/gtest.h>

#include "support/temp_dir_test.h"
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "console/memory_backend.h"
#include "dialogue/main_dialogue.h"
#include "support/case_rows.h"
#include "tmux_pane.h"

namespace orifice {
namespace {

namespace fs = std::filesystem;
using test::run;
using test::shellQuoted;

constexpr const char* kHeader = test::kCaseInputHeader;
constexpr const char* kGas =
    "FE-101,NATURAL GAS,1,1,GAS,250,100,0.012,1.3,SCFH,150000,120000,4,40,4.026,,304/316 SS,FLANGE,100,mw_z,,18,0.98,,,\r\n";
constexpr const char* kRefused =
    "FE-102,NATURAL GAS,1,1,GAS,abc,100,0.012,1.3,SCFH,150000,120000,4,40,4.026,,304/316 SS,FLANGE,100,mw_z,,18,0.98,,,\r\n";

// A row of the list with another tag.
std::string withTag(const std::string& row, const std::string& tag) { return tag + row.substr(row.find(',')); }

class BatchCommand : public test::TempDirTest {
 protected:
  BatchCommand() : TempDirTest("orifice-batch-") {}

  // The command line of a run in the test's directory, with environment settings before it.
  std::string batch(const std::string& arguments, const std::string& environment = "") const {
    return "cd " + shellQuoted(dir_.string()) + " && " + environment + " " + shellQuoted(test::kBinary) + " batch " +
           arguments;
  }
};

// The program run in a directory with its standard input on a pipe the test
// holds: what the test writes reaches it, and the list stays unfinished until
// the test closes the pipe. Standard output and error go to /dev/null.
class FedRun {
 public:
  FedRun(const fs::path& dir, const std::vector<std::string>& arguments) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(ends[0], STDIN_FILENO);
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, STDOUT_FILENO);
      ::dup2(null, STDERR_FILENO);
      if (::chdir(dir.c_str()) != 0) ::_exit(126);
      std::string program = test::kBinary;
      std::string command = "batch";
      std::vector<char*> argv{program.data(), command.data()};
      for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
      argv.push_back(nullptr);
      ::execv(program.c_str(), argv.data());
      ::_exit(127);
    }
    ::close(ends[0]);
    feed_ = ends[1];
  }
  FedRun(const FedRun&) = delete;
  FedRun& operator=(const FedRun&) = delete;
  ~FedRun() {
    closeFeed();
    if (pid_ > 0 && !reaped_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }

  bool started() const { return pid_ > 0 && feed_ >= 0; }
  // Writes the text and waits until the program has read all of it (the
  // pipe holds nothing), so that it is waiting for more.
  bool feed(const std::string& text) {
    if (::write(feed_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) return false;
    return test::waitUntil([&] {
      int unread = -1;
      return ::ioctl(feed_, FIONREAD, &unread) == 0 && unread == 0;
    });
  }
  // Sends the signal and waits for the end: the shell's status, 128 + the signal for one that ended it.
  int endWith(int signal) {
    ::kill(pid_, signal);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    reaped_ = true;
    closeFeed();
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
  }

 private:
  void closeFeed() {
    if (feed_ >= 0) ::close(feed_);
    feed_ = -1;
  }
  pid_t pid_ = -1;
  int feed_ = -1;
  bool reaped_ = false;
};

TEST_F(BatchCommand, ExitStatusesAndTheSummaryLine) {
  write("good.csv", std::string(kHeader) + kGas + withTag(kGas, "FE-103"));
  write("mixed.csv", std::string(kHeader) + kGas + kRefused);
  write("quote.csv", std::string(kHeader) + kGas + "\"FE-2,GAS\r\n");
  write("unknown.csv", "tag,pressure_psi\r\nFE-1,100\r\n");

  const test::Result good = run(batch("good.csv 2>&1 >/dev/null"), true);
  EXPECT_EQ(good.status, 0);
  EXPECT_EQ(good.output, "orifice batch: 2 rows: 2 computed, 0 refused, 0 stopped\n");
  EXPECT_EQ(run(batch("mixed.csv >/dev/null")).status, 1);

  const test::Result quote = run(batch("quote.csv -o out.csv"), true);
  EXPECT_EQ(quote.status, 2);
  EXPECT_NE(quote.output.find("line 3"), std::string::npos) << quote.output;
  const test::Result unknown = run(batch("unknown.csv"), true);
  EXPECT_EQ(unknown.status, 1);
  EXPECT_NE(unknown.output.find("orifice batch: columns carried through unread: pressure_psi (did you mean pressure_psig?)\n"),
            std::string::npos)
      << unknown.output;
  const test::Result missing = run(batch("nothere.csv"), true);
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.output.find("nothere.csv"), std::string::npos) << missing.output;
  EXPECT_EQ(run(batch("")).status, 2);
  EXPECT_EQ(run(batch("--colour good.csv")).status, 2);
  EXPECT_EQ(run(batch("good.csv extra.csv")).status, 2);
  EXPECT_FALSE(fs::exists(path("out.csv")));
}

// A tag that stands on two rows (or more) is warned of on standard error and
// in the warnings cell of each of its rows, refused rows too, from a file and
// from standard input alike; the rows are computed as ever.
TEST_F(BatchCommand, ATagOnTwoRowsIsWarnedOfInEachRow) {
  const std::string list = std::string(kHeader) + kGas + withTag(kGas, "FE-7") + withTag(kGas, " fe-101") +
                           kRefused + withTag(kRefused, "FE-7") + withTag(kGas, "FE-8");
  write("in.csv", list);
  const test::Result fromFile = run(batch("-o out.csv in.csv"), true);
  EXPECT_EQ(fromFile.status, 1) << fromFile.output;
  EXPECT_EQ(fromFile.output,
            "orifice batch: tag FE-101 is on lines 2, 4\n"
            "orifice batch: tag FE-7 is on lines 3, 6\n"
            "orifice batch: 6 rows: 4 computed, 2 refused, 0 stopped\n");
  const std::string out = read("out.csv");
  std::istringstream rows(out);
  std::vector<std::string> lines;
  for (std::string line; std::getline(rows, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 7u) << out;
  const char* expected[] = {"tag: ALSO ON LINE 4", "tag: ALSO ON LINE 6", "tag: ALSO ON LINE 2", nullptr,
                            "tag: ALSO ON LINE 3", nullptr};
  for (std::size_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(lines[i + 1]);
    if (expected[i] != nullptr) {
      EXPECT_NE(lines[i + 1].find(expected[i]), std::string::npos);
    } else {
      EXPECT_EQ(lines[i + 1].find("ALSO ON LINE"), std::string::npos);
    }
  }
  const test::Result piped = run("cd " + shellQuoted(dir_.string()) + " && cat in.csv | " + shellQuoted(test::kBinary) + " batch -", true);
  EXPECT_EQ(piped.output.size(), (out + fromFile.output).size());
  EXPECT_TRUE(piped.output == out + fromFile.output) << piped.output.substr(out.size() - 200);
}

// --jobs N computes on N threads and writes what one thread writes, the
// summary and the notices too; a count that is not a whole number from 1 up
// is a usage error.
TEST_F(BatchCommand, AnyNumberOfJobsWritesWhatOneWrites) {
  std::string list = kHeader;
  for (int n = 0; n < 900; ++n) list += withTag(n % 3 == 0 ? kRefused : kGas, "FE-" + std::to_string(n % 300));
  write("in.csv", list);
  const test::Result one = run(batch("--jobs 1 in.csv 2>&1"));
  EXPECT_EQ(one.status, 1);
  EXPECT_NE(one.output.find("orifice batch: 280 more tags stand on more than one row\n"), std::string::npos);
  for (const char* jobs : {"--jobs 2", "--jobs=5", "--jobs 16", ""}) {
    SCOPED_TRACE(jobs);
    const test::Result many = run(batch(std::string(jobs) + " in.csv 2>&1"));
    EXPECT_EQ(many.status, 1);
    EXPECT_TRUE(many.output == one.output);
  }
  for (const char* refused : {"--jobs 0", "--jobs x", "--jobs -2", "--jobs 2x", "--jobs 100000", "--jobs ''"}) {
    SCOPED_TRACE(refused);
    const test::Result usage = run(batch(std::string(refused) + " in.csv"), true);
    EXPECT_EQ(usage.status, 2);
    EXPECT_NE(usage.output.find("orifice batch: --jobs takes a whole number from 1 to 256"), std::string::npos)
        << usage.output;
  }
  EXPECT_EQ(run(batch("in.csv --jobs"), true).output.find("orifice batch: option '--jobs' needs a value"), 0u);
}

// A list on a named pipe (a shell's <(...)) is read once, as standard input
// is: its rows, and its tags that stand twice, as from the file.
TEST_F(BatchCommand, AListOnANamedPipeIsReadAsAFileIs) {
  write("in.csv", std::string(kHeader) + kGas + kRefused + kGas);
  const test::Result fromFile = run(batch("in.csv 2>&1"));
  ASSERT_NE(fromFile.output.find("tag FE-101 is on lines 2, 4"), std::string::npos) << fromFile.output;
  ASSERT_EQ(::mkfifo(path("list.fifo").c_str(), 0600), 0);
  const test::Result fromPipe = run("cd " + shellQuoted(dir_.string()) + " && (cat in.csv > list.fifo &) && " +
                                    shellQuoted(test::kBinary) + " batch list.fifo 2>&1");
  EXPECT_EQ(fromPipe.status, 1);
  EXPECT_TRUE(fromPipe.output == fromFile.output) << fromPipe.output;
}

TEST_F(BatchCommand, StandardInputToStandardOutputAndAFileAreTheSame) {
  write("in.csv", std::string(kHeader) + kGas + kRefused);
  const test::Result piped = run(batch("- < in.csv"));
  EXPECT_EQ(piped.status, 1);
  EXPECT_EQ(run(batch("in.csv -o out.csv")).status, 1);
  EXPECT_EQ(piped.output, read("out.csv"));
  EXPECT_NE(piped.output.find("\r\nFE-102,"), std::string::npos);
  // Fed back in, the output gives itself again.
  EXPECT_EQ(run(batch("-o again.csv out.csv")).status, 1);
  EXPECT_EQ(read("again.csv"), read("out.csv"));
}

// An input that cannot be read leaves an existing output as it was, and no
// temporary file behind.
TEST_F(BatchCommand, AnUnreadableInputLeavesTheExistingOutputUntouched) {
  write("out.csv", "the good output of an earlier run\r\n");
  write("bad.csv", std::string(kHeader) + kGas + "\"FE-2,GAS\r\n");
  EXPECT_EQ(run(batch("-o out.csv bad.csv")).status, 2);
  EXPECT_EQ(read("out.csv"), "the good output of an earlier run\r\n");
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir_)) ++files;
  EXPECT_EQ(files, 2u) << "no temporary file is left";
}

// The sheet of a batch row is the sheet the screens print for the same typed
// case, line for line but for the date line (the run's own time).
TEST_F(BatchCommand, SheetsAreTheInteractiveSheetsOfTheSameCases) {
  write("in.csv", std::string(kHeader) + kGas + kRefused + kGas);
  const test::Result done =
      run(batch("--sheets --company 'Acme Refining' in.csv > /dev/null", "ORIFICE_PRINTER=" + shellQuoted(path("sheets.txt"))));
  EXPECT_EQ(done.status, 1);
  const std::string sheets = read("sheets.txt");

  MemoryBackend keys;
  Console con{keys};
  MemoryPrinterOutput printer;
  MainDialogue dialogue{con, printer};
  keys.type("xx");
  for (const char* answer : {"1", "1", "1", "NATURAL GAS", "FE-101", "250", "100", "0.012", "1.3", "2", "150000",
                             "120000", "4", "40", "4.026", "1", "1", "100", "2", "1", "18", "0.98", "0", "2",
                             "Acme Refining"}) {
    keys.typeLine(answer);
  }
  keys.type(" ");  // the printer prompt
  try {
    dialogue.run();
  } catch (const SessionEnded&) {
  }
  ASSERT_EQ(printer.sheets.size(), 1u);
  const auto withoutDate = [](std::string sheet) {
    const std::size_t at = sheet.find("Calculation date");
    if (at != std::string::npos) sheet.erase(at, sheet.find("\r\n", at) - at);
    return sheet;
  };
  const std::string typed = withoutDate(printer.sheets.front());
  ASSERT_EQ(sheets.size() % 2, 0u);
  const std::string first = withoutDate(sheets.substr(0, sheets.size() / 2));
  const std::string second = withoutDate(sheets.substr(sheets.size() / 2));
  EXPECT_EQ(first, typed);
  EXPECT_EQ(second, typed);
  EXPECT_NE(sheets.find("Calculation date"), std::string::npos);
}

// A run ended by a signal while it waits for more of its list (on standard
// input) leaves the earlier output as it was and no temporary file beside it.
TEST_F(BatchCommand, AnInterruptedRunLeavesTheEarlierOutput) {
  write("out.csv", "the good output of an earlier run\r\n");
  FedRun fed(dir_, {"-o", "out.csv", "-"});
  ASSERT_TRUE(fed.started());
  ASSERT_TRUE(fed.feed(std::string(kHeader) + kGas));
  EXPECT_EQ(fed.endWith(SIGTERM), 143);
  EXPECT_EQ(read("out.csv"), "the good output of an earlier run\r\n");
  for (const auto& entry : fs::directory_iterator(dir_)) {
    EXPECT_EQ(entry.path().filename().string().find(".orifice-batch-"), std::string::npos) << entry.path();
  }
}

// So are the data sheets' PDF, written to standard output's side, and its temporary file.
TEST_F(BatchCommand, AnInterruptedRunLeavesNoHalfWrittenDataSheets) {
  FedRun fed(dir_, {"--datasheets", "sheets.pdf", "-"});
  ASSERT_TRUE(fed.started());
  ASSERT_TRUE(fed.feed(std::string(kHeader) + kGas));
  EXPECT_EQ(fed.endWith(SIGTERM), 143);
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(dir_)) left.push_back(entry.path().filename().string());
  EXPECT_TRUE(left.empty()) << left.front();
}

// A run on several threads ended by a signal while its output is full (a pipe
// nobody reads) leaves neither its data sheets nor their temporary file.
TEST_F(BatchCommand, AnInterruptedRunOnSeveralThreadsLeavesNoTemporaryFile) {
  std::string list = kHeader;
  for (int n = 0; n < 600; ++n) list += withTag(kGas, "FE-" + std::to_string(n));
  write("in.csv", list);
  write("sheets.pdf", "the earlier sheets");
  ASSERT_EQ(::mkfifo(path("out.fifo").c_str(), 0600), 0);
  const int reader = ::open(path("out.fifo").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  const int pipeBytes = ::fcntl(reader, F_GETPIPE_SZ);
  FedRun fed(dir_, {"--jobs", "4", "--datasheets", "sheets.pdf", "-o", "out.fifo", "in.csv"});
  ASSERT_TRUE(fed.started());
  // The run has filled the pipe and waits to write more.
  EXPECT_TRUE(test::waitUntil([&] {
    int unread = 0;
    return ::ioctl(reader, FIONREAD, &unread) == 0 && unread >= pipeBytes;
  }, std::chrono::seconds(20)));
  EXPECT_EQ(fed.endWith(SIGTERM), 143);
  ::close(reader);
  EXPECT_EQ(read("sheets.pdf"), "the earlier sheets");
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(dir_)) left.push_back(entry.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"in.csv", "out.fifo", "sheets.pdf"}));
}

// A device named by -o is written as it is, never replaced by a file; a full
// one is a failure to write.
TEST_F(BatchCommand, ADeviceAsTheOutputIsWrittenInPlace) {
  write("in.csv", std::string(kHeader) + kGas);
  EXPECT_EQ(run(batch("-o /dev/null in.csv")).status, 0);
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  const test::Result full = run(batch("-o /dev/full in.csv"), true);
  EXPECT_EQ(full.status, 2);
  EXPECT_NE(full.output.find("cannot write /dev/full"), std::string::npos) << full.output;
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
  const test::Result piped = run(batch("in.csv > /dev/full"), true);
  EXPECT_EQ(piped.status, 2);
  EXPECT_NE(piped.output.find("cannot write standard output"), std::string::npos) << piped.output;
}

// A read-only output is refused as "> out.csv" refuses it: exit 2, one line,
// the file as it was. As root, whom no mode stops, the run is made as nobody.
TEST_F(BatchCommand, AReadOnlyOutputIsRefusedAsAShellRedirectionRefusesIt) {
  write("in.csv", std::string(kHeader) + kGas);
  write("out.csv", "someone else's results\r\n");
  fs::permissions(path("out.csv"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  std::string asUser;
  if (::geteuid() == 0) {
    fs::permissions(dir_, fs::perms::all);
    fs::permissions(path("in.csv"), fs::perms::all);
    asUser = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
  }
  const test::Result shell = run("cd " + shellQuoted(dir_.string()) + " && " + asUser + "sh -c " +
                                     shellQuoted(shellQuoted(test::kBinary) + " batch in.csv > out.csv"),
                                 true);
  ASSERT_NE(shell.status, 0) << "the shell itself refuses the file";
  const test::Result refused = run(batch("-o out.csv in.csv", asUser), true);
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.output, "orifice batch: cannot write out.csv: Permission denied\n");
  EXPECT_EQ(read("out.csv"), "someone else's results\r\n");
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir_)) ++files;
  EXPECT_EQ(files, 2u) << "no temporary file is left";
}

// -o through a symbolic link writes the file it leads to, with the temporary
// file beside that file, and keeps the link; an existing file keeps its mode.
TEST_F(BatchCommand, TheOutputThroughALinkAndItsModeAreKept) {
  write("in.csv", std::string(kHeader) + kGas);
  const std::string expected = run(batch("in.csv")).output;
  ASSERT_FALSE(expected.empty());
  fs::create_directories(dir_ / "results");
  write("results/out.csv", "earlier\r\n");
  fs::permissions(path("results/out.csv"), fs::perms::owner_read | fs::perms::owner_write);  // 0600
  fs::create_symlink("results/out.csv", dir_ / "link.csv");
  fs::create_symlink("link.csv", dir_ / "link-to-link.csv");
  fs::create_symlink("results/new.csv", dir_ / "dangling.csv");

  for (const char* name : {"link.csv", "link-to-link.csv", "dangling.csv"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(run(batch(std::string("-o ") + name + " in.csv")).status, 0);
    EXPECT_TRUE(fs::is_symlink(dir_ / name)) << "the link stays a link";
  }
  EXPECT_EQ(read("results/out.csv"), expected);
  EXPECT_EQ(read("results/new.csv"), expected);
  EXPECT_EQ(fs::status(path("results/out.csv")).permissions(), fs::perms::owner_read | fs::perms::owner_write);

  write("group.csv", "earlier\r\n");
  const auto rwRw = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::group_write;
  fs::permissions(path("group.csv"), rwRw);  // 0660, wider than 0666 less the usual umask
  EXPECT_EQ(run(batch("-o group.csv in.csv")).status, 0);
  EXPECT_EQ(fs::status(path("group.csv")).permissions(), rwRw);
  for (const fs::path& where : {dir_, dir_ / "results"}) {
    for (const auto& entry : fs::directory_iterator(where)) {
      EXPECT_EQ(entry.path().filename().string().find(".orifice-batch-"), std::string::npos) << entry.path();
    }
  }
}

// A run killed outright leaves no temporary file where the file system makes
// unnamed ones; a temporary file a killed run left (its pid in the name) is
// removed by the next run to that directory, and one of a live run is not.
TEST_F(BatchCommand, TemporaryFilesOfKilledRunsDoNotStay) {
  write("out.csv", "the good output of an earlier run\r\n");
  {
    FedRun fed(dir_, {"-o", "out.csv", "-"});
    ASSERT_TRUE(fed.started());
    ASSERT_TRUE(fed.feed(std::string(kHeader) + kGas));
    EXPECT_EQ(fed.endWith(SIGKILL), 137);
  }
  EXPECT_EQ(read("out.csv"), "the good output of an earlier run\r\n");
  for (const auto& entry : fs::directory_iterator(dir_)) {
    EXPECT_EQ(entry.path().filename().string().find(".orifice-batch-"), std::string::npos) << entry.path();
  }

  const pid_t gone = ::fork();
  ASSERT_GE(gone, 0);
  if (gone == 0) ::_exit(0);
  ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
  const std::string abandoned = ".orifice-batch-" + std::to_string(gone) + "-a1B2c3";
  const std::string live = ".orifice-batch-" + std::to_string(::getppid()) + "-d4E5f6";
  const std::string notOurs = ".orifice-batch-notes.txt";
  for (const std::string& name : {abandoned, live, notOurs}) write(name, "part of a run\r\n");
  write("in.csv", std::string(kHeader) + kGas);
  EXPECT_EQ(run(batch("-o out.csv in.csv")).status, 0);
  EXPECT_FALSE(fs::exists(path(abandoned)));
  EXPECT_TRUE(fs::exists(path(live)));
  EXPECT_TRUE(fs::exists(path(notOurs)));
}

// Data sheets that cannot be written (a full device) stop the sheets, not
// the list: every row computed is written to -o, and the run says so with 2.
TEST_F(BatchCommand, DataSheetsThatCannotBeWrittenStillLeaveTheList) {
  write("in.csv", std::string(kHeader) + kGas + kGas);
  const std::string expected = run(batch("in.csv")).output;
  ASSERT_FALSE(expected.empty());
  const test::Result full = run(batch("--datasheets /dev/full -o out.csv in.csv"), true);
  EXPECT_EQ(full.status, 2);
  EXPECT_NE(full.output.find("orifice batch: data sheets not written: cannot write /dev/full"), std::string::npos)
      << full.output;
  EXPECT_EQ(read("out.csv"), expected);
}

// A run with data sheets killed outright leaves neither the list's nor the
// PDF's temporary file; a later run to the same directory leaves none either.
TEST_F(BatchCommand, AKilledRunWithDataSheetsLeavesNoTemporaryFile) {
  write("out.csv", "the good output of an earlier run\r\n");
  write("sheets.pdf", "the earlier sheets");
  {
    FedRun fed(dir_, {"--datasheets", "sheets.pdf", "-o", "out.csv", "-"});
    ASSERT_TRUE(fed.started());
    ASSERT_TRUE(fed.feed(std::string(kHeader) + kGas));
    EXPECT_EQ(fed.endWith(SIGKILL), 137);
  }
  write("in.csv", std::string(kHeader) + kGas);
  EXPECT_EQ(run(batch("--datasheets sheets.pdf -o out.csv in.csv")).status, 0);
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(dir_)) left.push_back(entry.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"in.csv", "out.csv", "sheets.pdf"}));
}

TEST_F(BatchCommand, APrinterFailureEndsTheRunWithItsReason) {
  write("in.csv", std::string(kHeader) + kGas);
  const test::Result failed =
      run(batch("--sheets -o out.csv in.csv", "ORIFICE_PRINTER=/nonexistent/dir/sheets.txt"), true);
  EXPECT_EQ(failed.status, 2);
  EXPECT_NE(failed.output.find("CANNOT OPEN /nonexistent/dir/sheets.txt"), std::string::npos) << failed.output;
}

}  // namespace
}  // namespace orifice
