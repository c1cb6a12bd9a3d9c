#include "casefile/case_row.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>

#include "calc/steam.h"
#include "casefile/mixture_cell.h"
#include "casefile/number_cell.h"
#include "gas/gas_law.h"
#include "gas/mixture.h"
#include "rules/acceptance.h"
#include "text/ascii.h"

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

constexpr std::array<std::string_view, 2> kMixtureBases{"WEIGHT", "VOLUME"};
constexpr std::array<std::string_view, 3> kOptionWords{"bore", "flow", "differential"};
constexpr std::array<std::string_view, 3> kOptionNumbers{"1", "2", "3"};
constexpr std::array<std::string_view, 2> kMethodWords{"spink", "miller"};
constexpr std::array<std::string_view, 2> kMethodNumbers{"1", "2"};

// The checks of one row, in dialog order; each returns false with status set.
class RowReader {
 public:
  RowReader(const ColumnMap& map, std::span<const std::string_view> cells, SizingCase& c)
      : map_(map), cells_(cells), c_(c) {}

  FileStatus status;

  std::string_view cell(Column column) const { return map_.cell(cells_, column); }

  bool fail(Column column, FileCode code, std::string text) {
    status = FileStatus::error(code, columnName(column), std::move(text));
    return false;
  }
  bool required(Column column, std::string_view forWhat = {}) {
    return fail(column, FileCode::kRequired, forWhat.empty() ? "REQUIRED" : "REQUIRED FOR " + std::string(forWhat));
  }

  // An enumeration cell: the index of its text among texts (and aliases), or a refusal.
  template <std::size_t N>
  bool enumeration(Column column, const std::array<std::string_view, N>& texts, std::size_t& index,
                   const std::array<std::string_view, N>* aliases = nullptr) {
    const std::string_view text = trimBlanks(cell(column));
    if (text.empty()) return required(column);
    for (std::size_t i = 0; i < N; ++i) {
      if (equalsIgnoringCase(text, texts[i]) || (aliases && equalsIgnoringCase(text, (*aliases)[i]))) {
        index = i;
        return true;
      }
    }
    return fail(column, FileCode::kBadEnumeration, std::string(text) + " IS NOT " + choices(texts));
  }

  // A number cell: false when empty (required says why) or not a number.
  bool number(Column column, double& typed, std::string_view forWhat = {}) {
    switch (readNumberCell(cell(column), typed)) {
      case NumberCell::kNumber: return true;
      case NumberCell::kEmpty: return required(column, forWhat);
      case NumberCell::kNotANumber: break;
    }
    return fail(column, FileCode::kNotANumber, "NOT A NUMBER: " + std::string(trimBlanks(cell(column))));
  }

  // A number cell through its dialog's rule, stored in field.
  template <typename Rule>
  bool input(Column column, float& field, Rule rule, std::string_view forWhat = {}) {
    double typed = 0;
    if (!number(column, typed, forWhat)) return false;
    const Answer<float> answer = rule(typed);
    if (!answer.accepted()) return fail(column, FileCode::kRefused, answer.refusal().message());
    field = answer.value();
    return true;
  }

  bool molecularWeightValues(Column column, const Answer<MolecularWeightValues>& answer) {
    if (!answer.accepted()) return fail(column, FileCode::kRefused, answer.refusal().message());
    c_.molecularWeight = answer.value().molecularWeight;
    c_.baseDensity = answer.value().baseDensity;
    return true;
  }

  bool text(Column column, std::string& field) {
    const std::string_view value = cell(column);
    for (char ch : value) {
      const auto byte = static_cast<unsigned char>(ch);
      if (byte < 0x20 || byte == 0x7F) {
        return fail(column, FileCode::kBadText, "CONTROL CHARACTER IN THE TEXT");
      }
    }
    field = value;
    return true;
  }

  bool read(DensityBasis& basis);

 private:
  bool selections();
  bool fluidAndConditions();
  bool flows();
  bool pipeAndPlate();
  bool density(DensityBasis& basis);
  bool densityByGasLaw(DensityBasis basis);
  bool computedDensity(float densityLbFt3) {
    const Answer<float> usable = acceptComputedDensity(densityLbFt3);
    if (!usable.accepted()) return fail(Column::kDensity, FileCode::kRefused, usable.refusal().message());
    c_.densityLbFt3 = usable.value();
    return true;
  }
  std::string optionName() const { return "OPTION " + std::to_string(c_.option); }

  const ColumnMap& map_;
  std::span<const std::string_view> cells_;
  SizingCase& c_;
};

bool RowReader::selections() {
  std::size_t index = 0;
  if (!enumeration(Column::kOption, kOptionNumbers, index, &kOptionWords)) return false;
  c_.option = static_cast<int>(index) + 1;
  if (!enumeration(Column::kMethod, kMethodNumbers, index, &kMethodWords)) return false;
  c_.method = static_cast<int>(index) + 1;
  return true;
}

