// ISO 5167-2:2003 for a concentric square-edged orifice plate: the
// Reader-Harris/Gallagher discharge coefficient for corner, flange and D and
// D/2 taps, the expansibility factor, the flow equation of ISO 5167-1:2003,
// the limits of use and the uncertainty, the linear expansion of bore and
// pipe; the answer of a case by the standard (IsoAnswer, IsoSolution); and the
// cross-check of a case computed by the older methods (flange taps), which
// sizes the case's record by the standard and compares. The sizing itself is
// calc/iso5167_method.h; what the two share, calc/iso5167_solve.h.
//
// The equations take and return double precision SI values: metres, kg/s, Pa,
// kg/m3, Pa s. Only the standard's equations are used: no extension of the
// discharge coefficient below the Reynolds numbers the standard covers. Values
// outside the limits of use are still computed; the limits broken are reported.
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "calc/iso5167_sheet.h"
#include "case/sizing_case.h"

namespace orifice {

// The pressure tappings of ISO 5167-2:2003 (5.2), by their spacings L1 from
// the upstream face and L2' from the downstream face, each over D.
enum class IsoTaps : std::uint8_t { kCorner, kFlange, kDAndDOver2 };

// L1 = l1 + spacingM / D and L2' = l2Prime + spacingM / D (5.2.2 and the
// terms of equation 4): corner taps 0 and 0; D and D/2 taps 1 and 0.47;
// flange taps 25.4 mm / D both. To add a tap kind: append it to IsoTaps and
// its row here.
struct IsoTapRow {
  IsoTaps taps;
  double l1;
  double l2Prime;
  double spacingM;
};
inline constexpr std::array<IsoTapRow, 3> kIsoTaps{{
    {IsoTaps::kCorner, 0.0, 0.0, 0.0},
    {IsoTaps::kFlange, 0.0, 0.0, 0.0254},
    {IsoTaps::kDAndDOver2, 1.0, 0.47, 0.0},
}};

// The materials of plate and pipe, and their linear expansion coefficients
// per deg F. The texts are those of the case's plate material (PlateMaterial).
// To add a material: append it to IsoMaterial and its row here.
enum class IsoMaterial : std::uint8_t { kStainless, kCarbonSteel, kMonel };
struct IsoMaterialRow {
  IsoMaterial material;
  std::string_view text;
  double alphaPerF;
};
inline constexpr std::array<IsoMaterialRow, 3> kIsoMaterials{{
    {IsoMaterial::kStainless, PlateMaterial::kStainless, 9.25e-6},
    {IsoMaterial::kCarbonSteel, PlateMaterial::kCarbonSteel, 6.20e-6},
    {IsoMaterial::kMonel, PlateMaterial::kMonel, 7.95e-6},
}};
// The material of a PlateMaterial text, exactly as stored; nullopt for another text.
std::optional<IsoMaterial> isoMaterialFromText(std::string_view text);

// A diameter at the flowing temperature over the same diameter at 68 deg F,
// by linear expansion:
//   d / d68 = 1 + alpha (T - 68)
// temperatureF T in deg F, alpha per deg F from kIsoMaterials; dimensionless.
// Valid where the expansion is linear (about -100 to 1000 deg F for these steels).
// Example: stainless at 250 deg F gives 1 + 9.25e-6 x 182 = 1.0016835.
double isoExpansionFactor(IsoMaterial material, double temperatureF);

// Pipe Reynolds number.
//   ReD = 4 qm / (pi mu D)                       (ISO 5167-1:2003, the definition of ReD)
// massFlowKgS qm in kg/s, pipeM D in m, viscosityPaS mu in Pa s; dimensionless.
// Valid for qm >= 0, mu > 0, D > 0.
// Example: qm = 0.12 kg/s, D = 0.07391 m, mu = 1.85e-5 Pa s gives 111741.99838972857.
double iso5167ReynoldsD(double massFlowKgS, double pipeM, double viscosityPaS);

// Discharge coefficient C of an orifice plate with flange taps, the
// Reader-Harris/Gallagher equation:
//   C = 0.5961 + 0.0261 beta^2 - 0.216 beta^8 + 0.000521 (1e6 beta / ReD)^0.7
//       + (0.0188 + 0.0063 A) beta^3.5 (1e6 / ReD)^0.3
//       + (0.043 + 0.080 e^(-10 L1) - 0.123 e^(-7 L1)) (1 - 0.11 A) beta^4 / (1 - beta^4)
//       - 0.031 (M2' - 0.8 M2'^1.1) beta^1.3                    (ISO 5167-2:2003, equation 4)
//   A = (19000 beta / ReD)^0.8,  M2' = 2 L2' / (1 - beta),
//   flange taps: L1 = L2' = 25.4 / D, D in mm;
// and when D < 71.12 mm the small-pipe term of the same clause is added:
//   + 0.011 (0.75 - beta) (2.8 - D / 25.4), D in mm.
// boreM d and pipeM D in m (d at the flowing temperature), reD the pipe
// Reynolds number; dimensionless.
// Valid (5.3.1) for d >= 12.5 mm, 50 mm <= D <= 1000 mm, 0.1 <= beta <= 0.75,
// ReD >= 5000 and ReD >= 170 beta^2 D (D in mm); computed for any
// 0 <= d < D and ReD > 0.
// Example: d = 0.0222 m, D = 0.07391 m, ReD = 111741.99838972857 (0.12 kg/s,
// mu = 1.85e-5 Pa s) gives 0.5990326277163659.
double iso5167C(double boreM, double pipeM, double reD);

// The same equation 4 for any tap kind, L1 and L2' from kIsoTaps; the
// small-pipe term applies alike. Valid (5.3.1) for d >= 12.5 mm,
// 50 mm <= D <= 1000 mm, 0.1 <= beta <= 0.75 and, for corner and D and D/2
// taps, ReD >= 5000 for beta <= 0.56 and ReD >= 16000 beta^2 above; for
// flange taps as iso5167C.
// Examples (d = 0.0222 m, D = 0.07391 m, ReD = 111741.99838972857, as above):
// corner taps 0.6000369582715808, D and D/2 taps 0.5988502791013337.
double iso5167CForTaps(IsoTaps taps, double boreM, double pipeM, double reD);

// Expansibility factor of a gas or vapour:
//   epsilon = 1 - (0.351 + 0.256 beta^4 + 0.93 beta^8) [1 - (p2 / p1)^(1 / kappa)],
//   p2 = p1 - dp                                             (ISO 5167-2:2003, equation 5)
// boreM d and pipeM D in m, p1Pa the absolute upstream pressure p1 and dpPa
// the differential dp in Pa, kappa the isentropic exponent; dimensionless.
// For a liquid epsilon = 1 (the caller does not call this).
// Valid for p2 / p1 >= 0.75 (5.3.1); computed for 0 <= dp < p1 and kappa > 0.
// Example: d = 0.0222 m, D = 0.0739 m, p1 = 1e5 Pa, dp = 1000 Pa, kappa = 1.4
// gives 0.9974739057343425.
double iso5167Epsilon(double boreM, double pipeM, double p1Pa, double dpPa, double kappa);

// Mass flow through the plate:
//   qm = C / sqrt(1 - beta^4) epsilon (pi / 4) d^2 sqrt(2 dp rho1)   (ISO 5167-1:2003, equation 1)
// boreM d and pipeM D in m, dpPa dp in Pa, densityKgM3 rho1 the upstream
// density in kg/m3; kg/s.
// Valid for 0 <= d < D, dp >= 0, rho1 >= 0.
// Example: C = 0.5988, epsilon = 0.9975, d = 0.0222 m, D = 0.0739 m,
// dp = 1000 Pa, rho1 = 1.1646 kg/m3 gives 0.01120390943807026 kg/s.
double iso5167MassFlowKgS(double c, double epsilon, double boreM, double pipeM, double dpPa,
                          double densityKgM3);

// Relative uncertainty of C, in percent (ISO 5167-2:2003, 5.3.3.1):
//   0.1 <= beta < 0.2:   0.7 - beta
//   0.2 <= beta <= 0.6:  0.5
//   0.6 < beta <= 0.75:  1.667 beta - 0.5
// Below beta 0.1 the first line and above 0.75 the last line are used as
// written (the standard gives no value there). Added arithmetically:
//   0.9 (0.75 - beta) (2.8 - D / 25.4)  when D < 71.12 mm (D in mm), and
//   0.5                                 when beta > 0.5 and ReD < 10000.
// beta = d / D, pipeM D in m, reD the pipe Reynolds number.
// Example: beta = 0.7, D = 0.0525 m, ReD = 8000 gives
// 0.6669 + 0.9 x 0.05 x (2.8 - 52.5 / 25.4) + 0.5 = 1.1998881889763782.
double iso5167CUncertaintyPct(double beta, double pipeM, double reD);

// Relative uncertainty of epsilon, in percent (ISO 5167-2:2003, 5.3.3.2):
//   3.5 dp / (kappa p1)
// dpPa and p1Pa in Pa; 0 for a liquid (the caller passes nothing here then).
// Example: dp = 25000 Pa, kappa = 1.3, p1 = 800000 Pa gives 0.08413461538461539.
double iso5167EpsilonUncertaintyPct(double dpPa, double p1Pa, double kappa);

// Uncertainty of the result from those of C and epsilon, root sum of squares,
// in percent: sqrt(uC^2 + uEpsilon^2).
// Example: 0.5 and 0.12 give 0.5141984052872977.
double iso5167UncertaintyPct(double cUncertaintyPct, double epsilonUncertaintyPct);

// The limits of use (ISO 5167-2:2003, 5.3.1), one bit each in IsoLimits.
enum class IsoLimit : std::size_t {
  kBoreBelow,           // d < 12.5 mm
  kPipeBelow,           // D < 50 mm
  kPipeAbove,           // D > 1000 mm
  kBetaBelow,           // beta < 0.1
  kBetaAbove,           // beta > 0.75
  kReynoldsBelow,       // ReD < 5000
  kReynoldsBelowBeta,   // ReD < 170 beta^2 D, D in mm; flange taps
  kReynoldsBelowCorner, // ReD < 16000 beta^2 for beta > 0.56; corner and D and D/2 taps
  kPressureRatioBelow,  // p2 / p1 < 0.75, gases only
};
inline constexpr std::size_t kIsoLimitCount = 9;
using IsoLimits = std::bitset<kIsoLimitCount>;  // bit i set: IsoLimit i is broken

// How each broken limit is named, by its symbol, indexed by IsoLimit; the
// texts of a status follow this order. PERSISTED: the status columns of case
// files and logs hold them. To add a limit: put it in IsoLimit where its text
// should stand in a status, raise kIsoLimitCount, add its text here at the
// same place and its test to iso5167Limits.
inline constexpr std::array<std::string_view, kIsoLimitCount> kIsoLimitTexts{
    "d < 12.5 mm", "D < 50 mm",  "D > 1000 mm",        "beta < 0.1",         "beta > 0.75",
    "ReD < 5000",  "ReD < 170 beta^2 D", "ReD < 16000 beta^2", "p2/p1 < 0.75",
};
constexpr std::string_view isoLimitText(IsoLimit limit) {
  return kIsoLimitTexts[static_cast<std::size_t>(limit)];
}
inline bool isBroken(const IsoLimits& limits, IsoLimit limit) {
  return limits.test(static_cast<std::size_t>(limit));
}

// The limits broken by d and D (m), ReD and, for a gas, p2 / p1 (nullopt for
// a liquid, which has no pressure-ratio limit). A value on a limit keeps it,
// and so does one within kIsoLimitSlack of it (relative): the conversions to
// SI round, so a 1-inch bore in a 10-inch pipe has beta 0.09999999999999999.
// Example: d = 0.08 m, D = 0.1 m, ReD = 12000, a gas with p2 / p1 = 0.7
// breaks beta > 0.75 and p2/p1 < 0.75 (170 beta^2 D = 10880 is kept).
inline constexpr double kIsoLimitSlack = 1e-12;
IsoLimits iso5167Limits(double boreM, double pipeM, double reD, std::optional<double> p2OverP1);

// The same for any tap kind: flange taps as above; corner and D and D/2 taps
// ReD < 5000 when beta <= 0.56, and ReD < 16000 beta^2 above.
// Example: corner taps, d = 0.06 m, D = 0.1 m, ReD = 5500 break ReD < 16000 beta^2
// (5760); at d = 0.05 m the same ReD keeps every limit.
IsoLimits iso5167Limits(IsoTaps taps, double boreM, double pipeM, double reD, std::optional<double> p2OverP1);

// The texts of the broken limits in IsoLimit order, separated by separator;
// empty when none is broken. Example: "beta > 0.75, ReD < 5000" (the
// cross-check) or, with "; ", "beta > 0.75; ReD < 5000" (the sizing).
std::string isoLimitsText(const IsoLimits& limits, std::string_view separator = ", ");

// How an ISO answer ended. The codes are stable; IsoSolution::statusText gives the text.
enum class IsoStatus {
  kOk,             // "ok"
  kOutsideLimits,  // "outside ISO 5167-2: " and the broken limits; values present
  kNotCovered,     // "not covered: pipe taps"; no values
  kNoSolution,     // "no ISO solution: ..." (no root, or not converged); no values
  kNotComputable,  // "not computable: ..." (an input the equations cannot take); no values
};

// The texts of the statuses without a list of limits. PERSISTED: they are the
// iso_status column of case files and logs, as are kIsoLimitTexts.
namespace isotext {
inline constexpr std::string_view kOk = "ok";
inline constexpr std::string_view kOutsidePrefix = "outside ISO 5167-2: ";
inline constexpr std::string_view kPipeTaps = "not covered: pipe taps";
inline constexpr std::string_view kBoreNotReached = "no ISO solution: flow not reached for d < D";
inline constexpr std::string_view kFlowNotFound = "no ISO solution: flow not found for qm > 0";
inline constexpr std::string_view kDiffNotReached = "no ISO solution: flow not reached for p2 > 0";
inline constexpr std::string_view kNotConverged = "no ISO solution: not converged";
inline constexpr std::string_view kOutOfRange = "no ISO solution: result out of range";
// "not computable: " then the input by its symbol and " <= 0" or " not finite"
// (rho1, mu, D, d, T, dp, qm, kappa, p1, "qm normal", "u", and "case result"
// for the method's result compared with), or one of the texts below.
inline constexpr std::string_view kNotComputablePrefix = "not computable: ";
inline constexpr std::string_view kOption = "not computable: option not 1, 2 or 3";
inline constexpr std::string_view kTaps = "not computable: tap location";
inline constexpr std::string_view kPlateMaterial = "not computable: plate material";
inline constexpr std::string_view kMaterial = "not computable: material";
inline constexpr std::string_view kBoreNotBelowPipe = "not computable: d >= D";
inline constexpr std::string_view kNoDownstreamPressure = "not computable: p2 <= 0";
}  // namespace isotext

// The ISO answer of a case, whichever front end asked for it: the sizing by
// the standard itself (solveIso5167) or the cross-check of an older method's
// result (crossCheckIso5167), which solves the same way and adds its deviation.
struct IsoAnswer {
  double boreM68 = 0;      // the bore as machined: option 1's answer
  double boreM = 0;        // at the flowing temperature
  double pipeIdM = 0;      // at the flowing temperature
  double beta = 0;         // d / D at the flowing temperature
  double dischargeC = 0;   // at the maximum flow
  double epsilon = 1;      // at the maximum differential; 1 for a liquid
  double reynoldsD = 0;    // at the maximum flow
  double massFlowKgS = 0;  // the maximum flow: option 2's answer
  double maxDiffPa = 0;    // the maximum differential: option 3's answer
  std::optional<double> normalDiffPa;  // when a normal flow is given
  std::optional<double> normalReynoldsD;
  // The option's answer in the seed's units: 1 the bore, inches at 68 deg F
  // (boreM68 / 0.0254; the cross-check's d / (0.0254 (1 + alpha (T - 68))),
  // as its rows have always held it); 2 the mass flow, lb/hr; 3 the
  // differential, inches of water (dp / 248.84). PERSISTED: the iso_result column.
  double result = 0;
  // The cross-check only (0 for the standard's own sizing): the ISO flow at
  // the case's own answer over the flow that answer stands for, minus 1,
  // x 100: option 1 the flow through boreIn at maxDiffInWc over massFlowLbHr;
  // option 2 the ISO flow through boreIn over the method's massFlowLbHr;
  // option 3 the flow through boreIn at the method's maxDiffInWc over massFlowLbHr.
  double flowDeviationPct = 0;
  double cUncertaintyPct = 0;        // 5.3.3.1
  double epsilonUncertaintyPct = 0;  // 5.3.3.2; 0 for a liquid
  double uncertaintyPct = 0;         // of C and epsilon together (5.3.3)
  // The sizing states the uncertainties above, and the sheet's combined one,
  // within the limits of use only: outside them sheet.uncertaintyDefined is
  // false and they are not shown as numbers. The cross-check states them always.
  IsoDataSheet sheet;  // pressure loss, combined uncertainty, straight lengths, plate
};

// How an ISO 5167-2 answer ended: the sizing's and the cross-check's alike.
struct IsoSolution {
  IsoStatus status = IsoStatus::kNotComputable;
  // "ok"; "outside ISO 5167-2: " and the broken limits in the order of
  // kIsoLimitTexts, separated by "; " for the sizing ("outside ISO 5167-2:
  // beta > 0.75; ReD < 5000") and by ", " for the cross-check ("outside ISO
  // 5167-2: beta > 0.75, ReD < 5000"); or a text of isotext ("not covered: ...",
  // "no ISO solution: ...", "not computable: ..."). PERSISTED: the status and
  // iso_status columns.
  std::string statusText;
  IsoLimits brokenLimits;           // set for kOutsideLimits only
  std::optional<IsoAnswer> answer;  // present for kOk and kOutsideLimits only
};

// What the cross-check takes besides the case record.
struct IsoCheckInputs {
  IsoMaterial pipeMaterial = IsoMaterial::kCarbonSteel;
  IsoInputUncertainties uncertainties;  // for the combined uncertainty
  std::optional<UpstreamFitting> fitting;
};

// The cross-check of a case whose method has run (its results are in the
// record). Each float field is taken to double first:
//   D = pipeIdIn x 0.0254 (1 + alpha_pipe (T - 68)) m;
//   d = boreIn x 0.0254 (1 + alpha_plate (T - 68)) m, both at the flowing
//       temperature T = temperatureF, alpha_plate of plateMaterial and
//       alpha_pipe of the pipe material (isoExpansionFactor);
//   rho1 = densityLbFt3 x 16.01846337 kg/m3;  mu = viscosityCp x 0.001 Pa s;
//   kappa = heatRatio;  p1 = (pressurePsig + 14.696) x 6894.757293168 Pa;
//   dp = maxDiffInWc x 248.84 Pa;  qm = massFlowLbHr x 0.45359237 / 3600 kg/s.
// By option, each a one-dimensional root found by a bracketing solver to a
// relative 1e-12, with C and epsilon then evaluated at the answer:
//   1: d for qm at dp, C at the ReD of qm, answered at 68 deg F;
//   2: qm for d at dp, C at the ReD of the answer;
//   3: dp for qm through d, C at the ReD of qm (p2 > 0; a liquid in closed
//      form).
// and the flow deviation of IsoAnswer, each option's ISO flow solved as
// option 2's is. The record is sized as solveIso5167 sizes an IsoCase (flange
// taps, no normal flow), at its temperature in deg F as recorded; the broken
// limits are separated by ", " and the uncertainties are stated outside the
// limits too. Liquids (isLiquid) have epsilon = 1; steam, vapour and gas use
// equation 5. Pipe taps are not covered. No field of the result is NaN or
// infinite.
// Example: natural gas, option 1, pipeIdIn 4.026, boreIn 1.3295 (the method's
// bore), a stainless plate in a carbon-steel pipe at 150 deg F, 0.3637 lb/ft3,
// 0.011 cP, k 1.3, 100 psig, 100 in W.C., 2290 lb/hr: "ok",
// C = 0.5991128921154963, epsilon = 0.9913955066210043, ISO bore
// 1.329338087619243 in, flow deviation 0.0247676777421102 %, uncertainty
// 0.5071264181727013 %.
IsoSolution crossCheckIso5167(const SizingCase& c, const IsoCheckInputs& inputs = {});

// The warning of a cross-check whose flow deviation is beyond its
// uncertainty (|deviation| > uncertainty), with two decimals:
// "iso: FLOW DEVIATION -2.35 % IS BEYOND THE UNCERTAINTY 1.16 %"; empty when
// within it or without values. PERSISTED: the warnings column of case files.
std::string isoFlowDeviationWarning(const IsoSolution& check);

}  // namespace orifice
