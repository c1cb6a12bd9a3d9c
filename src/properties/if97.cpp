/*
 * Turns a pressure and temperature into the density, speed of sound and isentropic exponent of
 * water or steam. atPressureTemperature first has regionOf choose the equation and, where it
 * matters, the side of the saturation line. Regions 1 and 2 are then evaluated directly from
 * pressure, while region 3, whose equation takes density, is solved by iteration. The equations do
 * not check their own range, so regionOf has to run before them. Nothing mutable is shared between
 * calls, and results count only when the returned status is ok.
 */
#include "properties/if97.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "properties/if97_coefficients.h"

namespace orifice::if97 {
namespace {

constexpr double kR = kGasConstantKjKgK;
// Reducing values of regions 1 and 2 (equations 7 and 15).
constexpr double kRegion1PressureMpa = 16.53;
constexpr double kRegion1TemperatureK = 1386;
constexpr double kRegion2PressureMpa = 1;
constexpr double kRegion2TemperatureK = 540;

// x^k for k = 0 .. N - 1 by repeated multiplication (exact enough: N - 1
// roundings at most, against the 9 digits the release verifies).
template <std::size_t N>
std::array<double, N> powersOf(double x) {
  // N must be at least 1, because p[0] is written unconditionally.
  std::array<double, N> p{};
  p[0] = 1;
  for (std::size_t k = 1; k < N; ++k) p[k] = p[k - 1] * x;
  return p;
}

// The largest exponent of each table, for the power arrays.
template <std::size_t N>
constexpr int largestI(const std::array<If97Term, N>& table) {
  // Starting from 0 keeps the result from being negative, so an array sized largest + 1 has at
  // least the entry for exponent 0.
  int m = 0;
  for (const If97Term& t : table) m = t.i > m ? t.i : m;
  return m;
}
template <std::size_t N>
constexpr int largestJ(const std::array<If97Term, N>& table) {
  int m = 0;
  for (const If97Term& t : table) m = t.j > m ? t.j : m;
  return m;
}
template <std::size_t N>
constexpr int smallestJ(const std::array<If97Term, N>& table) {
  // Starting from 0 means a table without negative J gives 0, and an inverse-power array of size 1
  // - 0 still has its one entry.
  int m = 0;
  for (const If97Term& t : table) m = t.j < m ? t.j : m;
  return m;
}

constexpr int kRegion1MaxI = largestI(kRegion1);
constexpr int kRegion1MaxJ = largestJ(kRegion1);
constexpr int kRegion1MinJ = smallestJ(kRegion1);
constexpr int kRegion2MaxI = largestI(kRegion2Residual);
constexpr int kRegion2MaxJ = largestJ(kRegion2Residual);
constexpr int kRegion3MaxI = largestI(kRegion3);
constexpr int kRegion3MaxJ = largestJ(kRegion3);
// Regions 2 and 3 index their power arrays with J directly, so a negative J would read before the
// array; only region1Gibbs keeps a second array for those.
static_assert(smallestJ(kRegion2Residual) >= 0 && smallestJ(kRegion3) >= 0, "only region 1 has negative J");

std::string mpaText(double v) {
  // Six significant digits: 453.03567 becomes "453.036". The callers here pass temperatures in K.
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", v);
  return text;
}

bool finitePositive(double v) { return std::isfinite(v) && v > 0; }

}  // namespace

Gibbs region1Gibbs(double pressureMpa, double temperatureK) {
  const double pi = pressureMpa / kRegion1PressureMpa;
  const double tau = kRegion1TemperatureK / temperatureK;
  // Both bases are divisors below. Within region 1 they stay above 0: at 100 MPa pi is about 6.05,
  // so a is about 1.05, and at 623.15 K tau is about 2.224, so b is about 1.002.
  const double a = 7.1 - pi;
  const double b = tau - 1.222;
  const auto aPow = powersOf<kRegion1MaxI + 1>(a);
  const auto bPow = powersOf<kRegion1MaxJ + 1>(b);
  const auto bInvPow = powersOf<1 - kRegion1MinJ>(1 / b);
  // Each term t = n a^I b^J; the derivatives are its multiples by I / a and J / b.
  Gibbs g;
  double sPi = 0, sPiPi = 0, sTau = 0, sTauTau = 0, sPiTau = 0;
  for (const If97Term& term : kRegion1) {
    // A negative J is looked up by its size among the powers of 1 / b: J = -3 reads bInvPow[3],
    // which is b^-3.
    const double bj = term.j >= 0 ? bPow[term.j] : bInvPow[-term.j];
    const double t = term.n * aPow[term.i] * bj;
    g.gamma += t;
    sPi += term.i * t;
    // The integer factor is 0 for I = 0 and I = 1, so terms without a second derivative drop out
    // by themselves.
    sPiPi += term.i * (term.i - 1) * t;
    sTau += term.j * t;
    sTauTau += term.j * (term.j - 1) * t;
    sPiTau += term.i * term.j * t;
  }
  // d/dpi of a^I is -I a^(I-1).
  g.gammaPi = -sPi / a;
  // Differentiating twice in pi flips the sign twice, hence no minus here; the mixed derivative
  // flips it once and keeps one.
  g.gammaPiPi = sPiPi / (a * a);
  g.gammaTau = sTau / b;
  g.gammaTauTau = sTauTau / (b * b);
  g.gammaPiTau = -sPiTau / (a * b);
  return g;
}

RegionState region1(double pressureMpa, double temperatureK) {
  const Gibbs g = region1Gibbs(pressureMpa, temperatureK);
  const double pi = pressureMpa / kRegion1PressureMpa;
  const double tau = kRegion1TemperatureK / temperatureK;
  RegionState s;
  // v = pi gamma_pi R T / p: kJ/kg over MPa is 1e-3 m3/kg.
  s.specificVolumeM3Kg = pi * g.gammaPi * kR * temperatureK / pressureMpa / 1000;
  s.densityKgM3 = 1 / s.specificVolumeM3Kg;
  const double x = g.gammaPi - tau * g.gammaPiTau;
  // The factor 1000 turns kJ/kg into J/kg, which is m2/s2, so the root is in m/s.
  const double w2 = 1000 * kR * temperatureK * g.gammaPi * g.gammaPi /
                    (x * x / (tau * tau * g.gammaTauTau) - g.gammaPiPi);
  // The comparison is also false for NaN, so an unusable square becomes 0, which
  // atPressureTemperature then rejects.
  s.speedOfSoundMS = w2 > 0 ? std::sqrt(w2) : 0;
  return s;
}

Gibbs region2Gibbs(double pressureMpa, double temperatureK) {
  const double pi = pressureMpa / kRegion2PressureMpa;
  const double tau = kRegion2TemperatureK / temperatureK;
  Gibbs g;
  // The ideal-gas part: J0 runs from -5 to 3, few enough for pow.
  g.gamma = std::log(pi);
  // The ideal part sets these with plain assignments, so it must come before the residual part,
  // which adds to them. Pressure must be above 0 for the logarithm and the divisions.
  g.gammaPi = 1 / pi;
  g.gammaPiPi = -1 / (pi * pi);
  for (const If97Term& term : kRegion2Ideal) {
    const double t = term.n * std::pow(tau, term.j);
    g.gamma += t;
    g.gammaTau += term.j * t / tau;
    g.gammaTauTau += term.j * (term.j - 1) * t / (tau * tau);
  }
  // The residual part.
  const double c = tau - 0.5;
  const auto piPow = powersOf<kRegion2MaxI + 1>(pi);
  const auto cPow = powersOf<kRegion2MaxJ + 1>(c);
  double s = 0, sPi = 0, sPiPi = 0, sTau = 0, sTauTau = 0, sPiTau = 0;
  for (const If97Term& term : kRegion2Residual) {
    const double t = term.n * piPow[term.i] * cPow[term.j];
    s += t;
    sPi += term.i * t;
    sPiPi += term.i * (term.i - 1) * t;
    sTau += term.j * t;
    sTauTau += term.j * (term.j - 1) * t;
    sPiTau += term.i * term.j * t;
  }
  g.gamma += s;
  g.gammaPi += sPi / pi;
  g.gammaPiPi += sPiPi / (pi * pi);
  g.gammaTau += sTau / c;
  g.gammaTauTau += sTauTau / (c * c);
  // The ideal part contributes nothing here, since none of its terms holds both pi and tau;
  // region2 therefore takes this value as the residual's own.
  g.gammaPiTau += sPiTau / (pi * c);
  return g;
}

RegionState region2(double pressureMpa, double temperatureK) {
  const Gibbs g = region2Gibbs(pressureMpa, temperatureK);
  const double pi = pressureMpa / kRegion2PressureMpa;
  const double tau = kRegion2TemperatureK / temperatureK;
  // The residual derivatives alone, from the totals less the ideal-gas part.
  const double rPi = g.gammaPi - 1 / pi;
  const double rPiPi = g.gammaPiPi + 1 / (pi * pi);
  const double rPiTau = g.gammaPiTau;
  RegionState s;
  s.specificVolumeM3Kg = pi * g.gammaPi * kR * temperatureK / pressureMpa / 1000;
  s.densityKgM3 = 1 / s.specificVolumeM3Kg;
  // This is (1 + pi rPi)^2 written out.
  const double top = 1 + 2 * pi * rPi + pi * pi * rPi * rPi;
  const double y = 1 + pi * rPi - tau * pi * rPiTau;
  // At very low pressure the residual terms vanish, leaving 1 + 1 / (tau^2 gammaTauTau). As tau^2
  // gammaTauTau is -cp / R, that is cv / cp, and w2 becomes the ideal-gas kappa R T.
  const double bottom = (1 - pi * pi * rPiPi) + y * y / (tau * tau * g.gammaTauTau);
  const double w2 = 1000 * kR * temperatureK * top / bottom;
  s.speedOfSoundMS = w2 > 0 ? std::sqrt(w2) : 0;
  return s;
}

Region3Point region3(double densityKgM3, double temperatureK) {
  const double delta = densityKgM3 / kCriticalDensityKgM3;
  const double tau = kCriticalTemperatureK / temperatureK;
  const auto dPow = powersOf<kRegion3MaxI + 1>(delta);
  const auto tPow = powersOf<kRegion3MaxJ + 1>(tau);
  // delta phi_delta, delta^2 phi_deltadelta, tau^2 phi_tautau, delta tau phi_deltatau.
  double dPhiD = kRegion3LogCoefficient;
  // The logarithmic term is not in the loop: n ln delta gives n after one scaled derivative and -n
  // after two. It has no tau in it, so the other two sums start from 0.
  double d2PhiDD = -kRegion3LogCoefficient;
  double t2PhiTT = 0, dtPhiDT = 0;
  for (const If97Term& term : kRegion3) {
    const double t = term.n * dPow[term.i] * tPow[term.j];
    dPhiD += term.i * t;
    d2PhiDD += term.i * (term.i - 1) * t;
    t2PhiTT += term.j * (term.j - 1) * t;
    dtPhiDT += term.i * term.j * t;
  }
  const double rt = kR * temperatureK;  // kJ/kg
  Region3Point out;
  // kg/m3 times kJ/kg is kPa, hence the 1000. At 500 kg/m3 and 650 K, rho R T is about 149.996 MPa
  // and dPhiD about 0.17056, giving 25.58 MPa.
  out.pressureMpa = densityKgM3 * rt * dPhiD / 1000;
  // The product rule on rho times delta phi_delta yields the first derivative twice and the second
  // once. This turns negative inside the saturation loop, which region3Density has to allow for.
  out.dPdRhoMpaM3Kg = rt * (2 * dPhiD + d2PhiDD) / 1000;
  const double x = dPhiD - dtPhiDT;
  const double w2 = 1000 * rt * (2 * dPhiD + d2PhiDD - x * x / t2PhiTT);
  out.speedOfSoundMS = w2 > 0 ? std::sqrt(w2) : 0;
  return out;
}

Region3Solution region3Density(double pressureMpa, double temperatureK, Phase phase) {
  Region3Solution out;
  if (!finitePositive(pressureMpa) || !finitePositive(temperatureK)) {
    out.status = Status::error(StatusCode::kNotPositive, "IF97: pressure and temperature must be above 0");
    return out;
  }
  // The phase matters only below the critical temperature. There kAny is settled by the saturation
  // pressure, and a state exactly on the line counts as liquid.
  const bool liquid = temperatureK < kCriticalTemperatureK
                          ? (phase == Phase::kLiquid ||
                             (phase == Phase::kAny && pressureMpa >= saturationPressureMpa(temperatureK)))
                          : pressureMpa > kCriticalPressureMpa;
  // Newton's method from the phase's side: from above region 1's density at
  // 623.15 K for the liquid (region 3's liquid is lighter; p(rho) is convex
  // there, so the steps stay above the root) and from the ideal-gas density for
  // the vapour (Z < 1 in region 3; p(rho) is concave up to the vapour's
  // stability limit, so the steps stay below it). Once the root is bracketed
  // (a step crossed it) a step leaving the bracket is replaced by bisection;
  // before that, a step where dp/drho is not positive moves by the factor
  // kRegion3BracketStep towards the root.
  double rho = liquid ? 1.02 * region1(pressureMpa, kRegion1TemperatureHighK).densityKgM3
                      : 1000 * pressureMpa / (kR * temperatureK);
  double low = 0, high = 0;  // a density known to give less than p, and one known to give more (0: none yet)
  for (int pass = 1; pass <= kRegion3Passes; ++pass) {
    out.passes = pass;
    const Region3Point point = region3(rho, temperatureK);
    const double f = point.pressureMpa - pressureMpa;
    if (f == 0) break;
    // low and high are named for the pressure they give, not for their size: where pressure falls
    // with density, low can be the larger density.
    if (f < 0) low = rho;
    else high = rho;
    const bool bracketed = low > 0 && high > 0;
    // 0 stands for "no usable Newton step"; it fails both tests below, since densities tried are
    // positive.
    double next = point.dPdRhoMpaM3Kg > 0 ? rho - f / point.dPdRhoMpaM3Kg : 0;
    if (bracketed) {
      // The negated test also sends NaN to the midpoint.
      if (!(next > std::min(low, high) && next < std::max(low, high))) next = (low + high) / 2;
    } else if (!(next > 0 && std::isfinite(next))) {
      // From 200 kg/m3 this goes to 210 when the pressure is too low, or to about 190.5 when it is
      // too high.
      next = f < 0 ? rho * kRegion3BracketStep : rho / kRegion3BracketStep;
    }
    // Measured against the old rho, so it must come before the assignment. At 500 kg/m3 a step
    // under 5e-11 kg/m3 ends the search.
    const bool settled = std::fabs(next - rho) < kRegion3Tolerance * rho;
    rho = next;
    if (settled) break;
    // Reached only when the last pass has not settled; the 0 makes the check after the loop report
    // kNotConverged instead of returning an unfinished density.
    if (pass == kRegion3Passes) rho = 0;
  }
  if (rho > 0 && std::isfinite(rho)) {
    out.densityKgM3 = rho;
    return out;
  }
  out.status = Status::error(StatusCode::kNotConverged, "IF97: the region 3 density did not converge");
  return out;
}

double saturationPressureMpa(double temperatureK) {
  // The array counts from 0 and the equation from 1, so n[8] is its n_9.
  const auto& n = kRegion4;
  const double theta = temperatureK + n[8] / (temperatureK - n[9]);
  const double a = theta * theta + n[0] * theta + n[1];
  const double b = n[2] * theta * theta + n[3] * theta + n[4];
  const double c = n[5] * theta * theta + n[6] * theta + n[7];
  // x is the fourth root of the pressure: at 300 K it is about 0.2439, and its fourth power is
  // about 0.003537 MPa.
  const double x = 2 * c / (-b + std::sqrt(b * b - 4 * a * c));
  return x * x * x * x;
}

double saturationTemperatureK(double pressureMpa) {
  const auto& n = kRegion4;
  // Two square roots make the fourth root, undoing the power in saturationPressureMpa: 0.1 MPa
  // gives about 0.5623.
  const double beta = std::sqrt(std::sqrt(pressureMpa));
  const double e = beta * beta + n[2] * beta + n[5];
  const double f = n[0] * beta * beta + n[3] * beta + n[6];
  const double g = n[1] * beta * beta + n[4] * beta + n[7];
  const double d = 2 * g / (-f - std::sqrt(f * f - 4 * e * g));
  // d is the theta of saturationPressureMpa. Solving theta = T + n[8] / (T - n[9]) for T gives a
  // quadratic, and the minus sign takes its smaller root.
  return (n[9] + d - std::sqrt((n[9] + d) * (n[9] + d) - 4 * (n[8] + n[9] * d))) / 2;
}

double b23PressureMpa(double temperatureK) {
  return kB23[0] + kB23[1] * temperatureK + kB23[2] * temperatureK * temperatureK;
}

// Inverts the parabola of b23PressureMpa; the plus sign takes the higher of its two temperatures.
double b23TemperatureK(double pressureMpa) { return kB23[3] + std::sqrt((pressureMpa - kB23[4]) / kB23[2]); }

RegionChoice regionOf(double pressureMpa, double temperatureK, Phase phase) {
  RegionChoice r;
  if (!finitePositive(pressureMpa) || !finitePositive(temperatureK)) {
    r.status = Status::error(StatusCode::kNotPositive, "IF97: pressure and temperature must be above 0");
    return r;
  }
  // NaN has already been refused above; it would pass these comparisons unnoticed.
  if (temperatureK < kTemperatureLowK || temperatureK > kTemperatureHighK || pressureMpa > kPressureHighMpa) {
    r.status = Status::error(StatusCode::kOutsideRange,
                                    "outside IAPWS-IF97 regions 1 to 3: 273.15 K to 1073.15 K, up to 100 MPa");
    return r;
  }
  // Which side of the saturation line the state is on, and how far (in K) from it.
  auto sideOfSaturation = [&](Region liquidRegion, Region vapourRegion) {
    const bool aboveLine = pressureMpa >= saturationPressureMpa(temperatureK);  // liquid side
    const double ts = saturationTemperatureK(pressureMpa);
    // The tolerance applies only when the phase meant disagrees with the line. With ts = 400 K,
    // steam at 399.95 K is accepted as vapour and at 399.9 K is refused. A refusal leaves the
    // region at kNone.
    if (phase == Phase::kVapour && aboveLine) {
      if (temperatureK < ts - kSaturationToleranceK) {
        r.status = Status::error(StatusCode::kOutsideRange,
                                        "IF97: steam below the saturation temperature " + mpaText(ts) + " K");
        return;
      }
      r.region = vapourRegion;
      r.side = Phase::kVapour;
      return;
    }
    if (phase == Phase::kLiquid && !aboveLine) {
      if (temperatureK > ts + kSaturationToleranceK) {
        r.status = Status::error(StatusCode::kOutsideRange,
                                        "IF97: water above the saturation temperature " + mpaText(ts) + " K");
        return;
      }
      r.region = liquidRegion;
      r.side = Phase::kLiquid;
      return;
    }
    r.region = aboveLine ? liquidRegion : vapourRegion;
    r.side = aboveLine ? Phase::kLiquid : Phase::kVapour;
  };
  if (temperatureK <= kRegion1TemperatureHighK) {
    sideOfSaturation(Region::k1, Region::k2);
    return r;
  }
  // A pressure exactly on the boundary belongs to region 2, hence the strict comparison.
  if (temperatureK <= kB23TemperatureHighK && pressureMpa > b23PressureMpa(temperatureK)) {
    if (temperatureK < kCriticalTemperatureK) {
      // Both sides are region 3, so the call matters for r.side, which picks the root in
      // region3Density, and for the refusal.
      sideOfSaturation(Region::k3, Region::k3);
    } else {
      // side stays kAny, as region3Density goes by the critical pressure from here up.
      r.region = Region::k3;
    }
    return r;
  }
  r.region = Region::k2;
  return r;
}

Result atPressureTemperature(double pressurePa, double temperatureK, Phase phase) {
  Result out;
  const double pressureMpa = pressurePa / 1e6;
  const RegionChoice choice = regionOf(pressureMpa, temperatureK, phase);
  out.status = choice.status;
  if (!choice.status.isOk()) return out;
  State& s = out.state;
  s.region = choice.region;
  s.pressurePa = pressurePa;
  s.temperatureK = temperatureK;
  switch (choice.region) {
    case Region::k1: {
      const RegionState r = region1(pressureMpa, temperatureK);
      s.densityKgM3 = r.densityKgM3;
      s.speedOfSoundMS = r.speedOfSoundMS;
      break;
    }
    case Region::k2: {
      const RegionState r = region2(pressureMpa, temperatureK);
      s.densityKgM3 = r.densityKgM3;
      s.speedOfSoundMS = r.speedOfSoundMS;
      break;
    }
    case Region::k3: {
      const Region3Solution r = region3Density(pressureMpa, temperatureK, choice.side);
      // The state already holds its region, pressure and temperature at this point, while its
      // density is still 0.
      if (!r.status.isOk()) {
        out.status = r.status;
        return out;
      }
      s.densityKgM3 = r.densityKgM3;
      // The solver returns only the density, so the equation is evaluated once more there for the
      // speed of sound.
      s.speedOfSoundMS = region3(r.densityKgM3, temperatureK).speedOfSoundMS;
      break;
    }
    case Region::kNone: break;
  }
  // Catches the zero speed the region functions return for an unusable square, as well as NaN and
  // infinity. The whole state is then reset.
  if (!(finitePositive(s.densityKgM3) && finitePositive(s.speedOfSoundMS))) {
    out.status = Status::error(StatusCode::kNotConverged, "IF97: no finite density at this state");
    out.state = State();
    return out;
  }
  // Uses Pa, not MPa, so the ratio is dimensionless: at 3 MPa and 300 K, 1507.7^2 * 997.85 / 3e6
  // is about 756.
  s.isentropicExponent = s.speedOfSoundMS * s.speedOfSoundMS * s.densityKgM3 / pressurePa;
  return out;
}

}  // namespace orifice::if97
