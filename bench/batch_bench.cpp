// A batch run over a generated instrument list of 1,000,000 rows, mixed over
// fluids, options, methods and density bases: rows per second end to end
// (parse, check, compute, cross-check, write) and the peak resident memory.
//
// The list is generated as it is read and the output is counted, not kept, so
// the resident memory is the run's own. The million rows are run on one
// thread and on one thread a core (BatchSettings::jobs). Goals: 500,000
// rows/s on one core, a million rows/s on 15, under 64 MB resident at any
// length.
//
// Figures (Release, g++ 12, one core; instructions from valgrind --tool=callgrind
// on the 1,000-row run less the program's start, which do not depend on the
// machine's load; rows/s vary with it by a factor of three on this machine):
// - before the case model with units: 25,900 instructions a row (20,800 without
//   the ISO 5167-2 cross-check); 584,000 rows/s on a quiet machine.
// - with the model, the units, the ISO method, the data-sheet columns and the
//   warnings: 34,300 instructions a row (25,200 without the cross-check), peak
//   resident 5.3 MB; timed beside the earlier program in the same minutes,
//   0.68 of its rate (170,000 against 250,000 rows/s on the loaded machine),
//   so some 400,000 rows/s on a quiet one.
// - Of the 8,400 instructions added, about 3,000 are the model and the units
//   (a row's draft, the given values, the unit and pipe-table lookups, the
//   result value), about 2,100 the cross-check's second solve and the data
//   sheet's quantities, and the rest the new columns (the data-sheet
//   quantities, the warnings) and the checks of text cells.
// - on threads (2026-12-25, 15 cores, AMD EPYC, a shared machine under other
//   builds): one thread 267,000 to 272,000 rows/s, 5.5 MB resident; 15
//   threads 1.27 to 1.42 million rows/s, 14.1 MB resident.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <istream>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <thread>

#include "batch/batch_run.h"

namespace {

constexpr std::string_view kHeader =
    "tag,fluid_name,option,method,fluid,pressure_psig,temperature_f,viscosity_cp,heat_ratio,flow_units,"
    "max_flow,normal_flow,pipe_size_in,pipe_schedule,pipe_id_in,bore_in,plate_material,taps,max_diff_inwc,"
    "density_basis,density_lbft3,molecular_weight,compressibility_z,base_density_lbft3,mixture_basis,mixture\r\n";

// The rows the list cycles through: every fluid, option, method and density
// basis, flange and pipe taps, each plate material, one beta stop and one
// refused row. %d is replaced by a number that varies the flow.
constexpr std::array<std::string_view, 16> kRows{
    "FE-%d,NATURAL GAS,1,1,GAS,100,60,0.011,1.3,SCFH,5%04d,40000,4,40,4.026,,304/316 SS,FLANGE,100,mw_z,,16.8,0.985,,,",
    "FE-%d,NATURAL GAS,1,2,GAS,250,80,0.012,1.27,SCFD,12%04d00,900000,6,40,6.065,,CARBON STEEL,FLANGE,150,base_z,,,0.95,0.0458,,",
    "FE-%d,WATER,1,1,LIQUID,50,100,0.68,,GPM,2%02d,150,3,40,3.068,,MONEL,FLANGE,150,typed,62,,,,,",
    "FE-%d,WATER,2,2,LIQUID,50,100,0.68,,GPM,,,3,40,3.068,1.%03d,MONEL,FLANGE,150,typed,62,,,,,",
    "FE-%d,STEAM,3,1,STEAM,150,400,0.015,1.3,#/HR,2%04d,,6,40,6.065,3.5,CARBON STEEL,PIPE TAPS,,steam,,,,,,",
    "FE-%d,STEAM,1,2,STEAM,150,400,0.015,1.3,#/HR,2%04d,15000,6,40,6.065,,304/316 SS,FLANGE,200,steam,,,,,,",
    "FE-%d,FUEL GAS,1,1,GAS,60,90,0.0105,1.28,SCFH,3%04d,25000,4,40,4.026,,304/316 SS,FLANGE,100,mixture,,,,,"
    "VOLUME,Methane 88.5; Ethane 5.2; Propane 2; Nitrogen 2.5; Carbon Dioxide 1.8",
    "FE-%d,PROPANE VAPOR,2,1,VAPOR,120,150,0.009,1.13,#/HR,,,2,80,1.939,0.8%03d,MONEL,PIPE TAPS,80,mw_z,,44.1,0.88,,,",
    "FE-%d,AIR,3,2,GAS,90,70,0.018,1.4,SCFH,2%04d,,4,40,4.026,2.1,304/316 SS,FLANGE,,typed,0.52,28.96,,,,",
    "FE-%d,CRUDE,3,1,LIQUID,200,150,12.5,,#/HR,5%04d,,8,40,7.981,4.2,CARBON STEEL,FLANGE,,typed,54.3,,,,,",
    "FE-%d,HYDROGEN,2,2,GAS,300,100,0.009,1.41,SCFH,,,3,80,2.9,1.%03d,304/316 SS,PIPE TAPS,120,mw_z,,2.016,1.01,,,",
    "FE-%d,RECYCLE GAS,1,2,GAS,400,120,0.013,1.25,#/HR,4%04d,30000,6,80,5.761,,304/316 SS,FLANGE,100,mixture,,,,,"
    "WEIGHT,Hydrogen 10; Methane 60; Ethane 20; Propane 10",
    "FE-%d,OIL,2,1,LIQUID,80,120,5.2,,GPM,,,4,40,4.026,2.%03d,CARBON STEEL,PIPE TAPS,200,typed,56,,,,,",
    "FE-%d,NITROGEN,3,1,GAS,150,70,0.0178,1.4,SCFD,3%04d00,,3,40,3.068,1.6,MONEL,FLANGE,,base_z,,,0.998,0.0738,,",
    "FE-%d,TOO BIG,1,1,LIQUID,50,60,1.0,,GPM,9%04d,8000,2,40,2.067,,304/316 SS,FLANGE,10,typed,62.4,,,,,",
    "FE-%d,BAD,1,1,GAS,abc,60,0.011,1.3,SCFH,50000,40000,4,40,4.026,,304/316 SS,FLANGE,100,mw_z,,16.8,0.985,,,",
};

// The list, made row by row as it is read.
class GeneratedList : public std::streambuf {
 public:
  explicit GeneratedList(long rows) : rows_(rows) {
    for (std::size_t i = 0; i < kRows.size(); ++i) patterns_[i] = std::string(kRows[i]);
    load(kHeader);
  }

