// The case log on disk: where it is, what an append leaves in the file, what
// --open reads back, and what a typed session keeps, through the in-memory
// console, bit for bit.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "calc/calculation.h"
#include "casefile/case_columns.h"
#include "casefile/case_reader.h"
#include "casefile/case_row.h"
#include "casefile/log_tail.h"
#include "gas/flowing_density.h"
#include "console/memory_backend.h"
#include "dialogue/main_dialogue.h"
#include "os/case_log.h"
#include "platform/tmux_pane.h"
#include "support/case_fields.h"
#include "support/session.h"

namespace orifice {
namespace {

namespace fs = std::filesystem;

// A missing file and an empty one both read as "", so tests that care about the difference ask
// fs::exists.
std::string contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Sets environment variables for the life of the object and puts them back.
class ScopedEnvironment {
 public:
  // A null value unsets the variable, while "" sets it to empty; the two are different cases for
  // the search of the log's place. Give each name once per object: the old values go back in the
  // order listed, so a repeated name would end with the value set here.
  ScopedEnvironment(std::initializer_list<std::pair<const char*, const char*>> values) {
    for (const auto& [name, value] : values) {
      const char* old = std::getenv(name);
      // The old value is copied into a string before setenv runs, because the pointer from getenv
      // may not outlive a change to the environment.
      saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
      if (value) {
        ::setenv(name, value, 1);
      } else {
        ::unsetenv(name);
      }
    }
  }
  ~ScopedEnvironment() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
  }

