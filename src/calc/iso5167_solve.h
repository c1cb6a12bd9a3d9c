// What the sizing by ISO 5167-2:2003 (solveIso5167) and the cross-check of
// the older methods (crossCheckIso5167) share: the one-dimensional solves of
// the flow equation (the bore for a flow, the flow through a bore, the
// differential for a flow) and the sizing of a checked case with everything
// its answer carries. Each front end checks its own inputs first, in its own
// words, then sizes through iso5167SizeCase. Double precision SI.
#pragma once

#include <optional>
#include <string_view>

#include "calc/iso5167.h"
#include "calc/iso5167_method.h"
#include "text/status.h"

namespace orifice {

// One flow through one plate, SI, double precision.
struct IsoFlowInputs {
  IsoTaps taps = IsoTaps::kFlange;
  bool gas = false;   // epsilon by equation 5; else 1
  double pipe = 0;    // D at the flowing temperature, m
  double bore = 0;    // d at the flowing temperature, m (the flow and the differential)
  double rho = 0;     // rho1, kg/m3
  double mu = 0;      // Pa s
  double kappa = 0;   // isentropic exponent, for a gas
  double p1 = 0;      // Pa absolute: a gas's expansibility; for any fluid dp stays below it
  double dp = 0;      // Pa (the bore and the flow)
  double qm = 0;      // kg/s (the bore and the differential)
};

// A root, or why there is none: kNotConverged or kStopped, the status text
// (isotext) its message.
using IsoRoot = Result<double>;

// Each closed to a relative 1e-12 by Brent's method on a bracket widened
// from an estimate; the inputs are positive and finite, d < D, and dp < p1
// (the callers check them).
//   beta for qm at dp, C at the given reD (the ReD of qm);
//   qm through d at dp, C at the ReD of qm itself;
//   dp for qm through d, C at the ReD of qm (a liquid in closed form); none
//   when it does not stay below p1.
IsoRoot iso5167SolveBeta(const IsoFlowInputs& in, double reD);
IsoRoot iso5167SolveMassFlow(const IsoFlowInputs& in);
IsoRoot iso5167SolveDiff(const IsoFlowInputs& in);

// The case at the flowing temperature temperatureF (deg F): D and d expanded
// from 68 deg F by isoExpansionFactor, the fluid's values as given; a gas
// (epsilon by equation 5) unless liquid or heatRatio is 0.
IsoFlowInputs isoFlowInputsOf(const IsoCase& c, double temperatureF);

// How an answer outside the limits of use is stated. PERSISTED: the
// separator is part of the status texts the files hold.
struct IsoWording {
  std::string_view limitSeparator;  // between the broken limits of a status
  bool uncertaintyOutsideLimits;    // false: not defined there (kUncertaintyNotDefined)
};
inline constexpr IsoWording kSizingWording{"; ", false};
inline constexpr IsoWording kCrossCheckWording{", ", true};

// Sizes a case whose inputs its front end has checked (known option, taps and
// materials; positive, finite values; dp < p1; at 68 deg F d < D): the
// option's unknown, C, epsilon and ReD at the answer, the normal flow's
// differential, the limits of 5.3.1, the uncertainties, the data sheet's
// quantities and the status, as solveIso5167 documents. The expansions are
// taken at temperatureF. No value of the answer is NaN or infinite: such an
// answer is kNoSolution "result out of range".
IsoSolution iso5167SizeCase(const IsoCase& c, double temperatureF, const IsoWording& wording);

}  // namespace orifice
