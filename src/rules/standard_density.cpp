/*
 * Fills a case's density and related properties from a standard: AGA-8 for a gas mixture, IF97 for
 * water and steam. Both routes take the flowing pressure and temperature already in the case, keep
 * the double-precision SI results in c.standard, and then store single-precision copies in the
 * case's own fields, with density, heat ratio and viscosity passing the acceptance rules for typed
 * values. The flags that say whether heat ratio and viscosity come from the standard must be set
 * beforehand. A refusal returns at once and undoes nothing, so c.standard may be partly filled.
 */
#include "rules/standard_density.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>

#include "calc/rounding.h"
#include "properties/aga8.h"
#include "properties/if97.h"
#include "properties/viscosity.h"
#include "rules/acceptance.h"
#include "rules/mixture_cell.h"
#include "text/ascii.h"
#include "text/echo.h"
#include "text/number_cell.h"
#include "text/numbers.h"

namespace orifice {
namespace {

static_assert(kAga8ComponentCount == aga8::kComponentCount, "the case holds every AGA-8 component");
// Component i sits in row i + 1 of a GasMixture, and mixtureTotalPct adds rows 1 to kGasCount
// only. A longer AGA-8 table would have components outside that total.
static_assert(kAga8ComponentCount <= kGasCount, "the mixture screen's rules check the percentages");

// The spelling stored in the case comes from here, so a cell reading "volume" still equals
// "VOLUME" when applyAga8 compares it.
constexpr std::array<std::string_view, 2> kMixtureBases{"WEIGHT", "VOLUME"};

// The molar mass of water of the IAPWS releases, kg/kmol.
constexpr double kWaterMolarMassKgKmol = 18.015268;
constexpr double kWaterGasConstantJKgK = 1000 * if97::kGasConstantKjKgK;

// The dialog's allowance: a steam temperature this far below saturation is taken as saturated.
constexpr double kSaturationAllowanceF = 0.1;

FileStatus refusedIn(std::string_view column, FileCode code, std::string text) {
  return FileStatus::error(code, column, std::move(text));
}

// The density as a typed one is stored (single precision, the typed-density rule).
bool storeDensity(SizingCase& c, double densityKgM3) {
  // The rule and the field are in lb/ft3, the standards' results in kg/m3. The given value below
  // keeps the kg/m3 figure unrounded beside the stored single.
  const Answer<float> stored = acceptTypedDensity(fromSi(densityKgM3, Unit::kLbFt3));
  if (!stored.isOk()) return false;
  c.densityLbFt3 = stored.value();
  c.given.density = GivenValue{densityKgM3, Unit::kKgM3, c.densityLbFt3};
  return true;
}

// kappa into an empty heat ratio, through the heat ratio's rule.
bool storeHeatRatio(SizingCase& c) {
  // Nothing to store counts as success, and the heat ratio already in the case stays.
  if (!c.standard.heatRatioFromStandard) return true;
  const Answer<float> stored = acceptHeatRatio(c.standard.isentropicExponent);
  if (!stored.isOk()) return false;
  c.heatRatio = stored.value();
  return true;
}

}  // namespace

std::optional<DensityBasis> standardBasisNamed(std::string_view basisCell) {
  const std::string_view text = trimBlanks(basisCell);
  for (const DensityBasis basis : {DensityBasis::kAga8, DensityBasis::kIf97}) {
    if (equalsIgnoringCase(text, densityBasisText(basis))) return basis;
  }
  return std::nullopt;
}

// Must agree with the apply functions: applyAga8 offers kappa for every case, applyIf97 for steam
// only.
bool basisFillsHeatRatio(DensityBasis basis, const SizingCase& c) {
  return basis == DensityBasis::kAga8 || (basis == DensityBasis::kIf97 && isSteam(c));
}
bool basisFillsViscosity(DensityBasis basis) { return basis == DensityBasis::kIf97; }

// Works on a local mixture and copies it out at the end, so enteredPercent is untouched when the
// cell is refused.
FileStatus readAga8MixtureCell(std::string_view cell, std::array<float, kAga8ComponentCount>& enteredPercent,
                               char decimalMark) {
  // The percentages go through the mixture screen's rules in a mixture of the
  // screen's kind, component i at row i + 1 (only the sums of the rows matter).
  GasMixture checked;
  std::array<bool, kAga8ComponentCount> given{};
  bool any = false;
  const Status read = readMixtureItems(
      cell, decimalMark, any,
      [&](std::string_view name) -> Result<std::size_t> {
        const int component = aga8::componentIndex(name);
        // Index 0 is a real component here, so unlike in the gas table's reader the unknown name
        // is the negative one.
        if (component < 0) {
          return refusedIn("mixture", FileCode::kBadEnumeration, echoText(name) + " IS NOT A COMPONENT OF AGA-8");
        }
        const auto index = static_cast<std::size_t>(component);
        if (given[index]) {
          return refusedIn("mixture", FileCode::kRefused,
                           std::string(aga8::kAga8Components[index].name) + " GIVEN TWICE");
        }
        return index;
      },
      [&](std::size_t index, double typed) -> Status {
        // The rule takes the row number, not the component index, hence the + 1.
        const Answer<float> percent = acceptGasPercent(typed, checked, static_cast<int>(index) + 1);
        if (!percent.isOk()) return refusedIn("mixture", FileCode::kRefused, percent.error().message());
        checked.mixEnteredPercent[index + 1] = percent.value();
        given[index] = true;
        return Status::ok();
      });
  if (!read.isOk()) return read;
  if (!any) return refusedIn("mixture", FileCode::kRequired, "REQUIRED FOR AGA8");
  if (!mixtureIsComplete(checked)) return refusedIn("mixture", FileCode::kRefused, incompleteMixtureMessage(checked));
  for (std::size_t i = 0; i < enteredPercent.size(); ++i) enteredPercent[i] = checked.mixEnteredPercent[i + 1];
  return FileStatus::ok();
}

std::string aga8MixtureCellText(const StandardProperties& standard, char decimalMark) {
  return mixtureText(standard.enteredPercent, [](std::size_t i) { return aga8::kAga8Components[i].name; },
                     decimalMark);
}

// Normal units refer to 0 deg C and standard metric units to 15 deg C, both at 101325 Pa. Every
// other unit, mass flow included, falls to 60 deg F and 14.696 psia, where (60 + 459.67) / 1.8 is
// about 288.706 K.
StandardConditions standardConditionsOf(Unit flowUnit) {
  constexpr double kScfPressurePa = 14.696 * factors::kPaPerPsi;
  constexpr double kScfTemperatureK = (60 + 459.67) / 1.8;
  switch (flowUnit) {
    case Unit::kNm3H: return {101325, 273.15};
    case Unit::kSm3H: case Unit::kSm3D: return {101325, 288.15};
    default: return {kScfPressurePa, kScfTemperatureK};
  }
}

FileStatus applyAga8(SizingCase& c, std::string_view mixtureBasisCell, std::string_view mixtureCell,
                     char decimalMark, const StandardColumnNames& names) {
  StandardProperties& s = c.standard;
  s.basis = DensityBasis::kAga8;
  const std::string_view basisText = trimBlanks(mixtureBasisCell);
  if (basisText.empty()) return refusedIn(names.mixtureBasis, FileCode::kRequired, "REQUIRED FOR AGA8");
  const auto basis = std::find_if(kMixtureBases.begin(), kMixtureBases.end(),
                                  [&](std::string_view b) { return equalsIgnoringCase(b, basisText); });
  if (basis == kMixtureBases.end()) {
    return refusedIn(names.mixtureBasis, FileCode::kBadEnumeration, echoText(basisText) + " IS NOT WEIGHT OR VOLUME");
  }
  s.mixtureBasis = *basis;
  if (FileStatus read = readAga8MixtureCell(mixtureCell, s.enteredPercent, decimalMark); !read.isOk()) {
    // The reader names its own column "mixture"; the code and text are kept and the caller's
    // column name is put in.
    return FileStatus::error(read.code(), names.mixture, read.text());
  }
  // Mole fractions: by volume as given; by weight through the report's molar masses.
  aga8::Composition amounts{};
  for (std::size_t i = 0; i < amounts.size(); ++i) {
    const double percent = static_cast<double>(s.enteredPercent[i]);
    // Weight percent over molar mass is proportional to moles. Two components at 50 % each with
    // molar masses 16 and 28 give 3.125 and 1.786, which normalise to mole fractions of about
    // 0.636 and 0.364.
    amounts[i] = s.mixtureBasis == "VOLUME" ? percent : percent / aga8::kAga8Components[i].molarMass;
  }
  const aga8::CompositionResult composition = aga8::normalised(amounts);
  if (!composition.status.isOk()) {
    return refusedIn(names.mixture, FileCode::kRefused, composition.status.message());
  }
  s.moleFraction = composition.x;
  const double pressurePa = givenOrFieldSi(c.given.pressure, c.pressurePsig, Unit::kPsig);
  const double temperatureK = givenOrFieldSi(c.given.temperature, c.temperatureF, Unit::kDegF);
  const aga8::Result flowing = aga8::atPressureTemperature(composition.x, pressurePa, temperatureK);
  if (!flowing.status.isUsable()) return refusedIn(names.densityBasis, FileCode::kRefused, flowing.status.message());
  // A usable result may still carry a warning, which is kept as text. Otherwise the text is
  // emptied, so that no warning from an earlier calculation remains.
  s.rangeStatus = flowing.status.isWarning() ? flowing.status.message() : std::string();
  s.densityKgM3 = flowing.state.densityKgM3;
  s.compressibilityZ = flowing.state.z;
  s.molarMassKgKmol = flowing.state.molarMassGMol;
  s.isentropicExponent = flowing.state.isentropicExponent;
  s.speedOfSoundMS = flowing.state.speedOfSoundMS;
  const aga8::Mixture mixture = aga8::mixture(composition.x);
  // The reference conditions follow the flow unit, the given one before the one derived from the
  // case's own field.
  const Unit flowUnit = c.given.flowUnits != Unit::kNone ? c.given.flowUnits : seedFlowUnit(c);
  const StandardConditions base = standardConditionsOf(flowUnit);
  const aga8::Base atBase = aga8::baseConditions(mixture, base.pressurePa, base.temperatureK);
  // The base density of the seed's field, at 60 deg F and 14.696 psia.
  const StandardConditions scf = standardConditionsOf(Unit::kScfh);
  const aga8::Base atScf = aga8::baseConditions(mixture, scf.pressurePa, scf.temperatureK);
  if (!atBase.status.isOk() || !atScf.status.isOk()) {
    return refusedIn(names.densityBasis, FileCode::kRefused, atBase.status.isOk() ? atScf.status.message() : atBase.status.message());
  }
  s.baseZ = atBase.z;
  s.baseDensityKgM3 = atBase.densityKgM3;
  s.basePressurePa = base.pressurePa;
  s.baseTemperatureK = base.temperatureK;
  // Up to here only c.standard has been written, so any refusal above leaves the case's density,
  // compressibility, molecular weight and base density as they were.
  if (!storeDensity(c, s.densityKgM3)) {
    return refusedIn(names.densityBasis, FileCode::kRefused, std::string(refusal::kDensityNotComputable));
  }
  c.compressibilityZ = toSingle(s.compressibilityZ);
  c.molecularWeight = toSingle(s.molarMassKgKmol);
  // Stays on the 60 deg F base whatever the flow unit. With Nm3/h, s.baseDensityKgM3 is taken at
  // 273.15 K and this field at 288.706 K, so the two are not interchangeable.
  c.baseDensity = toSingle(fromSi(atScf.densityKgM3, Unit::kLbFt3));
  if (!storeHeatRatio(c)) return refusedIn(names.heatRatio, FileCode::kRefused, std::string(refusal::kIllegalValueComma));
  return FileStatus::ok();
}

FileStatus applyIf97(SizingCase& c, Unit temperatureUnit, const StandardColumnNames& names) {
  StandardProperties& s = c.standard;
  s.basis = DensityBasis::kIf97;
  const double pressurePa = givenOrFieldSi(c.given.pressure, c.pressurePsig, Unit::kPsig);
  const double temperatureK = givenOrFieldSi(c.given.temperature, c.temperatureF, Unit::kDegF);
  const bool steam = isSteam(c);
  const double pressureMpa = pressurePa / 1e6;
  // Only the limit quoted in a refusal uses this unit; the comparisons below are in deg F, the
  // unit of the allowance.
  const Unit shownUnit = temperatureUnit == Unit::kNone ? Unit::kDegF : temperatureUnit;
  // A saturation temperature exists only from the pressure at the formula's lowest temperature up
  // to the critical pressure. Outside that range the check is skipped and steamSatTempF keeps its
  // earlier value.
  if (pressureMpa > 0 && pressureMpa <= if97::kCriticalPressureMpa &&
      pressureMpa >= if97::saturationPressureMpa(if97::kTemperatureLowK)) {
    const double saturationK = if97::saturationTemperatureK(pressureMpa);
    const double saturationF = fromSi(saturationK, Unit::kDegF);
    const double temperatureF = fromSi(temperatureK, Unit::kDegF);
    if (steam) c.steamSatTempF = roundDecimals(toSingle(saturationF), 1);
    // One decimal, as the steam dialog shows its saturation temperature.
    const float shown = roundDecimals(toSingle(fromSi(saturationK, shownUnit)), 1);
    // Compared with the unrounded saturation temperature, not the one-decimal figure shown. With
    // saturation at 300 deg F, steam at 299.95 passes and at 299.8 is refused; the liquid check
    // below mirrors it, passing 300.05 and refusing 300.2.
    if (steam && temperatureF < saturationF - kSaturationAllowanceF) {
      return refusedIn(names.temperature, FileCode::kRefused,
                       Refusal{refusal::kSteamMinimum, shown, refusal::kSteamMinimumTail}.message());
    }
    if (!steam && temperatureF > saturationF + kSaturationAllowanceF) {
      return refusedIn(names.temperature, FileCode::kRefused,
                       Refusal{"MAXIMUM VALUE IS", shown, refusal::kSteamMinimumTail}.message());
    }
  }
  // The phase follows the fluid, not the temperature: within the allowance steam may lie just
  // below saturation, or liquid just above, and must still be computed as what it is.
  const if97::Phase phase = steam ? if97::Phase::kVapour : if97::Phase::kLiquid;
  const if97::Result r = if97::atPressureTemperature(pressurePa, temperatureK, phase);
  if (!r.status.isOk()) return refusedIn(names.densityBasis, FileCode::kRefused, r.status.message());
  s.densityKgM3 = r.state.densityKgM3;
  // Z = p / (rho R T), with R in J/(kg K) to match pascals: 1e6 Pa, 4.5 kg/m3 and 500 K give about
  // 0.963.
  s.compressibilityZ = pressurePa / (r.state.densityKgM3 * kWaterGasConstantJKgK * temperatureK);
  s.molarMassKgKmol = kWaterMolarMassKgKmol;
  s.isentropicExponent = r.state.isentropicExponent;
  s.speedOfSoundMS = r.state.speedOfSoundMS;
  s.if97Region = static_cast<int>(r.state.region);
  // Needs the density just computed. It is recorded for every case, but reaches the case's own
  // field only under viscosityFromStandard.
  s.viscosityPaS = iapws2008::viscosityPaS(r.state.densityKgM3, temperatureK);
  s.rangeStatus.clear();
  if (!storeDensity(c, s.densityKgM3)) {
    return refusedIn(names.densityBasis, FileCode::kRefused, std::string(refusal::kDensityNotComputable));
  }
  c.compressibilityZ = toSingle(s.compressibilityZ);
  c.molecularWeight = toSingle(s.molarMassKgKmol);
  // This route computes no base density, so a value left by an earlier basis is cleared.
  c.baseDensity = 0;
  if (s.viscosityFromStandard) {
    // The rule expects centipoise: 0.000012 Pa s becomes 0.012 cP, above the minimum of 0.002. A
    // refusal here comes after the density has been stored.
    const Answer<float> stored = acceptViscosity(fromSi(s.viscosityPaS, Unit::kCp));
    if (!stored.isOk()) return refusedIn(names.viscosity, FileCode::kRefused, stored.error().message());
    c.viscosityCp = stored.value();
    // As given in the file the row is written to: the shortest text of the stored value.
    c.given.viscosity = GivenValue{std::strtod(shortestPlainText(c.viscosityCp).c_str(), nullptr), Unit::kCp,
                                   c.viscosityCp};
  }
  // Liquid water keeps the heat ratio it had, the same condition as in basisFillsHeatRatio.
  if (steam && !storeHeatRatio(c)) {
    return refusedIn(names.heatRatio, FileCode::kRefused, std::string(refusal::kIllegalValueComma));
  }
  return FileStatus::ok();
}

}  // namespace orifice
