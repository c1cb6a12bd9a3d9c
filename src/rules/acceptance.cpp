#include "rules/acceptance.h"

#include <cmath>
#include <cstddef>

#include "calc/rounding.h"
#include "units/seed_constants.h"
#include "text/numbers.h"

namespace orifice {
namespace {

// Bounds written with a fraction are the single-precision values of those
// decimals, widened: the typed number is compared in double precision, so
// 0.002 typed is just below the viscosity minimum and 0.005 typed reaches the
// base-density minimum.
constexpr double kMinPressurePsig = -14.7f;
constexpr double kMinTemperatureF = -460.0;
constexpr double kMinViscosityCp = 0.002f;
constexpr double kMinHeatRatio = 1.0;
constexpr float kSteamMinimumAllowanceF = 0.1f;  // below saturation still taken as saturated
constexpr float kPipeIdMinFraction = 0.8f;       // of the nominal size
constexpr float kPipeIdMaxFraction = 1.2f;
constexpr float kBoreMaxFraction = 0.75f;        // of the pipe internal diameter
constexpr float kMinMolecularWeight = 2.0f;
constexpr float kMinBaseDensityLbFt3 = 0.005f;
constexpr float kMinCompressibility = 0.1f;
constexpr float kMaxCompressibility = 4.0f;
constexpr float kConfirmTolerancePct = 0.0001f;  // a mixture total this close to 100 is complete
constexpr float kMaxTotalPct = 100.0004f;        // an entry taking the total above this is refused
constexpr std::string_view kPercentMask = "###.####";

// Flow-unit menu choices that depend on the fluid.
constexpr int kGpmChoice = 1;
constexpr int kScfhChoice = 2;
constexpr int kScfdChoice = 3;

Refusal says(std::string_view text) { return Refusal{text, {}, {}}; }

int roundedChoice(double typed) { return menuChoice(roundToWhole(typed)); }

template <std::size_t N>
Answer<std::string_view> menuText(double typed, const std::array<std::string_view, N>& stored,
                                  std::string_view refusalText) {
  const int choice = roundedChoice(typed);
  if (choice < 1 || choice > static_cast<int>(N)) return Answer<std::string_view>(says(refusalText));
  return Answer<std::string_view>(stored[static_cast<std::size_t>(choice - 1)]);
}

// A value that only has to be storable in single precision.
Answer<float> storable(double typed, std::string_view refusalText) {
  const std::optional<float> value = storableSingle(typed);
  if (!value) return Answer<float>(says(refusalText));
  return Answer<float>(*value);
}

}  // namespace

std::string Refusal::message() const {
  std::string whole(text);
  if (number) whole += numberText(*number) + " ";
  whole += tail;
  return whole;
}

Answer<std::string_view> acceptFluidTypeChoice(double typed) {
  if (typed < 1.0 || typed > 4.0) return Answer<std::string_view>(says(refusal::kChooseFluid));
  return Answer<std::string_view>(FluidType::kMenu[static_cast<std::size_t>(roundedChoice(typed) - 1)]);
}

Answer<std::string_view> acceptFlowUnitsChoice(double typed, std::string_view fluidType) {
  using A = Answer<std::string_view>;
  if (typed < 1.0 || typed > 4.0) return A(says(refusal::kIllegalInput));
  const int choice = roundedChoice(typed);
  const bool liquid = startsWith(fluidType, 'L');
  if (choice == kGpmChoice && !liquid) return A(says(refusal::kNonLiquidUnits));
  if ((choice == kScfhChoice || choice == kScfdChoice) && liquid) return A(says(refusal::kLiquidUnits));
  return A(FlowUnits::kMenu[static_cast<std::size_t>(choice - 1)]);
}

Answer<std::string_view> acceptFlowUnits(std::string_view units, std::string_view fluidType) {
  using A = Answer<std::string_view>;
  if (fluidType == FluidType::kSteam) {
    return units == FlowUnits::kLbHr ? A(FlowUnits::kLbHr) : A(says(refusal::kSteamUnits));
  }
  for (std::size_t i = 0; i < FlowUnits::kMenu.size(); ++i) {
    if (FlowUnits::kMenu[i] == units) return acceptFlowUnitsChoice(static_cast<double>(i + 1), fluidType);
  }
  return A(says(refusal::kIllegalInput));
}

Answer<std::string_view> acceptPlateMaterialChoice(double typed) {
  return menuText(typed, PlateMaterial::kMenu, refusal::kChoosePlate);
}

Answer<std::string_view> acceptTapLocationChoice(double typed) {
  return menuText(typed, TapLocation::kMenu, refusal::kChooseTaps);
}

Answer<float> acceptPressure(double typed) {
  const std::optional<float> pressurePsig = storableSingle(typed);
  // Besides the lower bound, an absolute pressure that is not positive is
  // refused: the saturation and density formulas take its logarithm and divide by it.
  if (!pressurePsig || typed < kMinPressurePsig || *pressurePsig + kAtmospherePsia <= 0.0f) {
    return Answer<float>(says(refusal::kIllegalValueComma));
  }
  return Answer<float>(*pressurePsig);
}

Answer<float> acceptTemperature(double typed, bool isSteam, float steamSatTempF) {
  const std::optional<float> temperatureF = storableSingle(typed);
  // Absolute zero and below are refused as well: the gas law and the mixture
  // calculation divide by the absolute temperature.
  if (!temperatureF || typed < kMinTemperatureF || *temperatureF + kRankineOffsetF <= 0.0f) {
    return Answer<float>(says(refusal::kIllegalValueDashes));
  }
  if (isSteam && typed < static_cast<double>(steamSatTempF - kSteamMinimumAllowanceF)) {
    return Answer<float>(Refusal{refusal::kSteamMinimum, steamSatTempF, refusal::kSteamMinimumTail});
  }
  return Answer<float>(*temperatureF);
}

Answer<float> acceptViscosity(double typed) {
  const std::optional<float> viscosityCp = storableSingle(typed);
  if (!viscosityCp || typed < kMinViscosityCp) return Answer<float>(says(refusal::kIllegalValueComma));
  return Answer<float>(*viscosityCp);
}

Answer<float> acceptHeatRatio(double typed) {
  const std::optional<float> heatRatio = storableSingle(typed);
  if (!heatRatio || typed < kMinHeatRatio) return Answer<float>(says(refusal::kIllegalValueComma));
  return Answer<float>(*heatRatio);
}

Answer<float> acceptMaxFlow(double typed) { return storable(typed, refusal::kIllegalValueComma); }

Answer<float> acceptNormalFlow(double typed, float maxFlow) {
  const std::optional<float> normalFlow = storableSingle(typed);
  if (!normalFlow) {
    // Beyond single precision: too large is still "above the maximum flow".
    return Answer<float>(
        says(typed > static_cast<double>(maxFlow) ? refusal::kAboveMaxFlow : refusal::kIllegalValueComma));
  }
  if (*normalFlow > maxFlow) return Answer<float>(says(refusal::kAboveMaxFlow));
  return Answer<float>(*normalFlow);
}

Answer<float> acceptPipeSize(double typed) {
  const std::optional<float> sizeIn = storableSingle(typed);
  // A size too small for single precision would be stored as 0, "no pipe"; one
  // too large would make the diameter bounds and the hint infinite.
  if (!sizeIn || !(typed > 0.0) || !(*sizeIn > 0.0f) || !std::isfinite(*sizeIn * kPipeIdMaxFraction)) {
    return Answer<float>(says(refusal::kIllegalValueSpaced));
  }
  return Answer<float>(*sizeIn);
}

Answer<float> acceptPipeSchedule(double typed) { return storable(typed, refusal::kIllegalValueSpaced); }

Answer<float> acceptPipeId(double typed, float nominalPipeSizeIn, std::optional<double> scheduleIdIn) {
  // An I.D. of the schedule table (to within its 1 %) is a real pipe, whatever
  // the nominal size's 0.8 to 1.2 band says (1/2" schedule 40, 2" XXS).
  if (scheduleIdIn && isScheduleId(typed, *scheduleIdIn)) {
    if (const std::optional<float> pipeIdIn = storableSingle(typed)) return Answer<float>(*pipeIdIn);
  }
  const double smallestIn = nominalPipeSizeIn * kPipeIdMinFraction;
  const double largestIn = nominalPipeSizeIn * kPipeIdMaxFraction;
  const std::optional<float> pipeIdIn = storableSingle(typed);
  if (typed > largestIn || typed < smallestIn || !pipeIdIn) {
    return Answer<float>(Refusal{refusal::kPipeIdDisagrees, nominalPipeSizeIn, refusal::kPipeIdDisagreesTail});
  }
  return Answer<float>(*pipeIdIn);
}

bool isScheduleId(double pipeIdIn, double scheduleIdIn) {
  return std::fabs(pipeIdIn - scheduleIdIn) <= kScheduleIdTolerance * scheduleIdIn;
}

Answer<float> acceptBore(double typed, float pipeIdIn) {
  const double largestIn = pipeIdIn * kBoreMaxFraction;
  if (typed > largestIn) return Answer<float>(says(refusal::kBoreAbovePipe));
  if (!(typed > 0.0)) return Answer<float>(says(refusal::kIllegalValueDashes));
  // Within the bounds the number is a finite single-precision value. A bore
  // that rounds to 0 at the fourth decimal would read as "no bore", so it is
  // refused, unless the pipe is so narrow that no bore of four decimals fits:
  // refusing then would leave no answer to give. The calculation reports a
  // bore of 0.
  const float boreIn = roundFraction4(static_cast<float>(typed));
  const bool someBoreFits = roundFraction4(pipeIdIn * kBoreMaxFraction) > 0.0f;
  if (!(boreIn > 0.0f) && someBoreFits) return Answer<float>(says(refusal::kIllegalValueDashes));
  return Answer<float>(boreIn);
}

Answer<float> acceptIsoBore(double typed) {
  const std::optional<float> single = storableSingle(typed);
  if (!(typed > 0.0) || !single) return Answer<float>(says(refusal::kIllegalValueDashes));
  const float boreIn = roundFraction4(*single);
  if (!(boreIn > 0.0f)) return Answer<float>(says(refusal::kIllegalValueDashes));
  return Answer<float>(boreIn);
}

Answer<float> acceptMaxDiff(double typed) { return storable(typed, refusal::kIllegalValueSpaced); }

Answer<float> acceptTypedDensity(double typed) {
  // A density too small for single precision would be stored as 0, "not entered".
  const std::optional<float> densityLbFt3 = storableSingle(typed);
  if (typed <= 0 || !densityLbFt3 || *densityLbFt3 <= 0) return Answer<float>(says(refusal::kIllegalValueDashes));
  return Answer<float>(*densityLbFt3);
}

Answer<MolecularWeightValues> acceptMolecularWeight(double typed) {
  const std::optional<float> molecularWeight = storableSingle(typed);
  if (typed < static_cast<double>(kMinMolecularWeight) || !molecularWeight) {
    return Answer<MolecularWeightValues>(says(refusal::kIllegalValueDashes));
  }
  return Answer<MolecularWeightValues>({*molecularWeight, *molecularWeight * kLbMolePerStdFt3});
}

Answer<MolecularWeightValues> acceptBaseDensity(double typed) {
  // A base density so large that its molecular weight overflows is refused like a small one.
  const std::optional<float> baseDensityLbFt3 = storableSingle(typed);
  if (typed < static_cast<double>(kMinBaseDensityLbFt3) || !baseDensityLbFt3 ||
      !std::isfinite(*baseDensityLbFt3 * kStdFt3PerLbMole)) {
    return Answer<MolecularWeightValues>(says(refusal::kIllegalValueDashes));
  }
  return Answer<MolecularWeightValues>({*baseDensityLbFt3 * kStdFt3PerLbMole, *baseDensityLbFt3});
}

Answer<float> acceptCompressibility(double typed) {
  if (typed < static_cast<double>(kMinCompressibility) || typed > static_cast<double>(kMaxCompressibility)) {
    return Answer<float>(says(refusal::kIllegalValueDashes));
  }
  return Answer<float>(static_cast<float>(typed));
}

Answer<float> acceptComputedDensity(float densityLbFt3) {
  if (!std::isfinite(densityLbFt3) || !(densityLbFt3 > 0)) {
    return Answer<float>(says(refusal::kDensityNotComputable));
  }
  return Answer<float>(densityLbFt3);
}

float mixtureTotalPct(const GasMixture& mixture) {
  float total = 0;
  for (int n = 1; n <= kGasCount; ++n) total += mixture.mixEnteredPercent[static_cast<std::size_t>(n)];
  return total;
}

Answer<float> acceptGasPercent(double typed, const GasMixture& mixture, int gas) {
  if (typed < 0 || typed > 100) return Answer<float>(says(refusal::kPercentRange));
  GasMixture with = mixture;
  with.mixEnteredPercent[static_cast<std::size_t>(gas)] = toSingle(typed);
  if (mixtureTotalPct(with) > kMaxTotalPct) return Answer<float>(says(refusal::kMixtureAbove100));
  return Answer<float>(with.mixEnteredPercent[static_cast<std::size_t>(gas)]);
}

bool mixtureIsComplete(const GasMixture& mixture) {
  return std::fabs(mixtureTotalPct(mixture) - 100.0f) < kConfirmTolerancePct;
}

std::string incompleteMixtureMessage(const GasMixture& mixture) {
  std::string total = usingText(kPercentMask, mixtureTotalPct(mixture));
  total.erase(0, total.find_first_not_of(' '));
  return "MIXTURE TOTAL IS " + total + " %, NOT 100";
}

}  // namespace orifice