bool RowReader::fluidAndConditions() {
  std::size_t index = 0;
  if (!enumeration(Column::kFluid, FluidType::kMenu, index)) return false;
  c_.fluidType = FluidType::kMenu[index];
  if (!text(Column::kFluidName, c_.fluidName) || !text(Column::kTag, c_.tagNumber)) return false;
  if (!input(Column::kPressure, c_.pressurePsig, acceptPressure)) return false;
  if (isSteam(c_)) steamSaturationTemp(c_);
  const bool steam = isSteam(c_);
  const float saturation = c_.steamSatTempF;
  if (!input(Column::kTemperature, c_.temperatureF,
             [&](double typed) { return acceptTemperature(typed, steam, saturation); })) {
    return false;
  }
  if (!input(Column::kViscosity, c_.viscosityCp, acceptViscosity)) return false;
  if (!isLiquid(c_) && !input(Column::kHeatRatio, c_.heatRatio, acceptHeatRatio, c_.fluidType)) return false;
  return true;
}

bool RowReader::flows() {
  const std::string_view units = trimBlanks(cell(Column::kFlowUnits));
  if (units.empty() && isSteam(c_)) {
    c_.flowUnits = FlowUnits::kLbHr;
  } else {
    std::size_t index = 0;
    if (!enumeration(Column::kFlowUnits, FlowUnits::kMenu, index)) return false;
    const Answer<std::string_view> accepted = acceptFlowUnits(FlowUnits::kMenu[index], c_.fluidType);
    if (!accepted.accepted()) return fail(Column::kFlowUnits, FileCode::kRefused, accepted.refusal().message());
    c_.flowUnits = accepted.value();
  }
  if (c_.option == CalcOption::kMaxFlow) return true;  // both flows are results
  if (!input(Column::kMaxFlow, c_.maxFlow, acceptMaxFlow, optionName())) return false;
  if (c_.option != CalcOption::kBoreSize) {
    c_.normalFlow = c_.maxFlow;
    return true;
  }
  const float maxFlow = c_.maxFlow;
  return input(Column::kNormalFlow, c_.normalFlow, [&](double typed) { return acceptNormalFlow(typed, maxFlow); },
               optionName());
}

bool RowReader::pipeAndPlate() {
  if (!input(Column::kPipeSize, c_.nominalPipeSizeIn, acceptPipeSize)) return false;
  if (!input(Column::kPipeSchedule, c_.pipeSchedule, acceptPipeSchedule)) return false;
  const float nominal = c_.nominalPipeSizeIn;
  if (!input(Column::kPipeId, c_.pipeIdIn, [&](double typed) { return acceptPipeId(typed, nominal); })) return false;
  if (c_.option != CalcOption::kBoreSize) {
    const float pipeId = c_.pipeIdIn;
    if (!input(Column::kBore, c_.boreIn, [&](double typed) { return acceptBore(typed, pipeId); }, optionName())) {
      return false;
    }
  }
  std::size_t index = 0;
  if (!enumeration(Column::kPlateMaterial, PlateMaterial::kMenu, index)) return false;
  c_.plateMaterial = PlateMaterial::kMenu[index];
  if (!enumeration(Column::kTaps, TapLocation::kMenu, index)) return false;
  c_.tapLocation = TapLocation::kMenu[index];
  if (c_.option != CalcOption::kDiffPressure && !input(Column::kMaxDiff, c_.maxDiffInWc, acceptMaxDiff, optionName())) {
    return false;
  }
  return true;
}

// Z, then the gas law, as the density dialog's last step.
bool RowReader::densityByGasLaw(DensityBasis basis) {
  float z = 0;
  if (!input(Column::kCompressibility, z, acceptCompressibility, asciiUpperCase(densityBasisText(basis)))) return false;
  if (!computedDensity(roundDensity(gasLawDensity(c_.molecularWeight, z, c_.temperatureF, c_.pressurePsig)))) {
    return false;
  }
  c_.compressibilityZ = z;
  return true;
}

