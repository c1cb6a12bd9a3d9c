// Batch runs on several threads against the run on one: the output byte for
// byte, the counts and the summary, the notices on standard error, the sheets
// and the data sheets in input order, and the same ends (an unreadable list,
// an output that stops taking bytes, a sink of data sheets that fails).
#include "batch/batch_run.h"

#include <gtest/gtest.h>

#include <span>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "support/case_rows.h"
#include "text/report_printer.h"

namespace orifice {
namespace {

constexpr const char* kHeader = test::kCaseInputHeader;

// Rows the lists cycle through: computed, refused, stopped, outside the ISO
// limits, of the wrong shape, with a stray quote, with quoted cells. %d is the
// row's number, which varies the tag (tags repeat every kTagCycle rows) and a flow.
const char* const kUsRows[] = {
    "FE-%d,NATURAL GAS,1,1,GAS,100,60,0.011,1.3,SCFH,5%04d,40000,4,40,4.026,,304/316 SS,FLANGE,100,mw_z,,16.8,0.985,,,",
    "FE-%d,WATER,2,2,LIQUID,50,100,0.68,,GPM,,,3,40,3.068,1.%03d,MONEL,FLANGE,150,typed,62,,,,,",
    "FE-%d,STEAM,3,1,STEAM,150,400,0.015,1.3,#/HR,2%04d,,6,40,6.065,3.5,CARBON STEEL,PIPE TAPS,,steam,,,,,,",
    "FE-%d,\"FUEL, \"\"SOUR\"\" GAS\",1,1,GAS,60,90,0.0105,1.28,SCFH,3%04d,25000,4,40,4.026,,304/316 SS,FLANGE,100,"
    "mixture,,,,,VOLUME,Methane 88.5; Ethane 5.2; Propane 2; Nitrogen 2.5; Carbon Dioxide 1.8",
    "FE-%d,TOO BIG,1,1,LIQUID,50,60,1.0,,GPM,9%04d,8000,2,40,2.067,,304/316 SS,FLANGE,10,typed,62.4,,,,,",
    "FE-%d,BAD,1,1,GAS,abc,60,0.011,1.3,SCFH,5%04d,40000,4,40,4.026,,304/316 SS,FLANGE,100,mw_z,,16.8,0.985,,,",
    "FE-%d,SHORT ROW,1,1,GAS,100,6%04d",
    "FE-%d,ST\"RAY,1,1,GAS,100,60,0.011,1.3,SCFH,5%04d,40000,4,40,4.026,,304/316 SS,FLANGE,100,mw_z,,16.8,0.985,,,",
    "FE-%d,RECYCLE GAS,1,2,GAS,400,120,0.013,1.25,#/HR,4%04d,30000,6,80,5.761,,304/316 SS,FLANGE,100,mixture,,,,,"
    "WEIGHT,Hydrogen 10; Methane 60; Ethane 20; Propane 10",
    "FE-%d,OIL,2,1,LIQUID,80,120,5.2,,GPM,,,4,40,4.026,2.%03d,CARBON STEEL,PIPE TAPS,200,typed,56,,,,,",
};

// An SI list with columns this program does not know, and the ISO 5167-2 method's rows.
constexpr const char* kSiHeader =
    "notes,tag,option,method,fluid,pressure_bara,temperature_c,viscosity_pas,heat_ratio,flow_units,max_flow,"
    "normal_flow,presure_psig,pipe_size_dn,pipe_schedule,pipe_id_mm,bore_mm,plate_material,taps,max_diff_mbar,"
    "density_basis,density_kgm3,molecular_weight,compressibility_z,upstream_fitting,Remark\r\n";
const char* const kSiRows[] = {
    "row %d,FE-%d,2,iso5167,GAS,20,20,0.000011145,1.308,KG/H,,,x,200,40,193.68,96.84,304/316 SS,FLANGE,257.6,typed,"
    "13.93,,,90 BEND,\"a, b\"",
    "row %d,FE-%d,1,ISO 5167-2,GAS,20,20,0.000011145,1.308,KG/H,139280,100000,,200,40,193.68,,304/316 SS,D-D/2,"
    "257.6,typed,13.93,,,,",
    "row %d,FE-%d,1,3,GAS,20,20,0.000011145,1.308,KG/H,13928.4,10000,,200,40,193.68,,304/316 SS,PIPE,257.6,typed,"
    "13.93,,,,",
    "row %d,FE-%d,1,1,GAS,20,20,0.000011145,1.308,KG/H,139%02d.4,10000,,200,40,193.68,,304/316 SS,FLANGE,257.6,"
    "mw_z,,18,0.98,,",
};

constexpr int kTagCycle = 397;

std::string usList(int rows) {
  std::string list = kHeader;
  for (int n = 0; n < rows; ++n) {
    char row[512];
    std::snprintf(row, sizeof row, kUsRows[static_cast<std::size_t>(n) % std::size(kUsRows)], n % kTagCycle, n % 997);
    list += row;
    list += "\r\n";
  }
  return list;
}

std::string siList(int rows) {
  std::string list = kSiHeader;
  for (int n = 0; n < rows; ++n) {
    char row[512];
    std::snprintf(row, sizeof row, kSiRows[static_cast<std::size_t>(n) % std::size(kSiRows)], n, n % kTagCycle, n % 97);
    list += row;
    list += "\r\n";
  }
  return list;
}

// Takes the first `limit` bytes and then no more, as a full disk.
class FillingOutput : public std::streambuf {
 public:
  explicit FillingOutput(std::size_t limit) : limit_(limit) {}
  std::string taken;

