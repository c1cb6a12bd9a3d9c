// The case file's share of a batch run's budget (500,000 rows a second on one
// core, reading, checking, computing and writing): reading rows, reading them
// as cases, and writing case rows, each per row.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "calc/calculation.h"
#include "casefile/case_columns.h"
#include "casefile/case_reader.h"
#include "casefile/case_row.h"

namespace {

using namespace orifice;

// Rows in the list for the two reading benchmarks; each iteration parses the whole list, so the
// item count is iterations times this.
constexpr int kRows = 20'000;

// Each row fills the header's 26 columns, empty cells included. The quoted fluid name contains a
// comma, so a reader that split on every comma would find 27 cells.
std::string caseFileOf(int rows) {
  std::string text =
      "tag,fluid_name,option,method,fluid,pressure_psig,temperature_f,viscosity_cp,heat_ratio,flow_units,max_flow,"
      "normal_flow,pipe_size_in,pipe_schedule,pipe_id_in,bore_in,plate_material,taps,max_diff_inwc,density_basis,"
      "density_lbft3,molecular_weight,compressibility_z,base_density_lbft3,mixture_basis,mixture\r\n";
  for (int i = 0; i < rows; ++i) {
    text += "FE-" + std::to_string(i) +
            ",\"NATURAL GAS, DRY\",1,1,GAS,250,100,0.012,1.3,SCFH,150000,120000,4,40,4.026,,304/316 SS,FLANGE,100,"
            "mw_z,,18,0.98,,,\r\n";
  }
  return text;
}

void BM_ReadRows(benchmark::State& state) {
  const std::string text = caseFileOf(kRows);
  for (auto _ : state) {
    std::istringstream in(text);
    CsvReader reader(in);
    // Summing the cell counts gives the loop a result to keep, so the parsing can't be optimized
    // away. The loop has no separate header step, and the rate counts data rows only.
    std::size_t cells = 0;
    while (reader.next() == CsvRead::kRecord) cells += reader.cells().size();
    benchmark::DoNotOptimize(cells);
  }
  state.SetItemsProcessed(state.iterations() * kRows);
  state.SetBytesProcessed(state.iterations() * static_cast<long>(text.size()));
}
BENCHMARK(BM_ReadRows);

void BM_ReadCases(benchmark::State& state) {
  const std::string text = caseFileOf(kRows);
  for (auto _ : state) {
    std::istringstream in(text);
    CaseCsvReader reader(in);
    // The header is taken first, so the loop below meets only data rows.
    reader.readHeader();
    SizingCase c;
    DensityBasis basis{};
    while (reader.next() == CsvRead::kRecord) benchmark::DoNotOptimize(reader.readCase(c, basis).isOk());
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ReadCases);

// Reading and calculating the one case happens before the timed loop, which then measures only the
// formatting of a row.
void BM_WriteCaseRows(benchmark::State& state) {
  std::istringstream in(caseFileOf(1));
  CaseCsvReader reader(in);
  reader.readHeader();
  reader.next();
  SizingCase c;
  DensityBasis basis{};
  reader.readCase(c, basis);
  runCalculation(c);
  const ColumnLayout layout = caseFileLayout();
  std::string out;
  for (auto _ : state) {
    // Without this the text would grow by a row every iteration.
    out.clear();
    appendCaseRow(out, layout, {c, basis, "ok", ""});
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WriteCaseRows);

}  // namespace
