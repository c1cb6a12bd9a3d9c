// The data sheet model: one small function per section, each taking the plain
// values it shows, so that the sheet can be filled from any record that holds
// them. Numbers are in the forms the screens use (the plain form of a
// single-precision value, or a fixed number of decimals); a value that is not
// finite is shown as kDataSheetNoValue and named in the warnings.
#include "report/data_sheet.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "calc/units.h"
#include "gas/gas_table.h"
#include "text/numbers.h"

namespace orifice {
namespace {

// Units as the sheet shows them.
constexpr std::string_view kPsig = "PSIG";
constexpr std::string_view kDegF = "DEG F";
constexpr std::string_view kCp = "CP";
constexpr std::string_view kInches = "INCHES";
constexpr std::string_view kInWc = "INCHES W.C.";
constexpr std::string_view kLbFt3 = "LB/FT3";
constexpr std::string_view kLbHr = "LB/HR";
constexpr std::string_view kPercent = "%";

// Plate thickness limits as fractions of D (ISO 5167-2:2003, 5.1.5 and 5.1.6):
// the orifice thickness e from 0.005 D to 0.02 D, the plate thickness E from e
// to 0.05 D.
constexpr double kMinEdgeThicknessPerD = 0.005;
constexpr double kMaxEdgeThicknessPerD = 0.02;
constexpr double kMaxPlateThicknessPerD = 0.05;

// Collects the warnings of the values as the sections are filled.
class Filler {
 public:
  explicit Filler(std::vector<std::string>& warnings) : warnings_(warnings) {}

  // The plain form of a single-precision value: up to 7 significant digits,
  // with a 0 before a leading point ("0.012").
  std::string plain(std::string_view label, float value) {
    if (!std::isfinite(value)) return missing(label);
    std::string text = numberText(value);
    // The exponent form of a small or large value reads badly on a form: seven
    // significant digits in fixed form instead.
    if (text.find_first_of("ED") != std::string::npos) return fixedSignificant(label, value);
    if (!text.empty() && text.front() == ' ') text.erase(0, 1);
    if (!text.empty() && text.front() == '.') text.insert(0, "0");
    if (text.size() > 1 && text[0] == '-' && text[1] == '.') text.insert(1, "0");
    return text;
  }
  // A value with a fixed number of decimals.
  std::string fixed(std::string_view label, double value, int decimals) {
    if (!std::isfinite(value)) return missing(label);
    char buffer[64];
    const int length = std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof buffer) return missing(label);
    std::string text(buffer, static_cast<std::size_t>(length));
    if (text.find_first_not_of("-0.") == std::string::npos && text.front() == '-') text.erase(0, 1);  // "-0.00"
    return text;
  }
  // Seven significant digits in fixed form, trailing zeros dropped.
  std::string fixedSignificant(std::string_view label, float value) {
    const double magnitude = std::fabs(static_cast<double>(value));
    const int whole = magnitude > 0 ? static_cast<int>(std::floor(std::log10(magnitude))) + 1 : 1;
    std::string text = fixed(label, value, std::clamp(7 - whole, 0, 12));
    if (text.find('.') != std::string::npos) {
      while (text.back() == '0') text.pop_back();
      if (text.back() == '.') text.pop_back();
    }
    return text;
  }
  // A value with a sign, for a deviation: "+0.07".
  std::string signedFixed(std::string_view label, double value, int decimals) {
    std::string text = fixed(label, value, decimals);
    if (std::isfinite(value) && text.front() != '-') text.insert(0, "+");
    return text;
  }

