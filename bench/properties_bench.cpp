// The property standards at a flowing state. Budgets: an AGA-8 DETAIL density
// (the density solver from p and T, with the composition terms worked out
// once per gas) under 5 microseconds; an IAPWS-IF97 density from p and T in
// regions 1 and 2 under 1 microsecond (region 3, solved for rho, is measured
// beside them).
#include <benchmark/benchmark.h>

#include "properties/aga8.h"
#include "properties/if97.h"
#include "properties/viscosity.h"

namespace orifice {
namespace {

// A pipeline gas: methane 96.5, ethane 1.8, propane 0.45, butanes 0.2,
// pentanes 0.1, n-hexane 0.05, nitrogen 0.3, carbon dioxide 0.6 mole %.
aga8::Composition pipelineGas() {
  aga8::Composition x{};
  x[0] = 0.965;
  x[1] = 0.003;
  x[2] = 0.006;
  x[3] = 0.018;
  x[4] = 0.0045;
  x[5] = 0.001;
  x[6] = 0.001;
  x[7] = 0.0005;
  x[8] = 0.0005;
  x[9] = 0.0005;
  return x;
}

// The density solver alone, the gas's terms ready: 1000 psig and 60 deg F.
void BM_Aga8DensitySolver(benchmark::State& state) {
  const aga8::Mixture m = aga8::mixture(pipelineGas());
  double pressureKpa = (1000 + 14.696) * 6.894757293168361;
  for (auto _ : state) {
    benchmark::DoNotOptimize(pressureKpa);
    benchmark::DoNotOptimize(aga8::molarDensity(m, pressureKpa, 288.7055556));
  }
}
BENCHMARK(BM_Aga8DensitySolver);

// The solver and every property of the state (Z, kappa, speed of sound).
void BM_Aga8DensityAndProperties(benchmark::State& state) {
  const aga8::Mixture m = aga8::mixture(pipelineGas());
  double pressureKpa = (1000 + 14.696) * 6.894757293168361;
  for (auto _ : state) {
    benchmark::DoNotOptimize(pressureKpa);
    const aga8::DensitySolution d = aga8::molarDensity(m, pressureKpa, 288.7055556);
    benchmark::DoNotOptimize(aga8::properties(m, 288.7055556, d.molarDensityMolL));
  }
}
BENCHMARK(BM_Aga8DensityAndProperties);

// All of it as a case row meets it: composition terms, range check, solver, properties.
void BM_Aga8FromComposition(benchmark::State& state) {
  const aga8::Composition x = pipelineGas();
  double pressurePa = (1000 + 14.696) * 6894.757293168361;
  for (auto _ : state) {
    benchmark::DoNotOptimize(pressurePa);
    benchmark::DoNotOptimize(aga8::atPressureTemperature(x, pressurePa, 288.7055556));
  }
}
BENCHMARK(BM_Aga8FromComposition);

void BM_If97Region1Density(benchmark::State& state) {  // water, 10 bar, 80 deg C
  double pressurePa = 1e6;
  for (auto _ : state) {
    benchmark::DoNotOptimize(pressurePa);
    benchmark::DoNotOptimize(if97::atPressureTemperature(pressurePa, 353.15, if97::Phase::kLiquid));
  }
}
BENCHMARK(BM_If97Region1Density);

void BM_If97Region2Density(benchmark::State& state) {  // steam, 40 bar, 400 deg C
  double pressurePa = 4e6;
  for (auto _ : state) {
    benchmark::DoNotOptimize(pressurePa);
    benchmark::DoNotOptimize(if97::atPressureTemperature(pressurePa, 673.15, if97::Phase::kVapour));
  }
}
BENCHMARK(BM_If97Region2Density);

void BM_If97Region3Density(benchmark::State& state) {  // 25 MPa, 660 K, solved for rho
  double pressurePa = 25e6;
  for (auto _ : state) {
    benchmark::DoNotOptimize(pressurePa);
    benchmark::DoNotOptimize(if97::atPressureTemperature(pressurePa, 660, if97::Phase::kAny));
  }
}
BENCHMARK(BM_If97Region3Density);

void BM_Iapws2008Viscosity(benchmark::State& state) {
  double density = 15.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(density);
    benchmark::DoNotOptimize(iapws2008::viscosityPaS(density, 673.15));
  }
}
BENCHMARK(BM_Iapws2008Viscosity);

}  // namespace
}  // namespace orifice
