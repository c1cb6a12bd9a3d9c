// A whole calculation per method and option on a realistic case, without the
// screen (the drivers' screen-free cores). Goal: under 5 microseconds each.
#include <benchmark/benchmark.h>

#include "calc/miller_steps.h"
#include "calc/spink_steps.h"
#include "case/sizing_case.h"

namespace orifice {
namespace {

// Natural gas in a 4-inch schedule 40 line, flange taps, stainless plate.
SizingCase gasCase(int method, int option) {
  SizingCase c;
  c.method = method;
  c.option = option;
  c.fluidType = FluidType::kGas;
  c.flowUnits = FlowUnits::kScfh;
  c.maxFlow = 50000;
  c.normalFlow = option == CalcOption::kBoreSize ? 40000 : 50000;
  c.temperatureF = 60;
  c.pressurePsig = 100;
  c.viscosityCp = 0.011f;
  c.heatRatio = 1.3f;
  c.pipeIdIn = 4.026f;
  c.nominalPipeSizeIn = 4;
  c.plateMaterial = PlateMaterial::kStainless;
  c.tapLocation = TapLocation::kFlange;
  c.maxDiffInWc = 100;
  c.boreIn = 1.3295f;
  c.densityLbFt3 = 0.3637f;
  c.baseDensity = 0.0458f;
  return c;
}

template <CalcStatus (*Run)(SizingCase&)>
void wholeCalculation(benchmark::State& state, int method) {
  const SizingCase inputs = gasCase(method, static_cast<int>(state.range(0)));
  SizingCase c = inputs;
  for (auto _ : state) {
    // Only the inputs matter to a calculation; restart from the same results
    // fields anyway so that every run does the same work.
    c.maxFlow = inputs.maxFlow;
    c.normalFlow = inputs.normalFlow;
    c.maxDiffInWc = inputs.maxDiffInWc;
    c.boreIn = inputs.boreIn;
    const CalcStatus status = Run(c);
    benchmark::DoNotOptimize(status);
    benchmark::DoNotOptimize(c.boreIn);
    benchmark::ClobberMemory();
    if (!status.isOk()) state.SkipWithError("calculation stopped");
  }
}

void BM_Spink(benchmark::State& state) { wholeCalculation<runSpink>(state, CalcMethod::kSpink); }
void BM_Miller(benchmark::State& state) { wholeCalculation<runMiller>(state, CalcMethod::kMiller); }

BENCHMARK(BM_Spink)->ArgName("option")->Arg(1)->Arg(2)->Arg(3);
BENCHMARK(BM_Miller)->ArgName("option")->Arg(1)->Arg(2)->Arg(3);

}  // namespace
}  // namespace orifice
