// The one record of the orifice sizing case the user is working on: selections,
// inputs, derived values, the gas-mixture composition and the last results.
//
// Every numeric field is single precision. A value of 0 in densityLbFt3,
// pipeIdIn or boreIn means "not entered yet"; the dialogs test these against 0
// to decide whether a dependent dialog must run again.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "case/sheet_inputs.h"
#include "units/units.h"

namespace orifice {

// What is calculated. Stored as the whole number typed at the option menu; the
// menu keeps a rejected whole number here until a valid one is typed.
// PERSISTED: the numbers are the case file's option column.
struct CalcOption {
  static constexpr int kBoreSize = 1;  // flow and differential known
  static constexpr int kMaxFlow = 2;   // bore and differential known
  static constexpr int kDiffPressure = 3;  // bore and flow known
};

// Calculation method, stored as the whole number typed at the method menu.
// PERSISTED: the numbers are the case file's method column.
struct CalcMethod {
  static constexpr int kSpink = 1;   // Spink universal calculation
  static constexpr int kMiller = 2;  // ISO/ASME after Miller (sizing index Sm)
  static constexpr int kIso5167 = 3; // ISO 5167-2:2003 itself, in double precision; case files only
};

// The enumerations below are stored as their texts, exactly as the screens and
// the calculation sheet show them. kMenu[n - 1] is the text of menu choice n.
//
// PERSISTED: these texts are written to case files and the case log and read
// back from them (docs/case-file.md). Never change or reorder a text; a new
// choice is added at the end of its menu.
struct FluidType {
  static constexpr std::string_view kGas = "GAS";
  static constexpr std::string_view kSteam = "STEAM";
  static constexpr std::string_view kVapor = "VAPOR";
  static constexpr std::string_view kLiquid = "LIQUID";
  static constexpr std::array<std::string_view, 4> kMenu{kGas, kSteam, kVapor, kLiquid};
};

struct FlowUnits {
  static constexpr std::string_view kGpm = "GPM";    // US gallons per minute, liquids only
  static constexpr std::string_view kScfh = "SCFH";  // standard cubic feet per hour
  static constexpr std::string_view kScfd = "SCFD";  // standard cubic feet per day
  static constexpr std::string_view kLbHr = "#/HR";  // pounds per hour; the only unit for steam
  static constexpr std::array<std::string_view, 4> kMenu{kGpm, kScfh, kScfd, kLbHr};
};

struct PlateMaterial {
  static constexpr std::string_view kStainless = "304/316 SS";
  static constexpr std::string_view kCarbonSteel = "CARBON STEEL";
  static constexpr std::string_view kMonel = "MONEL";
  static constexpr std::array<std::string_view, 3> kMenu{kStainless, kCarbonSteel, kMonel};
};

struct TapLocation {
  static constexpr std::string_view kFlange = "FLANGE";
  static constexpr std::string_view kPipeTaps = "PIPE TAPS";  // taps at 2.5 and 8 pipe diameters
  static constexpr std::array<std::string_view, 2> kMenu{kFlange, kPipeTaps};
  // Taps the ISO 5167-2 method also takes (case files only; never on the menu).
  static constexpr std::string_view kCorner = "CORNER";
  static constexpr std::string_view kDAndDOver2 = "D AND D/2";
  static constexpr std::array<std::string_view, 4> kAll{kFlange, kPipeTaps, kCorner, kDAndDOver2};
};

// How the flowing density was obtained. PERSISTED as kDensityBasisTexts (the
// density_basis column); add a basis at the end only. kAga8 (natural gas by
// AGA Report No. 8, DETAIL) and kIf97 (water and steam by IAPWS-IF97) are
// bases of case files only: the density dialog does not offer them.
enum class DensityBasis : std::uint8_t { kTyped, kMwZ, kBaseZ, kSteam, kMixture, kAga8, kIf97 };
inline constexpr std::array<std::string_view, 7> kDensityBasisTexts{"typed", "mw_z", "base_z", "steam",
                                                                    "mixture", "aga8", "if97"};
constexpr std::string_view densityBasisText(DensityBasis basis) {
  return kDensityBasisTexts[static_cast<std::size_t>(basis)];
}

// An input as it was given: the number typed or read and its unit. The seed's
// single-precision field beside it is derived from it (converted in double
// precision to the field's unit, then stored as a typed number is stored).
// Unit::kNone: not given this way (the field was set by the program itself).
struct GivenValue {
  double value = 0;
  Unit unit = Unit::kNone;
  float stored = 0;  // the field's value as the rule stored it from this one (a bore to four decimals)
  bool given() const { return unit != Unit::kNone; }
};

// The given forms of the numeric inputs. Each is trusted only while its
// conversion still gives the field's stored value (see givenOrField).
struct GivenInputs {
  GivenValue pressure, temperature, viscosity, maxFlow, normalFlow, pipeSize, pipeId, bore, maxDiff, density,
      baseDensity;
  Unit flowUnits = Unit::kNone;  // the flow unit chosen, when it is not one of the seed's four
  int pipeSizeDn = 0;            // the size was given as this DN (0: as an NPS)
};

inline constexpr int kGasCount = 24;

// Mixture composition. Arrays are indexed 1 to 24 by gas table row; index 0 is unused.
struct GasMixture {
  std::string mixtureBasis;                      // "WEIGHT", "VOLUME" (persisted), or empty before a basis is chosen
  std::array<float, kGasCount + 1> mixEnteredPercent{};  // percent as typed, in mixtureBasis; 0 = absent
  std::array<float, kGasCount + 1> mixPercent{};         // percent by volume (mole), derived
  std::array<float, kGasCount + 1> mixWeightPercent{};   // percent by weight, derived
};

// The components of AGA-8 DETAIL, in the report's order (methane first,
// argon last; properties/aga8_coefficients.h names them).
inline constexpr int kAga8ComponentCount = 21;

// What a property standard gave at the flowing state, for the density bases
// aga8 and if97, in SI and double precision (the seed's fields beside it hold
// the same values as single-precision inputs). basis kTyped: not used.
struct StandardProperties {
  DensityBasis basis = DensityBasis::kTyped;  // kAga8 or kIf97 when used
  // aga8: the composition as given ("VOLUME" or "WEIGHT"; each percentage
  // stored as the mixture screen stores one) and the mole fractions used.
  std::string mixtureBasis;
  std::array<float, kAga8ComponentCount> enteredPercent{};
  std::array<double, kAga8ComponentCount> moleFraction{};
  double densityKgM3 = 0;          // flowing density
  double compressibilityZ = 0;     // flowing Z
  double molarMassKgKmol = 0;
  double isentropicExponent = 0;   // kappa
  double speedOfSoundMS = 0;
  double viscosityPaS = 0;         // if97: the IAPWS 2008 viscosity at the state
  int if97Region = 0;              // if97: 1, 2 or 3
  // aga8: Z and density at the flow unit's standard conditions (base pressure and temperature).
  double baseZ = 0, baseDensityKgM3 = 0, basePressurePa = 0, baseTemperatureK = 0;
  std::string rangeStatus;             // empty within the standard's normal range, else what is outside
  bool heatRatioFromStandard = false;  // heat_ratio was empty and holds kappa
  bool viscosityFromStandard = false;  // the viscosity was empty and holds the IAPWS 2008 value
  bool used() const { return basis == DensityBasis::kAga8 || basis == DensityBasis::kIf97; }
};

struct SizingCase {
  // Selections.
  int option = 0;  // CalcOption
  int method = 0;  // CalcMethod

