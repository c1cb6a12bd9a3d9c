#include "calc/iso5167.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <utility>

#include "calc/iso5167_solve.h"
#include "text/status.h"
#include "units/seed_constants.h"
#include "units/units.h"

namespace orifice {
namespace {

// The case's units to SI.
using si::kKgM3PerLbFt3;
using si::kKgSPerLbHr;
using si::kMetrePerInch;
using si::kPaPerInWc;
using si::kPaPerPsi;
using si::kPaSPerCp;

// The solver: brackets are closed to this relative width, in at most this many passes.
constexpr double kRelativeTolerance = 1e-12;
constexpr int kSolverPasses = 100;
// Widening a bracket from a first estimate: at most this many steps.
constexpr int kBracketPasses = 60;

// The largest beta tried for a bore, and the smallest p2 / p1 tried for a differential.
constexpr double kBetaHighest = 1.0 - 1e-9;
constexpr double kRatioLowest = 1e-12;

// The coefficient of the expansibility factor, 0.351 + 0.256 beta^4 + 0.93 beta^8.
double epsilonCoefficient(double beta) {
  const double beta4 = beta * beta * beta * beta;
  return 0.351 + 0.256 * beta4 + 0.93 * beta4 * beta4;
}

const IsoTapRow& tapRow(IsoTaps taps) {
  for (const IsoTapRow& row : kIsoTaps) {
    if (row.taps == taps) return row;
  }
  return kIsoTaps[1];  // flange taps; every IsoTaps has its row
}

// Equation 4 for one pipe and tap kind, its terms grouped by what they depend
// on: D alone (worked out once), beta alone, ReD alone, and both. A solve for
// beta keeps the ReD terms and a solve for qm the beta terms; iso5167C is one
// evaluation.
class ReaderHarrisGallagherC {
 public:
  struct BetaTerms {
    double beta, beta2, beta4, beta8;
    double beta35;  // beta^3.5
    double beta13;  // beta^1.3
    double m2Term;  // M2' - 0.8 M2'^1.1
  };
  struct ReynoldsTerms {
    double reD;
    double inverse03;  // (1e6 / ReD)^0.3
  };

  ReaderHarrisGallagherC(IsoTaps taps, double pipeM)
      : pipe_(pipeM),
        l1_(tapRow(taps).l1 + tapRow(taps).spacingM / pipeM),
        l2Prime_(tapRow(taps).l2Prime + tapRow(taps).spacingM / pipeM),
        upstream_(0.043 + 0.080 * std::exp(-10.0 * l1_) - 0.123 * std::exp(-7.0 * l1_)) {}

  BetaTerms ofBeta(double beta) const {
    BetaTerms t;
    t.beta = beta;
    t.beta2 = beta * beta;
    t.beta4 = t.beta2 * t.beta2;
    t.beta8 = t.beta4 * t.beta4;
    t.beta35 = t.beta2 * beta * std::sqrt(beta);
    t.beta13 = std::pow(beta, 1.3);
    const double m2 = 2.0 * l2Prime_ / (1.0 - beta);
    t.m2Term = m2 - 0.8 * std::pow(m2, 1.1);
    return t;
  }
  static ReynoldsTerms ofReynolds(double reD) { return {reD, std::pow(1e6 / reD, 0.3)}; }

  double at(const BetaTerms& b, const ReynoldsTerms& r) const {
    const double a = std::pow(19000.0 * b.beta / r.reD, 0.8);
    double c = 0.5961 + 0.0261 * b.beta2 - 0.216 * b.beta8 + 0.000521 * std::pow(1e6 * b.beta / r.reD, 0.7) +
               (0.0188 + 0.0063 * a) * b.beta35 * r.inverse03 +
               upstream_ * (1.0 - 0.11 * a) * b.beta4 / (1.0 - b.beta4) - 0.031 * b.m2Term * b.beta13;
    if (pipe_ < 0.07112) c += 0.011 * (0.75 - b.beta) * (2.8 - pipe_ / kMetrePerInch);
    return c;
  }
  double at(double beta, double reD) const { return at(ofBeta(beta), ofReynolds(reD)); }

