// src/properties: the property standards of the program's fluids, in SI and
// double precision, each equation as its publication numbers it:
//   aga8.h       AGA Report No. 8 Part 1 (2017), DETAIL characterization: the
//                compressibility, density, speed of sound and isentropic
//                exponent of natural gas from pressure, temperature and the
//                composition, with the report's ranges of use;
//   if97.h       IAPWS-IF97 (IAPWS R7-97(2012)) regions 1, 2, 3 and 4 and the
//                2-3 boundary: density, speed of sound and isentropic exponent
//                of water and steam from pressure and temperature;
//   viscosity.h  the IAPWS 2008 viscosity of water and steam (IAPWS R12-08);
//   *_coefficients.h  the published coefficients, as constexpr tables.
// A pure-core folder: it includes text and units only, and the gas, rules,
// report, casefile and batch layers (and the front ends) may include it.
//
// This header: how a property evaluation went. Errors are values: a stable
// code and a message; nothing in this folder throws.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orifice {

// The numeric values and the names of propertyCodeName are stable (a file or a
// test may quote them); add a code at the end only.
enum class PropertyCode : std::uint8_t {
  kOk = 0,
  kOutsideNormalRange,    // computed, with a warning: outside the standard's normal range
  kOutsideRange,          // refused: outside the range the standard covers at all
  kNoConvergence,         // a solver did not converge within its iteration cap
  kNotPositive,           // a pressure, temperature or density not above 0, or not finite
  kUnknownComponent,      // a component the standard does not have
  kBadComposition,        // a mole fraction below 0, or fractions not adding up to 1
};

std::string_view propertyCodeName(PropertyCode code);

class PropertyStatus {
 public:
  PropertyStatus() = default;
  static PropertyStatus ok() { return PropertyStatus(); }
  static PropertyStatus make(PropertyCode code, std::string message) { return PropertyStatus(code, std::move(message)); }

  PropertyCode code() const { return code_; }
  std::string_view name() const { return propertyCodeName(code_); }
  const std::string& message() const { return message_; }
  bool isOk() const { return code_ == PropertyCode::kOk; }
  // Computed with a warning: the values are there and may be used.
  bool isWarning() const { return code_ == PropertyCode::kOutsideNormalRange; }
  // Values are there (ok or warning).
  bool isUsable() const { return isOk() || isWarning(); }

 private:
  PropertyStatus(PropertyCode code, std::string message) : code_(code), message_(std::move(message)) {}
  PropertyCode code_ = PropertyCode::kOk;
  std::string message_;
};

}  // namespace orifice
