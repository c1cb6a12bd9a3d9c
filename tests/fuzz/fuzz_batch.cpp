// Whole batch runs on any input text.
//
// The input is the case CSV as it stands, or (first byte odd) the rows after the
// program's own header, so that most inputs reach the rules and the methods.
// A run either ends on a fault of the file, or gives one output row per input
// row, each with a status: "ok" with every result cell a finite number, or a
// text naming why. No run crashes, hangs or writes "nan" or "inf". A
// semicolon list is answered as one, with decimal commas. On three threads
// (and with the repeated tags looked for) a run writes what it writes on one.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "batch/batch_run.h"
#include "casefile/case_columns.h"
#include "casefile/csv.h"

using namespace orifice;

namespace {

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "FAULT: %s\n", what.c_str());
  std::abort();
}

bool finiteNumber(std::string_view given, char decimalMark) {
  std::string cell(given);
  std::replace(cell.begin(), cell.end(), decimalMark, '.');
  double value = 0;
  const auto [end, ec] = std::from_chars(cell.data(), cell.data() + cell.size(), value);
  return ec == std::errc() && end == cell.data() + cell.size() && std::isfinite(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string input;
  std::string_view given(reinterpret_cast<const char*>(data), size);
  if (!given.empty() && (given.front() & 1) != 0) {
    appendHeader(input, caseFileLayout());
    given.remove_prefix(1);
  }
  input += given;

  std::istringstream in(input);
  std::ostringstream out;
  const BatchOutcome outcome = runBatch(in, out, BatchSettings{}, nullptr, nullptr);

  // With the list's repeated tags looked for, a run on three threads writes
  // what a run on one writes, and ends as it ends.
  {
    std::istringstream list(input);
    const DuplicateTags duplicates = DuplicateTags::of(list);
    BatchSettings settings;
    settings.duplicates = &duplicates;
    std::istringstream inOne(input);
    std::ostringstream outOne;
    const BatchOutcome one = runBatch(inOne, outOne, settings, nullptr, nullptr);
    settings.jobs = 3;
    std::istringstream inMany(input);
    std::ostringstream outMany;
    const BatchOutcome many = runBatch(inMany, outMany, settings, nullptr, nullptr);
    if (outOne.str() != outMany.str()) fail("three threads write what one writes");
    if (one.end != many.end || one.summary() != many.summary() || one.fault.located() != many.fault.located() ||
        one.duplicateNotices != many.duplicateNotices || one.duplicateTags != many.duplicateTags) {
      fail("three threads end as one ends");
    }
  }
  if (outcome.end != BatchEnd::kCompleted) {
    if (outcome.end != BatchEnd::kUnreadable || outcome.fault.isOk()) fail("a run that did not complete says why");
    return 0;
  }
  if (outcome.counts.computed + outcome.counts.outsideLimits + outcome.counts.refused + outcome.counts.stopped !=
      outcome.counts.rows) {
    fail("every row is computed, outside the limits, refused or stopped");
  }

  std::istringstream written(out.str());
  CsvReader reader(written);
  reader.detectDialect();
  if (reader.next() != CsvRead::kRecord) fail("the output starts with its header");
  const std::size_t columns = reader.cells().size();
  std::size_t statusAt = columns;
  std::vector<std::size_t> resultsAt;
  for (std::size_t i = 0; i < columns; ++i) {
    const std::string_view name = reader.cells()[i];
    if (name == "status") statusAt = i;
    const bool text = name == "iso_status" || name == "iso_uncertainty_basis" || name == "warnings";
    if (i > statusAt && !text) resultsAt.push_back(i);
  }
  if (statusAt == columns) fail("the output has a status column");
  std::size_t rows = 0;
  for (CsvRead read = reader.next(); read != CsvRead::kEnd; read = reader.next()) {
    if (read != CsvRead::kRecord) fail("the output reads back: " + reader.fault().located());
    if (reader.cells().size() != columns) fail("every output row has the header's cells");
    ++rows;
    const std::string_view status = reader.cells()[statusAt];
    if (status.empty()) fail("row " + std::to_string(rows) + " has no status");
    if (status != "ok") continue;
    for (std::size_t i : resultsAt) {
      const std::string_view cell = reader.cells()[i];
      if (!cell.empty() && !finiteNumber(cell, outcome.dialect.decimalMark)) fail("row " + std::to_string(rows) + ": result " + std::string(cell));
    }
  }
  if (rows != outcome.counts.rows) fail("one output row per input row");
  if (reader.dialect() != outcome.dialect) fail("the output is written in the list's dialect");
  return 0;
}
