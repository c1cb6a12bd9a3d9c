// What one calculation appended to a long case log costs: the bytes it reads
// (from /proc/self/io) and its time, on a log of 200 MB of another tag's rows.
// Cases: the tag's last row is the log's last (a calculation repeated
// unchanged, not appended again); a changed calculation of that tag; a tag
// the log does not hold, for which the unchanged-calculation rule looks back
// through the log's last 64 KiB only. Measured on a 15-core machine (page
// cache warm): 8.3 kB read and 30 us for a repeated or a changed calculation;
// 131 kB and 0.2 ms for a tag not among the last rows. Before the log's tail
// was read from its ends only, every append read the whole file, 210 MB, and
// a new tag 419 MB.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "calc/compute_case.h"
#include "casefile/case_reader.h"
#include "casefile/csv.h"
#include "os/case_log.h"

namespace {

using namespace orifice;

constexpr std::size_t kLogBytes = 200u * 1024 * 1024;

// A gas case of the tag at the pressure, read from a case file row as a batch run reads it.
SizingCase gasCase(const std::string& tag, float pressurePsig) {
  const std::string list =
      "tag,fluid_name,option,method,fluid,pressure_psig,temperature_f,viscosity_cp,heat_ratio,flow_units,max_flow,"
      "normal_flow,pipe_size_in,pipe_schedule,pipe_id_in,bore_in,plate_material,taps,max_diff_inwc,density_basis,"
      "density_lbft3\r\n" +
      tag + ",\"NATURAL GAS, DRY\",1,1,GAS," + floatText(pressurePsig) +
      ",100,0.012,1.3,#/HR,15000,12000,4,40,4.026,,304/316 SS,FLANGE,100,typed,0.8\r\n";
  std::istringstream in(list);
  CaseCsvReader reader(in);
  SizingCase c;
  DensityBasis basis{};
  if (!reader.readHeader().isOk() || reader.next() != CsvRead::kRecord || !reader.readCase(c, basis).isOk()) {
    std::abort();
  }
  return c;
}

long bytesReadSoFar() {
  std::ifstream io("/proc/self/io");
  std::string key;
  long value = 0;
  while (io >> key >> value) {
    if (key == "rchar:") return value;
  }
  return -1;
}

// A log of kLogBytes of FE-9's row, then one row of FE-1.
std::string longLog() {
  const std::string path = (std::filesystem::temp_directory_path() / ("case_log_bench." + std::to_string(::getpid()))).string();
  std::filesystem::remove(path);
  const CaseLog log(caseLogPlace(path.c_str()));
  log.append(computeCase(gasCase("FE-9", 100)), "2026-12-24T09:00:00");
  std::string text;
  {
    std::ifstream in(path, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), {});
  }
  const std::size_t headerEnd = text.find('\n') + 1;
  const std::string row = text.substr(headerEnd);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text.substr(0, headerEnd);
  for (std::size_t n = headerEnd; n < kLogBytes; n += row.size()) out << row;
  out.close();
  log.append(computeCase(gasCase("FE-1", 250)), "2026-12-24T09:01:00");
  return path;
}

// The log, made once and removed when the program ends.
struct LongLog {
  std::string path = longLog();
  ~LongLog() { std::filesystem::remove(path); }
};

// Appends the case of each iteration (made outside the timing) to the long log.
template <typename CaseOf>
void appendTo(benchmark::State& state, CaseOf caseOf) {
  static const LongLog longLog;
  const CaseLog log(caseLogPlace(longLog.path.c_str()));
  long read = 0;
  int n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const CaseResult computed = computeCase(caseOf(n++));
    const long before = bytesReadSoFar();
    state.ResumeTiming();
    benchmark::DoNotOptimize(log.append(computed, "2026-12-24T10:00:00"));
    state.PauseTiming();
    read += bytesReadSoFar() - before;
    state.ResumeTiming();
  }
  state.counters["bytes_read_per_append"] =
      benchmark::Counter(static_cast<double>(read) / static_cast<double>(state.iterations()));
}

// The tag's last row is the log's last: the same calculation again is not appended.
void BM_AppendUnchanged(benchmark::State& state) {
  appendTo(state, [](int) { return gasCase("FE-1", 250); });
}
// A changed calculation of the tag whose row is the log's last: appended.
void BM_AppendChanged(benchmark::State& state) {
  appendTo(state, [](int n) { return gasCase("FE-1", 300.0f + static_cast<float>(n)); });
}
// A tag the log does not hold, a new one each time: read through.
void BM_AppendNewTag(benchmark::State& state) {
  appendTo(state, [](int n) { return gasCase("FE-NEW-" + std::to_string(n), 250); });
}

}  // namespace

BENCHMARK(BM_AppendUnchanged)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AppendChanged)->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(BM_AppendNewTag)->Unit(benchmark::kMillisecond)->Iterations(3);
