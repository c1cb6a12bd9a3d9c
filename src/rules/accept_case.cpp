#include "rules/accept_case.h"
#include "rules/accept_sheet_inputs.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>

#include "calc/iso5167_sheet.h"
#include "calc/steam.h"
#include "gas/flowing_density.h"
#include "gas/mixture.h"
#include "rules/acceptance.h"
#include "rules/mixture_cell.h"
#include "rules/standard_density.h"
#include "text/ascii.h"
#include "text/echo.h"
#include "text/number_cell.h"
#include "text/numbers.h"
#include "text/utf8.h"
#include "units/pipe_schedule.h"

namespace orifice {
namespace {

// "GAS, STEAM, VAPOR OR LIQUID"
template <std::size_t N>
std::string choices(const std::array<std::string_view, N>& texts) {
  std::string list;
  for (std::size_t i = 0; i < N; ++i) {
    if (i > 0) list += i + 1 == N ? " OR " : ", ";
    list += asciiUpperCase(texts[i]);
  }
  return list;
}


// A flow of a file that is not above 0: "max_flow: MUST BE > 0".
constexpr std::string_view kFlowNotPositive = "MUST BE > 0";

constexpr std::array<std::string_view, 2> kMixtureBases{"WEIGHT", "VOLUME"};
constexpr std::array<std::string_view, 3> kOptionWords{"bore", "flow", "differential"};
constexpr std::array<std::string_view, 3> kOptionNumbers{"1", "2", "3"};
// PERSISTED: the method column's words.
constexpr std::array<std::string_view, 3> kMethodWords{"spink", "miller", "iso5167"};
constexpr std::array<std::string_view, 3> kMethodAliases{"1", "2", "ISO 5167-2"};
constexpr std::array<std::string_view, 3> kMethodNumbers{"1", "2", "3"};
// The taps of a file: the menu's two and the two only the ISO 5167-2 method takes.
constexpr std::array<std::string_view, 4> kTapAliases{"FLANGE TAPS", "PIPE", "CORNER TAPS", "D-D/2"};

// A chosen flow unit as the seed's methods take it: the seed's own four, or
// the seed unit of its kind (mass to #/HR, standard volume per hour to SCFH,
// per day to SCFD, liquid volume to GPM).
Unit seedUnitOfKind(Unit chosen) {
  switch (chosen) {
    case Unit::kGpm: case Unit::kScfh: case Unit::kScfd: case Unit::kLbHr: return chosen;
    case Unit::kKgH: case Unit::kKgS: case Unit::kTH: return Unit::kLbHr;
    case Unit::kNm3H: case Unit::kSm3H: case Unit::kMscfh: case Unit::kMmscfh: return Unit::kScfh;
    case Unit::kSm3D: case Unit::kMscfd: case Unit::kMmscfd: return Unit::kScfd;
    case Unit::kM3H: case Unit::kLMin: return Unit::kGpm;
    default: break;
  }
  // A flow unit of the table not named above: the seed unit of its kind, by the hour.
  switch (unitRow(chosen).flowKind) {
    case FlowKind::kMass: return Unit::kLbHr;
    case FlowKind::kStandardVolume: return Unit::kScfh;
    case FlowKind::kLiquidVolume: return Unit::kGpm;
    case FlowKind::kNone: break;
  }
  return Unit::kNone;
}

// The flow kinds a fluid takes: a liquid by liquid volume or mass, a gas or
// vapor by standard volume or mass, steam by mass.
bool fluidTakes(std::string_view fluidType, FlowKind kind) {
  if (kind == FlowKind::kMass) return true;
  if (fluidType == FluidType::kLiquid) return kind == FlowKind::kLiquidVolume;
  if (fluidType == FluidType::kSteam) return false;
  return kind == FlowKind::kStandardVolume;
}

// The flow units of the table a file may name, liquid volumes first, then
// standard volumes, then masses: "GPM, M3/H, L/MIN, SCFH, ..., T/H". With a
// fluid type, only those that fluid takes.
std::string flowUnitList(std::string_view fluidType = {}) {
  std::string list;
  for (const FlowKind kind : {FlowKind::kLiquidVolume, FlowKind::kStandardVolume, FlowKind::kMass}) {
    if (!fluidType.empty() && !fluidTakes(fluidType, kind)) continue;
    for (const UnitRow& row : unitTable()) {
      if (row.quantity != Quantity::kFlow || row.flowKind != kind) continue;
      if (!list.empty()) list += ", ";
      list += row.name;
    }
  }
  return list;
}

// "NM3/H IS A GAS FLOW UNIT; A LIQUID TAKES GPM, ...": a flow unit of a kind the fluid does not take.
std::string wrongFlowKind(Unit unit, std::string_view fluidType) {
  const std::string_view kindWord = unitRow(unit).flowKind == FlowKind::kLiquidVolume ? "LIQUID" : "GAS";
  const std::string fluid = fluidType == FluidType::kSteam ? std::string("STEAM") : "A " + std::string(fluidType);
  return std::string(unitRow(unit).name) + " IS A " + std::string(kindWord) + " FLOW UNIT; " + fluid + " TAKES " +
         flowUnitList(fluidType);
}

// The checks of one case, in dialog order; each returns false with status set.
class CaseAcceptance {
 public:
  CaseAcceptance(const CaseDraft& draft, SizingCase& c) : draft_(draft), c_(c) {}

