// The built-in table of 24 gases.
#pragma once

#include <array>
#include <string_view>

#include "case/sizing_case.h"

namespace orifice {

struct GasComponent {
  std::string_view name;
  float molecularWeight = 0;
  float criticalTempK = 0;         // kelvin
  float criticalPressureAtm = 0;   // atmospheres
  float acentricFactor = 0;
};

using GasTable = std::array<GasComponent, kGasCount + 1>;

// The constant table: rows 1 to 24 in the order of the mixture screen; row 0 is
// unused. Built from the data list on first use (thread-safe), the same object
// on every call.
const GasTable& gasTable();

}  // namespace orifice
