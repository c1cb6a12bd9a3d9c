/*
 * Multiplies a factor that depends on temperature alone by an exponential density correction, both
 * in reduced variables, and scales the product to Pa s. The arguments are not checked; temperature
 * must be above 0.
 */
#include "properties/viscosity.h"

#include <array>
#include <cmath>

#include "properties/if97_coefficients.h"

namespace orifice::iapws2008 {
namespace {

constexpr double kReferenceTemperatureK = 647.096;
constexpr double kReferenceDensityKgM3 = 322;
constexpr double kReferenceViscosityPaS = 1e-6;

}  // namespace

double viscosityPaS(double densityKgM3, double temperatureK) {
  const double t = temperatureK / kReferenceTemperatureK;
  const double rho = densityKgM3 / kReferenceDensityKgM3;
  double sum0 = 0;
  double tPow = 1;
  for (const double h : if97::kViscosityH0) {
    // tPow is raised only after use, so the first term is divided by 1.
    sum0 += h / tPow;
    tPow *= t;
  }
  const double mu0 = 100 * std::sqrt(t) / sum0;
  std::array<double, 6> a{};  // (1/T_bar - 1)^i
  std::array<double, 7> b{};  // (rho_bar - 1)^j
  a[0] = b[0] = 1;
  for (std::size_t i = 1; i < a.size(); ++i) a[i] = a[i - 1] * (1 / t - 1);
  for (std::size_t j = 1; j < b.size(); ++j) b[j] = b[j - 1] * (rho - 1);
  double sum1 = 0;
  for (const if97::If97Term& h : if97::kViscosityH1) sum1 += h.n * a[h.i] * b[h.j];
  // At zero density this is exp(0) = 1, leaving mu0 alone.
  const double mu1 = std::exp(rho * sum1);
  return kReferenceViscosityPaS * mu0 * mu1;
}

}  // namespace orifice::iapws2008
