// The density bases of the property standards through a batch run and the
// data sheet: a natural-gas row by AGA-8 and a steam row by IAPWS-IF97 (each
// by a seed method and by the ISO 5167-2 method), liquid water, the values
// filled into empty cells, the warnings and the refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "batch/batch_run.h"
#include "properties/aga8.h"
#include "properties/if97.h"
#include "properties/viscosity.h"
#include "report/data_sheet.h"
#include "support/case_rows.h"
#include "text/numbers.h"
#include "units/units.h"

namespace orifice {
namespace {

struct RunOutput {
  BatchOutcome outcome;
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;
  std::vector<DataSheet> sheets;

  std::string cell(std::size_t row, const std::string& column) const {
    for (std::size_t i = 0; i < header.size(); ++i) {
      if (header[i] == column) return i < rows.at(row).size() ? rows.at(row)[i] : "<NO CELL>";
    }
    return "<NO COLUMN " + column + ">";
  }
  double number(std::size_t row, const std::string& column) const {
    const std::string text = cell(row, column);
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    EXPECT_TRUE(end != text.c_str() && *end == '\0') << column << " is \"" << text << "\"";
    return value;
  }
};

std::vector<std::string> splitRow(const std::string& line) {
  std::vector<std::string> cells;
  std::string cell;
  bool quoted = false;
  for (char ch : line) {
    if (ch == '"') {
      quoted = !quoted;
    } else if (ch == ',' && !quoted) {
      cells.push_back(cell);
      cell.clear();
    } else {
      cell += ch;
    }
  }
  cells.push_back(cell);
  return cells;
}

class KeptSheets : public DataSheetSink {
 public:
  Status add(const DataSheet& sheet) override {
    sheets.push_back(sheet);
    return Status::ok();
  }
  std::vector<DataSheet> sheets;
};

RunOutput run(const std::string& rows) {
  std::istringstream in(std::string(test::kCaseInputHeader) + rows);
  std::ostringstream out;
  KeptSheets kept;
  BatchSettings settings;
  settings.dataSheets = &kept;
  RunOutput r;
  r.outcome = runBatch(in, out, settings, nullptr, nullptr);
  std::istringstream lines(out.str());
  std::string line;
  bool first = true;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (first) r.header = splitRow(line);
    else r.rows.push_back(splitRow(line));
    first = false;
  }
  r.sheets = kept.sheets;
  return r;
}

std::string sheetValue(const DataSheet& sheet, std::string_view label) {
  for (const DataSheetSection& s : sheet.sections) {
    for (const DataSheetRow& row : s.rows) {
      if (row.label == label) return row.unit.empty() ? row.value : row.value + " " + row.unit;
    }
  }
  return "<none>";
}

// A lean pipeline gas, in mole percent.
constexpr const char* kPipelineGas =
    "Methane 96.5; Ethane 1.8; Propane 0.45; I-Butane 0.1; N-Butane 0.1; I-Pentane 0.05; N-Pentane 0.05; "
    "N-Hexane 0.05; Nitrogen 0.3; Carbon Dioxide 0.6";
// Its mole fractions as the program takes the cell: each percentage stored
// in single precision as the mixture screen stores it, then normalised.
aga8::Composition pipelineGas() {
  aga8::Composition percent{};
  percent[0] = toSingle(96.5);
  percent[3] = toSingle(1.8);
  percent[4] = toSingle(0.45);
  percent[5] = percent[6] = toSingle(0.1);
  percent[7] = percent[8] = percent[9] = toSingle(0.05);
  percent[1] = toSingle(0.3);
  percent[2] = toSingle(0.6);
  return aga8::normalised(percent).x;
}
// The cell as a row writes it back: the components in the report's order.
constexpr const char* kPipelineGasWritten =
    "Methane 96.5; Nitrogen 0.3; Carbon Dioxide 0.6; Ethane 1.8; Propane 0.45; I-Butane 0.1; N-Butane 0.1; "
    "I-Pentane 0.05; N-Pentane 0.05; N-Hexane 0.05";

// The gas row: 1000 psig, 60 deg F, a bore for 500,000 SCFH; method and heat ratio as given.
std::string gasRow(const std::string& tag, int method, const std::string& heatRatio, const std::string& pressure = "1000",
                   const std::string& mixture = kPipelineGas, const std::string& mixtureBasis = "VOLUME") {
  return tag + ",NATURAL GAS,1," + std::to_string(method) + ",GAS," + pressure + ",60,0.011," + heatRatio +
         ",SCFH,500000,400000,4,40,4.026,,304/316 SS,FLANGE,100,aga8,,,,," + mixtureBasis + "," + mixture + "\r\n";
}
// The steam row: 150 psig, 500 deg F, a bore for 20,000 lb/hr, viscosity and heat ratio left empty.
std::string steamRow(const std::string& tag, int method, const std::string& temperature = "500") {
  return tag + ",STEAM,1," + std::to_string(method) + ",STEAM,150," + temperature +
         ",,,#/HR,20000,15000,6,40,6.065,,304/316 SS,FLANGE,100,if97,,,,,,\r\n";
}

const double kGasPressurePa = toSi(1000, Unit::kPsig);
const double kGasTemperatureK = toSi(60, Unit::kDegF);

TEST(StandardDensityBatch, AGasRowByAga8FillsTheDensityZAndKappa) {
  const RunOutput r = run(gasRow("FE-1", 1, "") + gasRow("FE-3", 3, ""));
  ASSERT_EQ(r.rows.size(), 2u);
  const aga8::Result expected = aga8::atPressureTemperature(pipelineGas(), kGasPressurePa, kGasTemperatureK);
  ASSERT_TRUE(expected.status.isOk()) << expected.status.message();
  for (std::size_t row : {0u, 1u}) {
    SCOPED_TRACE(r.cell(row, "tag"));
    EXPECT_EQ(r.cell(row, "status"), "ok");
    EXPECT_EQ(r.cell(row, "warnings"), "");
    // The seed's fields hold the values as typed ones are stored: single precision.
    EXPECT_EQ(toSingle(r.number(row, "density_lbft3")), toSingle(fromSi(expected.state.densityKgM3, Unit::kLbFt3)));
    EXPECT_EQ(toSingle(r.number(row, "compressibility_z")), toSingle(expected.state.z));
    EXPECT_EQ(toSingle(r.number(row, "molecular_weight")), toSingle(expected.state.molarMassGMol));
    EXPECT_EQ(r.number(row, "isentropic_exponent"), expected.state.isentropicExponent);
    EXPECT_EQ(r.cell(row, "mixture_basis"), "VOLUME");
    EXPECT_EQ(r.cell(row, "mixture"), kPipelineGasWritten);
    // The empty heat ratio holds kappa, stored as a typed heat ratio is.
    EXPECT_EQ(toSingle(r.number(row, "heat_ratio")), toSingle(expected.state.isentropicExponent));
  }
  // A real gas's standard cubic foot: the seed's base density is AGA-8's at 60 deg F and 14.696 psia.
  const aga8::Base base = aga8::baseConditions(aga8::mixture(pipelineGas()), toSi(14.696, Unit::kPsia), kGasTemperatureK);
  EXPECT_EQ(toSingle(r.number(0, "base_density_lbft3")), toSingle(fromSi(base.densityKgM3, Unit::kLbFt3)));
}

// The ISO 5167-2 method takes the density in double precision: the row by
// mass flow with the density typed in kg/m3 to every digit and kappa typed
// (stored in single precision, as the filled one is) gives the same bore.
TEST(StandardDensityBatch, TheIsoMethodTakesTheStandardsDensityInDoublePrecision) {
  const aga8::Result flowing = aga8::atPressureTemperature(pipelineGas(), kGasPressurePa, kGasTemperatureK);
  char typed[200];
  std::snprintf(typed, sizeof typed, "FE-T,NATURAL GAS,1,3,GAS,1000,60,0.011,%.17g,#/HR,20000,15000,4,40,4.026,,304/316 SS,"
                "FLANGE,100,typed,,,,,,\r\n", flowing.state.isentropicExponent);
  std::string byMass = gasRow("FE-3", 3, "");
  byMass.replace(byMass.find("SCFH,500000,400000"), 18, "#/HR,20000,15000");
  const RunOutput r = run(byMass);
  // The typed row: density_kgm3 instead of density_lbft3.
  std::string header = test::kCaseInputHeader;
  header.replace(header.find("density_lbft3"), 13, "density_kgm3");
  char density[40];
  std::snprintf(density, sizeof density, "%.17g", flowing.state.densityKgM3);
  std::string row = typed;
  row.replace(row.find("typed,,"), 7, std::string("typed,") + density + ",");
  std::istringstream in(header + row);
  std::ostringstream out;
  runBatch(in, out, BatchSettings{}, nullptr, nullptr);
  const std::string written = out.str();
  const std::vector<std::string> names = splitRow(written.substr(0, written.find('\r')));
  const std::vector<std::string> cells = splitRow(written.substr(written.find('\n') + 1));
  const auto bore = std::find(names.begin(), names.end(), "bore_in") - names.begin();
  ASSERT_EQ(r.cell(0, "status"), "ok");
  EXPECT_EQ(r.cell(0, "bore_in"), cells.at(static_cast<std::size_t>(bore)));
}

// A standard cubic foot of a real gas holds 1 / Z_base of the ideal gas's
// moles: the ISO 5167-2 method's mass flow of 500,000 SCFH.
TEST(StandardDensityBatch, StandardVolumesAreThoseOfTheRealGas) {
  const aga8::Mixture m = aga8::mixture(pipelineGas());
  const aga8::Base base = aga8::baseConditions(m, toSi(14.696, Unit::kPsia), kGasTemperatureK);
  const double massKgS = toSi(500000, Unit::kScfh) * m.molarMassGMol / base.z;
  const RunOutput r = run(gasRow("FE-3", 3, ""));
  EXPECT_NEAR(r.number(0, "mass_flow_lbhr") / fromSi(massKgS, Unit::kLbHr) - 1, 0, 1e-12);
  EXPECT_LT(base.z, 0.999);
}

TEST(StandardDensityBatch, AWeightCompositionIsTheSameGasByMolarMasses) {
  // The pipeline gas's mass percentages, from the report's molar masses.
  const aga8::Composition x = pipelineGas();
  const double m = aga8::molarMassGMol(x);
  std::string byWeight;
  for (int i = 0; i < aga8::kComponentCount; ++i) {
    if (x[i] <= 0) continue;
    char item[80];
    std::snprintf(item, sizeof item, "%s%s %.6f", byWeight.empty() ? "" : "; ", aga8::kAga8Components[i].name.data(),
                  100 * x[i] * aga8::kAga8Components[i].molarMass / m);
    byWeight += item;
  }
  const RunOutput r = run(gasRow("FE-V", 1, "") + gasRow("FE-W", 1, "", "1000", byWeight, "WEIGHT"));
  ASSERT_EQ(r.cell(1, "status"), "ok");
  EXPECT_EQ(r.cell(1, "mixture_basis"), "WEIGHT");
  EXPECT_NEAR(r.number(1, "density_lbft3") / r.number(0, "density_lbft3") - 1, 0, 1e-6);
  EXPECT_NEAR(r.number(1, "isentropic_exponent") / r.number(0, "isentropic_exponent") - 1, 0, 1e-6);
}

TEST(StandardDensityBatch, WarningsOutsideTheNormalRangeAndForAFarHeatRatio) {
  const RunOutput r = run(gasRow("FE-P", 1, "", "2000") + gasRow("FE-K", 1, "1.3") + gasRow("FE-N", 1, "1.35"));
  ASSERT_EQ(r.rows.size(), 3u);
  EXPECT_EQ(r.cell(0, "status"), "ok");
  EXPECT_EQ(r.cell(0, "warnings"), "density_basis: AGA-8 normal range: pressure above 1750 psia (12.0658 MPa)");
  // A typed heat ratio is kept, and warned of beyond 5 % of kappa (1.3913 here).
  EXPECT_EQ(r.cell(1, "heat_ratio"), "1.3");
  EXPECT_EQ(r.cell(1, "warnings"), "heat_ratio: 1.3 IS MORE THAN 5 % FROM THE ISENTROPIC EXPONENT 1.3913");
  EXPECT_EQ(r.cell(2, "heat_ratio"), "1.35");
  EXPECT_EQ(r.cell(2, "warnings"), "");
  // The data sheet names the standard and what is outside its normal range.
  ASSERT_EQ(r.sheets.size(), 3u);
  EXPECT_EQ(sheetValue(r.sheets[0], "Property standard"), "AGA Report No. 8 Part 1 (2017), DETAIL");
  EXPECT_EQ(sheetValue(r.sheets[0], "Range status"), "AGA-8 normal range: pressure above 1750 psia (12.0658 MPa)");
  EXPECT_EQ(sheetValue(r.sheets[1], "Range status"), "within the normal range");
  EXPECT_EQ(sheetValue(r.sheets[1], "Isentropic exponent kappa"), "1.3913");
  EXPECT_EQ(sheetValue(r.sheets[1], "Density obtained"), "AGA Report No. 8 (DETAIL), from the composition");
}

TEST(StandardDensityBatch, ASteamRowByIf97FillsViscosityAndKappa) {
  const RunOutput r = run(steamRow("FS-1", 1) + steamRow("FS-3", 3));
  ASSERT_EQ(r.rows.size(), 2u);
  const double pressurePa = toSi(150, Unit::kPsig);
  const double temperatureK = toSi(500, Unit::kDegF);
  const if97::Result expected = if97::atPressureTemperature(pressurePa, temperatureK, if97::Phase::kVapour);
  ASSERT_TRUE(expected.status.isOk());
  EXPECT_EQ(expected.state.region, if97::Region::k2);
  const double viscosityPaS = iapws2008::viscosityPaS(expected.state.densityKgM3, temperatureK);
  for (std::size_t row : {0u, 1u}) {
    SCOPED_TRACE(r.cell(row, "tag"));
    EXPECT_EQ(r.cell(row, "status"), "ok");
    EXPECT_EQ(toSingle(r.number(row, "density_lbft3")), toSingle(fromSi(expected.state.densityKgM3, Unit::kLbFt3)));
    EXPECT_EQ(toSingle(r.number(row, "viscosity_cp")), toSingle(fromSi(viscosityPaS, Unit::kCp)));
    EXPECT_EQ(r.number(row, "isentropic_exponent"), expected.state.isentropicExponent);
    EXPECT_EQ(r.cell(row, "warnings"), "");
  }
  EXPECT_EQ(toSingle(r.number(1, "heat_ratio")), toSingle(expected.state.isentropicExponent));
  ASSERT_EQ(r.sheets.size(), 2u);
  EXPECT_EQ(sheetValue(r.sheets[0], "Property standard"), "IAPWS-IF97 (IAPWS R7-97(2012))");
  EXPECT_EQ(sheetValue(r.sheets[0], "Range status"), "within regions 1 to 3");
  EXPECT_EQ(sheetValue(r.sheets[0], "IF97 region"), "2");
  EXPECT_EQ(sheetValue(r.sheets[0], "Viscosity from"), "IAPWS 2008 (R12-08)");
  EXPECT_EQ(sheetValue(r.sheets[0], "Saturation temperature"), "365.9 DEG F");
}

TEST(StandardDensityBatch, LiquidWaterByIf97) {
  const RunOutput r = run("FW-1,WATER,1,3,LIQUID,150,100,,,GPM,200,150,4,40,4.026,,304/316 SS,FLANGE,100,if97,,,,,,\r\n");
  ASSERT_EQ(r.rows.size(), 1u);
  EXPECT_EQ(r.cell(0, "status"), "ok");
  const double temperatureK = toSi(100, Unit::kDegF);
  const if97::Result water = if97::atPressureTemperature(toSi(150, Unit::kPsig), temperatureK, if97::Phase::kLiquid);
  EXPECT_EQ(water.state.region, if97::Region::k1);
  EXPECT_EQ(toSingle(r.number(0, "density_lbft3")), toSingle(fromSi(water.state.densityKgM3, Unit::kLbFt3)));
  EXPECT_EQ(toSingle(r.number(0, "viscosity_cp")),
            toSingle(fromSi(iapws2008::viscosityPaS(water.state.densityKgM3, temperatureK), Unit::kCp)));
  EXPECT_EQ(r.cell(0, "heat_ratio"), "");
  EXPECT_EQ(r.cell(0, "isentropic_exponent"), "");
}

TEST(StandardDensityBatch, RefusalsNameTheirColumns) {
  struct Case {
    const char* name;
    std::string row;
    const char* status;
  };
  const Case cases[] = {
      {"a component AGA-8 does not have", gasRow("R1", 1, "", "1000", "Methane 96.5; Acetylene 3.5"),
       "mixture: Acetylene IS NOT A COMPONENT OF AGA-8"},
      {"the total below 100", gasRow("R2", 1, "", "1000", "Methane 90"), "mixture: MIXTURE TOTAL IS 90.0000 %, NOT 100"},
      {"a component twice", gasRow("R3", 1, "", "1000", "Methane 50; methane 50"), "mixture: Methane GIVEN TWICE"},
      {"no mixture basis", gasRow("R4", 1, "", "1000", kPipelineGas, ""), "mixture_basis: REQUIRED FOR AGA8"},
      {"beyond the extended range", gasRow("R5", 1, "", "1000", "Methane 95; Helium 5"),
       "density_basis: outside the AGA-8 range: helium above 3 %"},
      {"beyond the extended pressure", gasRow("R6", 1, "", "40000"),
       "density_basis: outside the AGA-8 range: pressure above 40000 psia (275.79 MPa)"},
      {"steam below its IF97 saturation", steamRow("R7", 1, "300"), "temperature_f: MINIMUM VALUE IS 365.9 --REENTER"},
      {"water above its saturation", "R8,WATER,1,3,LIQUID,150,400,,,GPM,200,150,4,40,4.026,,304/316 SS,FLANGE,100,if97,,,,,,\r\n",
       "temperature_f: MAXIMUM VALUE IS 365.9 --REENTER"},
      {"aga8 for steam", "R9,STEAM,1,1,STEAM,150,500,0.02,1.3,#/HR,20000,15000,6,40,6.065,,304/316 SS,FLANGE,100,aga8,,,,,,\r\n",
       "density_basis: AGA8 IS NOT A BASIS FOR STEAM"},
      {"if97 for a gas", "R10,GAS,1,1,GAS,150,60,0.011,1.3,SCFH,20000,15000,6,40,6.065,,304/316 SS,FLANGE,100,if97,,,,,,\r\n",
       "density_basis: IF97 IS NOT A BASIS FOR GAS"},
      {"aga8 has no viscosity", "R11,GAS,1,1,GAS,1000,60,,,SCFH,500000,400000,4,40,4.026,,304/316 SS,FLANGE,100,aga8,,,,,VOLUME,Methane 100\r\n",
       "viscosity_cp: REQUIRED"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RunOutput r = run(c.row);
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.cell(0, "status"), c.status);
  }
}

// A row written is read back to the same case: the output of a run, run again.
TEST(StandardDensityBatch, AnOutputRowReadsBackToTheSameValues) {
  std::istringstream in(std::string(test::kCaseInputHeader) + gasRow("FE-1", 3, "") + steamRow("FS-1", 3));
  std::ostringstream first;
  runBatch(in, first, BatchSettings{}, nullptr, nullptr);
  std::istringstream again(first.str());
  std::ostringstream second;
  const BatchOutcome outcome = runBatch(again, second, BatchSettings{}, nullptr, nullptr);
  EXPECT_EQ(outcome.counts.computed, 2u);
  EXPECT_EQ(second.str(), first.str());
}

}  // namespace
}  // namespace orifice