 protected:
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    if (next_ >= rows_) return traits_type::eof();
    buffer_.clear();
    // A few thousand rows at a time, as a file would be read.
    for (int n = 0; n < 4096 && next_ < rows_; ++n, ++next_) {
      const std::string& pattern = patterns_[static_cast<std::size_t>(next_) % kRows.size()];
      char row[512];
      const int length = std::snprintf(row, sizeof row, pattern.c_str(), static_cast<int>(next_ % 10000),
                                       static_cast<int>(next_ % 997));
      buffer_.append(row, static_cast<std::size_t>(length));
      buffer_ += "\r\n";
    }
    setg(buffer_.data(), buffer_.data(), buffer_.data() + buffer_.size());
    return traits_type::to_int_type(*gptr());
  }

 private:
  void load(std::string_view text) {
    buffer_.assign(text);
    setg(buffer_.data(), buffer_.data(), buffer_.data() + buffer_.size());
  }
  std::array<std::string, kRows.size()> patterns_;
  long rows_;
  long next_ = 0;
  std::string buffer_;
};

// Counts what is written and keeps none of it.
class CountingSink : public std::streambuf {
 public:
  std::size_t bytes = 0;

 protected:
  std::streamsize xsputn(const char*, std::streamsize count) override {
    bytes += static_cast<std::size_t>(count);
    return count;
  }
  int_type overflow(int_type ch) override {
    ++bytes;
    return traits_type::not_eof(ch);
  }
};

long peakResidentKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// range(0) rows, on range(1) threads (0: one per core).
void BM_BatchRun(benchmark::State& state) {
  const long rows = state.range(0);
  orifice::BatchSettings settings;
  settings.jobs = state.range(1) > 0 ? static_cast<unsigned>(state.range(1))
                                     : std::max(1u, std::thread::hardware_concurrency());
  std::size_t written = 0;
  for (auto _ : state) {
    GeneratedList list(rows);
    std::istream in(&list);
    CountingSink sink;
    std::ostream out(&sink);
    const orifice::BatchOutcome outcome = orifice::runBatch(in, out, settings, nullptr, nullptr);
    benchmark::DoNotOptimize(outcome.counts.computed);
    written = sink.bytes;
  }
  state.SetItemsProcessed(state.iterations() * rows);
  state.counters["rows_per_second"] = benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsRate);
  state.counters["peak_rss_mb"] = static_cast<double>(peakResidentKb()) / 1024.0;
  state.counters["output_mb"] = static_cast<double>(written) / (1024.0 * 1024.0);
  state.counters["threads"] = static_cast<double>(settings.jobs);
}
// The peak resident memory is the process's: the one-thread runs come first,
// so the all-cores run's figure is the larger of the two.
BENCHMARK(BM_BatchRun)
    ->Args({1000, 1})
    ->Args({1000000, 1})
    ->Args({1000000, 0})
    ->ArgNames({"rows", "jobs"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace
