#include "properties/aga8.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "text/ascii.h"

namespace orifice::aga8 {
namespace {

constexpr double kR = kGasConstantJMolK;

// The report's SI values of its US limits: psia and deg F to Pa and K.
constexpr double kPaPerPsi = 6894.757293168361;
double kelvinOfF(double f) { return (f + 459.67) / 1.8; }

// The binary parameters of one pair, 1 where the report lists none.
struct PairParameters {
  double e = 1, u = 1, k = 1, g = 1;
};

// The characterization of every pair i <= j worked out from the tables once
// (thread-safe): the pair's B*_nij E_ij^u_n (K_i K_j)^(3/2) a_n for n = 1..18
// and the pair terms of K^5, U^5 and G.
struct PairTables {
  std::array<std::array<std::array<double, 18>, kComponentCount>, kComponentCount> bnij{};
  std::array<std::array<double, kComponentCount>, kComponentCount> k5{};  // (K*_ij^5 - 1)(K_i K_j)^(5/2)
  std::array<std::array<double, kComponentCount>, kComponentCount> u5{};  // (U*_ij^5 - 1)(E_i E_j)^(5/2)
  std::array<std::array<double, kComponentCount>, kComponentCount> g2{};  // (G*_ij - 1)(G_i + G_j)/2
  std::array<double, kComponentCount> k25{};  // K_i^(5/2)
  std::array<double, kComponentCount> e25{};  // E_i^(5/2)
};

PairParameters pairOf(int i, int j) {  // 0-based, any order
  const int lo = i < j ? i : j, hi = i < j ? j : i;
  for (const Aga8Binary& b : kAga8Binaries) {
    if (b.i == lo + 1 && b.j == hi + 1) return {b.e, b.u, b.k, b.g};
  }
  return {};
}

PairTables buildPairTables() {
  PairTables t;
  for (int i = 0; i < kComponentCount; ++i) {
    t.k25[i] = std::pow(kAga8Components[i].k, 2.5);
    t.e25[i] = std::pow(kAga8Components[i].e, 2.5);
  }
  for (int i = 0; i < kComponentCount; ++i) {
    const Aga8Component& ci = kAga8Components[i];
    for (int j = i; j < kComponentCount; ++j) {
      const Aga8Component& cj = kAga8Components[j];
      const PairParameters p = pairOf(i, j);
      const double eij = p.e * std::sqrt(ci.e * cj.e);
      const double gij = p.g * (ci.g + cj.g) / 2;
      const double kk15 = std::pow(ci.k * cj.k, 1.5);
      for (int n = 0; n < 18; ++n) {
        const Aga8Term& term = kAga8Terms[n];
        double b = 1;
        if (term.g == 1) b *= gij + 1 - term.g;
        if (term.q == 1) b *= ci.q * cj.q + 1 - term.q;
        if (term.f == 1) b *= std::sqrt(ci.f) * std::sqrt(cj.f) + 1 - term.f;
        if (term.s == 1) b *= ci.s * cj.s + 1 - term.s;
        if (term.w == 1) b *= ci.w * cj.w + 1 - term.w;
        t.bnij[i][j][n] = term.a * std::pow(eij, term.u) * kk15 * b;
        t.bnij[j][i][n] = t.bnij[i][j][n];
      }
      t.k5[i][j] = (std::pow(p.k, 5) - 1) * t.k25[i] * t.k25[j];
      t.u5[i][j] = (std::pow(p.u, 5) - 1) * t.e25[i] * t.e25[j];
      t.g2[i][j] = (p.g - 1) * (ci.g + cj.g) / 2;
    }
  }
  return t;
}

const PairTables& pairTables() {
  static const PairTables tables = buildPairTables();
  return tables;
}

bool finitePositive(double v) { return std::isfinite(v) && v > 0; }

std::string shortNumber(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", v);
  return text;
}

void addItem(std::string& list, const std::string& item) {
  if (!list.empty()) list += "; ";
  list += item;
}

// T^-u_n (and U^u_n) for the 58 terms. Every u_n is a multiple of 1/2 (from -13 to 23), so
// each is a whole power of T^(1/2), taken by repeated multiplication: one
// square root for all 58 instead of 58 calls of pow (the density solver
// evaluates the equation at one temperature several times).
struct TermPowers {
  std::array<double, kTermCount> tu{};
};
constexpr int kHalfPowerLowest = -26;   // 2 u_n >= -26
constexpr int kHalfPowerHighest = 46;   // 2 u_n <= 46
constexpr bool halfPowersCover() {
  for (const Aga8Term& term : kAga8Terms) {
    const double twice = 2 * term.u;
    if (twice != static_cast<int>(twice) || twice < kHalfPowerLowest || twice > kHalfPowerHighest) return false;
  }
  return true;
}
static_assert(halfPowersCover(), "every u_n is a multiple of 1/2 within the power table");

// x^u_n for the 58 terms, from s = x^(1/2) and its inverse.
TermPowers termPowers(double s, double inverse) {
  std::array<double, kHalfPowerHighest - kHalfPowerLowest + 1> powers{};
  powers[-kHalfPowerLowest] = 1;
  for (int k = 1; k <= kHalfPowerHighest; ++k) powers[k - kHalfPowerLowest] = powers[k - 1 - kHalfPowerLowest] * s;
  for (int k = -1; k >= kHalfPowerLowest; --k) powers[k - kHalfPowerLowest] = powers[k + 1 - kHalfPowerLowest] * inverse;
  TermPowers out;
  for (int n = 0; n < kTermCount; ++n) {
    out.tu[n] = powers[static_cast<int>(2 * kAga8Terms[n].u) - kHalfPowerLowest];
  }
  return out;
}

TermPowers temperaturePowers(double temperatureK) {
  const double root = std::sqrt(temperatureK);
  return termPowers(1 / root, root);
}

}  // namespace

int componentIndex(std::string_view name) {
  for (int i = 0; i < kComponentCount; ++i) {
    if (equalsIgnoringCase(kAga8Components[i].name, name)) return i;
  }
  return -1;
}

double molarMassGMol(const Composition& x) {
  double m = 0;
  for (int i = 0; i < kComponentCount; ++i) m += x[i] * kAga8Components[i].molarMass;
  return m;
}

Mixture mixture(const Composition& x) {
  const PairTables& t = pairTables();
  Mixture m;
  m.x = x;
  m.molarMassGMol = molarMassGMol(x);
  double k5 = 0, u5 = 0, g = 0, q = 0, f = 0;
  for (int i = 0; i < kComponentCount; ++i) {
    if (x[i] <= 0) continue;
    const Aga8Component& c = kAga8Components[i];
    k5 += x[i] * t.k25[i];
    u5 += x[i] * t.e25[i];
    g += x[i] * c.g;
    q += x[i] * c.q;
    f += x[i] * x[i] * c.f;
    for (int n = 0; n < 18; ++n) m.bStar[n] += x[i] * x[i] * t.bnij[i][i][n];
  }
  k5 *= k5;
  u5 *= u5;
  for (int i = 0; i < kComponentCount; ++i) {
    if (x[i] <= 0) continue;
    for (int j = i + 1; j < kComponentCount; ++j) {
      if (x[j] <= 0) continue;
      const double xij = 2 * x[i] * x[j];
      k5 += xij * t.k5[i][j];
      u5 += xij * t.u5[i][j];
      g += xij * t.g2[i][j];
      for (int n = 0; n < 18; ++n) m.bStar[n] += xij * t.bnij[i][j][n];
    }
  }
  m.k3 = std::pow(k5, 0.6);
  m.u = std::pow(u5, 0.2);
  m.g = g;
  m.q = q;
  m.f = f;
  const double rootU = std::sqrt(m.u);
  const TermPowers uPowers = termPowers(rootU, 1 / rootU);  // U^u_n
  for (int n = 12; n < kTermCount; ++n) {
    const Aga8Term& term = kAga8Terms[n];
    double c = term.a * uPowers.tu[n];
    if (term.g == 1) c *= g;
    if (term.q == 1) c *= q * q;
    if (term.f == 1) c *= f;
    m.cStar[n] = c;
  }
  return m;
}

// The residual Helmholtz energy a_r(T, D) (J/mol) through its derivatives:
// a01 = D da_r/dD, a02 = D^2 d2a_r/dD2, a03 = D^3 d3a_r/dD3, a11 = d(a01)/dT and
// a20 = T d2a_r/dT2. Each term n is proportional to T^(1 - u_n) (with RT), so
// its temperature derivatives are factors (1 - u_n) and u_n (u_n - 1).
namespace {

EquationOfState equationOfStateAt(const Mixture& m, const TermPowers& powers, double temperatureK,
                                  double molarDensityMolL) {
  const double t = temperatureK;
  const double d = molarDensityMolL;
  const double dr = m.k3 * d;
  std::array<double, 10> drPow{};  // D_r^b, b = 0..9
  drPow[0] = 1;
  for (int b = 1; b < 10; ++b) drPow[b] = drPow[b - 1] * dr;
  std::array<double, 5> expK{};  // exp(-c D_r^k), k = 0..4: c = 0 where k = 0
  expK[0] = 1;
  for (int k = 1; k < 5; ++k) expK[k] = std::exp(-drPow[k]);
  const double rt = kR * t;

  // Sums over n of s0 = a_r/RT, s1 = D d(a_r/RT)/dD, s2 = D^2 d2(.)/dD2, s3,
  // each with its temperature factors (u_n - 1) and u_n (u_n - 1).
  double a01 = 0, a02 = 0, a03 = 0;   // RT s1, RT s2, RT s3
  double a11 = 0;                     // d(a01)/dT: -R (u - 1) s1
  double a20 = 0;                     // T d2 a_r / dT2: R u (u - 1) s0
  for (int n = 0; n < kTermCount; ++n) {
    const Aga8Term& term = kAga8Terms[n];
    const double tu = powers.tu[n];
    double virial = 0;  // the B and -K^3 C terms: linear in D
    if (n < 18) {
      virial = m.bStar[n] * d;
      if (n >= 12) virial -= m.cStar[n] * dr;
      virial *= tu;
    }
    double s0 = virial, s1 = virial, s2 = 0, s3 = 0;
    if (n >= 12) {
      const int b = static_cast<int>(term.b);
      const int k = static_cast<int>(term.k);
      const double sum0 = m.cStar[n] * drPow[b] * tu * expK[k];
      const double drk = drPow[k];
      const double bkd = term.b - term.k * drk;
      const double ckd = term.k * term.k * drk;
      const double coef2 = bkd * (bkd - 1) - ckd;
      const double coef3 = (bkd - 2) * coef2 + ckd * (1 - term.k - 2 * bkd);
      s0 += sum0;
      s1 += sum0 * bkd;
      s2 += sum0 * coef2;
      s3 += sum0 * coef3;
    }
    a01 += rt * s1;
    a02 += rt * s2;
    a03 += rt * s3;
    a11 -= kR * (term.u - 1) * s1;
    a20 += kR * (term.u - 1) * term.u * s0;
  }
  EquationOfState e;
  e.z = 1 + a01 / rt;
  e.pressureKpa = d * rt * e.z;
  e.dPdDKpaLMol = rt + 2 * a01 + a02;
  e.d2PdD2 = d > 0 ? (2 * a01 + 4 * a02 + a03) / d : 0;
  e.dPdTKpaK = d * kR + d * a11;
  e.residualCvJMolK = -a20;
  return e;
}

}  // namespace

EquationOfState equationOfState(const Mixture& m, double temperatureK, double molarDensityMolL) {
  return equationOfStateAt(m, temperaturePowers(temperatureK), temperatureK, molarDensityMolL);
}

double idealGasCpJMolK(const Composition& x, double temperatureK) {
  double cpOverR = 0;
  for (int i = 0; i < kComponentCount; ++i) {
    if (x[i] <= 0) continue;
    const Aga8IdealGas& ig = kAga8IdealGas[i];
    double sum = ig.n0[2];
    for (int k = 3; k < 7; ++k) {
      const double theta = ig.theta0[k - 3];
      if (theta <= 0) continue;
      const double th = theta / temperatureK;
      const double hyperbolic = (k == 3 || k == 5) ? std::sinh(th) : std::cosh(th);
      const double ratio = th / hyperbolic;
      sum += ig.n0[k] * ratio * ratio;
    }
    cpOverR += x[i] * sum;
  }
  return cpOverR * kR;
}

State properties(const Mixture& m, double temperatureK, double molarDensityMolL) {
  const EquationOfState e = equationOfState(m, temperatureK, molarDensityMolL);
  State s;
  s.temperatureK = temperatureK;
  s.molarDensityMolL = molarDensityMolL;
  s.pressureKpa = e.pressureKpa;
  s.z = e.z;
  s.molarMassGMol = m.molarMassGMol;
  s.densityKgM3 = molarDensityMolL * m.molarMassGMol;
  s.dPdDKpaLMol = e.dPdDKpaLMol;
  s.d2PdD2 = e.d2PdD2;
  s.dPdTKpaK = e.dPdTKpaK;
  s.cvJMolK = idealGasCpJMolK(m.x, temperatureK) - kR + e.residualCvJMolK;
  const double d = molarDensityMolL;
  if (d > 0) {
    const double dpdtOverD = e.dPdTKpaK / d;
    s.cpJMolK = s.cvJMolK + temperatureK * dpdtOverD * dpdtOverD / e.dPdDKpaLMol;
    s.jouleThomsonKPerKpa = (temperatureK / d * e.dPdTKpaK / e.dPdDKpaLMol - 1) / s.cpJMolK / d;
  } else {
    s.cpJMolK = s.cvJMolK + kR;
    s.jouleThomsonKPerKpa = 0;
  }
  const double w2 = 1000 * s.cpJMolK / s.cvJMolK * e.dPdDKpaLMol / m.molarMassGMol;
  s.speedOfSoundMS = w2 > 0 ? std::sqrt(w2) : 0;
  s.isentropicExponent = s.speedOfSoundMS * s.speedOfSoundMS * m.molarMassGMol / (kR * temperatureK * 1000 * e.z);
  return s;
}

DensitySolution molarDensity(const Mixture& m, double pressureKpa, double temperatureK) {
  DensitySolution out;
  if (!finitePositive(pressureKpa) || !finitePositive(temperatureK)) {
    out.status = Status::error(StatusCode::kNotPositive, "AGA-8: pressure and temperature must be above 0");
    return out;
  }
  const double ideal = pressureKpa / (kR * temperatureK);
  const TermPowers powers = temperaturePowers(temperatureK);
  const double logP = std::log(pressureKpa);
  double logV = -std::log(ideal);  // ln(1/D)
  for (int pass = 1; pass <= kDensityPasses; ++pass) {
    out.passes = pass;
    if (!(logV >= -7 && logV <= 100)) break;
    const double d = std::exp(-logV);
    const EquationOfState e = equationOfStateAt(m, powers, temperatureK, d);
    if (!(e.dPdDKpaLMol > 0) || !(e.pressureKpa > 0)) {
      logV += 0.1;  // an unstable or negative-pressure density: back off to lower densities
      continue;
    }
    // d(ln p)/d(ln v) = -D (dp/dD) / p: one Newton step of ln p on ln v.
    const double step = (std::log(e.pressureKpa) - logP) * e.pressureKpa / (-d * e.dPdDKpaLMol);
    logV -= step;
    if (std::fabs(step) < kDensityTolerance) {
      out.molarDensityMolL = std::exp(-logV);
      return out;
    }
  }
  out.status = Status::error(StatusCode::kNotConverged, "AGA-8: the density solver did not converge");
  out.molarDensityMolL = ideal;
  return out;
}

CompositionResult normalised(const Composition& amounts) {
  CompositionResult r;
  double total = 0;
  for (double a : amounts) {
    if (!std::isfinite(a) || a < 0) {
      r.status = Status::error(StatusCode::kBadComposition, "AGA-8: a mole fraction below 0");
      return r;
    }
    total += a;
  }
  if (!(total > 0) || !std::isfinite(total)) {
    r.status = Status::error(StatusCode::kBadComposition, "AGA-8: no component above 0");
    return r;
  }
  for (int i = 0; i < kComponentCount; ++i) r.x[i] = amounts[i] / total;
  return r;
}

Status checkRange(const Composition& x, double pressurePa, double temperatureK) {
  if (!finitePositive(pressurePa) || !finitePositive(temperatureK)) {
    return Status::error(StatusCode::kNotPositive, "AGA-8: pressure and temperature must be above 0");
  }
  std::string outsideNormal, outsideExtended;
  // The limits are the report's US figures; a state converted from them is
  // within them (a relative slack of 1e-12 takes the conversion's rounding).
  constexpr double kSlack = 1e-12;
  const double psia = pressurePa / kPaPerPsi * (1 - kSlack);
  const double f = temperatureK * 1.8 - 459.67;
  const double fSlack = kSlack * 1000;
  if (psia > kExtendedPressureHighPsia) {
    addItem(outsideExtended, "pressure above " + shortNumber(kExtendedPressureHighPsia) + " psia (" +
                                 shortNumber(kExtendedPressureHighPsia * kPaPerPsi / 1e6) + " MPa)");
  } else if (psia > kNormalPressureHighPsia) {
    addItem(outsideNormal, "pressure above " + shortNumber(kNormalPressureHighPsia) + " psia (" +
                               shortNumber(kNormalPressureHighPsia * kPaPerPsi / 1e6) + " MPa)");
  }
  auto temperatureItem = [](const char* side, double limitF) {
    return std::string("temperature ") + side + " " + shortNumber(limitF) + " deg F (" + shortNumber(kelvinOfF(limitF)) + " K)";
  };
  if (f < kExtendedTemperatureLowF - fSlack) {
    addItem(outsideExtended, temperatureItem("below", kExtendedTemperatureLowF));
  } else if (f > kExtendedTemperatureHighF + fSlack) {
    addItem(outsideExtended, temperatureItem("above", kExtendedTemperatureHighF));
  } else if (f < kNormalTemperatureLowF - fSlack) {
    addItem(outsideNormal, temperatureItem("below", kNormalTemperatureLowF));
  } else if (f > kNormalTemperatureHighF + fSlack) {
    addItem(outsideNormal, temperatureItem("above", kNormalTemperatureHighF));
  }
  // Mole percent, compared with the limits to 1e-9 percent so that a fraction
  // typed at the limit is within it.
  constexpr double kSlackPercent = 1e-9;
  if (x[0] * 100 < kNormalMethaneLowPercent - kSlackPercent) {
    addItem(outsideNormal, "methane below " + shortNumber(kNormalMethaneLowPercent) + " %");
  }
  for (const RangeRow& row : kRangeRows) {
    double percent = 0;
    for (int c : row.components) {
      if (c > 0) percent += x[c - 1] * 100;
    }
    if (row.extendedHighPercent != kDewPoint && percent > row.extendedHighPercent + kSlackPercent) {
      addItem(outsideExtended, std::string(row.name) + " above " + shortNumber(row.extendedHighPercent) + " %");
    } else if (percent > row.normalHighPercent + kSlackPercent) {
      addItem(outsideNormal, std::string(row.name) + " above " + shortNumber(row.normalHighPercent) + " %");
    }
  }
  if (!outsideExtended.empty()) {
    return Status::error(StatusCode::kOutsideRange, "outside the AGA-8 range: " + outsideExtended);
  }
  if (!outsideNormal.empty()) {
    return Status::error(StatusCode::kOutsideNormalRange, "AGA-8 normal range: " + outsideNormal);
  }
  return Status::ok();
}

Result atPressureTemperature(const Composition& x, double pressurePa, double temperatureK) {
  Result r;
  r.status = checkRange(x, pressurePa, temperatureK);
  if (!r.status.isUsable()) return r;
  const Mixture m = mixture(x);
  const DensitySolution d = molarDensity(m, pressurePa / 1000, temperatureK);
  if (!d.status.isOk()) {
    r.status = d.status;
    return r;
  }
  r.state = properties(m, temperatureK, d.molarDensityMolL);
  // Every value finite and positive, or none: a state the equation cannot describe is refused.
  const State& s = r.state;
  if (!(finitePositive(s.densityKgM3) && finitePositive(s.z) && finitePositive(s.speedOfSoundMS) &&
        finitePositive(s.isentropicExponent) && finitePositive(s.cvJMolK) && finitePositive(s.cpJMolK))) {
    r.status = Status::error(StatusCode::kNotConverged, "AGA-8: no finite properties at this state");
    r.state = State();
  }
  return r;
}

Base baseConditions(const Mixture& m, double basePressurePa, double baseTemperatureK) {
  Base b;
  const DensitySolution d = molarDensity(m, basePressurePa / 1000, baseTemperatureK);
  b.status = d.status;
  if (!d.status.isOk()) return b;
  b.z = equationOfState(m, baseTemperatureK, d.molarDensityMolL).z;
  b.densityKgM3 = d.molarDensityMolL * m.molarMassGMol;
  if (!(finitePositive(b.z) && finitePositive(b.densityKgM3))) {
    b.status = Status::error(StatusCode::kNotConverged, "AGA-8: no finite base values");
    b.z = b.densityKgM3 = 0;
  }
  return b;
}

}  // namespace orifice::aga8