 private:
  std::string missing(std::string_view label) {
    warnings_.push_back(std::string(label) + " is not a finite number: shown as " + std::string(kDataSheetNoValue));
    return std::string(kDataSheetNoValue);
  }
  std::vector<std::string>& warnings_;
};

void add(DataSheetSection& section, std::string_view label, std::string value, std::string_view unit = {}) {
  section.rows.push_back({std::string(label), std::move(value), std::string(unit)});
}

void addPlain(DataSheetSection& section, Filler& f, std::string_view label, float value, std::string_view unit = {}) {
  add(section, label, f.plain(label, value), unit);
}

// The words for the density basis, indexed by DataSheetDensityBasis. To add a
// basis: append it to the enumeration and its words here.
constexpr std::array<std::string_view, 5> kDensityBasisWords{
    "typed in",
    "from the molecular weight and Z",
    "from the base density and Z",
    "steam correlation",
    "from the gas mixture composition",
};

// The method's words and its literature, indexed by CalcMethod - 1. To add a
// method: append its row.
struct MethodWords {
  std::string_view name;
  std::string_view reference;
};
constexpr std::array kMethodWords{
    MethodWords{"Spink universal", "Spink, 9th edition"},
    MethodWords{"ISO/ASME after Miller (Sm)", "R.W. Miller's handbook"},
};

// What the case computes, indexed by CalcOption - 1.
constexpr std::array<std::string_view, 3> kComputedWords{"bore size", "maximum flow", "maximum differential"};

template <typename Table>
std::string_view byNumber(const Table& table, int number) {
  return number >= 1 && number <= static_cast<int>(table.size()) ? std::string_view(table[static_cast<std::size_t>(number - 1)])
                                                                  : std::string_view("not known");
}

// The DN of each NPS (ASME B36.10M, table 1; ISO 6708). To add a size: insert
// its row in order of NPS.
struct NominalSize {
  float nps;
  int dn;
};
constexpr std::array kNominalSizes{
    NominalSize{0.125f, 6},  NominalSize{0.25f, 8},   NominalSize{0.375f, 10}, NominalSize{0.5f, 15},
    NominalSize{0.75f, 20},  NominalSize{1.0f, 25},   NominalSize{1.25f, 32},  NominalSize{1.5f, 40},
    NominalSize{2.0f, 50},   NominalSize{2.5f, 65},   NominalSize{3.0f, 80},   NominalSize{3.5f, 90},
    NominalSize{4.0f, 100},  NominalSize{5.0f, 125},  NominalSize{6.0f, 150},  NominalSize{8.0f, 200},
    NominalSize{10.0f, 250}, NominalSize{12.0f, 300}, NominalSize{14.0f, 350}, NominalSize{16.0f, 400},
    NominalSize{18.0f, 450}, NominalSize{20.0f, 500}, NominalSize{22.0f, 550}, NominalSize{24.0f, 600},
    NominalSize{26.0f, 650}, NominalSize{28.0f, 700}, NominalSize{30.0f, 750}, NominalSize{32.0f, 800},
    NominalSize{34.0f, 850}, NominalSize{36.0f, 900}, NominalSize{42.0f, 1050}, NominalSize{48.0f, 1200},
};

}  // namespace

std::string_view flowUnitShown(std::string_view storedUnits) {
  return storedUnits == FlowUnits::kLbHr ? kLbHr : storedUnits;
}

int nominalDiameterDn(float nominalPipeSizeIn) {
  for (const NominalSize& size : kNominalSizes) {
    if (size.nps == nominalPipeSizeIn) return size.dn;
  }
  return 0;
}

double permanentLossFraction(double beta, double dischargeC) {
  const double beta2 = beta * beta;
  const double root = std::sqrt(1.0 - beta2 * beta2 * (1.0 - dischargeC * dischargeC));
  const double cBeta2 = dischargeC * beta2;
  return (root - cBeta2) / (root + cBeta2);
}