  // Fluid and flowing conditions.
  std::string fluidType;   // FluidType text
  std::string fluidName;   // service, as typed
  std::string tagNumber;   // functional tag, as typed
  float temperatureF = 0;  // flowing temperature, deg F
  float pressurePsig = 0;  // upstream pressure, psig
  float viscosityCp = 0;   // viscosity at flowing conditions, centipoise
  float heatRatio = 0;     // specific heat ratio k; never asked for liquids
  float steamSatTempF = 0; // saturation temperature of steam at pressurePsig, deg F, one decimal

  // Flow.
  std::string flowUnits;         // FlowUnits text; unit of maxFlow and normalFlow
  float maxFlow = 0;             // maximum flow, flowUnits
  float normalFlow = 0;          // normal flow, flowUnits
  float massFlowLbHr = 0;        // mass flow at maximum flow, lb/hr, one decimal
  float normalMassFlowLbHr = 0;  // mass flow the Reynolds number is based on, lb/hr

  // Pipe, plate and taps.
  float nominalPipeSizeIn = 0;  // nominal pipe size, inches
  float pipeSchedule = 0;       // schedule number; shown and printed only
  std::string pipeScheduleName; // a named schedule as typed, in capitals ("STD", "40S"); empty for a number
  float pipeIdIn = 0;           // actual pipe internal diameter, inches
  std::string plateMaterial;    // PlateMaterial text
  std::string tapLocation;      // TapLocation text
  float boreIn = 0;             // orifice bore, inches, four decimals
  std::string pipeMaterial;     // PlateMaterial text of the pipe; empty: carbon steel
  std::string upstreamFitting;  // the nearest upstream fitting (ISO 5167-2 table 3 text); empty: not given
  // Uncertainties of the inputs, percent, for the combined flow uncertainty; 0: not given.
  double uPipeIdPct = 0, uBorePct = 0, uDiffPct = 0, uDensityPct = 0;