 private:
  double pipe_;
  double l1_;
  double l2Prime_;
  double upstream_;  // 0.043 + 0.080 e^(-10 L1) - 0.123 e^(-7 L1)
};

// Equation 5 as 1 - coefficient(beta) x pressureTerm, pressureTerm = 1 - (p2 / p1)^(1 / kappa).
double epsilonPressureTerm(double p1Pa, double dpPa, double kappa) {
  return 1.0 - std::pow((p1Pa - dpPa) / p1Pa, 1.0 / kappa);
}

// Brent's method on [a, b], where fa = f(a) and fb = f(b) have opposite signs
// (or one is 0): the root to a relative kRelativeTolerance, or nullopt after
// kSolverPasses evaluations. The inverse quadratic interpolation / bisection
// steps of Brent (1973), in the form of the scipy brentq routine.
template <typename F>
std::optional<double> brentRoot(F&& f, double a, double b, double fa, double fb) {
  if (fa == 0) return a;
  if (fb == 0) return b;
  if (std::signbit(fa) == std::signbit(fb)) return std::nullopt;
  double xpre = a, xcur = b, fpre = fa, fcur = fb;
  double xblk = 0, fblk = 0, spre = 0, scur = 0;
  constexpr double kAbsoluteTolerance = 1e-300;  // only for a root at 0, which is never sought
  for (int pass = 0; pass < kSolverPasses; ++pass) {
    if (fpre != 0 && fcur != 0 && std::signbit(fpre) != std::signbit(fcur)) {
      xblk = xpre;
      fblk = fpre;
      spre = scur = xcur - xpre;
    }
    if (std::fabs(fblk) < std::fabs(fcur)) {
      xpre = xcur;
      xcur = xblk;
      xblk = xpre;
      fpre = fcur;
      fcur = fblk;
      fblk = fpre;
    }
    const double delta = (kAbsoluteTolerance + kRelativeTolerance * std::fabs(xcur)) / 2;
    const double sbis = (xblk - xcur) / 2;
    if (fcur == 0 || std::fabs(sbis) < delta) return xcur;
    if (std::fabs(spre) > delta && std::fabs(fcur) < std::fabs(fpre)) {
      double stry;
      if (xpre == xblk) {
        stry = -fcur * (xcur - xpre) / (fcur - fpre);  // secant
      } else {
        const double dpre = (fpre - fcur) / (xpre - xcur);
        const double dblk = (fblk - fcur) / (xblk - xcur);
        stry = -fcur * (fblk * dblk - fpre * dpre) / (dblk * dpre * (fblk - fpre));  // inverse quadratic
      }
      if (2 * std::fabs(stry) < std::fmin(std::fabs(spre), 3 * std::fabs(sbis) - delta)) {
        spre = scur;
        scur = stry;
      } else {
        spre = sbis;
        scur = sbis;
      }
    } else {
      spre = sbis;
      scur = sbis;
    }
    xpre = xcur;
    fpre = fcur;
    xcur += std::fabs(scur) > delta ? scur : (sbis > 0 ? delta : -delta);
    fcur = f(xcur);
  }
  return std::nullopt;
}

// A root, or why there is none.
using Root = IsoRoot;
Root found(std::optional<double> x) {
  if (x) return *x;
  return Status::error(StatusCode::kNotConverged, std::string(isotext::kNotConverged));
}
Root none(std::string_view failure) { return Status::error(StatusCode::kStopped, std::string(failure)); }

// The golden section of [a, c], for a function below 0 at a and c that rises
// to one maximum between them: a bracket [x-, x+] with excess(x-) < 0 <=
// excess(x+) as soon as a point at or above 0 is met, or nullopt when the
// maximum, located to a relative kRelativeTolerance, is below 0.
struct Bracket {
  double lo, hi, flo, fhi;
};
template <typename F>
std::optional<Bracket> bracketBelowMaximum(F&& excess, double a, double fa, double c) {
  constexpr double kInvPhi = 0.6180339887498949;  // (sqrt(5) - 1) / 2
  double x1 = c - kInvPhi * (c - a), x2 = a + kInvPhi * (c - a);
  double f1 = excess(x1), f2 = excess(x2);
  for (int pass = 0; pass < kSolverPasses; ++pass) {
    if (f1 >= 0) return Bracket{a, x1, fa, f1};
    if (f2 >= 0) return Bracket{a, x2, fa, f2};
    if (c - a <= kRelativeTolerance * std::fabs(c)) return std::nullopt;
    if (f1 < f2) {  // the maximum is right of x1
      a = x1;
      fa = f1;
      x1 = x2;
      f1 = f2;
      x2 = a + kInvPhi * (c - a);
      f2 = excess(x2);
    } else {
      c = x2;
      x2 = x1;
      f2 = f1;
      x1 = c - kInvPhi * (c - a);
      f1 = excess(x1);
    }
  }
  return std::nullopt;
}

// Option 1: beta for qm at dp, from the estimate with C = 0.6 and epsilon = 1.
// From beta 0 (no flow) the flow rises; for a gas at a large dp / p1 epsilon
// falls below 0 as beta approaches 1, so the flow may reach a maximum and
// fall: the steps towards beta 1 then stop, and the answer is the root below
// that maximum (none when the maximum is below qm).
Root solveBeta(const IsoFlowInputs& in, double reD) {
  const ReaderHarrisGallagherC rhgC(in.taps, in.pipe);
  const ReaderHarrisGallagherC::ReynoldsTerms reynolds = ReaderHarrisGallagherC::ofReynolds(reD);
  const double pressureTerm = in.gas ? epsilonPressureTerm(in.p1, in.dp, in.kappa) : 0.0;
  auto excess = [&](double beta) {
    const double eps = 1.0 - epsilonCoefficient(beta) * pressureTerm;
    return iso5167MassFlowKgS(rhgC.at(rhgC.ofBeta(beta), reynolds), eps, beta * in.pipe, in.pipe, in.dp,
                              in.rho) -
           in.qm;
  };
  // qm = 0.6 (pi / 4) D^2 sqrt(2 dp rho1) s with s = beta^2 / sqrt(1 - beta^4),
  // so beta^4 = 1 / (1 + 1 / s^2).
  const double s = in.qm / (0.6 * (std::numbers::pi / 4.0) * in.pipe * in.pipe * std::sqrt(2.0 * in.dp * in.rho));
  const double estimate = std::fmin(std::sqrt(std::sqrt(1.0 / (1.0 + 1.0 / (s * s)))), kBetaHighest);
  const double fEstimate = excess(estimate);
  double lo = 0, flo = -in.qm, hi = estimate, fhi = fEstimate;
  if (fEstimate < 0) {
    double before = 0, fBefore = -in.qm;  // the step before lo
    lo = estimate;
    flo = fEstimate;
    hi = std::fmin(estimate * 1.05, kBetaHighest);
    fhi = excess(hi);
    for (int pass = 0; fhi < 0; ++pass) {
      if (fhi < flo) {
        const std::optional<Bracket> b = bracketBelowMaximum(excess, before, fBefore, hi);
        if (!b) return none(isotext::kBoreNotReached);
        return found(brentRoot(excess, b->lo, b->hi, b->flo, b->fhi));
      }
      if (hi >= kBetaHighest || pass == kBracketPasses) return none(isotext::kBoreNotReached);
      before = lo;
      fBefore = flo;
      lo = hi;
      flo = fhi;
      hi = std::fmin(1.0 - (1.0 - hi) / 4.0, kBetaHighest);
      fhi = excess(hi);
    }
  } else if (fEstimate > 0) {
    const double below = estimate * 0.95;
    const double fBelow = excess(below);
    if (fBelow <= 0) {
      lo = below;
      flo = fBelow;
    } else {
      hi = below;
      fhi = fBelow;
    }
  }
  if (!std::isfinite(flo) || !std::isfinite(fhi)) return none(isotext::kOutOfRange);
  return found(brentRoot(excess, lo, hi, flo, fhi));
}

// Option 2: qm for d at dp, C at the ReD of qm itself. Starting from the flow
// with C = 0.6 and one correction of C, the bracket is widened geometrically:
// C grows without bound as ReD falls to 0, so the excess is positive below the
// answer and negative above it.
Root solveMassFlow(const IsoFlowInputs& in) {
  const double eps = in.gas ? iso5167Epsilon(in.bore, in.pipe, in.p1, in.dp, in.kappa) : 1.0;
  const double perC = iso5167MassFlowKgS(1.0, eps, in.bore, in.pipe, in.dp, in.rho);
  const ReaderHarrisGallagherC rhgC(in.taps, in.pipe);
  const ReaderHarrisGallagherC::BetaTerms beta = rhgC.ofBeta(in.bore / in.pipe);
  auto excess = [&](double qm) {
    return perC * rhgC.at(beta, ReaderHarrisGallagherC::ofReynolds(iso5167ReynoldsD(qm, in.pipe, in.mu))) - qm;
  };
  if (!(perC > 0) || !std::isfinite(perC)) return none(isotext::kOutOfRange);
  const double estimate =
      perC * rhgC.at(beta, ReaderHarrisGallagherC::ofReynolds(iso5167ReynoldsD(0.6 * perC, in.pipe, in.mu)));
  if (!(estimate > 0) || !std::isfinite(estimate)) return none(isotext::kFlowNotFound);
  const double fEstimate = excess(estimate);
  double lo = estimate, flo = fEstimate, hi = estimate, fhi = fEstimate;
  double ratio = 1.001;
  for (int pass = 0; (flo > 0) == (fhi > 0); ++pass) {
    if (pass == kBracketPasses) return none(isotext::kFlowNotFound);
    if (flo > 0) {
      lo = hi;
      flo = fhi;
      hi = lo * ratio;
      fhi = excess(hi);
    } else {
      hi = lo;
      fhi = flo;
      lo = hi / ratio;
      flo = excess(lo);
    }
    if (!std::isfinite(flo) || !std::isfinite(fhi) || !(lo > 0)) return none(isotext::kFlowNotFound);
    ratio = std::fmin(ratio * ratio, 1e3);
  }
  return found(brentRoot(excess, lo, hi, flo, fhi));
}

// Option 3 for a gas: dp for qm through d, C fixed by d and the ReD of qm.
// The flow qm(dp) = K epsilon(dp) sqrt(dp) is below K sqrt(dp), so the dp of
// a liquid is a lower bound. For kappa >= 1 the flow rises to one maximum and
// falls towards p2 = 0; the answer is the root on the rising side, and there
// is none when the maximum is below qm. (For kappa < 1, met in no real gas,
// the first maximum found is taken.)
Root solveDiffGas(const IsoFlowInputs& in, double c) {
  auto excess = [&](double dp) {
    return iso5167MassFlowKgS(c, iso5167Epsilon(in.bore, in.pipe, in.p1, dp, in.kappa), in.bore, in.pipe, dp,
                              in.rho) -
           in.qm;
  };
  // The sign of d(qm)/d(dp): with x = dp / p1 and a the coefficient of epsilon,
  // epsilon(x) - 2 x (a / kappa) (1 - x)^(1 / kappa - 1).
  const double a = epsilonCoefficient(in.bore / in.pipe);
  auto slope = [&](double dp) {
    const double x = dp / in.p1;
    const double r = std::pow(1.0 - x, 1.0 / in.kappa);
    return 1.0 - a * (1.0 - r) - 2.0 * x * (a / in.kappa) * r / (1.0 - x);
  };
  const double highest = in.p1 * (1.0 - kRatioLowest);
  const double perRootDp = iso5167MassFlowKgS(c, 1.0, in.bore, in.pipe, 1.0, in.rho);
  if (!(perRootDp > 0) || !std::isfinite(perRootDp)) return none(isotext::kOutOfRange);
  const double liquidDp = (in.qm / perRootDp) * (in.qm / perRootDp);
  if (!(liquidDp < highest)) return none(isotext::kDiffNotReached);
  double lo = liquidDp * (1.0 - 1e-6);
  const double epsLo = iso5167Epsilon(in.bore, in.pipe, in.p1, lo, in.kappa);
  double flo = iso5167MassFlowKgS(c, epsLo, in.bore, in.pipe, lo, in.rho) - in.qm;
  if (!(flo < 0)) return none(isotext::kOutOfRange);
  double hi = std::fmin(liquidDp / (epsLo * epsLo * epsLo * epsLo) * (1.0 + 1e-6), highest);
  for (int pass = 0;; ++pass) {
    const double fhi = excess(hi);
    if (fhi >= 0) return found(brentRoot(excess, lo, hi, flo, fhi));
    const double slopeHi = slope(hi);
    if (!(slopeHi > 0)) {
      // Falling at hi. Rising at lo too (always so after the first step): the
      // maximum lies between them; find it, then the root below it.
      const double slopeLo = slope(lo);
      if (!(slopeLo > 0)) return none(isotext::kDiffNotReached);
      const std::optional<double> peak = brentRoot(slope, lo, hi, slopeLo, slopeHi);
      if (!peak) return none(isotext::kNotConverged);
      const double fPeak = excess(*peak);
      if (fPeak < 0) return none(isotext::kDiffNotReached);
      return found(brentRoot(excess, lo, *peak, flo, fPeak));
    }
    if (hi >= highest) return none(isotext::kDiffNotReached);
    if (pass == kBracketPasses) return none(isotext::kNotConverged);
    lo = hi;
    flo = fhi;
    hi = std::fmin(2.0 * hi, highest);
  }
}

}  // namespace

double iso5167ReynoldsD(double massFlowKgS, double pipeM, double viscosityPaS) {
  return 4.0 * massFlowKgS / (std::numbers::pi * pipeM * viscosityPaS);
}

double iso5167C(double boreM, double pipeM, double reD) { return iso5167CForTaps(IsoTaps::kFlange, boreM, pipeM, reD); }

double iso5167CForTaps(IsoTaps taps, double boreM, double pipeM, double reD) {
  return ReaderHarrisGallagherC(taps, pipeM).at(boreM / pipeM, reD);
}

std::optional<IsoMaterial> isoMaterialFromText(std::string_view text) {
  for (const IsoMaterialRow& row : kIsoMaterials) {
    if (row.text == text) return row.material;
  }
  return std::nullopt;
}

double isoExpansionFactor(IsoMaterial material, double temperatureF) {
  double alpha = 0;
  for (const IsoMaterialRow& row : kIsoMaterials) {
    if (row.material == material) alpha = row.alphaPerF;
  }
  return 1.0 + alpha * (temperatureF - static_cast<double>(kPlateReferenceTemperatureF));
}

double iso5167Epsilon(double boreM, double pipeM, double p1Pa, double dpPa, double kappa) {
  return 1.0 - epsilonCoefficient(boreM / pipeM) * epsilonPressureTerm(p1Pa, dpPa, kappa);
}

double iso5167MassFlowKgS(double c, double epsilon, double boreM, double pipeM, double dpPa,
                          double densityKgM3) {
  const double beta = boreM / pipeM;
  const double beta2 = beta * beta;
  return c / std::sqrt(1.0 - beta2 * beta2) * epsilon * (std::numbers::pi / 4.0) * boreM * boreM *
         std::sqrt(2.0 * dpPa * densityKgM3);
}

double iso5167CUncertaintyPct(double beta, double pipeM, double reD) {
  double u;
  if (beta < 0.2) {
    u = 0.7 - beta;
  } else if (beta <= 0.6) {
    u = 0.5;
  } else {
    u = 1.667 * beta - 0.5;
  }
  if (pipeM < 0.07112) u += 0.9 * (0.75 - beta) * (2.8 - pipeM / kMetrePerInch);
  if (beta > 0.5 && reD < 10000.0) u += 0.5;
  return u;
}

double iso5167EpsilonUncertaintyPct(double dpPa, double p1Pa, double kappa) {
  return 3.5 * dpPa / (kappa * p1Pa);
}

double iso5167UncertaintyPct(double cUncertaintyPct, double epsilonUncertaintyPct) {
  return std::sqrt(cUncertaintyPct * cUncertaintyPct + epsilonUncertaintyPct * epsilonUncertaintyPct);
}

IsoLimits iso5167Limits(double boreM, double pipeM, double reD, std::optional<double> p2OverP1) {
  return iso5167Limits(IsoTaps::kFlange, boreM, pipeM, reD, p2OverP1);
}

IsoLimits iso5167Limits(IsoTaps taps, double boreM, double pipeM, double reD, std::optional<double> p2OverP1) {
  const double dMm = boreM * 1000.0;
  const double pipeMm = pipeM * 1000.0;
  const double beta = boreM / pipeM;
  IsoLimits broken;
  auto mark = [&broken](IsoLimit limit, bool isBrokenNow) {
    broken.set(static_cast<std::size_t>(limit), isBrokenNow);
  };
  // Below or above a limit by more than the rounding of the conversions.
  const auto below = [](double value, double limit) { return value < limit * (1.0 - kIsoLimitSlack); };
  const auto above = [](double value, double limit) { return value > limit * (1.0 + kIsoLimitSlack); };
  mark(IsoLimit::kBoreBelow, below(dMm, 12.5));
  mark(IsoLimit::kPipeBelow, below(pipeMm, 50.0));
  mark(IsoLimit::kPipeAbove, above(pipeMm, 1000.0));
  mark(IsoLimit::kBetaBelow, below(beta, 0.1));
  mark(IsoLimit::kBetaAbove, above(beta, 0.75));
  if (taps == IsoTaps::kFlange) {
    mark(IsoLimit::kReynoldsBelow, below(reD, 5000.0));
    mark(IsoLimit::kReynoldsBelowBeta, below(reD, 170.0 * beta * beta * pipeMm));
  } else if (!above(beta, 0.56)) {
    mark(IsoLimit::kReynoldsBelow, below(reD, 5000.0));
  } else {
    mark(IsoLimit::kReynoldsBelowCorner, below(reD, 16000.0 * beta * beta));
  }
  mark(IsoLimit::kPressureRatioBelow, p2OverP1 && below(*p2OverP1, 0.75));
  return broken;
}

std::string isoLimitsText(const IsoLimits& limits, std::string_view separator) {
  std::string text;
  for (std::size_t i = 0; i < kIsoLimitCount; ++i) {
    if (!limits.test(i)) continue;
    if (!text.empty()) text += separator;
    text += kIsoLimitTexts[i];
  }
  return text;
}


IsoRoot iso5167SolveBeta(const IsoFlowInputs& in, double reD) { return solveBeta(in, reD); }

IsoRoot iso5167SolveMassFlow(const IsoFlowInputs& in) { return solveMassFlow(in); }

IsoRoot iso5167SolveDiff(const IsoFlowInputs& in) {
  const double c = iso5167CForTaps(in.taps, in.bore, in.pipe, iso5167ReynoldsD(in.qm, in.pipe, in.mu));
  if (in.gas) return solveDiffGas(in, c);
  // With epsilon = 1 the flow equation gives dp directly.
  const double perRootDp = iso5167MassFlowKgS(c, 1.0, in.bore, in.pipe, 1.0, in.rho);
  if (!(perRootDp > 0) || !std::isfinite(perRootDp)) return none(isotext::kOutOfRange);
  const double dp = (in.qm / perRootDp) * (in.qm / perRootDp);
  if (!std::isfinite(dp)) return none(isotext::kOutOfRange);
  // As for a gas, the downstream pressure p2 = p1 - dp stays above 0.
  if (!(dp < in.p1)) return none(isotext::kDiffNotReached);
  return dp;
}

namespace {

// A stop of the cross-check's own input checks, its status text the message.
Status stop(std::string text) { return Status::error(StatusCode::kStopped, std::move(text)); }

// The first input check that fails, its status text the message; ok when all pass.
Status checkPositive(std::string_view symbol, double value) {
  if (!std::isfinite(value)) return stop(std::string(isotext::kNotComputablePrefix) + std::string(symbol) + " not finite");
  if (!(value > 0)) return stop(std::string(isotext::kNotComputablePrefix) + std::string(symbol) + " <= 0");
  return Status::ok();
}

// The record's values the cross-check cannot take, in its own order and
// words: the flowing values in, the temperature and the method's result
// (caseResult, in the unit of IsoAnswer::result). Ok when all pass.
Status checkInputs(const IsoFlowInputs& in, double temperatureF, double caseResult) {
  struct Needed {
    std::string_view symbol;
    double value;
    bool needed;
  };
  const Needed needed[] = {
      {"D", in.pipe, true},
      {"rho1", in.rho, true},
      {"mu", in.mu, true},
      {"d", in.bore, true},
      {"dp", in.dp, true},
      {"qm", in.qm, true},
      {"kappa", in.kappa, in.gas},
      {"p1", in.p1, true},
  };
  if (!std::isfinite(temperatureF)) return stop(std::string(isotext::kNotComputablePrefix) + "T not finite");
  if (!std::isfinite(caseResult)) return stop(std::string(isotext::kNotComputablePrefix) + "case result not finite");
  for (const Needed& n : needed) {
    if (!n.needed) continue;
    if (Status positive = checkPositive(n.symbol, n.value); !positive.isOk()) return positive;
  }
  if (!(in.bore < in.pipe)) return stop(std::string(isotext::kBoreNotBelowPipe));
  if (!(in.dp < in.p1)) return stop(std::string(isotext::kNoDownstreamPressure));
  return Status::ok();
}

IsoSolution stopped(IsoStatus status, std::string text) {
  IsoSolution check;
  check.status = status;
  check.statusText = std::move(text);
  return check;
}

// The seed's record as an ISO case, each float field taken to double first.
IsoCase isoCaseOfRecord(const SizingCase& c, IsoMaterial plate, const IsoCheckInputs& inputs) {
  IsoCase k;
  k.option = c.option;
  k.taps = IsoTaps::kFlange;
  k.plateMaterial = plate;
  k.pipeMaterial = inputs.pipeMaterial;
  k.pipeIdM68 = static_cast<double>(c.pipeIdIn) * kMetrePerInch;
  k.boreM68 = static_cast<double>(c.boreIn) * kMetrePerInch;
  // The sizing takes the expansions at the deg F recorded, passed beside the case.
  k.temperatureK = toSi(static_cast<double>(c.temperatureF), Unit::kDegF);
  k.pressurePa = (static_cast<double>(c.pressurePsig) + si::kAtmospherePsia) * kPaPerPsi;
  k.maxDiffPa = static_cast<double>(c.maxDiffInWc) * kPaPerInWc;
  k.densityKgM3 = static_cast<double>(c.densityLbFt3) * kKgM3PerLbFt3;
  k.viscosityPaS = static_cast<double>(c.viscosityCp) * kPaSPerCp;
  k.liquid = isLiquid(c);
  k.heatRatio = static_cast<double>(c.heatRatio);
  k.maxMassFlowKgS = static_cast<double>(c.massFlowLbHr) * kKgSPerLbHr;
  k.uPipeIdPct = inputs.uncertainties.pipeIdPct;
  k.uBorePct = inputs.uncertainties.borePct;
  k.uDiffPct = inputs.uncertainties.diffPct;
  k.uDensityPct = inputs.uncertainties.densityPct;
  k.fitting = inputs.fitting;
  return k;
}

}  // namespace

IsoSolution crossCheckIso5167(const SizingCase& c, const IsoCheckInputs& inputs) {
  if (isPipeTaps(c)) return stopped(IsoStatus::kNotCovered, std::string(isotext::kPipeTaps));
  if (!isFlangeTaps(c)) return stopped(IsoStatus::kNotComputable, std::string(isotext::kTaps));
  if (c.option != CalcOption::kBoreSize && c.option != CalcOption::kMaxFlow &&
      c.option != CalcOption::kDiffPressure) {
    return stopped(IsoStatus::kNotComputable, std::string(isotext::kOption));
  }
  const std::optional<IsoMaterial> plate = isoMaterialFromText(c.plateMaterial);
  if (!plate) return stopped(IsoStatus::kNotComputable, std::string(isotext::kPlateMaterial));

  const IsoCase k = isoCaseOfRecord(c, *plate, inputs);
  const double temperatureF = static_cast<double>(c.temperatureF);
  // Any fluid but a liquid is a gas here: a gas recorded without a heat
  // ratio is refused ("kappa <= 0"), not sized with epsilon = 1.
  IsoFlowInputs in = isoFlowInputsOf(k, temperatureF);
  in.gas = !k.liquid;
  double caseResult;
  switch (c.option) {
    case CalcOption::kBoreSize: caseResult = static_cast<double>(c.boreIn); break;
    case CalcOption::kMaxFlow: caseResult = static_cast<double>(c.massFlowLbHr); break;
    default: caseResult = static_cast<double>(c.maxDiffInWc); break;
  }
  if (const Status usable = checkInputs(in, temperatureF, caseResult); !usable.isOk()) {
    return stopped(IsoStatus::kNotComputable, usable.text());
  }

  // The ISO flow through the case's bore at the case's differential, which
  // options 1 and 3 compare with the case's flow; option 2's answer is it.
  std::optional<double> caseFlow;
  if (c.option != CalcOption::kMaxFlow) {
    const IsoRoot flow = iso5167SolveMassFlow(in);
    if (!flow.isOk()) return stopped(IsoStatus::kNoSolution, flow.status().text());
    caseFlow = flow.value();
  }
  IsoSolution check = iso5167SizeCase(k, temperatureF, kCrossCheckWording);
  if (!check.answer) return check;
  IsoAnswer& a = *check.answer;
  a.flowDeviationPct = (caseFlow.value_or(a.massFlowKgS) / in.qm - 1.0) * 100.0;
  // The bore in inches at 68 deg F straight from the flowing bore, as the
  // cross-check has always stated it.
  if (c.option == CalcOption::kBoreSize) {
    a.result = a.boreM / (kMetrePerInch * isoExpansionFactor(*plate, temperatureF));
  }
  if (!std::isfinite(a.flowDeviationPct) || !std::isfinite(a.result) || !(a.result > 0)) {
    return stopped(IsoStatus::kNoSolution, std::string(isotext::kOutOfRange));
  }
  return check;
}

std::string isoFlowDeviationWarning(const IsoSolution& check) {
  if (!check.answer) return {};
  const IsoAnswer& v = *check.answer;
  if (!(std::fabs(v.flowDeviationPct) > v.uncertaintyPct)) return {};
  char text[96];
  const int length = std::snprintf(text, sizeof text, "iso: FLOW DEVIATION %+.2f %% IS BEYOND THE UNCERTAINTY %.2f %%",
                                   v.flowDeviationPct, v.uncertaintyPct);
  if (length <= 0 || static_cast<std::size_t>(length) >= sizeof text) return {};
  return std::string(text, static_cast<std::size_t>(length));
}

}  // namespace orifice