  FileStatus status;

  bool accept() {
    return selections() && fluidAndConditions() && flows() && pipeAndPlate() && density() && isoInputs();
  }

 private:
  const DraftInput& in(CaseField field) const { return draft_[field]; }
  std::string_view cell(CaseField field) const { return in(field).text; }
  std::string_view nameOf(CaseField field) const {
    const std::string_view given = in(field).name;
    return given.empty() ? kCaseFieldNames[static_cast<std::size_t>(field)] : given;
  }

  bool fail(CaseField field, FileCode code, std::string text) {
    status = FileStatus::error(code, nameOf(field), std::move(text));
    return false;
  }
  bool required(CaseField field, std::string_view forWhat = {}) {
    return fail(field, FileCode::kRequired, forWhat.empty() ? "REQUIRED" : "REQUIRED FOR " + std::string(forWhat));
  }

  // An enumeration: the index of its text among texts (and aliases), or a refusal.
  template <std::size_t N>
  bool enumeration(CaseField field, const std::array<std::string_view, N>& texts, std::size_t& index,
                   const std::array<std::string_view, N>* aliases = nullptr,
                   const std::array<std::string_view, N>* moreAliases = nullptr) {
    const std::string_view text = trimBlanks(cell(field));
    if (text.empty()) return required(field);
    for (std::size_t i = 0; i < N; ++i) {
      if (equalsIgnoringCase(text, texts[i]) || (aliases && equalsIgnoringCase(text, (*aliases)[i])) ||
          (moreAliases && equalsIgnoringCase(text, (*moreAliases)[i]))) {
        index = i;
        return true;
      }
    }
    return fail(field, FileCode::kBadEnumeration, echoText(text) + " IS NOT " + choices(texts));
  }

  // A number: false when empty (required says why) or not a number.
  bool number(CaseField field, double& typed, std::string_view forWhat = {}) {
    switch (readNumberCell(cell(field), typed, draft_.decimalMark)) {
      case NumberCell::kNumber: return true;
      case NumberCell::kEmpty: return required(field, forWhat);
      case NumberCell::kNotANumber: break;
    }
    return fail(field, FileCode::kNotANumber, "NOT A NUMBER: " + echoText(trimBlanks(cell(field))));
  }

  // The unit a number was given in: its own, or for the flows the flow unit chosen.
  Unit unitOf(CaseField field) const {
    if ((field == CaseField::kMaxFlow || field == CaseField::kNormalFlow) && c_.given.flowUnits != Unit::kNone) {
      return c_.given.flowUnits;
    }
    return in(field).unit;
  }
  // The typed number in its unit, converted in double precision to seedUnit.
  double inSeedUnit(CaseField field, double typed, Unit seedUnit) const {
    const Unit unit = unitOf(field);
    if (unit == Unit::kNone || unit == seedUnit || !convertible(unit, seedUnit)) return typed;
    return convertUnits(typed, unit, seedUnit);
  }
  void keepGiven(CaseField field, GivenValue* given, double typed, Unit seedUnit, float stored) const {
    if (!given) return;
    const Unit unit = unitOf(field);
    *given = GivenValue{typed, unit == Unit::kNone || !convertible(unit, seedUnit) ? seedUnit : unit, stored};
  }

