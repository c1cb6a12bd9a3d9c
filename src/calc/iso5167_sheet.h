// What an orifice data sheet gives besides the bore, flow and differential,
// by ISO 5167-1:2003 and ISO 5167-2:2003: the permanent pressure loss, the
// combined uncertainty of the flow, the straight lengths of pipe a fitting
// upstream asks for, and the thicknesses of the plate. The sizing by
// ISO 5167-2 and the cross-check of the older methods share these pieces.
//
// Double precision SI: metres, Pa; uncertainties in percent; lengths of pipe
// in pipe diameters.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orifice {

// Permanent pressure loss of an orifice plate:
//   dw = [sqrt(1 - beta^4 (1 - C^2)) - C beta^2] / [sqrt(1 - beta^4 (1 - C^2)) + C beta^2] dp
//                                                          (ISO 5167-2:2003, 5.4, equation 7)
// beta = d / D, c the discharge coefficient, dpPa the differential in Pa; Pa.
// Valid for 0 < beta < 1, 0 < C < 1 and dp >= 0 (the range of 5.3.1 for the
// standard's C); computed for any beta in [0, 1) and C >= 0.
// Example: beta = 0.5, C = 0.6, dp = 25000 Pa gives 18361.63282309383 Pa
// (sqrt(0.96) = 0.9797958971132712: (0.8297958971 / 1.1297958971) x 25000).
double iso5167PressureLossPa(double beta, double c, double dpPa);

// The uncertainties of the inputs of the flow, each relative, in percent; 0
// where not given.
struct IsoInputUncertainties {
  double pipeIdPct = 0;   // of D
  double borePct = 0;     // of d
  double diffPct = 0;     // of dp
  double densityPct = 0;  // of rho1
};

// Combined relative uncertainty of the mass flow:
//   dqm/qm = [(dC/C)^2 + (de/e)^2 + (2 beta^4 / (1 - beta^4))^2 (dD/D)^2
//             + (2 / (1 - beta^4))^2 (dd/d)^2 + 1/4 (ddp/dp)^2 + 1/4 (drho/rho)^2]^(1/2)
//                                                          (ISO 5167-1:2003, 8.2)
// cUncertaintyPct and epsilonUncertaintyPct from ISO 5167-2 5.3.3, the inputs'
// uncertainties and beta = d / D; percent.
// Valid for 0 <= beta < 1 and uncertainties >= 0.
// Example: uC 0.5, ue 0.1, beta 0.6, uD 0.2, ud 0.05, udp 0.4, urho 0.3 gives
// sqrt(0.25 + 0.01 + (0.2592 / 0.8704)^2 0.04 + (2 / 0.8704)^2 0.0025 + 0.04 + 0.0225)
// = 0.5824490518302362 %.
double iso5167CombinedUncertaintyPct(double cUncertaintyPct, double epsilonUncertaintyPct, double beta,
                                     const IsoInputUncertainties& inputs);

// The uncertainties counted, named in the order pipe, bore, diff, density
// after "C, epsilon": "C, epsilon" when none is given (all 0), or for example
// "C, epsilon, diff, density". PERSISTED: the iso_uncertainty_basis column.
std::string iso5167UncertaintyBasis(const IsoInputUncertainties& inputs);
// The basis of an answer outside the limits of use, whose uncertainty the
// standard does not define. PERSISTED: the iso_uncertainty_basis column.
inline constexpr std::string_view kUncertaintyNotDefined = "not defined outside the limits";

// The fitting upstream of the plate, for the straight lengths of Table 3 of
// ISO 5167-2:2003 (without a flow conditioner).
enum class UpstreamFitting : std::uint8_t {
  kBend90,                // a single 90 deg bend, or two in any plane with S > 30D
  kTwoBendsSamePlane,     // two 90 deg bends in the same plane, S-configuration, 30D >= S > 10D
  kTwoBendsPerpendicular, // two 90 deg bends in perpendicular planes, 30D >= S >= 5D
  kTee,                   // a single 90 deg tee, with or without an extension
  kReducer,               // concentric reducer 2D to D over a length of 1.5D to 3D
  kExpander,              // concentric expander 0.5D to D over a length of D to 2D
  kFullBoreValve,         // full bore ball or gate valve fully open
  kAbruptReduction,       // abrupt symmetrical reduction
  kThermowell,            // thermometer pocket or well of diameter <= 0.03D
};

// The lengths of Table 3 at one row of beta, in pipe diameters: upstream
// without added uncertainty (A), upstream with 0.5 % added (B, nullopt where
// the table gives none), downstream (A) and downstream with 0.5 % added.
struct StraightLengths {
  double upstreamD = 0;
  std::optional<double> upstreamHalfPctD;
  double downstreamD = 0;
  double downstreamHalfPctD = 0;
  bool operator==(const StraightLengths&) const = default;
};

