/*
 * Computes the data sheet quantities that follow from a solved answer. iso5167DataSheet gathers
 * them by calling the other functions, which depend only on their arguments and the constant
 * tables and can also be used alone. Ranges are mostly left to the caller: the loss and
 * uncertainty formulas need beta below 1, while the straight lengths return nullopt outside their
 * table.
 */
#include "calc/iso5167_sheet.h"

#include <cmath>
#include <cstddef>

#include "text/ascii.h"

namespace orifice {
namespace {

// The pipe diameters between which a plate may be up to 3.2 mm thick, m.
constexpr double kThinPipeLowM = 0.050;
constexpr double kThinPipeHighM = 0.064;
constexpr double kThinPipePlateMaxM = 0.0032;

// The result is a view into the caller's text, and empty when there are only blanks. Spaces and
// tabs count as blanks; a line break does not and would prevent a match.
std::string_view trimmedBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

}  // namespace

double iso5167PressureLossPa(double beta, double c, double dpPa) {
  const double beta2 = beta * beta;
  // For beta in [0, 1) and C >= 0 the radicand stays positive. At beta = 0 the root is 1 and the
  // loss is the whole differential.
  const double root = std::sqrt(1.0 - beta2 * beta2 * (1.0 - c * c));
  return (root - c * beta2) / (root + c * beta2) * dpPa;
}

double iso5167CombinedUncertaintyPct(double cUncertaintyPct, double epsilonUncertaintyPct, double beta,
                                     const IsoInputUncertainties& inputs) {
  const double beta4 = beta * beta * beta * beta;
  // Both weights grow without bound as beta nears 1. At beta = 0.6 the pipe weighs about 0.298 and
  // the bore about 2.298, so the bore's tolerance matters far more.
  const double pipeWeight = 2.0 * beta4 / (1.0 - beta4);
  const double boreWeight = 2.0 / (1.0 - beta4);
  const double terms[] = {
      cUncertaintyPct,
      epsilonUncertaintyPct,
      pipeWeight * inputs.pipeIdPct,
      boreWeight * inputs.borePct,
      0.5 * inputs.diffPct,
      0.5 * inputs.densityPct,
  };
  double sum = 0;
  for (double t : terms) sum += t * t;
  return std::sqrt(sum);
}

std::string iso5167UncertaintyBasis(const IsoInputUncertainties& inputs) {
  std::string basis = "C, epsilon";
  const struct {
    std::string_view name;
    double pct;
  } kNamed[] = {
      {"pipe", inputs.pipeIdPct},
      {"bore", inputs.borePct},
      {"diff", inputs.diffPct},
      {"density", inputs.densityPct},
  };
  for (const auto& n : kNamed) {
    // An input at 0 counts as not given: it adds nothing to the sum and is not named.
    if (n.pct > 0) {
      basis += ", ";
      basis += n.name;
    }
  }
  return basis;
}

std::optional<UpstreamFitting> upstreamFittingFromText(std::string_view text) {
  const std::string_view trimmed = trimmedBlanks(text);
  for (const UpstreamFittingRow& row : kUpstreamFittings) {
    if (equalsIgnoringCase(trimmed, row.text)) return row.fitting;
  }
  return std::nullopt;
}

std::string_view upstreamFittingText(UpstreamFitting fitting) {
  for (const UpstreamFittingRow& row : kUpstreamFittings) {
    if (row.fitting == fitting) return row.text;
  }
  return {};
}

std::optional<StraightLengths> iso5167StraightLengths(UpstreamFitting fitting, double beta) {
  const UpstreamFittingRow* found = nullptr;
  for (const UpstreamFittingRow& row : kUpstreamFittings) {
    if (row.fitting == fitting) found = &row;
  }
  // Written as a negation so that NaN is refused too; a negative beta would otherwise read the
  // 0.20 row.
  if (found == nullptr || !(beta >= 0)) return std::nullopt;
  for (std::size_t i = 0; i < kStraightLengthBetas.size(); ++i) {
    // The betas ascend, so the first one not below beta is the row wanted: 0.60 reads its own row,
    // 0.61 the 0.67 row, where a tee needs 36 D upstream.
    if (beta <= kStraightLengthBetas[i]) {
      StraightLengths lengths;
      lengths.upstreamD = found->upstreamD[i];
      // A 0 in the table means no length is given, so the optional stays empty instead of
      // promising 0 D.
      if (found->halfPctD[i] > 0) lengths.upstreamHalfPctD = found->halfPctD[i];
      lengths.downstreamD = kDownstreamD[i];
      lengths.downstreamHalfPctD = kDownstreamHalfPctD[i];
      return lengths;
    }
  }
  return std::nullopt;
}

PlateThickness iso5167PlateThickness(double pipeM) {
  PlateThickness t;
  t.orificeMinM = 0.005 * pipeM;
  t.orificeMaxM = 0.02 * pipeM;
  t.plateMaxM = 0.05 * pipeM;
  // Both ends are included. At D = 0.060 m, 0.05 D is 0.0030 m and is raised to 0.0032 m; the
  // maximum ensures the exception never lowers the limit.
  if (pipeM >= kThinPipeLowM && pipeM <= kThinPipeHighM) t.plateMaxM = std::fmax(t.plateMaxM, kThinPipePlateMaxM);
  return t;
}

IsoDataSheet iso5167DataSheet(const IsoSheetInputs& in) {
  IsoDataSheet sheet;
  sheet.pressureLossPa = iso5167PressureLossPa(in.beta, in.dischargeC, in.maxDiffPa);
  sheet.combinedUncertaintyPct =
      iso5167CombinedUncertaintyPct(in.cUncertaintyPct, in.epsilonUncertaintyPct, in.beta, in.inputs);
  sheet.uncertaintyBasis = iso5167UncertaintyBasis(in.inputs);
  if (in.fitting) sheet.straightLengths = iso5167StraightLengths(*in.fitting, in.beta);
  sheet.thickness = iso5167PlateThickness(in.pipeIdM68);
  return sheet;
}

}  // namespace orifice
