// Every field of a case, by name, for comparing two cases bit for bit.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "case/sizing_case.h"

namespace orifice::test {

// Checks two SizingCase objects against each other with non-fatal gtest expectations, so one run
// lists all the differences it finds. Float members go through a table of member pointers that
// expectSameCase walks, while text, integer and mixture members are compared there directly. A
// float member added to SizingCase is therefore compared only once it has a row in the table.
struct FloatField {
  const char* name;
  // Bound to no object, so one row reads the same member from both cases through .*.
  float SizingCase::*field;
  bool result;  // set by a calculation, not read from a case file
};

// Built on the first call and kept until the program ends, so the returned reference stays valid.
inline const std::vector<FloatField>& floatFields() {
  static const std::vector<FloatField> fields{
      {"temperatureF", &SizingCase::temperatureF, false},
      {"pressurePsig", &SizingCase::pressurePsig, false},
      {"viscosityCp", &SizingCase::viscosityCp, false},
      {"heatRatio", &SizingCase::heatRatio, false},
      {"steamSatTempF", &SizingCase::steamSatTempF, false},
      {"maxFlow", &SizingCase::maxFlow, false},
      {"normalFlow", &SizingCase::normalFlow, false},
      {"massFlowLbHr", &SizingCase::massFlowLbHr, true},
      {"normalMassFlowLbHr", &SizingCase::normalMassFlowLbHr, true},
      {"nominalPipeSizeIn", &SizingCase::nominalPipeSizeIn, false},
      {"pipeSchedule", &SizingCase::pipeSchedule, false},
      {"pipeIdIn", &SizingCase::pipeIdIn, false},
      {"boreIn", &SizingCase::boreIn, false},
      {"maxDiffInWc", &SizingCase::maxDiffInWc, false},
      {"normalDiffInWc", &SizingCase::normalDiffInWc, true},
      {"densityLbFt3", &SizingCase::densityLbFt3, false},
      {"molecularWeight", &SizingCase::molecularWeight, false},
      {"baseDensity", &SizingCase::baseDensity, false},
      {"compressibilityZ", &SizingCase::compressibilityZ, false},
      {"sizingIndex", &SizingCase::sizingIndex, true},
      {"beta", &SizingCase::beta, true},
      {"reynoldsRd", &SizingCase::reynoldsRd, true},
      {"thermalFa", &SizingCase::thermalFa, true},
      {"expansionY1", &SizingCase::expansionY1, true},
      {"reynoldsCorrFc", &SizingCase::reynoldsCorrFc, true},
      {"dischargeCoeffC", &SizingCase::dischargeCoeffC, true},
  };
  return fields;
}

// Stricter than == on floats: 0.0f and -0.0f differ here (0x00000000 against 0x80000000), while a
// NaN matches a NaN with the same bits.
inline std::uint32_t bitsOf(float value) { return std::bit_cast<std::uint32_t>(value); }

// The fields of two cases are the same bit for bit; results too when asked.
inline void expectSameCase(const SizingCase& expected, const SizingCase& actual, bool withResults) {
  EXPECT_EQ(actual.option, expected.option);
  EXPECT_EQ(actual.method, expected.method);
  EXPECT_EQ(actual.fluidType, expected.fluidType);
  EXPECT_EQ(actual.fluidName, expected.fluidName);
  EXPECT_EQ(actual.tagNumber, expected.tagNumber);
  EXPECT_EQ(actual.flowUnits, expected.flowUnits);
  EXPECT_EQ(actual.plateMaterial, expected.plateMaterial);
  EXPECT_EQ(actual.tapLocation, expected.tapLocation);
  for (const FloatField& f : floatFields()) {
    // Without results, a row such as beta is skipped, but boreIn is marked false and is compared
    // either way.
    if (f.result && !withResults) continue;
    SCOPED_TRACE(f.name);
    // The expectation itself prints integers, so the float values are added to make a failure
    // readable.
    EXPECT_EQ(bitsOf(actual.*f.field), bitsOf(expected.*f.field)) << actual.*f.field << " vs " << expected.*f.field;
  }
  EXPECT_EQ(actual.mixture.mixtureBasis, expected.mixture.mixtureBasis);
  // The upper bound is included, so each mixture array must hold at least kGasCount + 1 elements.
  for (int gas = 0; gas <= kGasCount; ++gas) {
    SCOPED_TRACE("gas " + std::to_string(gas));
    const auto n = static_cast<std::size_t>(gas);
    // The percentages are compared whatever withResults says.
    EXPECT_EQ(bitsOf(actual.mixture.mixEnteredPercent[n]), bitsOf(expected.mixture.mixEnteredPercent[n]));
    EXPECT_EQ(bitsOf(actual.mixture.mixPercent[n]), bitsOf(expected.mixture.mixPercent[n]));
    EXPECT_EQ(bitsOf(actual.mixture.mixWeightPercent[n]), bitsOf(expected.mixture.mixWeightPercent[n]));
  }
}

}  // namespace orifice::test
