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

// Rows 1 to 24; row 0 is unused. Filled once by loadGasTable at start-up.
extern std::array<GasComponent, kGasCount + 1> gasTable;
void loadGasTable();

}  // namespace orifice
