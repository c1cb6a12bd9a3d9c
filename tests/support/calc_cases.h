// Realistic cases for the calculation tests, built field by field as the input
// dialogs would leave them.
#pragma once

#include <string_view>

#include "case/sizing_case.h"

namespace orifice::test {

struct CaseInputs {
  int method;
  int option;
  std::string_view fluidType;
  std::string_view flowUnits;
  float maxFlow;
  float normalFlow;
  float temperatureF;
  float pressurePsig;
  float viscosityCp;
  float heatRatio;
  float pipeIdIn;
  std::string_view plateMaterial;
  std::string_view tapLocation;
  float maxDiffInWc;
  float boreIn;
  float densityLbFt3;
  float baseDensity;
};

inline SizingCase makeCase(const CaseInputs& in) {
  SizingCase c;
  c.method = in.method;
  c.option = in.option;
  c.fluidType = in.fluidType;
  c.flowUnits = in.flowUnits;
  c.maxFlow = in.maxFlow;
  c.normalFlow = in.normalFlow;
  c.temperatureF = in.temperatureF;
  c.pressurePsig = in.pressurePsig;
  c.viscosityCp = in.viscosityCp;
  c.heatRatio = in.heatRatio;
  c.pipeIdIn = in.pipeIdIn;
  c.nominalPipeSizeIn = in.pipeIdIn;
  c.plateMaterial = in.plateMaterial;
  c.tapLocation = in.tapLocation;
  c.maxDiffInWc = in.maxDiffInWc;
  c.boreIn = in.boreIn;
  c.densityLbFt3 = in.densityLbFt3;
  c.baseDensity = in.baseDensity;
  return c;
}

inline constexpr std::string_view kSs = PlateMaterial::kStainless;
inline constexpr std::string_view kCs = PlateMaterial::kCarbonSteel;
inline constexpr std::string_view kMonel = PlateMaterial::kMonel;
inline constexpr std::string_view kFlange = TapLocation::kFlange;
inline constexpr std::string_view kPipeTaps = TapLocation::kPipeTaps;

// Natural gas in a 4-inch schedule 40 line, flange taps, bore to be found.
inline SizingCase gasBoreCase(int method) {
  return makeCase({method, CalcOption::kBoreSize, FluidType::kGas, FlowUnits::kScfh, 50000, 40000, 60, 100, 0.011f,
                   1.3f, 4.026f, kSs, kFlange, 100, 0, 0.3637f, 0.0458f});
}
// Water in a 3-inch line, GPM, flange taps, bore to be found.
inline SizingCase liquidBoreCase(int method) {
  return makeCase({method, CalcOption::kBoreSize, FluidType::kLiquid, FlowUnits::kGpm, 200, 150, 100, 50, 0.68f, 0,
                   3.068f, kMonel, kFlange, 150, 0, 62.0f, 0});
}

}  // namespace orifice::test
