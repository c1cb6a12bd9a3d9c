// The one-dimensional solves of the ISO 5167-2:2003 flow equation that the
// sizing and the cross-check share: the bore for a flow, the flow through a
// bore, the differential for a flow. Double precision SI.
#pragma once

#include <optional>
#include <string_view>

#include "calc/iso5167.h"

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

// A root, or the status text (isotext) of why there is none.
struct IsoRoot {
  std::optional<double> x;
  std::string_view failure;  // when x is empty
};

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

}  // namespace orifice