  // A number through its dialog's rule, stored in field; given keeps it as given.
  template <typename Rule>
  bool input(CaseField field, float& stored, Rule rule, std::string_view forWhat = {}, GivenValue* given = nullptr,
             Unit seedUnit = Unit::kNone) {
    double typed = 0;
    if (!number(field, typed, forWhat)) return false;
    const Answer<float> answer = rule(inSeedUnit(field, typed, seedUnit));
    if (!answer.isOk()) return fail(field, FileCode::kRefused, refusalText(field, answer.error(), seedUnit));
    stored = answer.value();
    keepGiven(field, given, typed, seedUnit, stored);
    return true;
  }

  // A dialog's refusal in file words: a value it quotes in the unit of the
  // column it came from (the steam saturation temperature in temperature_c
  // in deg C; the nominal size of a pipe given as a DN as that DN).
  std::string refusalText(CaseField field, const Refusal& refusal, Unit seedUnit) const {
    if (!refusal.number) return refusal.message();
    if (field == CaseField::kPipeId && c_.given.pipeSizeDn > 0) {
      return std::string(refusal::kPipeIdDisagrees) + "DN " + std::to_string(c_.given.pipeSizeDn) + " PIPE";
    }
    const Unit unit = unitOf(field);
    if (field != CaseField::kTemperature || unit == Unit::kNone || unit == seedUnit || !convertible(seedUnit, unit)) {
      return refusal.message();
    }
    Refusal quoted = refusal;
    quoted.number = toSingle(convertUnits(static_cast<double>(*refusal.number), seedUnit, unit));
    return quoted.message();
  }

  bool molecularWeightValues(CaseField field, const Answer<MolecularWeightValues>& answer) {
    if (!answer.isOk()) return fail(field, FileCode::kRefused, answer.error().message());
    c_.molecularWeight = answer.value().molecularWeight;
    c_.baseDensity = answer.value().baseDensity;
    return true;
  }

  bool text(CaseField field, std::string& stored) {
    const std::string_view value = cell(field);
    if (const Status checked = textCellStatus(value); !checked.isOk()) return fail(field, checked.code(), checked.text());
    stored = value;
    return true;
  }

  bool selections();
  bool fluidAndConditions();
  bool flows();
  bool pipeAndPlate();
  bool pipeSize();
  bool pipeId();
  bool taps();
  bool density();
  bool densityByGasLaw(DensityBasis basis);
  bool computedDensity(float densityLbFt3) {
    const Answer<float> usable = acceptComputedDensity(densityLbFt3);
    if (!usable.isOk()) return fail(CaseField::kDensity, FileCode::kRefused, usable.error().message());
    c_.densityLbFt3 = usable.value();
    return true;
  }
  bool isoInputs();
  bool percent(CaseField field, double& stored);
  std::string_view optionName() const {
    static constexpr std::array<std::string_view, 3> kNames{"OPTION 1", "OPTION 2", "OPTION 3"};
    return c_.option >= 1 && c_.option <= 3 ? kNames[static_cast<std::size_t>(c_.option - 1)] : std::string_view();
  }