 protected:
  std::streamsize xsputn(const char* data, std::streamsize count) override {
    if (taken.size() + static_cast<std::size_t>(count) > limit_) return 0;
    taken.append(data, static_cast<std::size_t>(count));
    return count;
  }
  int_type overflow(int_type ch) override {
    if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
    if (taken.size() >= limit_) return traits_type::eof();
    taken += traits_type::to_char_type(ch);
    return ch;
  }

 private:
  std::size_t limit_;
};

// Keeps each data sheet's tag and source; fails from page `failAt` on (0: never).
class RecordingSheets : public DataSheetSink {
 public:
  explicit RecordingSheets(std::size_t failAt = 0) : failAt_(failAt) {}
  Status add(const DataSheet& sheet) override {
    if (failAt_ != 0 && pages.size() + 1 >= failAt_) {
      return Status::error(StatusCode::kIoFailed, "cannot write sheets.pdf: No space left on device");
    }
    pages.push_back(sheet.tag + " | " + sheet.source);
    return Status::ok();
  }
  std::vector<std::string> pages;

 private:
  std::size_t failAt_;
};

struct RunSeen {
  std::string output;
  BatchOutcome outcome;
  std::vector<std::string> pages;
  std::vector<std::string> sheets;
};

struct RunAsked {
  bool duplicates = true;
  bool dataSheets = false;
  std::size_t dataSheetsFailAt = 0;
  bool sheets = false;
  std::size_t outputLimit = 0;  // 0: the output takes every byte
};

RunSeen runWith(const std::string& list, unsigned jobs, const RunAsked& asked = {}) {
  std::istringstream pre(list);
  const DuplicateTags duplicates = DuplicateTags::of(pre);
  BatchSettings settings;
  settings.jobs = jobs;
  settings.company = "Acme";
  settings.dateText = "12-24-2026";
  settings.timeText = "09:41:05";
  settings.program = "orifice";
  settings.sourceName = "list.csv";
  settings.sheets = asked.sheets;
  if (asked.duplicates && !duplicates.empty()) settings.duplicates = &duplicates;
  RecordingSheets pages(asked.dataSheetsFailAt);
  if (asked.dataSheets) settings.dataSheets = &pages;
  MemoryPrinterOutput printer;
  std::istringstream in(list);
  FillingOutput limited(asked.outputLimit);
  std::ostringstream whole;
  std::ostream out(asked.outputLimit != 0 ? static_cast<std::streambuf*>(&limited) : whole.rdbuf());
  RunSeen run;
  run.outcome = runBatch(in, out, settings, asked.sheets ? &printer : nullptr, nullptr);
  run.output = asked.outputLimit != 0 ? limited.taken : whole.str();
  run.pages = pages.pages;
  run.sheets = printer.sheets;
  return run;
}

void expectSameRun(const RunSeen& one, const RunSeen& many) {
  EXPECT_TRUE(one.output == many.output) << "the outputs differ";
  EXPECT_EQ(one.outcome.end, many.outcome.end);
  EXPECT_EQ(one.outcome.fault.located(), many.outcome.fault.located());
  EXPECT_EQ(one.outcome.printerReason, many.outcome.printerReason);
  EXPECT_EQ(one.outcome.summary(), many.outcome.summary());
  EXPECT_EQ(one.outcome.exitStatus(), many.outcome.exitStatus());
  EXPECT_EQ(one.outcome.duplicateNotices, many.outcome.duplicateNotices);
  EXPECT_EQ(one.outcome.duplicateTags, many.outcome.duplicateTags);
  EXPECT_EQ(one.outcome.carriedNotice(), many.outcome.carriedNotice());
  EXPECT_EQ(one.pages, many.pages);
  EXPECT_TRUE(one.sheets == many.sheets) << "the sheets differ";
}

constexpr unsigned kJobs[] = {2, 3, 8};

// Several chunks of rows of every kind: each count of threads writes what one does.
TEST(BatchJobs, AnyNumberOfThreadsWritesWhatOneWrites) {
  struct Case {
    const char* what;
    std::string list;
  };
  std::string semicolons = usList(700);
  for (char& ch : semicolons) {
    if (ch == ',') ch = ';';
  }
  const Case cases[] = {
      {"refused, stopped, short, stray quotes, quoted cells, tags on many rows", usList(2500)},
      {"SI columns, unknown carried columns, the ISO method's limits", siList(1800)},
      {"semicolons", semicolons},
      {"a list shorter than a chunk", usList(7)},
      {"a header alone", kHeader},
      {"nothing", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RunSeen one = runWith(c.list, 1);
    ASSERT_EQ(one.outcome.end, BatchEnd::kCompleted) << one.outcome.fault.located();
    for (const unsigned jobs : kJobs) {
      SCOPED_TRACE(jobs);
      expectSameRun(one, runWith(c.list, jobs));
    }
  }
  // The lists do hold what they are meant to.
  const RunSeen us = runWith(usList(2500), 1);
  EXPECT_GT(us.outcome.counts.refused, 0u);
  EXPECT_GT(us.outcome.counts.stopped, 0u);
  EXPECT_GT(us.outcome.duplicateTags, BatchOutcome::kNamedDuplicates);
  EXPECT_GT(runWith(siList(1800), 1).outcome.counts.outsideLimits, 0u);
}

// The data sheets and the calculation sheets come in input order, and stop
// where one run's stop.
TEST(BatchJobs, SheetsAndDataSheetsComeInInputOrder) {
  const std::string list = usList(1200);
  const RunAsked asked{.dataSheets = true, .sheets = true};
  const RunSeen one = runWith(list, 1, asked);
  ASSERT_GT(one.pages.size(), 300u);
  ASSERT_EQ(one.sheets.size(), one.pages.size());
  RunAsked failing = asked;
  failing.dataSheetsFailAt = 250;
  const RunSeen oneFailing = runWith(list, 1, failing);
  ASSERT_EQ(oneFailing.outcome.end, BatchEnd::kDataSheetsFailed);
  for (const unsigned jobs : kJobs) {
    SCOPED_TRACE(jobs);
    expectSameRun(one, runWith(list, jobs, asked));
    expectSameRun(oneFailing, runWith(list, jobs, failing));
  }
}

// A list that cannot be read on (a quote never closed) ends every run at the
// same row with the same bytes written; so does an output that fills up.
TEST(BatchJobs, RunsEndWhereOneThreadsRunEnds) {
  std::string unclosed = usList(1500) + "FE-X,\"NEVER CLOSED,1,1\r\n";
  for (int n = 0; n < 40; ++n) unclosed += "FE-Y,WATER,2,2,LIQUID,50,100,0.68,,GPM,,,3,40,3.068,1.5,MONEL,FLANGE,150,typed,62,,,,,\r\n";
  const RunSeen one = runWith(unclosed, 1);
  ASSERT_EQ(one.outcome.end, BatchEnd::kUnreadable);
  ASSERT_FALSE(one.output.empty());
  const RunAsked filling{.outputLimit = 300000};
  const RunSeen oneFilled = runWith(usList(3000), 1, filling);
  ASSERT_EQ(oneFilled.outcome.end, BatchEnd::kOutputFailed);
  for (const unsigned jobs : kJobs) {
    SCOPED_TRACE(jobs);
    expectSameRun(one, runWith(unclosed, jobs));
    expectSameRun(oneFilled, runWith(usList(3000), jobs, filling));
  }
}

// A tag's lines are the same whatever order the rows are looked up in
// and wherever the cursor stands: ascending (as a worker reads its rows),
// descending, and jumping about.
TEST(BatchJobs, ATagsOtherLinesDoNotDependOnTheOrderOfLookingUp) {
  const std::string list = usList(600);
  std::istringstream in(list);
  const DuplicateTags duplicates = DuplicateTags::of(in);
  ASSERT_FALSE(duplicates.empty());
  std::vector<long> lines;
  for (long line = 1; line <= 605; ++line) lines.push_back(line);
  std::vector<std::vector<long>> expected;
  for (const long line : lines) {
    DuplicateTags::Cursor fresh;
    const std::span<const long> found = duplicates.linesOf(line, fresh);
    expected.emplace_back(found.begin(), found.end());
  }
  EXPECT_EQ(expected[1], (std::vector<long>{2, 2 + kTagCycle}));  // line 2 is the first row, FE-0
  std::vector<std::size_t> orders[3];
  for (std::size_t i = 0; i < lines.size(); ++i) {
    orders[0].push_back(i);
    orders[1].push_back(lines.size() - 1 - i);
    orders[2].push_back((i * 389) % lines.size());
  }
  for (const auto& order : orders) {
    DuplicateTags::Cursor cursor;
    for (const std::size_t i : order) {
      const std::span<const long> found = duplicates.linesOf(lines[i], cursor);
      EXPECT_EQ(std::vector<long>(found.begin(), found.end()), expected[i]) << "line " << lines[i];
    }
  }
}

}  // namespace
}  // namespace orifice