 private:
  // No value means that the variable was not set before, so the destructor unsets it instead of
  // leaving it empty.
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Each test gets a directory of its own: the process number keeps programs running side by side
// apart, and the counter keeps the tests of one program apart. The counter is static because
// GoogleTest builds a new fixture object for each test.
class CaseLogFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // Short, so that the reasons keep their whole paths.
    dir_ = "/tmp/o" + std::to_string(::getpid()) + "-" + std::to_string(++counter_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The file goes in as the --cases option, which comes before the environment, so the variables
  // of the machine running the tests have no say in where the log is.
  CaseLog logAt(const fs::path& file) const { return CaseLog(caseLogPlace(file.c_str())); }

  fs::path dir_;
  static inline int counter_ = 0;
};

// A calculated case as the dialogs leave it, here built directly.
SizingCase calculatedCase(const std::string& tag, float pressurePsig = 250) {
  SizingCase c;
  c.option = CalcOption::kBoreSize;
  c.method = CalcMethod::kSpink;
  c.fluidType = "GAS";
  // The comma makes the log put this cell in quotes, so each row built from here also exercises
  // quoting.
  c.fluidName = "NATURAL GAS, DRY";
  c.tagNumber = tag;
  c.pressurePsig = pressurePsig;
  c.temperatureF = 100;
  c.viscosityCp = 0.012f;
  c.heatRatio = 1.3f;
  c.flowUnits = "#/HR";
  c.maxFlow = 15000;
  c.normalFlow = 12000;
  c.nominalPipeSizeIn = 4;
  c.pipeSchedule = 40;
  c.pipeIdIn = 4.026f;
  c.plateMaterial = "304/316 SS";
  c.tapLocation = "FLANGE";
  c.maxDiffInWc = 100;
  c.densityLbFt3 = 0.8f;
  // The results must be in the case before it is handed on. A failure here marks the test as
  // failed, but the case is still returned.
  EXPECT_TRUE(runCalculation(c).isOk());
  return c;
}

// Counts line ends, so the header is included and a torn row at the end is not: a header, one row
// and a torn tail give 2.
std::size_t rowsIn(const std::string& text) {
  std::size_t rows = 0;
  for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++rows;
  return rows;
}

TEST_F(CaseLogFile, ANewFileGetsTheHeaderAndEveryRowIsAppendedWhole) {
  const fs::path file = dir_ / "cases.csv";
  const CaseLog log = logAt(file);
  EXPECT_TRUE(log.append(computeCase(calculatedCase("FE-101")), "2026-12-24T09:41:05").isOk());
  const std::string first = contents(file);
  EXPECT_TRUE(first.starts_with("calculated_at,tag,fluid_name,option,")) << first;
  EXPECT_NE(first.find("\r\n2026-12-24T09:41:05,FE-101,\"NATURAL GAS, DRY\",1,1,GAS,250,"), std::string::npos);
  // The pressure must differ from the first row's: the same calculation again would not be
  // appended.
  EXPECT_TRUE(log.append(computeCase(calculatedCase("FE-101", 300)), "2026-12-24T09:42:00").isOk());
  const std::string both = contents(file);
  EXPECT_TRUE(both.starts_with(first)) << "earlier rows are never rewritten";
  EXPECT_EQ(rowsIn(both), 3u);
  const OpenedCase opened = openCaseFromLog(caseLogPlace(file.c_str()), " fe-101");
  ASSERT_TRUE(opened.sizing) << opened.error;
  // Two rows carry the tag, with 250 and 300; the later one wins, and the tag matches in spite of
  // the blank and the small letters.
  EXPECT_EQ(opened.sizing->pressurePsig, 300.0f);
}

// The log records the basis the case was given, as the data sheet shows it: a
// base density of 0.0300 lb/ft3 gives a molecular weight that gives that base
// density back, so the stored values alone would also stand for MW and Z.
TEST_F(CaseLogFile, TheDensityBasisIsTheCasesOwn) {
  const fs::path file = dir_ / "cases.csv";
  SizingCase c = calculatedCase("FE-7");
  c.densityBasis = DensityBasis::kBaseZ;
  c.baseDensity = 0.0300f;
  c.molecularWeight = 11.3844004f;
  c.compressibilityZ = 0.98f;
  // The flowing density is worked out from the basis fields, so these are set first, and the
  // calculation runs again because the case was sized with the earlier density of 0.8.
  c.densityLbFt3 = flowingDensityLbFt3(c);
  ASSERT_TRUE(runCalculation(c).isOk());
  // Checks the premise: if the stored values alone already led to kBaseZ, the test would pass
  // without the log recording the basis.
  ASSERT_EQ(densityBasisOf(c), DensityBasis::kMwZ) << "the stored values alone name the other basis";
  ASSERT_TRUE(logAt(file).append(computeCase(c), "2026-12-24T09:41:05").isOk());
  EXPECT_NE(contents(file).find(",base_z,"), std::string::npos) << contents(file);
  const OpenedCase opened = openCaseFromLog(caseLogPlace(file.c_str()), "FE-7");
  ASSERT_TRUE(opened.sizing) << opened.error;
  EXPECT_EQ(opened.sizing->densityBasis, DensityBasis::kBaseZ);
  // Compared exactly, not within a tolerance: the number written to the log must read back as the
  // same float.
  EXPECT_EQ(opened.sizing->densityLbFt3, c.densityLbFt3);
}

// A case of the ISO 5167-2 method is kept in the log like any other, but the
// screens, which offer the two methods of their menu, do not open it.
TEST_F(CaseLogFile, ACaseOfTheIsoMethodIsLoggedButNotOpenedOnTheScreens) {
  const fs::path file = dir_ / "cases.csv";
  SizingCase iso = calculatedCase("FE-300");
  // The helper sized the case by the Spink method; computeCase then works from the changed method,
  // which the row shows as 3.
  iso.method = CalcMethod::kIso5167;
  const CaseResult computed = computeCase(iso);
  ASSERT_TRUE(computed.hasResults()) << computed.statusText();
  EXPECT_TRUE(logAt(file).append(computed, "2026-12-24T09:41:05").isOk());
  EXPECT_NE(contents(file).find(",FE-300,\"NATURAL GAS, DRY\",1,3,GAS,"), std::string::npos) << contents(file);
  const OpenedCase opened = openCaseFromLog(caseLogPlace(file.c_str()), "FE-300");
  EXPECT_FALSE(opened.sizing);
  EXPECT_NE(opened.error.find("line 2: sized by ISO 5167-2 (method 3), which the screens do not offer"),
            std::string::npos)
      << opened.error;
}

// A calculation the same as the tag's last row (the same inputs, the same
// results), at another time, is not appended again; a changed one is, and so
// is the first one again once the tag's last row is another.
TEST_F(CaseLogFile, AnUnchangedCalculationIsLoggedOnce) {
  const fs::path file = dir_ / "cases.csv";
  const CaseLog log = logAt(file);
  const CaseResult first = computeCase(calculatedCase("FE-101"));
  const CaseResult changed = computeCase(calculatedCase("FE-101", 300));
  const CaseResult other = computeCase(calculatedCase("FE-102"));
  // One less than the line ends, for the header.
  const auto rows = [&] { return rowsIn(contents(file)) - 1; };
  ASSERT_TRUE(log.append(first, "2026-12-24T09:41:05").isOk());
  ASSERT_TRUE(log.append(first, "2026-12-24T09:45:00").isOk()) << "not saved again, and no failure";
  EXPECT_EQ(rows(), 1u);
  EXPECT_EQ(contents(file).find("09:45:00"), std::string::npos) << "the row keeps its first time";
  ASSERT_TRUE(log.append(other, "2026-12-24T09:46:00").isOk());
  ASSERT_TRUE(log.append(first, "2026-12-24T09:47:00").isOk()) << "the tag's last row, behind another tag's";
  EXPECT_EQ(rows(), 2u);
  // The rows so far are FE-101 at 250 and FE-102. This one adds FE-101 at 300, which makes the 250
  // case differ from the tag's last row, so it is appended once more: four rows.
  ASSERT_TRUE(log.append(changed, "2026-12-24T09:48:00").isOk());
  ASSERT_TRUE(log.append(first, "2026-12-24T09:49:00").isOk());
  EXPECT_EQ(rows(), 4u);

  // The tag's last row found behind a few other rows, and behind a torn row.
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(log.append(computeCase(calculatedCase("FE-9", 100.0f + static_cast<float>(i))), "2026-12-24T10:00:00").isOk());
  // The temporary stream is closed at the end of this statement, so the torn bytes are in the file
  // before the next append looks at it.
  std::ofstream(file, std::ios::binary | std::ios::app) << "2026-12-24T10:01:00,FE-10";
  const std::size_t before = rowsIn(contents(file));
  ASSERT_TRUE(log.append(first, "2026-12-24T11:00:00").isOk());
  // The torn row stays unrepaired as well: an append with nothing to add does not touch the file.
  EXPECT_EQ(rowsIn(contents(file)), before) << "nothing written";
  ASSERT_TRUE(log.append(computeCase(calculatedCase("FE-101", 301)), "2026-12-24T11:01:00").isOk());
  // One line end completes the torn row, which rowsIn had not counted, and the other belongs to
  // the new row.
  EXPECT_EQ(rowsIn(contents(file)), before + 2) << "the torn row ended, then the new row";

  // Beyond the look-back (more than 64 KiB of other rows since), an unchanged
  // calculation is appended again: a second identical row, nothing lost.
  for (int i = 0; i < 400; ++i) ASSERT_TRUE(log.append(computeCase(calculatedCase("FE-9", 500.0f + static_cast<float>(i))), "2026-12-24T12:00:00").isOk());
  const std::string grown = contents(file);
  // Makes sure that the tag's last row really lies out of reach; otherwise the row expected below
  // would be rightly left out as unchanged.
  ASSERT_GT(grown.size() - grown.rfind("FE-101"), 2 * kTagLookBackBytes);
  const std::size_t later = rowsIn(contents(file));
  ASSERT_TRUE(log.append(computeCase(calculatedCase("FE-101", 301)), "2026-12-24T13:00:00").isOk());
  EXPECT_EQ(rowsIn(contents(file)), later + 1);
}

TEST_F(CaseLogFile, ATornLastRowIsEndedBeforeTheNewRow) {
  // tail is put after a whole row to stand for an interrupted write; repair is exactly what the
  // next append must write before its own row.
  struct Torn {
    const char* name;
    std::string tail;
    std::string repair;
  };
  // The repair depends on whether a quote is still open in the last line. In "5"" PIPE the doubled
  // quote is part of the text, so the cell is open and needs a closing quote and CR LF. In 5" PIPE
  // the cell did not begin with a quote, so the stray one is plain text and CR LF is enough. After
  // a lone CR the LF alone is due.
  const Torn cases[] = {
      {"cut in an unquoted cell", "2026-12-24T09:00:00,FE-9,WAT", "\r\n"},
      {"cut inside a quoted cell", "2026-12-24T09:00:00,FE-9,\"TAR, HEA", "\"\r\n"},
      {"cut between CR and LF", "2026-12-24T09:00:00,FE-9,TAR\r", "\n"},
      {"cut in a quoted cell longer than 64 KiB", "2026-12-24T09:00:00,FE-9,\"" + std::string(70'000, 'T'),
       "\"\r\n"},
      // A line end always ends a row of the log: a quote open before it damaged that row only.
      {"cut after a line of a quote left open", "2026-12-24T09:00:00,FE-9,\"TAR,\nHEAVY", "\r\n"},
      {"cut just after a line end inside a quote", "2026-12-24T09:00:00,FE-9,\"TAR\r\n", ""},
      {"cut in a quote opened on the last line", "2026-12-24T09:00:00,FE-9,\"TAR,\nHEAVY,\"TAR", "\"\r\n"},
      {"cut after a doubled quote", "2026-12-24T09:00:00,FE-9,\"5\"\" PIPE", "\"\r\n"},
      {"cut after a closing quote", "2026-12-24T09:00:00,FE-9,\"TAR\"", "\r\n"},
      {"cut after a stray quote in an unquoted cell", "2026-12-24T09:00:00,FE-9,5\" PIPE", "\r\n"},
      {"a whole row with a stray quote", "2026-12-24T09:00:00,FE-9,5\" PIPE\r\n", ""},
  };
  for (const Torn& t : cases) {
    SCOPED_TRACE(t.name);
    const fs::path file = dir_ / "torn.csv";
    fs::remove(file);
    ASSERT_TRUE(logAt(file).append(computeCase(calculatedCase("FE-100")), "2026-12-24T08:00:00").isOk());
    { std::ofstream(file, std::ios::app | std::ios::binary) << t.tail; }
    const std::string before = contents(file);
    ASSERT_TRUE(logAt(file).append(computeCase(calculatedCase("FE-101")), "2026-12-24T09:41:05").isOk());
    const std::string after = contents(file);
    // The torn bytes themselves must stay: a repair adds to the file and does not cut or rewrite
    // it.
    ASSERT_TRUE(after.starts_with(before));
    EXPECT_TRUE(after.substr(before.size()).starts_with(t.repair + "2026-12-24T09:41:05,FE-101,"))
        << testing::PrintToString(after.substr(before.size(), 40));
    // Both whole rows open; the torn one is passed over.
    for (const char* tag : {"FE-100", "FE-101"}) {
      // FE-100 stands before the torn row and FE-101 after it, so the reader must get past the
      // damage from either side.
      const OpenedCase opened = openCaseFromLog(caseLogPlace(file.c_str()), tag);
      EXPECT_TRUE(opened.sizing) << tag << ": " << opened.error;
    }
  }
}

TEST_F(CaseLogFile, AStrayQuoteCostsOnlyItsRowAndIsNamed) {
  const fs::path file = dir_ / "stray.csv";
  ASSERT_TRUE(logAt(file).append(computeCase(calculatedCase("FE-100")), "2026-12-24T08:00:00").isOk());
  { std::ofstream(file, std::ios::app | std::ios::binary) << "x,\"\r\n"; }
  // If the open quote ran on past its line end, this row would be swallowed into the damaged cell
  // and FE-101 could not be found.
  ASSERT_TRUE(logAt(file).append(computeCase(calculatedCase("FE-101")), "2026-12-24T09:41:05").isOk());
  for (const char* tag : {"FE-100", "FE-101"}) {
    const OpenedCase opened = openCaseFromLog(caseLogPlace(file.c_str()), tag);
    EXPECT_TRUE(opened.sizing) << tag << ": " << opened.error;
    EXPECT_EQ(opened.notices,
              std::vector<std::string>{file.string() + ": damaged row passed over: line 3: tag: QUOTE NOT CLOSED"});
  }
}

TEST_F(CaseLogFile, RowsFollowTheColumnsOfTheLogsHeader) {
  const fs::path file = dir_ / "older.csv";
  // An existing header with another order, most columns absent and one that the program does not
  // know.
  std::ofstream(file, std::ios::binary) << "tag,calculated_at,pressure_psig,retired_column\r\nFE-1,2026-01-01T00:00:00,5,x\r\n";
  ASSERT_TRUE(logAt(file).append(computeCase(calculatedCase("FE-2")), "2026-12-24T09:41:05").isOk());
  // The new row takes the tag, the time and the pressure of 250 in this header's order and leaves
  // the unknown column empty. Values without a column here are not written, and the header stays
  // as it was.
  EXPECT_EQ(contents(file),
            "tag,calculated_at,pressure_psig,retired_column\r\nFE-1,2026-01-01T00:00:00,5,x\r\n"
            "FE-2,2026-12-24T09:41:05,250,\r\n");
}

TEST_F(CaseLogFile, FailuresSayWhyAndLeaveTheFileAsItWas) {
  const fs::path missing = dir_ / "n" / "c.csv";
  EXPECT_EQ(logAt(missing).append(computeCase(calculatedCase("FE-1")), "2026-12-24T09:41:05").message(),
            "CANNOT OPEN " + missing.string() + ": NO SUCH FILE OR DIRECTORY");
  // A directory missing from a path the user named is reported, not made; the default place is
  // treated otherwise.
  EXPECT_FALSE(fs::exists(missing.parent_path()));
  // The device can be opened, so the refusal must come from the kind of file and not from a failed
  // open.
  EXPECT_EQ(logAt("/dev/full").append(computeCase(calculatedCase("FE-1")), "2026-12-24T09:41:05").message(),
            "CANNOT SAVE TO /dev/full: NOT A REGULAR FILE");
  EXPECT_EQ(logAt(dir_).append(computeCase(calculatedCase("FE-1")), "2026-12-24T09:41:05").message(),
            "CANNOT OPEN " + dir_.string() + ": IS A DIRECTORY");

  // A row cut short by a file-size limit is taken back.
  const fs::path file = dir_ / "l.csv";
  ASSERT_TRUE(logAt(file).append(computeCase(calculatedCase("FE-1")), "2026-12-24T09:41:05").isOk());
  const std::string before = contents(file);
  rlimit previous{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
  rlimit limited = previous;
  // Room for 40 more bytes, less than a row, so the write starts and is then cut short. Only the
  // soft limit is lowered, which lets the process raise it again afterwards.
  limited.rlim_cur = before.size() + 40;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  // Nothing but the append runs under the limit. An ASSERT before the limit is put back could
  // leave the test early and hold the limit over the tests that follow.
  const Status reason = logAt(file).append(computeCase(calculatedCase("FE-2")), "2026-12-24T09:41:06");
  ::setrlimit(RLIMIT_FSIZE, &previous);
  EXPECT_EQ(reason.message(), "CANNOT WRITE TO " + file.string() + ": FILE TOO LARGE");
  EXPECT_EQ(contents(file), before) << "no part of a row is left behind";

  // A long path loses its beginning so that the reason fits row 24 after "CASE NOT SAVED: ".
  const fs::path deep = dir_ / std::string(80, 'd') / "cases.csv";
  const Status shortened = logAt(deep).append(computeCase(calculatedCase("FE-1")), "2026-12-24T09:41:05");
  ASSERT_FALSE(shortened.isOk());
  // The prefix and the reason together fill exactly 79 columns. The cut falls at the front of the
  // path, so the file name and the reason stay readable.
  EXPECT_EQ(shortened.message().size() + kCaseNotSaved.size(), 79u);
  EXPECT_TRUE(shortened.message().ends_with("ddd/cases.csv: NO SUCH FILE OR DIRECTORY")) << shortened.message();
}

// A FIFO as the log is refused at once, whether or not something reads it:
// a row "saved" into it would be lost. Nothing is written to it.
TEST_F(CaseLogFile, AFifoAsTheLogIsRefusedAtOnce) {
  const fs::path fifo = dir_ / "cases.csv";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Nothing reads the FIFO yet, and a plain open for writing would wait for a reader, so an append
  // that opened it that way would hang here.
  EXPECT_EQ(logAt(fifo).append(computeCase(calculatedCase("FE-1")), "2026-12-24T09:41:05").message(),
            "CANNOT SAVE TO " + fifo.string() + ": NOT A REGULAR FILE");
  // O_NONBLOCK lets the reading end open without a writer. With a reader present an open for
  // writing would succeed, so the refusal must again rest on the kind of file.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_EQ(logAt(fifo).append(computeCase(calculatedCase("FE-1")), "2026-12-24T09:41:05").message(),
            "CANNOT SAVE TO " + fifo.string() + ": NOT A REGULAR FILE");
  char byte = 0;
  // Either 0, with no writer left, or -1, with nothing to read, shows that no byte arrived; 1
  // would be the start of a row.
  EXPECT_LE(::read(reader, &byte, 1), 0) << "nothing was written into the FIFO";
  ::close(reader);
}

// Two child processes start on a file that does not exist yet, so they compete for making the
// header as well as for each row. The parent waits for both and then reads the whole file back.
TEST_F(CaseLogFile, TwoProgramsAppendingAtOnceNeverInterleave) {
  const fs::path file = dir_ / "shared.csv";
  constexpr int kRowsEach = 150;
  std::vector<pid_t> children;
  for (const char* tag : {"FE-A", "FE-B"}) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child must end with _exit: returning would take it through TearDown, which deletes the
    // directory the other processes use, and on into the remaining tests.
    if (pid == 0) {
      const CaseLog log = logAt(file);
      bool ok = true;
      // Each row a calculation of its own: an unchanged one is not logged again.
      for (int i = 0; i < kRowsEach; ++i) {
        ok = ok && log.append(computeCase(calculatedCase(tag, 100.0f + static_cast<float>(i))), "2026-12-24T09:41:05").isOk();
      }
      ::_exit(ok ? 0 : 1);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    // Both children must be finished before the file is read, or the count would depend on timing.
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  std::istringstream in(contents(file));
  CaseCsvReader reader(in);
  ASSERT_TRUE(reader.readHeader().isOk());
  int rows = 0;
  // Anything but a whole record stops the test with the reader's account of the place. A second
  // header would turn up here as a record and upset the count of 2 x 150 = 300.
  for (CsvRead read = reader.next(); read != CsvRead::kEnd; read = reader.next()) {
    ASSERT_EQ(read, CsvRead::kRecord) << reader.fault().located();
    SizingCase c;
    DensityBasis basis{};
    ASSERT_TRUE(reader.readCase(c, basis).isOk());
    ++rows;
  }
  EXPECT_EQ(rows, 2 * kRowsEach) << "one header, then whole rows only";
}

// Another program's lock, held through a descriptor of its own.
class HeldLock {
 public:
  // A flock belongs to the opened file, not to the process, so this descriptor shuts out the log's
  // own one even within the same test. O_CREAT means that holding the lock on a missing file
  // leaves an empty one behind.
  explicit HeldLock(const fs::path& file) : fd_(::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
    EXPECT_EQ(::flock(fd_, LOCK_EX), 0);
  }
  ~HeldLock() { release(); }
  // Closing the descriptor gives up the lock. The -1 makes a second call harmless, which matters
  // because the destructor calls this again after an early release.
  void release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

TEST_F(CaseLogFile, ALockHeldPastTheWaitLeavesTheRowUnwritten) {
  const fs::path file = dir_ / "locked.csv";
  ASSERT_TRUE(logAt(file).append(computeCase(calculatedCase("FE-1")), "2026-12-24T09:41:05").isOk());
  const std::string before = contents(file);
  const CaseLog log(caseLogPlace(file.c_str()), LockWait{150, 5});
  {
    // The block ends the hold before the fork below; a descriptor inherited by the child would
    // keep the lock alive.
    HeldLock other(file);
    EXPECT_EQ(log.append(computeCase(calculatedCase("FE-2")), "2026-12-24T09:41:06").message(), "LOG LOCKED BY ANOTHER PROGRAM");
    EXPECT_EQ(contents(file), before) << "nothing written past another program's lock";
  }
  // A lock given up within the wait is waited for.
  const pid_t holder = ::fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    // The child leaves by _exit, so this object's destructor does not run; the system closes the
    // descriptor as the process ends, and that frees the lock.
    HeldLock other(file);
    ::usleep(200'000);
    ::_exit(0);
  }
  ::usleep(50'000);  // the child has the lock by now, most likely; either way the row is written
  // This wait is long enough to outlast the child's hold of 200'000 microseconds, where the
  // shorter one above gave up.
  EXPECT_TRUE(CaseLog(caseLogPlace(file.c_str()), LockWait{5'000, 5}).append(computeCase(calculatedCase("FE-3")), "2026-12-24T09:41:07").isOk());
  int status = 0;
  ::waitpid(holder, &status, 0);
  // The header, FE-1 and FE-3. The refused FE-2 is not kept back and written later.
  EXPECT_EQ(rowsIn(contents(file)), 3u);
}

TEST_F(CaseLogFile, WhereTheLogIs) {
  const std::string data = (dir_ / "data").string();
  const std::string home = (dir_ / "home").string();
  // For the three sources a null pointer means not set or not given, which is distinct from the
  // empty string.
  struct Place {
    const char* name;
    const char* cases;  // ORIFICE_CASES
    const char* xdg;    // XDG_DATA_HOME
    const char* option;  // --cases
    std::string path;
    bool off;
  };
  // The order of precedence is --cases, ORIFICE_CASES, XDG_DATA_HOME, HOME. An empty variable is
  // passed over like an unset one: with ORIFICE_CASES empty the path comes from XDG_DATA_HOME, and
  // with that empty too it comes from HOME.
  const Place cases[] = {
      {"--cases first", "/elsewhere.csv", data.c_str(), "/named.csv", "/named.csv", false},
      {"ORIFICE_CASES", "/elsewhere.csv", data.c_str(), nullptr, "/elsewhere.csv", false},
      {"off", "off", data.c_str(), nullptr, "", true},
      {"XDG_DATA_HOME", "", data.c_str(), nullptr, data + "/orifice/cases.csv", false},
      {"HOME", nullptr, nullptr, nullptr, home + "/.local/share/orifice/cases.csv", false},
      {"HOME when XDG_DATA_HOME is empty", nullptr, "", nullptr, home + "/.local/share/orifice/cases.csv", false},
  };
  for (const Place& p : cases) {
    SCOPED_TRACE(p.name);
    // Built inside the loop, so the earlier values are back before the next place sets its own.
    const ScopedEnvironment env{{"ORIFICE_CASES", p.cases}, {"XDG_DATA_HOME", p.xdg}, {"HOME", home.c_str()}};
    const CaseLogPlace place = caseLogPlace(p.option);
    EXPECT_EQ(place.path, p.path);
    EXPECT_EQ(place.off, p.off);
  }
}

TEST_F(CaseLogFile, TheDefaultPlaceIsMadeWithPrivateDirectories) {
  const std::string home = (dir_ / "home").string();
  // The home directory itself has to be there; what is tested is the making of the three levels
  // below it.
  fs::create_directories(home);
  const ScopedEnvironment env{{"ORIFICE_CASES", nullptr}, {"XDG_DATA_HOME", nullptr}, {"HOME", home.c_str()}};
  ASSERT_TRUE(CaseLog(caseLogPlace(nullptr)).append(computeCase(calculatedCase("FE-1")), "2026-12-24T09:41:05").isOk());
  EXPECT_TRUE(fs::exists(home + "/.local/share/orifice/cases.csv"));
  for (const char* dir : {"/.local", "/.local/share", "/.local/share/orifice"}) {
    SCOPED_TRACE(dir);
    struct stat st {};
    ASSERT_EQ(::stat((home + dir).c_str(), &st), 0);
    // The mask drops the file type and keeps all the permission bits, so access for group or
    // others at any of the three levels fails the test.
    EXPECT_EQ(st.st_mode & 07777, 0700u);
  }
  // Off: nothing is written, and nothing is said.
  const ScopedEnvironment off{{"ORIFICE_CASES", "off"}};
  // The directories from the first half must go, or the check that none exist would prove nothing.
  fs::remove_all(home + "/.local");
  EXPECT_TRUE(CaseLog(caseLogPlace(nullptr)).append(computeCase(calculatedCase("FE-1")), "2026-12-24T09:41:05").isOk());
  EXPECT_FALSE(fs::exists(home + "/.local"));
}

TEST_F(CaseLogFile, OpenSaysWhyItFindsNoCase) {
  const fs::path file = dir_ / "cases.csv";
  ASSERT_TRUE(logAt(file).append(computeCase(calculatedCase("FE-101")), "2026-12-24T09:41:05").isOk());
  std::string damaged = contents(file);
  // The text is replaced by one of the same length, and the first ",250," in the row is the
  // pressure, so the tag and the other cells stay readable and the error can name this column
  // alone.
  damaged.replace(damaged.find(",250,"), 5, ",abc,");
  std::ofstream(dir_ / "damaged.csv", std::ios::binary) << damaged;
  struct Failure {
    const char* name;
    fs::path file;
    const char* tag;
    std::string error;
  };
  // The damaged row still carries a readable tag, so it is the case asked for and its fault is an
  // error; it is not passed over as if the tag were missing.
  const Failure cases[] = {
      {"a tag that is not there", file, "FE-102", "case FE-102 is not in " + file.string()},
      {"no log", dir_ / "none.csv", "FE-101",
       "cannot open case FE-101 from " + (dir_ / "none.csv").string() + ": No such file or directory"},
      {"a damaged row", dir_ / "damaged.csv", "FE-101",
       "cannot open case FE-101 from " + (dir_ / "damaged.csv").string() + ": line 2: pressure_psig: NOT A NUMBER: abc"},
  };
  for (const Failure& f : cases) {
    SCOPED_TRACE(f.name);
    const OpenedCase opened = openCaseFromLog(caseLogPlace(f.file.c_str()), f.tag);
    EXPECT_FALSE(opened.sizing);
    EXPECT_EQ(opened.error, f.error);
  }
}

// A whole program on the in-memory console with the log in a file.
struct LoggedSession : test::ScreenReader {
  // The base is built before con, so all it may do with the reference at that point is keep it.
  // The recorder belongs to the caller and has to outlive the session.
  explicit LoggedSession(CaseRecorder* recorder) : ScreenReader(con), dialogue(con, printer, recorder) {}
  // The order of the members matters: con is built on keys, and dialogue on con and printer, and
  // C++ builds members in the order they are declared.
  MemoryBackend keys;
  Console con{keys};
  MemoryPrinterOutput printer;
  MainDialogue dialogue;

  void lines(std::initializer_list<const char*> answers) {
    for (const char* a : answers) keys.typeLine(a);
  }
  // Queue the whole session with keys.type and typeLine first, then call this. SessionEnded is an
  // expected end and is swallowed, so that the screen and the case can be examined; another
  // exception would still fail the test.
  void run() {
    try {
      dialogue.run();
    } catch (const SessionEnded&) {
    }
  }
};

// The case a typed session leaves, less what the calculation sets.
SizingCase asTyped(SizingCase c) {
  // The calculation overwrites the field it solves for, while a reopened case comes without that
  // answer. Clearing the field, the bore for a bore sizing or both flows for a maximum flow, makes
  // the two comparable.
  if (c.option == CalcOption::kBoreSize) c.boreIn = 0;
  if (c.option == CalcOption::kMaxFlow) c.maxFlow = c.normalFlow = 0;
  if (c.option == CalcOption::kDiffPressure) c.maxDiffInWc = 0;
  return c;
}

TEST_F(CaseLogFile, ATypedCaseOpensAsTheDialogsStoredItBitForBit) {
  struct Typed {
    const char* name;
    std::vector<const char*> answers;  // from the option menu to the review screen's 0
    std::string mixtureKeys;           // keys of the mixture screen, after the density answers
  };
  const std::vector<const char*> gas{"1", "1", "1", "NATURAL GAS", "FE-101", "250", "100", "0.012", "1.3", "2",
                                     "150000", "120000", "4", "40", "4.026", "1", "1", "100"};
  // Takes its list by value, so the shared gas answers stay unchanged from one case to the next.
  const auto plus = [](std::vector<const char*> a, std::initializer_list<const char*> b) {
    a.insert(a.end(), b);
    return a;
  };
  // The mixture keys are raw because that screen mixes single keys with typed lines: V picks
  // volume percent, then come pairs such as 2 and 88.5, 0 ends the list, C carries on, and the
  // last 0 calculates.
  const std::vector<Typed> cases{
      {"molecular weight and Z", plus(gas, {"2", "1", "18", "0.98", "0"}), ""},
      {"base density and Z", plus(gas, {"2", "2", "0.0474", "0.97", "0"}), ""},
      {"typed in SCFH, with its molecular weight", plus(gas, {"1", "0.8", "18", "0"}), ""},
      {"steam", {"2", "2", "2", "STEAM", "FE-7", "150", "400", "0.015", "1.3", "4", "40", "4.026", "2.1",
                 "2", "2", "100", "2", "0"}, ""},
      {"liquid", {"1", "2", "4", "WATER", "FE-9", "50", "60", "1", "1", "300", "250", "6", "40", "6.065", "3", "1",
                  "100", "62.3", "0"}, ""},
      {"mixture", plus(gas, {"2", "4"}), "V2\r88.5\r3\r5.2\r18\r2.5\r8\r3.8\r0\rC0\r"},
  };
  for (const Typed& t : cases) {
    SCOPED_TRACE(t.name);
    const fs::path file = dir_ / "typed.csv";
    // With the earlier case's row gone, a lookup cannot succeed on a row that this session did not
    // write.
    fs::remove(file);
    CaseLog log = logAt(file);
    LoggedSession s(&log);
    s.keys.type("xx");  // the title and the disclaimer
    for (const char* a : t.answers) {
      if (std::string_view(a) == "0" && !t.mixtureKeys.empty()) break;
      s.keys.typeLine(a);
    }
    s.keys.type(t.mixtureKeys);
    s.run();
    SCOPED_TRACE(s.dump());
    ASSERT_GT(s.dialogue.sizingCase().sizingIndex, 0.0f) << "the case was calculated";
    // The tag comes from the session because the cases use different ones: FE-101, FE-7 and FE-9.
    const OpenedCase opened = openCaseFromLog(caseLogPlace(file.c_str()), s.dialogue.sizingCase().tagNumber);
    ASSERT_TRUE(opened.sizing) << opened.error << "\n" << contents(file);
    test::expectSameCase(asTyped(s.dialogue.sizingCase()), *opened.sizing, false);
  }
}

// Records nothing and says why.
struct FailingRecorder : CaseRecorder {
  Status record(const CaseResult&, const LocalTime&) override { return Status::error(StatusCode::kIoFailed, reason); }
  // A member and not a constant, so that a test can put in a reason of another length before the
  // session runs.
  std::string reason = "CANNOT OPEN /x/cases.csv: NO SUCH FILE OR DIRECTORY";
};
struct KeepingRecorder : CaseRecorder {
  // Keeps a copy of the case as calculated and the time as text, so both can be checked after the
  // session has ended.
  Status record(const CaseResult& computed, const LocalTime& at) override {
    kept.push_back(computed.sizing);
    times.push_back(isoLocalTime(at));
    return Status::ok();
  }
  std::vector<SizingCase> kept;
  std::vector<std::string> times;
};

TEST(CaseNotSaved, Row24SaysWhyAndRows1To23StayAsTheyAre) {
  const std::vector<const char*> answers{"1", "1", "1", "NATURAL GAS", "FE-101", "250", "100", "0.012", "1.3", "2",
                                         "150000", "120000", "4", "40", "4.026", "1", "1", "100", "1", "0.8", "18",
                                         "0"};
  const std::string notice = "CASE NOT SAVED: CANNOT OPEN /x/cases.csv: NO SUCH FILE OR DIRECTORY";
  FailingRecorder failing;
  KeepingRecorder keeping;
  LoggedSession notSaved(&failing);
  LoggedSession saved(&keeping);
  // Both sessions get the same keys and differ in the recorder alone, so a difference between
  // their screens comes from the notice.
  for (LoggedSession* s : {&notSaved, &saved}) {
    s->keys.type("xx");
    for (const char* a : answers) s->keys.typeLine(a);
    s->run();
  }
  SCOPED_TRACE(notSaved.dump());
  for (int row = 1; row <= 23; ++row) {
    SCOPED_TRACE(row);
    for (int column = 1; column <= kScreenColumns; ++column) {
      // Cells are compared with their colours, so a scroll by one row or a colour left switched on
      // would show up, not just changed text.
      ASSERT_EQ(notSaved.cell(row, column), saved.cell(row, column)) << "column " << column;
    }
  }
  EXPECT_EQ(notSaved.trimmedRow(24), notice);
  EXPECT_EQ(notSaved.cell(24, 1), (Cell{'C', kBlack, kLightGrey}));
  // The notice is 67 characters long, so column 68 is the first after it and must be back in the
  // normal colours: the reverse bar ends with the text.
  EXPECT_EQ(notSaved.cell(24, static_cast<int>(notice.size()) + 1), (Cell{' ', kLightGrey, kBlack}));
  // The colour in force counts too, since whatever is printed next would take it on.
  EXPECT_EQ(notSaved.con.foreground(), kLightGrey);
  ASSERT_EQ(keeping.kept.size(), 1u);
  EXPECT_EQ(keeping.times.front(), "2026-12-22T09:30:15");  // the console's clock
  EXPECT_EQ(keeping.kept.front().tagNumber, "FE-101");

  // An answer that runs onto row 24, or one refused with "?Redo from start",
  // scrolls the screen: no part of the notice is left above row 24 once the
  // answer is taken.
  for (const char* after : {"77777777777777", "3,3\r5"}) {
    SCOPED_TRACE(after);
    LoggedSession s(&failing);
    s.keys.type("xx");
    for (const char* a : answers) s.keys.typeLine(a);
    s.keys.typeLine(after);
    s.run();
    SCOPED_TRACE(s.dump());
    for (int row = 1; row <= 23; ++row) {
      if (s.row(row).find("'0'=CHANGE THIS DATA") != std::string::npos) continue;  // the menu's own reverse video
      for (int column = 1; column <= static_cast<int>(notice.size()); ++column) {
        const Cell noticeCell{static_cast<unsigned char>(notice[static_cast<std::size_t>(column - 1)]), kBlack,
                              kLightGrey};
        // A cell counts as left over if it has the notice's character in the same column and in
        // reverse video; ordinary text that happens to match in the letter differs in colour.
        EXPECT_FALSE(s.cell(row, column) == noticeCell) << "row " << row << ", column " << column;
      }
    }
  }
  // A long reason is cut at column 79.
  FailingRecorder longReason;
  longReason.reason = std::string(100, 'R');
  LoggedSession s(&longReason);
  s.keys.type("xx");
  for (const char* a : answers) s.keys.typeLine(a);
  s.run();
  // The prefix takes 16 columns, which leaves 79 - 16 = 63 of the 100 letters.
  EXPECT_EQ(s.trimmedRow(24), "CASE NOT SAVED: " + std::string(63, 'R'));
}

// The lock of another program: row 24 says so, the case stays, and the next
// calculation, the lock gone, is saved.
TEST(CaseNotSaved, ALockedLogIsNamedOnRow24AndTheNextCalculationSaves) {
  // This test has no fixture directory, so it names its file by process number and removes it
  // itself, before as well as after.
  const fs::path file = fs::path("/tmp") / ("olock" + std::to_string(::getpid()) + ".csv");
  fs::remove(file);
  const std::vector<const char*> answers{"1", "1", "1", "NATURAL GAS", "FE-101", "250", "100", "0.012", "1.3", "2",
                                         "150000", "120000", "4", "40", "4.026", "1", "1", "100", "1", "0.8", "18",
                                         "0"};
  // The other program lets go once the first row has been refused.
  struct LockGoesAway : CaseRecorder {
    // Taking the lock also creates the file, empty, before the session starts. The log is given a
    // short wait so that the refusal comes quickly.
    explicit LockGoesAway(const fs::path& f) : log(caseLogPlace(f.c_str()), LockWait{100, 5}), other(f) {}
    Status record(const CaseResult& c, const LocalTime& at) override {
      Status reason = log.record(c, at);
      // The release has to follow the attempt: letting go first would allow the very first row
      // through.
      if (++calls == 1) other.release();
      return reason;
    }
    CaseLog log;
    HeldLock other;
    int calls = 0;
  };
  {
    LockGoesAway recorder(file);
    LoggedSession s(&recorder);
    s.keys.type("xx");
    for (const char* a : answers) s.keys.typeLine(a);
    s.run();
    EXPECT_EQ(s.trimmedRow(24), "CASE NOT SAVED: LOG LOCKED BY ANOTHER PROGRAM") << s.dump();
    EXPECT_EQ(s.dialogue.sizingCase().tagNumber, "FE-101");
    EXPECT_GT(s.dialogue.sizingCase().boreIn, 0.0f) << "the case stays in the session";
    // The lock's own open made the file; the refused append must not have put even a header in it.
    EXPECT_EQ(contents(file), "");
  }
  {
    // A new recorder locks the same file again; the lock of the first block went with its
    // recorder.
    LockGoesAway recorder(file);
    LoggedSession s(&recorder);
    s.keys.type("xx");
    for (const char* a : answers) s.keys.typeLine(a);
    s.keys.typeLine("0");  // from the results back to the review screen
    s.keys.typeLine("0");  // and calculate again
    s.run();
    // One refused and one saved calculation. The file already existed with no bytes in it, so the
    // case can be opened below only if the append wrote the header into an empty file as it does
    // into a new one.
    EXPECT_EQ(recorder.calls, 2);
    EXPECT_EQ(s.trimmedRow(24).find("CASE NOT SAVED"), std::string::npos) << s.dump();
    const OpenedCase opened = openCaseFromLog(caseLogPlace(file.c_str()), "FE-101");
    EXPECT_TRUE(opened.sizing) << opened.error;
  }
  fs::remove(file);
}

}  // namespace
}  // namespace orifice