  const CaseDraft& draft_;
  SizingCase& c_;
};

bool CaseAcceptance::selections() {
  std::size_t index = 0;
  if (!enumeration(CaseField::kOption, kOptionNumbers, index, &kOptionWords)) return false;
  c_.option = static_cast<int>(index) + 1;
  if (!enumeration(CaseField::kMethod, kMethodNumbers, index, &kMethodWords, &kMethodAliases)) return false;
  c_.method = static_cast<int>(index) + 1;
  return true;
}

bool CaseAcceptance::fluidAndConditions() {
  std::size_t index = 0;
  if (!enumeration(CaseField::kFluid, FluidType::kMenu, index)) return false;
  c_.fluidType = FluidType::kMenu[index];
  if (!text(CaseField::kFluidName, c_.fluidName) || !text(CaseField::kTag, c_.tagNumber)) return false;
  if (!input(CaseField::kPressure, c_.pressurePsig, acceptPressure, {}, &c_.given.pressure, Unit::kPsig)) return false;
  if (isSteam(c_)) steamSaturationTemp(c_);
  // The bases of the property standards fill an empty viscosity or heat ratio,
  // and if97 checks steam against its own saturation line (applyIf97).
  const std::optional<DensityBasis> standard = standardBasisNamed(cell(CaseField::kDensityBasis));
  const bool steam = isSteam(c_) && standard != DensityBasis::kIf97;
  const float saturation = c_.steamSatTempF;
  if (!input(CaseField::kTemperature, c_.temperatureF,
             [&](double typed) { return acceptTemperature(typed, steam, saturation); }, {}, &c_.given.temperature,
             Unit::kDegF)) {
    return false;
  }
  c_.standard.viscosityFromStandard =
      standard && basisFillsViscosity(*standard) && trimBlanks(cell(CaseField::kViscosity)).empty();
  c_.standard.heatRatioFromStandard =
      standard && basisFillsHeatRatio(*standard, c_) && trimBlanks(cell(CaseField::kHeatRatio)).empty();
  if (!c_.standard.viscosityFromStandard &&
      !input(CaseField::kViscosity, c_.viscosityCp, acceptViscosity, {}, &c_.given.viscosity, Unit::kCp)) {
    return false;
  }
  if (!isLiquid(c_) && !c_.standard.heatRatioFromStandard &&
      !input(CaseField::kHeatRatio, c_.heatRatio, acceptHeatRatio, c_.fluidType)) {
    return false;
  }
  return true;
}

bool CaseAcceptance::flows() {
  const std::string_view units = trimBlanks(cell(CaseField::kFlowUnits));
  Unit chosen = Unit::kLbHr;
  if (!units.empty() || !isSteam(c_)) {
    if (units.empty()) return required(CaseField::kFlowUnits);
    const std::optional<Unit> named = flowUnitNamed(units);
    if (!named) {
      return fail(CaseField::kFlowUnits, FileCode::kBadEnumeration,
                  echoText(units) + " IS NOT A FLOW UNIT (" + flowUnitList() + ")");
    }
    chosen = *named;
    if (!fluidTakes(c_.fluidType, unitRow(chosen).flowKind)) {
      return fail(CaseField::kFlowUnits, FileCode::kRefused, wrongFlowKind(chosen, c_.fluidType));
    }
    // Steam flows by mass in any mass unit; the seed's checks decide the rest.
    // The seed's units are named in the units table as the record stores them.
    const std::string_view seedText = unitRow(seedUnitOfKind(chosen)).name;
    const Answer<std::string_view> accepted = acceptFlowUnits(seedText, c_.fluidType);
    if (!accepted.isOk()) {
      return fail(CaseField::kFlowUnits, FileCode::kRefused, accepted.error().message());
    }
    c_.flowUnits = accepted.value();
  } else {
    c_.flowUnits = FlowUnits::kLbHr;
  }
  const Unit seedUnit = seedUnitOfKind(chosen);
  if (chosen != seedUnit) c_.given.flowUnits = chosen;
  if (c_.option == CalcOption::kMaxFlow) return true;  // both flows are results
  if (!input(CaseField::kMaxFlow, c_.maxFlow, acceptMaxFlow, optionName(), &c_.given.maxFlow, seedUnit)) return false;
  // A flow that is not above 0 is no flow to size for; a file names it here,
  // before the normal flow is compared with it.
  if (!(c_.maxFlow > 0.0f)) return fail(CaseField::kMaxFlow, FileCode::kRefused, std::string(kFlowNotPositive));
  if (c_.option != CalcOption::kBoreSize) {
    c_.normalFlow = c_.maxFlow;
    c_.given.normalFlow = c_.given.maxFlow;
    return true;
  }
  // The ISO 5167-2 method sizes at the maximum flow; it takes the normal flow when given.
  if (c_.method == CalcMethod::kIso5167 && trimBlanks(cell(CaseField::kNormalFlow)).empty()) {
    c_.normalFlow = 0;
    return true;
  }
  const float maxFlow = c_.maxFlow;
  if (!input(CaseField::kNormalFlow, c_.normalFlow, [&](double typed) { return acceptNormalFlow(typed, maxFlow); },
             optionName(), &c_.given.normalFlow, seedUnit)) {
    return false;
  }
  if (!(c_.normalFlow > 0.0f)) return fail(CaseField::kNormalFlow, FileCode::kRefused, std::string(kFlowNotPositive));
  return true;
}

bool CaseAcceptance::pipeSize() {
  if (!in(CaseField::kPipeSize).dn) {
    return input(CaseField::kPipeSize, c_.nominalPipeSizeIn, acceptPipeSize, {}, &c_.given.pipeSize, Unit::kInch);
  }
  double dn = 0;
  if (!number(CaseField::kPipeSize, dn)) return false;
  const std::optional<double> nps = npsOfDn(dn);
  if (!nps) return fail(CaseField::kPipeSize, FileCode::kRefused, "DN " + echoText(trimBlanks(cell(CaseField::kPipeSize))) + " IS NOT IN THE PIPE TABLE");
  const Answer<float> answer = acceptPipeSize(*nps);
  if (!answer.isOk()) return fail(CaseField::kPipeSize, FileCode::kRefused, answer.error().message());
  c_.nominalPipeSizeIn = answer.value();
  c_.given.pipeSize = GivenValue{*nps, Unit::kInch, c_.nominalPipeSizeIn};
  c_.given.pipeSizeDn = static_cast<int>(dn);
  return true;
}

bool CaseAcceptance::pipeId() {
  const std::optional<double> tableIdIn = scheduleTableIdIn(c_);
  if (trimBlanks(cell(CaseField::kPipeId)).empty()) {
    if (!tableIdIn) {
      return fail(CaseField::kPipeId, FileCode::kRequired,
                  "REQUIRED: THE SIZE AND SCHEDULE ARE NOT IN THE PIPE TABLE");
    }
    const std::optional<float> stored = storableSingle(*tableIdIn);
    c_.pipeIdIn = stored.value_or(0.0f);
    c_.given.pipeId = GivenValue{*tableIdIn, Unit::kInch, c_.pipeIdIn};
    return true;
  }
  const float nominal = c_.nominalPipeSizeIn;
  return input(CaseField::kPipeId, c_.pipeIdIn,
               [&](double typed) { return acceptPipeId(typed, nominal, tableIdIn); }, {}, &c_.given.pipeId,
               Unit::kInch);
}

bool CaseAcceptance::taps() {
  std::size_t index = 0;
  if (!enumeration(CaseField::kTaps, TapLocation::kAll, index, &kTapAliases)) return false;
  const bool iso = c_.method == CalcMethod::kIso5167;
  if (iso && TapLocation::kAll[index] == TapLocation::kPipeTaps) {
    return fail(CaseField::kTaps, FileCode::kRefused, "ISO 5167-2 HAS NO PIPE TAPS");
  }
  if (!iso && index >= TapLocation::kMenu.size()) {
    return fail(CaseField::kTaps, FileCode::kRefused,
                std::string(TapLocation::kAll[index]) + " TAPS ARE FOR THE ISO 5167-2 METHOD ONLY");
  }
  c_.tapLocation = TapLocation::kAll[index];
  return true;
}

bool CaseAcceptance::pipeAndPlate() {
  if (!pipeSize()) return false;
  // A named schedule, or a number after a schedule word ("SCH 40"), as the
  // schedule question reads them; any other cell is a number cell.
  const ScheduleAnswer schedule = readScheduleAnswer(cell(CaseField::kPipeSchedule));
  if (schedule.form == ScheduleForm::kNamed) {
    c_.pipeScheduleName = schedule.named;
    c_.pipeSchedule = 0;
  } else if (schedule.form == ScheduleForm::kNumber && schedule.worded) {
    const Answer<float> answer = acceptPipeSchedule(schedule.number);
    if (!answer.isOk()) return fail(CaseField::kPipeSchedule, FileCode::kRefused, answer.error().message());
    c_.pipeSchedule = answer.value();
  } else if (!input(CaseField::kPipeSchedule, c_.pipeSchedule, acceptPipeSchedule)) {
    return false;
  }
  if (!pipeId()) return false;
  if (c_.option != CalcOption::kBoreSize) {
    // The ISO 5167-2 method is held to the standard's limits only: a bore above
    // 0.75 of the pipe is computed and marked outside them.
    const float pipeIdIn = c_.pipeIdIn;
    const bool iso = c_.method == CalcMethod::kIso5167;
    if (!input(CaseField::kBore, c_.boreIn,
               [&](double typed) { return iso ? acceptIsoBore(typed) : acceptBore(typed, pipeIdIn); }, optionName(),
               &c_.given.bore, Unit::kInch)) {
      return false;
    }
  }
  std::size_t index = 0;
  if (!enumeration(CaseField::kPlateMaterial, PlateMaterial::kMenu, index)) return false;
  c_.plateMaterial = PlateMaterial::kMenu[index];
  if (!taps()) return false;
  if (c_.option != CalcOption::kDiffPressure &&
      !input(CaseField::kMaxDiff, c_.maxDiffInWc, acceptMaxDiff, optionName(), &c_.given.maxDiff, Unit::kInWc)) {
    return false;
  }
  return true;
}

// Z, then the gas law, as the density dialog's last step.
bool CaseAcceptance::densityByGasLaw(DensityBasis basis) {
  float z = 0;
  if (!input(CaseField::kCompressibility, z, acceptCompressibility, asciiUpperCase(densityBasisText(basis)))) {
    return false;
  }
  if (!computedDensity(flowingDensityLbFt3(c_, basis, c_.molecularWeight, z))) {
    return false;
  }
  c_.compressibilityZ = z;
  return true;
}

bool CaseAcceptance::density() {
  DensityBasis basis = DensityBasis::kTyped;
  const std::string_view basisText = trimBlanks(cell(CaseField::kDensityBasis));
  if (basisText.empty()) {
    if (!isLiquid(c_)) return required(CaseField::kDensityBasis, c_.fluidType);
  } else {
    std::size_t index = 0;
    if (!enumeration(CaseField::kDensityBasis, kDensityBasisTexts, index)) return false;
    basis = static_cast<DensityBasis>(index);
  }
  c_.densityBasis = basis;
  // The bases the density dialog offers the fluid.
  const bool allowed = basis == DensityBasis::kTyped || (basis == DensityBasis::kSteam ? isSteam(c_)
                                                        : basis == DensityBasis::kIf97 ? isSteam(c_) || isLiquid(c_)
                                                                                       : isGasOrVapor(c_));
  if (!allowed) {
    return fail(CaseField::kDensityBasis, FileCode::kRefused,
                asciiUpperCase(densityBasisText(basis)) + " IS NOT A BASIS FOR " + c_.fluidType);
  }
  double typed = 0;
  switch (basis) {
    case DensityBasis::kTyped:
      c_.molecularWeight = 0;
      c_.compressibilityZ = 0;
      if (!input(CaseField::kDensity, c_.densityLbFt3, acceptTypedDensity, {}, &c_.given.density, Unit::kLbFt3)) {
        return false;
      }
      if (startsWith(c_.flowUnits, 'S') && isGasOrVapor(c_)) {
        if (!number(CaseField::kMolecularWeight, typed, c_.flowUnits)) return false;
        return molecularWeightValues(CaseField::kMolecularWeight, acceptMolecularWeight(typed));
      }
      return true;
    case DensityBasis::kMwZ:
      if (!number(CaseField::kMolecularWeight, typed, "MW_Z")) return false;
      if (!molecularWeightValues(CaseField::kMolecularWeight, acceptMolecularWeight(typed))) return false;
      return densityByGasLaw(basis);
    case DensityBasis::kBaseZ:
      if (!number(CaseField::kBaseDensity, typed, "BASE_Z")) return false;
      if (!molecularWeightValues(CaseField::kBaseDensity,
                                 acceptBaseDensity(inSeedUnit(CaseField::kBaseDensity, typed, Unit::kLbFt3)))) {
        return false;
      }
      keepGiven(CaseField::kBaseDensity, &c_.given.baseDensity, typed, Unit::kLbFt3, c_.baseDensity);
      return densityByGasLaw(basis);
    case DensityBasis::kSteam:
      return computedDensity(flowingDensityLbFt3(c_, DensityBasis::kSteam, 0, 0));
    case DensityBasis::kMixture: {
      std::size_t index = 0;
      if (trimBlanks(cell(CaseField::kMixtureBasis)).empty()) return required(CaseField::kMixtureBasis, "MIXTURE");
      if (!enumeration(CaseField::kMixtureBasis, kMixtureBases, index)) return false;
      GasMixture mixture;
      mixture.mixtureBasis = kMixtureBases[index];
      status = readMixtureCell(cell(CaseField::kMixture), mixture, draft_.decimalMark);
      if (!status.isOk()) return false;
      c_.mixture = mixture;
      convertMixture(c_);
      if (mixtureProperties(c_).status != MixtureStatus::kComputed) {
        return fail(CaseField::kDensity, FileCode::kRefused, std::string(refusal::kDensityNotComputable));
      }
      return true;
    }
    case DensityBasis::kAga8:
    case DensityBasis::kIf97: {
      const StandardColumnNames names{nameOf(CaseField::kDensityBasis), nameOf(CaseField::kMixtureBasis),
                                      nameOf(CaseField::kMixture),      nameOf(CaseField::kTemperature),
                                      nameOf(CaseField::kHeatRatio),    nameOf(CaseField::kViscosity)};
      status = basis == DensityBasis::kAga8
                   ? applyAga8(c_, cell(CaseField::kMixtureBasis), cell(CaseField::kMixture), draft_.decimalMark, names)
                   : applyIf97(c_, unitOf(CaseField::kTemperature), names);
      return status.isOk();
    }
  }
  return true;
}

bool CaseAcceptance::percent(CaseField field, double& stored) {
  if (trimBlanks(cell(field)).empty()) {
    stored = 0;
    return true;
  }
  double typed = 0;
  if (!number(field, typed)) return false;
  if (!(typed >= 0 && typed <= 100)) return fail(field, FileCode::kRefused, std::string(refusal::kPercentRange));
  stored = typed;
  return true;
}

// The inputs only files give: the pipe's material, the upstream fitting and
// the uncertainties of the inputs.
bool CaseAcceptance::isoInputs() {
  std::size_t index = 0;
  if (trimBlanks(cell(CaseField::kPipeMaterial)).empty()) {
    c_.pipeMaterial.clear();
  } else {
    if (!enumeration(CaseField::kPipeMaterial, PlateMaterial::kMenu, index)) return false;
    c_.pipeMaterial = PlateMaterial::kMenu[index];
  }
  if (trimBlanks(cell(CaseField::kUpstreamFitting)).empty()) {
    c_.upstreamFitting.clear();
  } else {
    const std::string_view text = trimBlanks(cell(CaseField::kUpstreamFitting));
    const std::optional<UpstreamFitting> fitting = upstreamFittingFromText(text);
    if (!fitting) {
      std::string allowed;
      for (const auto& row : kUpstreamFittings) allowed += (allowed.empty() ? "" : ", ") + std::string(row.text);
      return fail(CaseField::kUpstreamFitting, FileCode::kBadEnumeration, std::string(text) + " IS NOT " + allowed);
    }
    c_.upstreamFitting = upstreamFittingText(*fitting);
  }
  return percent(CaseField::kUPipeIdPct, c_.uPipeIdPct) && percent(CaseField::kUBorePct, c_.uBorePct) &&
         percent(CaseField::kUDiffPct, c_.uDiffPct) && percent(CaseField::kUDensityPct, c_.uDensityPct);
}

}  // namespace

FileStatus acceptCase(const CaseDraft& draft, SizingCase& c) {
  c = SizingCase{};
  CaseAcceptance acceptance(draft, c);
  if (!acceptance.accept()) return acceptance.status;
  return acceptSheetInputs(draft, c.sheet);
}

}  // namespace orifice
