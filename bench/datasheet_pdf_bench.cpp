// A thousand-page PDF of data sheets: the time to draw and write it, and the
// peak resident memory, which must not grow with the number of pages.
//
// Each page is a mixture sheet with a warning, a shaded uncertainty band,
// every data-sheet field filled, remarks and three revisions: the longest
// page the program draws on one page. The sheets are spooled as they are
// added and drawn at the commit, so the time is the whole document's. Goals:
// under 10 s and under 64 MB resident for the thousand pages.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "calc/compute_case.h"
#include "calc/iso5167.h"
#include "gas/mixture.h"
#include "pdf/pdf_data_sheet.h"
#include "report/data_sheet.h"

namespace {

constexpr int kPages = 1000;

orifice::DataSheet mixtureSheet() {
  orifice::SizingCase c;
  c.method = orifice::CalcMethod::kMiller;
  c.option = orifice::CalcOption::kBoreSize;
  c.fluidType = orifice::FluidType::kGas;
  c.fluidName = "FUEL GAS";
  c.tagNumber = "FE-6";
  c.flowUnits = orifice::FlowUnits::kScfh;
  c.maxFlow = 30000;
  c.normalFlow = 25000;
  c.temperatureF = 90;
  c.pressurePsig = 60;
  c.viscosityCp = 0.0105f;
  c.heatRatio = 1.28f;
  c.nominalPipeSizeIn = 4;
  c.pipeSchedule = 40;
  c.pipeIdIn = 4.026f;
  c.plateMaterial = orifice::PlateMaterial::kStainless;
  c.tapLocation = orifice::TapLocation::kFlange;
  c.maxDiffInWc = 100;
  c.mixture.mixtureBasis = "VOLUME";
  for (int gas = 2; gas <= 9; ++gas) c.mixture.mixEnteredPercent[static_cast<std::size_t>(gas)] = 12.5f;
  orifice::convertMixture(c);
  orifice::mixtureProperties(c);
  c.densityBasis = orifice::DensityBasis::kMixture;
  c.sheet.lineNumber = "6-FG-3001-B2";
  c.sheet.pid = "PID-300-07";
  c.sheet.flangeRating = 300;
  c.sheet.flangeFacing = orifice::FlangeFacing::kRaised;
  c.sheet.flangeMaterial = "ASTM A105";
  c.sheet.plateType = "PADDLE";
  c.sheet.plateThickness = {0.125, orifice::Unit::kInch};
  c.sheet.designPressure = {285, orifice::Unit::kPsig};
  c.sheet.designTemperature = {200, orifice::Unit::kDegF};
  c.sheet.dpRange = {100, orifice::Unit::kInWc};
  c.sheet.notes = "Fuel gas to the heaters. Plate to be stamped with the tag, the bore and beta on the upstream side "
                  "of the paddle; the transmitter is ranged 0 to 100 inches of water, the root extracted in the system.";
  const orifice::CaseResult computed = orifice::computeCase(c);
  const orifice::DataSheetContext context{"Acme Refining", "2026-12-24 09:41:05", "orifice 3.01", "list.csv line 4"};
  orifice::DataSheet sheet = orifice::composeDataSheet(computed, context);
  sheet.warnings.push_back("A warning long enough to wrap over the width of the box, as the deviation of a flare gas does when it is outside the limits of the standard.");
  if (sheet.plot) sheet.plot->uncertaintyPct = 1.5;
  sheet.revisions = {{"A", "2026-12-01", "Issued for review", "J. Smith", "P. Jones", ""},
                     {"B", "2026-12-10", "Issued for purchase", "J. Smith", "P. Jones", "K. Lee"},
                     {"C", "2026-12-24", "As built: the bore measured", "J. Smith", "P. Jones", "K. Lee"}};
  return sheet;
}

void BM_ThousandPages(benchmark::State& state) {
  const orifice::DataSheet sheet = mixtureSheet();
  const std::string path = "/tmp/orifice-bench-" + std::to_string(::getpid()) + ".pdf";
  for (auto _ : state) {
    orifice::Result<orifice::DataSheetPdf> created = orifice::DataSheetPdf::create(path, orifice::Paper::kA4);
    if (!created.isOk()) {
      state.SkipWithError(created.status().message().c_str());
      return;
    }
    orifice::DataSheetPdf& pdf = created.value();
    for (int page = 0; page < kPages; ++page) {
      if (const orifice::Status added = pdf.addPage(sheet); !added.isOk()) {
        state.SkipWithError(added.message().c_str());
        return;
      }
    }
    if (pdf.pagesAdded() != kPages) {
      state.SkipWithError("the sheet does not fit on one page");
      return;
    }
    if (const orifice::Status committed = pdf.commit(); !committed.isOk()) state.SkipWithError(committed.message().c_str());
  }
  std::remove(path.c_str());
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  state.counters["pages"] = kPages;
  state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_ThousandPages)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