// The fittings by the text a case file gives, and their columns of Table 3
// at the rows kStraightLengthBetas. PERSISTED: the texts are the
// upstream_fitting column of case files. To add a fitting: append it to
// UpstreamFitting and a row here with its text and its two columns of the
// table (0 in halfPctD where the table gives no length).
inline constexpr std::array<double, 6> kStraightLengthBetas{0.20, 0.40, 0.50, 0.60, 0.67, 0.75};
struct UpstreamFittingRow {
  UpstreamFitting fitting;
  std::string_view text;
  std::array<double, 6> upstreamD;      // A, at kStraightLengthBetas
  std::array<double, 6> halfPctD;       // B, 0 where none
};
inline constexpr std::array<UpstreamFittingRow, 9> kUpstreamFittings{{
    {UpstreamFitting::kBend90, "90 BEND", {6, 16, 22, 42, 44, 44}, {3, 3, 9, 13, 20, 20}},
    {UpstreamFitting::kTwoBendsSamePlane, "2 BENDS SAME PLANE", {10, 10, 18, 30, 44, 44}, {0, 0, 10, 18, 18, 18}},
    {UpstreamFitting::kTwoBendsPerpendicular, "2 BENDS PERPENDICULAR", {19, 44, 44, 44, 44, 44},
     {18, 18, 18, 18, 20, 20}},
    {UpstreamFitting::kTee, "TEE", {3, 9, 19, 29, 36, 44}, {0, 3, 9, 18, 18, 18}},
    {UpstreamFitting::kReducer, "REDUCER", {5, 5, 8, 9, 12, 13}, {0, 0, 5, 5, 6, 8}},
    {UpstreamFitting::kExpander, "EXPANDER", {6, 12, 20, 26, 28, 36}, {0, 8, 9, 11, 14, 18}},
    {UpstreamFitting::kFullBoreValve, "FULL BORE VALVE", {12, 12, 12, 14, 18, 24}, {6, 6, 6, 7, 9, 12}},
    {UpstreamFitting::kAbruptReduction, "ABRUPT REDUCTION", {30, 30, 30, 30, 30, 30}, {15, 15, 15, 15, 15, 15}},
    {UpstreamFitting::kThermowell, "THERMOWELL", {5, 5, 5, 5, 5, 5}, {3, 3, 3, 3, 3, 3}},
}};
// The downstream column of Table 3 (the same for every fitting), A and B.
inline constexpr std::array<double, 6> kDownstreamD{4, 6, 6, 7, 7, 8};
inline constexpr std::array<double, 6> kDownstreamHalfPctD{2, 3, 3, 3.5, 3.5, 4};

// The fitting of a text, ignoring the case of ASCII letters and blanks
// around it ("  tee " is TEE); nullopt for any other text.
std::optional<UpstreamFitting> upstreamFittingFromText(std::string_view text);
std::string_view upstreamFittingText(UpstreamFitting fitting);

// The straight lengths for a fitting at beta (ISO 5167-2:2003, 6.2, Table 3):
// the row of the next larger beta of kStraightLengthBetas (beta 0.45 reads the
// 0.50 row; below 0.20 the 0.20 row); nullopt above 0.75, where the table ends.
// Example: a 90 deg bend at beta 0.55 gives 42 (13) upstream, 7 (3.5) downstream.
std::optional<StraightLengths> iso5167StraightLengths(UpstreamFitting fitting, double beta);

// The thicknesses of the plate (ISO 5167-2:2003, 5.1.4), at the pipe
// I.D. pipeM as given (not at the flowing temperature), in m:
//   orifice thickness e between 0.005 D and 0.02 D;
//   plate thickness E between e and 0.05 D, except that for 50 mm <= D <= 64 mm
//   E may be up to 3.2 mm.
// Where E > e the downstream edge is bevelled at 45 deg +/- 15 deg (5.1.5).
// Valid for 50 mm <= D <= 1000 mm; computed for any D > 0.
// Example: D = 0.1023 m gives e 0.0005115 to 0.002046 m and E at most 0.005115 m;
// D = 0.0525 m gives E at most 0.0032 m.
struct PlateThickness {
  double orificeMinM = 0;  // e min
  double orificeMaxM = 0;  // e max
  double plateMaxM = 0;    // E max
};
PlateThickness iso5167PlateThickness(double pipeM);

// Whether the plate of thickness plateM, with an orifice of thickness
// orificeM, needs the bevel of 5.1.5 (E > e).
constexpr bool iso5167BevelNeeded(double plateM, double orificeM) { return plateM > orificeM; }

// The quantities above for one answer: the loss at the maximum differential,
// the uncertainties, and the straight lengths when a fitting is given.
struct IsoDataSheet {
  double pressureLossPa = 0;
  double combinedUncertaintyPct = 0;
  std::string uncertaintyBasis;                     // as iso5167UncertaintyBasis, or kUncertaintyNotDefined
  // False when the answer is outside the limits of use, where the standard
  // states no uncertainty: the uncertainties are then not to be shown as numbers.
  bool uncertaintyDefined = true;
  std::optional<StraightLengths> straightLengths;  // none without a fitting or above beta 0.75
  PlateThickness thickness;
};
struct IsoSheetInputs {
  double beta;                   // at the flowing temperature
  double dischargeC;
  double maxDiffPa;
  double cUncertaintyPct;
  double epsilonUncertaintyPct;  // 0 for a liquid
  double pipeIdM68;              // the pipe I.D. as given
  IsoInputUncertainties inputs;
  std::optional<UpstreamFitting> fitting;
};
IsoDataSheet iso5167DataSheet(const IsoSheetInputs& in);

}  // namespace orifice