  // Differential pressure, inches of water column.
  float maxDiffInWc = 0;     // at maximum flow
  float normalDiffInWc = 0;  // at normal flow

  // Density.
  float densityLbFt3 = 0;      // flowing density upstream, lb/ft3
  float molecularWeight = 0;   // average molecular weight
  float baseDensity = 0;       // lb/ft3 at 60 deg F and 14.7 psia
  float compressibilityZ = 0;  // compressibility Z at flowing conditions

  DensityBasis densityBasis = DensityBasis::kTyped;  // how densityLbFt3 was obtained
  GasMixture mixture;

  // Results and correction factors (dimensionless).
  float sizingIndex = 0;      // S (Spink) or Sm (Miller)
  float beta = 0;             // bore over pipe internal diameter, five decimals
  float reynoldsRd = 0;       // pipe Reynolds number, whole
  float thermalFa = 0;        // thermal expansion correction, four decimals
  float expansionY1 = 0;      // expansion factor, four decimals; 1 for liquids
  float reynoldsCorrFc = 0;   // Reynolds number correction (Spink), four decimals
  float dischargeCoeffC = 0;  // discharge coefficient (Miller)

  GivenInputs given;
  SheetInputs sheet;  // the data sheet's own inputs; the calculation reads none of them
  StandardProperties standard;  // the density bases aga8 and if97
};

// Whether a given value still stands for its field: the field still holds
// what was stored from it, and its unit converts to the field's (seedUnit).
// A field changed since (by a dialog that kept no given form, say) no longer
// matches, and the field is the value.
bool givenHolds(const GivenValue& given, float field, Unit seedUnit);
// The input in SI units, in double precision: the given value when it holds,
// else the field.
double givenOrFieldSi(const GivenValue& given, float field, Unit seedUnit);

// The schedule as the review screen and the sheet show it: a named schedule
// as typed, else the number.
inline bool hasNamedSchedule(const SizingCase& c) { return !c.pipeScheduleName.empty(); }
// The unit of the seed's flow fields: flowUnits as a Unit (#/HR until chosen).
Unit seedFlowUnit(const SizingCase& c);

// The schedule as text: the name, or the number's shortest plain form ("80").
std::string scheduleText(const SizingCase& c);
// The pipe table's I.D. for the case's size and schedule, inches; nothing
// when the table has no such pipe.
std::optional<double> scheduleTableIdIn(const SizingCase& c);

// Tests made on the stored texts. Only the listed texts are ever stored, so a
// first-letter test is the same as a test of the enumerator.
inline bool startsWith(std::string_view text, char first) { return !text.empty() && text.front() == first; }
inline bool isLiquid(const SizingCase& c) { return startsWith(c.fluidType, 'L'); }
inline bool isSteam(const SizingCase& c) { return c.fluidType == FluidType::kSteam; }
inline bool isGasOrVapor(const SizingCase& c) {
  return startsWith(c.fluidType, 'G') || startsWith(c.fluidType, 'V');
}
// The property standard's values stand for the case: its basis is still the
// case's (a dialog that computes the density again sets another basis).
inline bool standardInUse(const SizingCase& c) {
  return c.standard.used() && c.standard.basis == c.densityBasis;
}
inline bool isFlangeTaps(const SizingCase& c) { return startsWith(c.tapLocation, 'F'); }
inline bool isPipeTaps(const SizingCase& c) { return startsWith(c.tapLocation, 'P'); }

// The restart: clears exactly these fields; every other field keeps its value
// until the new input sequence overwrites it.
inline void clearForRestart(SizingCase& c) {
  for (float* field : {&c.densityLbFt3, &c.boreIn, &c.maxDiffInWc, &c.nominalPipeSizeIn, &c.maxFlow,
                       &c.normalDiffInWc, &c.normalFlow, &c.beta, &c.heatRatio, &c.pipeIdIn,
                       &c.molecularWeight, &c.baseDensity, &c.compressibilityZ, &c.reynoldsCorrFc,
                       &c.dischargeCoeffC}) {
    *field = 0;
  }
  c.mixture.mixEnteredPercent.fill(0);
  c.mixture.mixtureBasis.clear();
  // No dialog asks for the data sheet's own inputs: those of the case before go.
  c.sheet = SheetInputs{};
}

}  // namespace orifice
