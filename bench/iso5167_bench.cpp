// The ISO 5167-2 cross-check of a computed case, per option, on the gas case of
// calc_bench (natural gas in a 4-inch schedule 40 line, flange taps) with the
// results the method left in the record. Budget: well under 1 microsecond a
// call, within the 2 microseconds of a whole batch row (the flow deviation of
// options 1 and 3 adds a second solve).
#include <benchmark/benchmark.h>

#include "calc/iso5167.h"
#include "calc/iso5167_method.h"
#include "case/sizing_case.h"

namespace orifice {
namespace {

SizingCase computedGasCase(int option) {
  SizingCase c;
  c.option = option;
  c.fluidType = FluidType::kGas;
  c.tapLocation = TapLocation::kFlange;
  c.pipeIdIn = 4.026f;
  c.boreIn = 1.3295f;
  c.plateMaterial = PlateMaterial::kStainless;
  c.temperatureF = 68;
  c.densityLbFt3 = 0.3637f;
  c.viscosityCp = 0.011f;
  c.heatRatio = 1.3f;
  c.pressurePsig = 100;
  c.maxDiffInWc = 100;
  c.massFlowLbHr = 2290;
  return c;
}

// Water in a 3-inch line, for the options without the gas expansibility.
SizingCase computedLiquidCase(int option) {
  SizingCase c;
  c.option = option;
  c.fluidType = FluidType::kLiquid;
  c.tapLocation = TapLocation::kFlange;
  c.pipeIdIn = 3.068f;
  c.boreIn = 1.5f;
  c.plateMaterial = PlateMaterial::kStainless;
  c.temperatureF = 68;
  c.densityLbFt3 = 62.3f;
  c.viscosityCp = 0.68f;
  c.pressurePsig = 50;
  c.maxDiffInWc = 100;
  c.massFlowLbHr = 40000;
  return c;
}

void crossCheck(benchmark::State& state, SizingCase (*make)(int)) {
  const SizingCase c = make(static_cast<int>(state.range(0)));
  if (!crossCheckIso5167(c).answer) state.SkipWithError("no ISO answer");
  for (auto _ : state) {
    IsoSolution check = crossCheckIso5167(c);
    benchmark::DoNotOptimize(check);
    benchmark::ClobberMemory();
  }
}

void BM_CrossCheckGas(benchmark::State& state) { crossCheck(state, computedGasCase); }
void BM_CrossCheckLiquid(benchmark::State& state) { crossCheck(state, computedLiquidCase); }

BENCHMARK(BM_CrossCheckGas)->ArgName("option")->Arg(1)->Arg(2)->Arg(3);
BENCHMARK(BM_CrossCheckLiquid)->ArgName("option")->Arg(1)->Arg(2)->Arg(3);

// The sizing by ISO 5167-2 of the same gas case in SI, per option, with a
// normal flow and a fitting: one row of a method 3 list.
void BM_SolveIso5167Gas(benchmark::State& state) {
  IsoCase c;
  c.option = static_cast<int>(state.range(0));
  c.taps = IsoTaps::kFlange;
  c.pipeIdM68 = 0.1022604;
  c.boreM68 = 0.0337693;
  c.temperatureK = 293.15;
  c.pressurePa = 790800;
  c.maxDiffPa = 24884;
  c.densityKgM3 = 5.826;
  c.viscosityPaS = 1.1e-5;
  c.heatRatio = 1.3;
  c.maxMassFlowKgS = 0.2885;
  c.normalMassFlowKgS = 0.23;
  c.fitting = UpstreamFitting::kBend90;
  if (!solveIso5167(c).answer) state.SkipWithError("no ISO answer");
  for (auto _ : state) {
    IsoSolution s = solveIso5167(c);
    benchmark::DoNotOptimize(s);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SolveIso5167Gas)->ArgName("option")->Arg(1)->Arg(2)->Arg(3);

}  // namespace
}  // namespace orifice
