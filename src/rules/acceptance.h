// The acceptance rules of the case's inputs: every bound and refusal that an
// input dialog applies to a value before it is stored. The dialogs and any
// other front end (a case file, a batch run) refuse exactly alike through these
// functions, and show or write the same message.
//
// Each rule takes the value as the user gave it, in double precision (a typed
// line read with leadingNumber, or a number cell of a file), and answers either
// "accepted, and the value to store" or "refused, with the dialog's message".
// Typed values are compared in double precision with bounds held in single
// precision, and stored in single precision.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "case/sizing_case.h"
#include "text/status.h"
#include "units/pipe_schedule.h"

namespace orifice {

// Why a value was refused, as the dialog writes it: a text, optionally the
// plain form of a number with its trailing space, and a closing text.
struct Refusal {
  std::string_view text;
  std::optional<float> number;
  std::string_view tail;

  // The whole message as it stands on the screen, e.g.
  // "VALUE DOES NOT AGREE WITH  6  INCH PIPE".
  std::string message() const;
  // The refusal as the program's status value: kRefused with message().
  Status status() const { return Status::error(StatusCode::kRefused, message()); }
};

// Accepted with the value to store, or refused with the dialog's message:
// the program's one result type (text/status.h) with a Refusal for its error.
template <typename T>
using Answer = Result<T, Refusal>;

// The messages of the dialogs. Persisted: a case file or a batch status quotes
// them after the column name.
namespace refusal {
inline constexpr std::string_view kIllegalValueComma = "ILLEGAL VALUE, REENTER";
inline constexpr std::string_view kIllegalValueDashes = "ILLEGAL VALUE--REENTER";
inline constexpr std::string_view kIllegalValueSpaced = "ILLEGAL VALUE -- REENTER";
inline constexpr std::string_view kChooseFluid = "CHOOSE 1,2,3, OR 4 PLEASE";
inline constexpr std::string_view kIllegalInput = "ILLEGAL INPUT, REENTER";
inline constexpr std::string_view kNonLiquidUnits = "CHOOSE 2, 3, OR 4 FOR NON-LIQUIDS";
inline constexpr std::string_view kLiquidUnits = "CHOOSE 1 OR 4 FOR LIQUIDS";
inline constexpr std::string_view kAboveMaxFlow = "VALUE > THAN MAX FLOW--REENTER";
inline constexpr std::string_view kSteamMinimum = "MINIMUM VALUE IS";
inline constexpr std::string_view kSteamMinimumTail = "--REENTER";
inline constexpr std::string_view kPipeIdDisagrees = "VALUE DOES NOT AGREE WITH ";
inline constexpr std::string_view kPipeIdDisagreesTail = " INCH PIPE";
inline constexpr std::string_view kBoreAbovePipe = "VALUE > 0.75 PIPE I.D.--REENTER";
inline constexpr std::string_view kChoosePlate = "ENTER 1,2, OR 3";
inline constexpr std::string_view kChooseTaps = "ENTER 1 OR 2 PLEASE";
inline constexpr std::string_view kDensityNotComputable = "DENSITY CANNOT BE COMPUTED--CHOOSE AGAIN";
inline constexpr std::string_view kMixtureAbove100 = "MIXTURE TOTAL > 100 PERCENT";
// Messages of inputs that only a file can give; the screens cannot reach them.
inline constexpr std::string_view kSteamUnits = "STEAM FLOW IS ALWAYS #/HR";
inline constexpr std::string_view kPercentRange = "PERCENT MUST BE 0 TO 100";
}  // namespace refusal

// Menu choices: the typed number, floored or rounded as the menu does.
// Fluid type menu: 1 to 4 (in double), then rounded; the stored text.
Answer<std::string_view> acceptFluidTypeChoice(double typed);
// Flow units menu: 1 to 4, rounded, checked against the fluid (GPM for liquids
// only, SCFH and SCFD for non-liquids only). Steam never asks: see flowUnitsFor.
Answer<std::string_view> acceptFlowUnitsChoice(double typed, std::string_view fluidType);
// A flow unit given as its stored text, checked as the menu checks its choice;
// steam takes only "#/HR".
Answer<std::string_view> acceptFlowUnits(std::string_view units, std::string_view fluidType);
Answer<std::string_view> acceptPlateMaterialChoice(double typed);
Answer<std::string_view> acceptTapLocationChoice(double typed);

// Flowing conditions.
// psig; at least -14.7 (single) and a positive absolute pressure.
Answer<float> acceptPressure(double typed);
// deg F; above absolute zero; for steam at least the saturation temperature
// less 0.1 deg F (steamSatTempF as steamSaturationTemp computes it from the pressure).
Answer<float> acceptTemperature(double typed, bool isSteam, float steamSatTempF);
// centipoise; at least 0.002 (single).
Answer<float> acceptViscosity(double typed);
// at least 1.
Answer<float> acceptHeatRatio(double typed);

// Flows, in the case's flow units.
Answer<float> acceptMaxFlow(double typed);
// Not above the maximum flow. The typed value is compared after it is stored
// in single precision, so a normal flow typed as the maximum flow was is accepted.
Answer<float> acceptNormalFlow(double typed, float maxFlow);

// Pipe and device.
// Inches; above 0 and small enough that its diameter bounds stay finite.
Answer<float> acceptPipeSize(double typed);
Answer<float> acceptPipeSchedule(double typed);
// Inches; within 0.8 to 1.2 times the nominal size, unless it is the I.D. of
// the schedule table for the size and schedule given (scheduleIdIn), to
// within 1 %, which is accepted as it is.
Answer<float> acceptPipeId(double typed, float nominalPipeSizeIn, std::optional<double> scheduleIdIn = std::nullopt);
bool isScheduleId(double pipeIdIn, double scheduleIdIn);
// Inches, stored to four decimals; above 0 and not above 0.75 times the pipe I.D.
Answer<float> acceptBore(double typed, float pipeIdIn);
// The bore of the ISO 5167-2 method, which holds it to the standard's limits
// only (a beta above 0.75 is computed and marked): inches, above 0, stored to
// four decimals as acceptBore stores it; one that rounds to 0 there is refused.
Answer<float> acceptIsoBore(double typed);
// Inches of water.
Answer<float> acceptMaxDiff(double typed);

// Density.
// lb/ft3 typed directly: above 0 and above the smallest single-precision value.
Answer<float> acceptTypedDensity(double typed);
// Average molecular weight, at least 2; the base density follows from it.
struct MolecularWeightValues {
  float molecularWeight;
  float baseDensity;  // lb/ft3 at 60 deg F and 14.7 psia
};
Answer<MolecularWeightValues> acceptMolecularWeight(double typed);
// Base density in lb/ft3 at 60 deg F and 14.7 psia, at least 0.005; the molecular weight follows from it.
Answer<MolecularWeightValues> acceptBaseDensity(double typed);
// Compressibility Z at flowing conditions, 0.1 to 4 (single).
Answer<float> acceptCompressibility(double typed);
// A computed density the program can use: positive (0 means "not entered") and finite.
Answer<float> acceptComputedDensity(float densityLbFt3);

// Mixture.
// A gas's percentage, 0 to 100, and the mixture total with it not above 100
// (with the screen's allowance of 0.0004). mixture holds the other percentages.
Answer<float> acceptGasPercent(double typed, const GasMixture& mixture, int gas);
// The total of the typed percentages, as the screen adds them.
float mixtureTotalPct(const GasMixture& mixture);
// The screen confirms a mixture only when its total is within 0.0001 of 100.
bool mixtureIsComplete(const GasMixture& mixture);
// The message for a mixture that is not complete, e.g. "MIXTURE TOTAL IS 90.0000 %, NOT 100".
std::string incompleteMixtureMessage(const GasMixture& mixture);

}  // namespace orifice