bool RowReader::density(DensityBasis& basis) {
  const std::string_view basisText = trimBlanks(cell(Column::kDensityBasis));
  if (basisText.empty()) {
    if (!isLiquid(c_)) return required(Column::kDensityBasis, c_.fluidType);
    basis = DensityBasis::kTyped;
  } else {
    std::size_t index = 0;
    if (!enumeration(Column::kDensityBasis, kDensityBasisTexts, index)) return false;
    basis = static_cast<DensityBasis>(index);
  }
  // The bases the density dialog offers the fluid.
  const bool allowed = basis == DensityBasis::kTyped || (basis == DensityBasis::kSteam ? isSteam(c_) : isGasOrVapor(c_));
  if (!allowed) {
    return fail(Column::kDensityBasis, FileCode::kRefused,
                asciiUpperCase(densityBasisText(basis)) + " IS NOT A BASIS FOR " + c_.fluidType);
  }
  double typed = 0;
  switch (basis) {
    case DensityBasis::kTyped:
      c_.molecularWeight = 0;
      c_.compressibilityZ = 0;
      if (!input(Column::kDensity, c_.densityLbFt3, acceptTypedDensity)) return false;
      if (startsWith(c_.flowUnits, 'S') && isGasOrVapor(c_)) {
        if (!number(Column::kMolecularWeight, typed, c_.flowUnits)) return false;
        return molecularWeightValues(Column::kMolecularWeight, acceptMolecularWeight(typed));
      }
      return true;
    case DensityBasis::kMwZ:
      if (!number(Column::kMolecularWeight, typed, "MW_Z")) return false;
      if (!molecularWeightValues(Column::kMolecularWeight, acceptMolecularWeight(typed))) return false;
      return densityByGasLaw(basis);
    case DensityBasis::kBaseZ:
      if (!number(Column::kBaseDensity, typed, "BASE_Z")) return false;
      if (!molecularWeightValues(Column::kBaseDensity, acceptBaseDensity(typed))) return false;
      return densityByGasLaw(basis);
    case DensityBasis::kSteam:
      return computedDensity(roundDensity(steamDensity(c_.temperatureF, c_.pressurePsig)));
    case DensityBasis::kMixture: {
      std::size_t index = 0;
      if (trimBlanks(cell(Column::kMixtureBasis)).empty()) return required(Column::kMixtureBasis, "MIXTURE");
      if (!enumeration(Column::kMixtureBasis, kMixtureBases, index)) return false;
      GasMixture mixture;
      mixture.mixtureBasis = kMixtureBases[index];
      status = readMixtureCell(cell(Column::kMixture), mixture);
      if (!status.isOk()) return false;
      c_.mixture = mixture;
      convertMixture(c_);
      if (mixtureProperties(c_).status != MixtureStatus::kComputed) {
        return fail(Column::kDensity, FileCode::kRefused, std::string(refusal::kDensityNotComputable));
      }
      return true;
    }
  }
  return true;
}

bool RowReader::read(DensityBasis& basis) {
  return selections() && fluidAndConditions() && flows() && pipeAndPlate() && density(basis);
}

}  // namespace

FileStatus readCase(const ColumnMap& map, std::span<const std::string_view> cells, SizingCase& c,
                    DensityBasis& basis) {
  c = SizingCase{};
  basis = DensityBasis::kTyped;
  RowReader row(map, cells, c);
  if (!row.read(basis)) return row.status;
  return FileStatus::ok();
}

DensityBasis densityBasisOf(const SizingCase& c) {
  const auto gasLawGives = [&](const SizingCase& k) {
    return k.compressibilityZ > 0.0f &&
           roundDensity(gasLawDensity(k.molecularWeight, k.compressibilityZ, k.temperatureF, k.pressurePsig)) ==
               k.densityLbFt3;
  };
  if (isGasOrVapor(c) && !c.mixture.mixtureBasis.empty() && mixtureIsComplete(c.mixture)) {
    SizingCase again = c;
    convertMixture(again);
    const MixtureResult mixed = mixtureProperties(again);
    if (mixed.status == MixtureStatus::kComputed && again.molecularWeight == c.molecularWeight &&
        again.baseDensity == c.baseDensity && again.compressibilityZ == c.compressibilityZ &&
        again.densityLbFt3 == c.densityLbFt3 && again.mixture.mixPercent == c.mixture.mixPercent) {
      return DensityBasis::kMixture;
    }
  }
  if (isGasOrVapor(c) && gasLawGives(c)) {
    const Answer<MolecularWeightValues> fromWeight = acceptMolecularWeight(c.molecularWeight);
    if (fromWeight.accepted() && fromWeight.value().baseDensity == c.baseDensity) return DensityBasis::kMwZ;
    const Answer<MolecularWeightValues> fromBase = acceptBaseDensity(c.baseDensity);
    if (fromBase.accepted() && fromBase.value().molecularWeight == c.molecularWeight) return DensityBasis::kBaseZ;
  }
  if (isSteam(c) && c.molecularWeight == 0.0f && c.compressibilityZ == 0.0f &&
      roundDensity(steamDensity(c.temperatureF, c.pressurePsig)) == c.densityLbFt3) {
    return DensityBasis::kSteam;
  }
  return DensityBasis::kTyped;
}

bool sameTag(std::string_view a, std::string_view b) { return equalsIgnoringCase(trimBlanks(a), trimBlanks(b)); }

}  // namespace orifice
