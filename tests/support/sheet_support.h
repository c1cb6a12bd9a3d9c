// Helpers shared by the calculation-sheet tests: example cases, the sheet split
// into its printer lines, and a whole-record comparison of the case.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "case/sizing_case.h"

namespace orifice::test {

// A gas case computed for the bore by the Spink method, density from molecular
// weight and Z (the values a sizing run leaves in the record).
inline SizingCase spinkGasBoreCase() {
  SizingCase c;
  c.option = CalcOption::kBoreSize;
  c.method = CalcMethod::kSpink;
  c.fluidType = "GAS";
  c.fluidName = "NATURAL GAS";
  c.tagNumber = "FE-101";
  c.temperatureF = 60;
  c.pressurePsig = 250;
  c.viscosityCp = 0.011f;
  c.heatRatio = 1.3f;
  c.flowUnits = "SCFH";
  c.maxFlow = 150000;
  c.normalFlow = 120000;
  c.massFlowLbHr = 7318.4f;
  c.nominalPipeSizeIn = 4;
  c.pipeSchedule = 40;
  c.pipeIdIn = 4.026f;
  c.plateMaterial = "304/316 SS";
  c.tapLocation = "FLANGE";
  c.boreIn = 2.2863f;
  c.maxDiffInWc = 100;
  c.normalDiffInWc = 64;
  c.densityLbFt3 = 0.3521f;
  c.molecularWeight = 18.5f;
  c.baseDensity = 0.0488f;
  c.compressibilityZ = 0.9612f;
  c.sizingIndex = 0.1234567f;
  c.beta = 0.56789f;
  c.reynoldsRd = 1234567;
  c.thermalFa = 1.0f;
  c.expansionY1 = 0.9965f;
  c.reynoldsCorrFc = 1.0012f;
  return c;
}

// A liquid case computed for the differential by the ISO/ASME method; the
// density was typed, so molecular weight, Z and heat ratio are 0.
inline SizingCase millerLiquidDiffCase() {
  SizingCase c;
  c.option = CalcOption::kDiffPressure;
  c.method = CalcMethod::kMiller;
  c.fluidType = "LIQUID";
  c.fluidName = "COOLING WATER";
  c.tagNumber = "FT-7";
  c.temperatureF = 70;
  c.pressurePsig = 50;
  c.viscosityCp = 1;
  c.flowUnits = "GPM";
  c.maxFlow = 250;
  c.normalFlow = 250;
  c.massFlowLbHr = 125000;
  c.nominalPipeSizeIn = 6;
  c.pipeSchedule = 80;
  c.pipeIdIn = 5.761f;
  c.plateMaterial = "CARBON STEEL";
  c.tapLocation = "PIPE TAPS";
  c.boreIn = 3.5f;
  c.maxDiffInWc = 87.3f;
  c.normalDiffInWc = 87.3f;
  c.densityLbFt3 = 62.37f;
  c.sizingIndex = 0.2345678f;
  c.beta = 0.60763f;
  c.reynoldsRd = 305000;
  c.thermalFa = 0.9998f;
  c.expansionY1 = 1;
  c.dischargeCoeffC = 0.6071234f;
  return c;
}

// Every field of the record, for "the case is unchanged" checks.
inline auto allFields(const SizingCase& c) {
  return std::tie(c.option, c.method, c.fluidType, c.fluidName, c.tagNumber, c.temperatureF, c.pressurePsig,
                  c.viscosityCp, c.heatRatio, c.steamSatTempF, c.flowUnits, c.maxFlow, c.normalFlow,
                  c.massFlowLbHr, c.normalMassFlowLbHr, c.nominalPipeSizeIn, c.pipeSchedule, c.pipeIdIn,
                  c.plateMaterial, c.tapLocation, c.boreIn, c.maxDiffInWc, c.normalDiffInWc, c.densityLbFt3,
                  c.molecularWeight, c.baseDensity, c.compressibilityZ, c.mixture.mixtureBasis,
                  c.mixture.mixEnteredPercent, c.mixture.mixPercent, c.mixture.mixWeightPercent, c.sizingIndex,
                  c.beta, c.reynoldsRd, c.thermalFa, c.expansionY1, c.reynoldsCorrFc, c.dischargeCoeffC);
}

// The printer lines of a sheet: split at each CR LF. Any CR or LF that is not
// part of a CR LF pair, or bytes after the last line end, make the result end
// with a line "<BAD LINE END>" so the comparison fails visibly.
inline std::vector<std::string> printerLines(const std::string& sheet) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < sheet.size()) {
    const std::size_t end = sheet.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back("<BAD LINE END>");
      break;
    }
    std::string line = sheet.substr(start, end - start);
    if (line.find_first_of("\r\n") != std::string::npos) line = "<BAD LINE END>";
    lines.push_back(line);
    start = end + 2;
  }
  return lines;
}

// The lines of an expected sheet kept under tests/report/fixtures (LF line ends,
// trailing spaces significant).
inline std::vector<std::string> fixtureLines(const std::string& name) {
  std::ifstream in(std::string(ORIFICE_SOURCE_DIR) + "/tests/report/fixtures/" + name, std::ios::binary);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

}  // namespace orifice::test