namespace {

DataSheetSection identification(const SizingCase& c, const DataSheetContext& context) {
  DataSheetSection s{std::string(sheettitle::kIdentification), {}, {}};
  add(s, "Tag", c.tagNumber);
  add(s, "Service", c.fluidName);
  if (!context.company.empty()) add(s, "Company", context.company);
  add(s, "Calculated", context.calculatedAt);
  add(s, "Program", context.program);
  return s;
}

DataSheetTable compositionTable(const GasMixture& mixture, Filler& f) {
  DataSheetTable table{{"Gas", "% by volume", "% by weight"}, {}};
  const GasTable& gases = gasTable();
  for (std::size_t i = 1; i <= static_cast<std::size_t>(kGasCount); ++i) {
    if (!(mixture.mixPercent[i] > 0.0f) && !(mixture.mixEnteredPercent[i] > 0.0f)) continue;
    const std::string name(gases[i].name);
    table.rows.push_back({name, f.fixed(name + " % by volume", mixture.mixPercent[i], 2),
                          f.fixed(name + " % by weight", mixture.mixWeightPercent[i], 2)});
  }
  return table;
}

DataSheetSection fluidConditions(const SizingCase& c, DataSheetDensityBasis basis, Filler& f) {
  DataSheetSection s{std::string(sheettitle::kFluid), {}, {}};
  add(s, "Fluid type", c.fluidType);
  addPlain(s, f, "Pressure, upstream", c.pressurePsig, kPsig);
  addPlain(s, f, "Temperature, flowing", c.temperatureF, kDegF);
  if (isSteam(c) && c.steamSatTempF > 0.0f) addPlain(s, f, "Saturation temperature", c.steamSatTempF, kDegF);
  addPlain(s, f, "Viscosity", c.viscosityCp, kCp);
  if (!isLiquid(c)) addPlain(s, f, "Specific heat ratio k", c.heatRatio);
  addPlain(s, f, "Density, flowing", c.densityLbFt3, kLbFt3);
  add(s, "Density obtained", std::string(kDensityBasisWords[static_cast<std::size_t>(basis)]));
  if (c.molecularWeight > 0.0f) addPlain(s, f, "Molecular weight", c.molecularWeight);
  if (c.compressibilityZ > 0.0f) addPlain(s, f, "Compressibility Z, flowing", c.compressibilityZ);
  if (c.baseDensity > 0.0f) addPlain(s, f, "Base density, 60 DEG F and 14.7 PSIA", c.baseDensity, kLbFt3);
  if (basis == DataSheetDensityBasis::kMixture) s.tables.push_back(compositionTable(c.mixture, f));
  return s;
}

// The differential at the normal flow: as computed for option 1, else by the
// square law from the maximum point; 0 without a normal flow.
double normalDiffInWc(const SizingCase& c) {
  if (c.option == CalcOption::kBoreSize && c.normalDiffInWc > 0.0f) return c.normalDiffInWc;
  if (!(c.normalFlow > 0.0f) || !(c.maxFlow > 0.0f)) return 0;
  const double ratio = static_cast<double>(c.normalFlow) / static_cast<double>(c.maxFlow);
  return static_cast<double>(c.maxDiffInWc) * ratio * ratio;
}

DataSheetSection flow(const SizingCase& c, Filler& f) {
  DataSheetSection s{std::string(sheettitle::kFlow), {}, {}};
  const std::string_view units = flowUnitShown(c.flowUnits);
  add(s, "Flow units", std::string(units));
  addPlain(s, f, "Maximum flow", c.maxFlow, units);
  if (c.normalFlow > 0.0f) addPlain(s, f, "Normal flow", c.normalFlow, units);
  addPlain(s, f, "Mass flow at maximum", c.massFlowLbHr, kLbHr);
  addPlain(s, f, "Differential at maximum flow", c.maxDiffInWc, kInWc);
  if (const double normal = normalDiffInWc(c); normal > 0) {
    add(s, "Differential at normal flow", f.fixed("Differential at normal flow", normal, 2), kInWc);
  }
  return s;
}

DataSheetSection primaryElement(const SizingCase& c, Filler& f) {
  DataSheetSection s{std::string(sheettitle::kPrimaryElement), {}, {}};
  add(s, "Element", "Concentric square-edged orifice plate");
  const bool knownMethod = c.method >= 1 && c.method <= static_cast<int>(kMethodWords.size());
  const MethodWords method = knownMethod ? kMethodWords[static_cast<std::size_t>(c.method - 1)]
                                         : MethodWords{"not known", {}};
  add(s, "Method", std::string(method.name));
  add(s, "Computed", std::string(byNumber(kComputedWords, c.option)));
  if (!method.reference.empty()) add(s, "Reference", std::string(method.reference));
  add(s, "Taps", isFlangeTaps(c) ? "Flange taps (1 inch)" : isPipeTaps(c) ? "Pipe taps (2.5 D and 8 D)" : c.tapLocation);
  add(s, "Bore at 68 DEG F", f.fixed("Bore at 68 DEG F", c.boreIn, 4), kInches);
  const double flowingBoreIn = static_cast<double>(c.boreIn) * std::sqrt(static_cast<double>(c.thermalFa));
  add(s, "Bore at flowing temperature", f.fixed("Bore at flowing temperature", flowingBoreIn, 4), kInches);
  add(s, "Diameter ratio beta", f.fixed("Diameter ratio beta", c.beta, 5));
  if (c.method == CalcMethod::kMiller) {
    add(s, "Discharge coefficient C", f.fixed("Discharge coefficient C", c.dischargeCoeffC, 6));
    add(s, "Sizing index Sm", f.fixed("Sizing index Sm", c.sizingIndex, 7));
  } else {
    add(s, "Sizing index S", f.fixed("Sizing index S", c.sizingIndex, 7));
    add(s, "Reynolds correction Fc", f.fixed("Reynolds correction Fc", c.reynoldsCorrFc, 4));
  }
  add(s, "Thermal correction Fa", f.fixed("Thermal correction Fa", c.thermalFa, 4));
  add(s, "Expansion factor Y1", f.fixed("Expansion factor Y1", c.expansionY1, 4));
  addPlain(s, f, "Reynolds number RD", c.reynoldsRd);
  add(s, "Plate material", c.plateMaterial);
  const double pipeIn = c.pipeIdIn;
  add(s, "Orifice thickness e", f.fixed("Orifice thickness e", kMinEdgeThicknessPerD * pipeIn, 3) + " to " +
                                     f.fixed("Orifice thickness e", kMaxEdgeThicknessPerD * pipeIn, 3),
      kInches);
  add(s, "Plate thickness E", "e to " + f.fixed("Plate thickness E", kMaxPlateThicknessPerD * pipeIn, 3), kInches);
  add(s, "Bevel, downstream, where E > e", "45 +- 15", "DEG");
  return s;
}

DataSheetSection pipe(const SizingCase& c, Filler& f) {
  DataSheetSection s{std::string(sheettitle::kPipe), {}, {}};
  addPlain(s, f, "Nominal pipe size NPS", c.nominalPipeSizeIn, kInches);
  if (const int dn = nominalDiameterDn(c.nominalPipeSizeIn); dn > 0) add(s, "Nominal diameter", "DN " + std::to_string(dn));
  addPlain(s, f, "Schedule", c.pipeSchedule);
  add(s, "Internal diameter D", f.fixed("Internal diameter D", c.pipeIdIn, 3), kInches);
  return s;
}

// The ISO answer and the method's result it is compared with, by option.
struct IsoAnswerWords {
  std::string_view answerLabel;
  std::string_view deviationLabel;
  std::string_view unit;
  int decimals;
  std::string_view what;  // for the warning: "bore", ...
};
constexpr std::array kIsoAnswerWords{
    IsoAnswerWords{"ISO bore at 68 DEG F", "Deviation of the method's bore", kInches, 4, "bore"},
    IsoAnswerWords{"ISO mass flow", "Deviation of the method's flow", kLbHr, 1, "flow"},
    IsoAnswerWords{"ISO maximum differential", "Deviation of the method's differential", kInWc, 2, "differential"},
};

DataSheetSection isoCheck(const SizingCase& c, const Iso5167Check* iso, Filler& f, std::vector<std::string>& warnings,
                          std::vector<std::string>& notes) {
  DataSheetSection s{std::string(sheettitle::kIso), {}, {}};
  if (iso == nullptr) {
    add(s, "Status", "not checked");
    return s;
  }
  switch (iso->status) {
    case IsoStatus::kOk: add(s, "Status", "within the limits of use"); break;
    case IsoStatus::kOutsideLimits:
      add(s, "Status", "outside the limits of use");
      add(s, "Limits broken", isoLimitsText(iso->brokenLimits));
      warnings.push_back("Outside the limits of ISO 5167-2:2003: " + isoLimitsText(iso->brokenLimits) +
                         "; the ISO values below are outside the standard's range");
      break;
    case IsoStatus::kNotCovered:
      add(s, "Status", "pipe taps are not covered");
      notes.push_back("ISO 5167-2:2003 does not cover pipe taps: the result is not cross-checked.");
      break;
    case IsoStatus::kNoSolution:
    case IsoStatus::kNotComputable:
      add(s, "Status", "not checked: " + iso->isoStatus);
      warnings.push_back("ISO 5167-2 not checked: " + iso->isoStatus);
      break;
  }
  if (!iso->values) return s;
  const IsoValues& v = *iso->values;
  const IsoAnswerWords& words =
      kIsoAnswerWords[static_cast<std::size_t>(c.option >= 1 && c.option <= 3 ? c.option - 1 : 0)];
  add(s, words.answerLabel, f.fixed(words.answerLabel, v.result, words.decimals), words.unit);
  const std::string deviation = f.signedFixed(words.deviationLabel, v.flowDeviationPct, 2);
  add(s, words.deviationLabel, deviation, kPercent);
  add(s, "Discharge coefficient C", f.fixed("ISO discharge coefficient C", v.dischargeC, 6));
  add(s, "Expansibility factor epsilon", f.fixed("ISO expansibility factor epsilon", v.epsilon, 6));
  add(s, "Reynolds number ReD", f.fixed("ISO Reynolds number ReD", v.reynoldsD, 0));
  add(s, "Diameter ratio beta", f.fixed("ISO diameter ratio beta", v.beta, 5));
  add(s, "Uncertainty of C", f.fixed("Uncertainty of C", v.cUncertaintyPct, 2), kPercent);
  if (!isLiquid(c)) add(s, "Uncertainty of epsilon", f.fixed("Uncertainty of epsilon", v.epsilonUncertaintyPct, 2), kPercent);
  add(s, "Uncertainty of the flow", f.fixed("Uncertainty of the flow", v.uncertaintyPct, 2), kPercent);
  const double lossInWc = permanentLossFraction(v.beta, v.dischargeC) * static_cast<double>(c.maxDiffInWc);
  add(s, "Pressure loss at maximum flow", f.fixed("Pressure loss at maximum flow", lossInWc, 1), kInWc);
  if (std::isfinite(v.flowDeviationPct) && std::isfinite(v.uncertaintyPct) &&
      !(std::fabs(v.flowDeviationPct) <= v.uncertaintyPct)) {
    warnings.push_back("The method's " + std::string(words.what) + " deviates " + deviation +
                       " % from ISO 5167-2:2003, more than the uncertainty of " +
                       f.fixed("Uncertainty of the flow", v.uncertaintyPct, 2) + " %");
  }
  return s;
}

DataSheetSection notesSection(const SizingCase& c, const std::vector<std::string>& extra) {
  DataSheetSection s{std::string(sheettitle::kNotes), {}, {}};
  std::vector<std::string> notes = extra;
  notes.push_back("The bore is stated at the plate's reference temperature, 68 DEG F.");
  if (isGasOrVapor(c) && (c.flowUnits == FlowUnits::kScfh || c.flowUnits == FlowUnits::kScfd)) {
    notes.push_back("Standard cubic feet at 60 DEG F and 14.7 PSIA.");
  }
  notes.push_back("Differentials in inches of water at 60 DEG F; pressures gauge, with 14.696 PSIA atmospheric.");
  for (std::size_t i = 0; i < notes.size(); ++i) add(s, std::to_string(i + 1) + ".", notes[i]);
  return s;
}

std::optional<DataSheetPlot> plotOf(const SizingCase& c) {
  const double maxFlow = c.maxFlow;
  const double maxDiff = c.maxDiffInWc;
  if (!(std::isfinite(maxFlow) && std::isfinite(maxDiff) && maxFlow > 0 && maxDiff > 0)) return std::nullopt;
  DataSheetPlot plot;
  plot.flowUnit = std::string(flowUnitShown(c.flowUnits));
  plot.diffUnit = std::string(kInWc);
  plot.maxFlow = maxFlow;
  plot.maxDiff = maxDiff;
  const double normalDiff = normalDiffInWc(c);
  // A normal flow equal to the maximum (option 3 sets it so) is the maximum point itself.
  if (std::isfinite(c.normalFlow) && c.normalFlow > 0.0f && c.normalFlow < c.maxFlow && std::isfinite(normalDiff)) {
    plot.normalFlow = c.normalFlow;
    plot.normalDiff = normalDiff;
  }
  return plot;
}

}  // namespace

DataSheet composeDataSheet(const SizingCase& c, const Iso5167Check* iso, const DataSheetContext& context) {
  DataSheet sheet;
  sheet.tag = c.tagNumber;
  sheet.source = context.source;
  Filler f(sheet.warnings);
  std::vector<std::string> notes;
  sheet.sections.push_back(identification(c, context));
  sheet.sections.push_back(fluidConditions(c, context.densityBasis, f));
  sheet.sections.push_back(flow(c, f));
  sheet.sections.push_back(primaryElement(c, f));
  sheet.sections.push_back(pipe(c, f));
  sheet.sections.push_back(isoCheck(c, iso, f, sheet.warnings, notes));
  sheet.sections.push_back(notesSection(c, notes));
  sheet.plot = plotOf(c);
  return sheet;
}

}  // namespace orifice
