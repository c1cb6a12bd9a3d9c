// What a list row is told beyond its refusals: implausible values computed
// with a warning naming the column and the value in its unit, differentials
// the upstream pressure cannot give, the ISO 5167-2 method held to its own
// limits, and a list of ISO 5167-2 rows fed back in as it was written.
#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "batch/batch_run.h"
#include "calc/compute_case.h"
#include "casefile/case_reader.h"
#include "casefile/case_row.h"
#include "report/data_sheet.h"

namespace orifice {
namespace {

struct Output {
  std::string text;
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;

  std::string cell(std::size_t row, const std::string& column) const {
    for (std::size_t i = 0; i < header.size(); ++i) {
      if (header[i] == column) return i < rows.at(row).size() ? rows.at(row)[i] : "<NO CELL>";
    }
    return "<NO COLUMN " + column + ">";
  }
  bool hasColumn(const std::string& column) const {
    for (const std::string& name : header) {
      if (name == column) return true;
    }
    return false;
  }
};

// The cells of one line of the output (quotes taken off; no line ends inside).
std::vector<std::string> cellsOf(const std::string& line) {
  std::vector<std::string> cells(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char ch = line[i];
    if (ch == '"') {
      if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
        cells.back() += '"';
        ++i;
      } else {
        quoted = !quoted;
      }
    } else if (ch == ',' && !quoted) {
      cells.emplace_back();
    } else {
      cells.back() += ch;
    }
  }
  return cells;
}

Output runList(const std::string& list) {
  std::istringstream in(list);
  std::ostringstream out;
  runBatch(in, out, BatchSettings{}, nullptr, nullptr);
  Output o;
  o.text = out.str();
  std::istringstream lines(o.text);
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (o.header.empty()) {
      o.header = cellsOf(line);
    } else {
      o.rows.push_back(cellsOf(line));
    }
  }
  return o;
}

// The first row of a list, computed through the pipeline.
CaseResult computedFirstRow(const std::string& list) {
  std::istringstream in(list);
  CaseCsvReader reader(in);
  EXPECT_TRUE(reader.readHeader().isOk());
  EXPECT_EQ(reader.next(), CsvRead::kRecord);
  SizingCase c;
  DensityBasis basis = DensityBasis::kTyped;
  const FileStatus status = reader.readCase(c, basis);
  EXPECT_TRUE(status.isOk()) << status.message();
  return computeCase(std::move(c));
}

const std::string kSiHeader =
    "tag,option,method,fluid,pressure_barg,temperature_c,viscosity_mpas,heat_ratio,flow_units,max_flow,normal_flow,"
    "pipe_size_dn,pipe_schedule,pipe_id_mm,bore_mm,plate_material,taps,max_diff_mbar,density_basis,density_kgm3,"
    "molecular_weight,compressibility_z,base_density_kgm3\r\n";
const std::string kUsHeader =
    "tag,option,method,fluid,pressure_psig,temperature_f,viscosity_cp,heat_ratio,flow_units,max_flow,normal_flow,"
    "pipe_size_in,pipe_schedule,pipe_id_in,bore_in,plate_material,taps,max_diff_inwc,density_basis,density_lbft3,"
    "molecular_weight,compressibility_z,base_density_lbft3\r\n";

// Implausible values are computed, each warned of by its column and its value
// (and bounds) in the column's unit; a value on a bound is not.
TEST(ImplausibleInputs, AreComputedWithAWarningNamingTheColumnAndValue) {
  struct Row {
    const char* what;
    std::string header;
    std::string row;
    std::string warnings;
  };
  // A gas bore in SI by ISO 5167-2: 10 barg, 20 deg C, 0.011 mPa s, 5000 kg/h, DN 100.
  const auto si = [](const std::string& fluid, const std::string& temperature, const std::string& k,
                     const std::string& basis, const std::string& density, const std::string& weight,
                     const std::string& base) {
    return "T,1,3," + fluid + ",10," + temperature + ",0.011," + k + ",KG/H,5000,4000,100,40,,,304/316 SS,FLANGE,250," +
           basis + "," + density + "," + weight + "," + (basis == "typed" ? "" : "0.98") + "," + base + "\r\n";
  };
  const Row rows[] = {
      {"nothing implausible", kSiHeader, si("GAS", "20", "1.3", "mw_z", "", "18", ""), ""},
      {"a heat ratio on the bound", kSiHeader, si("GAS", "20", "1.7", "mw_z", "", "18", ""), ""},
      {"a heat ratio above 1.7", kSiHeader, si("GAS", "20", "2.5", "mw_z", "", "18", ""),
       "heat_ratio: 2.5 IS OUTSIDE 1.0 TO 1.7"},
      {"a molecular weight above 200", kSiHeader, si("GAS", "20", "1.3", "mw_z", "", "250", ""),
       "molecular_weight: 250 IS OUTSIDE 2 TO 200"},
      {"a molecular weight of 200", kSiHeader, si("VAPOR", "20", "1.3", "mw_z", "", "200", ""), ""},
      {"a base density giving a molecular weight above 200", kSiHeader, si("GAS", "20", "1.3", "base_z", "", "", "10"),
       "base_density_kgm3: 10 GIVES A MOLECULAR WEIGHT OF 236.9, OUTSIDE 2 TO 200"},
      {"a typed gas density above 500 kg/m3", kSiHeader, si("GAS", "20", "1.3", "typed", "650", "", ""),
       "density_kgm3: 650 IS ABOVE 500 KG/M3 FOR A GAS"},
      {"a typed gas density of 500 kg/m3", kSiHeader, si("GAS", "20", "1.3", "typed", "500", "", ""), ""},
      {"a gas above 1000 deg C", kSiHeader, si("GAS", "1100", "1.3", "mw_z", "", "18", ""),
       "temperature_c: 1100 IS ABOVE 1000 DEG C FOR A GAS"},
      {"a gas at 1000 deg C", kSiHeader, si("GAS", "1000", "1.3", "mw_z", "", "18", ""), ""},
      {"all at once, in the order of the dialogs", kSiHeader, si("GAS", "1100", "1.8", "mw_z", "", "300", ""),
       "temperature_c: 1100 IS ABOVE 1000 DEG C FOR A GAS; heat_ratio: 1.8 IS OUTSIDE 1.0 TO 1.7; "
       "molecular_weight: 300 IS OUTSIDE 2 TO 200"},
      {"a liquid density below 300 kg/m3", kSiHeader,
       "T,1,3,LIQUID,10,20,1,,M3/H,50,40,100,40,,,304/316 SS,FLANGE,250,typed,250,,,\r\n",
       "density_kgm3: 250 IS OUTSIDE 300 TO 3000 KG/M3 FOR A LIQUID"},
      {"a liquid density above 3000 kg/m3, in lb/ft3", kUsHeader,
       "T,1,3,LIQUID,100,60,1,,GPM,300,250,4,40,4.026,,304/316 SS,FLANGE,100,typed,200,,,\r\n",
       "density_lbft3: 200 IS OUTSIDE 18.73 TO 187.28 LB/FT3 FOR A LIQUID"},
      {"water", kUsHeader, "T,1,1,LIQUID,100,60,1,,GPM,300,250,4,40,4.026,,304/316 SS,FLANGE,100,typed,62.3,,,\r\n", ""},
      {"a typed steam density above 500 kg/m3, in lb/ft3, and steam above 1000 deg C in deg F", kUsHeader,
       "T,1,3,STEAM,100,2000,0.02,1.3,#/HR,3000,2000,4,40,4.026,,304/316 SS,FLANGE,100,typed,40,,,\r\n",
       "temperature_f: 2000 IS ABOVE 1832 DEG F FOR STEAM; density_lbft3: 40 IS ABOVE 31.21 LB/FT3 FOR STEAM"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    const Output o = runList(r.header + r.row);
    ASSERT_EQ(o.rows.size(), 1u);
    const std::string status = o.cell(0, "status");
    EXPECT_TRUE(status == "ok" || status.rfind("outside ISO 5167-2: ", 0) == 0) << status;
    EXPECT_EQ(o.cell(0, "warnings"), r.warnings);
  }
}

// The data sheet names each warning's column as the list does.
TEST(ImplausibleInputs, TheDataSheetNamesTheColumnOfEachWarning) {
  const CaseResult r = computedFirstRow(
      kSiHeader + "T,1,3,GAS,10,1100,0.011,2.5,KG/H,5000,4000,100,40,,,304/316 SS,FLANGE,250,mw_z,,18,0.98,\r\n");
  ASSERT_TRUE(r.hasResults()) << r.statusText();
  const DataSheet sheet = composeDataSheet(r, DataSheetContext{});
  const auto has = [&](const std::string& line) {
    for (const std::string& w : sheet.warnings) {
      if (w == line) return true;
    }
    return false;
  };
  EXPECT_TRUE(has("temperature_c: 1100 IS ABOVE 1000 DEG C FOR A GAS"));
  EXPECT_TRUE(has("heat_ratio: 2.5 IS OUTSIDE 1.0 TO 1.7"));
}

// A liquid's differential reaches its absolute upstream pressure: every method stops.
TEST(ImpossibleInputs, ALiquidDifferentialAtItsUpstreamPressureStopsInEveryMethod) {
  const auto water = [](const std::string& option, const std::string& method, const std::string& pressure,
                        const std::string& bore, const std::string& diff, const std::string& flow = "3000") {
    return "W," + option + "," + method + ",LIQUID," + pressure + ",60,1,,GPM," + flow + "," +
           (option == "1" ? flow : "") + ",4,40,4.026," + bore + ",304/316 SS,FLANGE," + diff + ",typed,62.3,,,\r\n";
  };
  const Output o = runList(kUsHeader + water("1", "1", "1", "", "67043") + water("1", "2", "1", "", "67043") +
                           water("1", "3", "1", "", "67043") + water("2", "3", "1", "2", "434.1") +
                           water("3", "3", "1", "1", "") + water("3", "1", "1", "1", "") + water("1", "3", "1", "", "400", "300"));
  EXPECT_EQ(o.cell(0, "status"), "DIFFERENTIAL EXCEEDS UPSTREAM PRESSURE--CHANGE YOUR INPUT VALUES");
  EXPECT_EQ(o.cell(1, "status"), "DIFFERENTIAL EXCEEDS UPSTREAM PRESSURE--CHANGE YOUR INPUT VALUES");
  // The ISO 5167-2 method words it as it does for a gas; 15.696 psia is 434.6 in W.C.
  EXPECT_EQ(o.cell(2, "status"), "not computable: p2 <= 0");
  EXPECT_EQ(o.cell(3, "status"), "ok");
  EXPECT_EQ(o.cell(4, "status"), "no ISO solution: flow not reached for p2 > 0");
  EXPECT_EQ(o.cell(4, "max_diff_inwc"), "");
  EXPECT_EQ(o.cell(5, "status"), "DIFFERENTIAL EXCEEDS UPSTREAM PRESSURE--CHANGE YOUR INPUT VALUES");
  EXPECT_EQ(o.cell(6, "status"), "ok");
  EXPECT_EQ(o.cell(6, "iso_status"), "ok");
}

// The ISO 5167-2 method is held to its own limits: a bore above 0.75 of the
// pipe is computed and marked, and its uncertainty is not stated; the seed's
// methods keep their bore rule.
TEST(IsoMethodLimits, ABoreAboveThreeQuartersOfThePipeIsComputedAndMarked) {
  const auto row = [](const std::string& method) {
    return "B," "2," + method + ",LIQUID,100,68,1,,GPM,,,4,40,4.026,3.5,304/316 SS,FLANGE,100,typed,62.3,,,\r\n";
  };
  const Output o = runList(kUsHeader + row("3") + row("1"));
  EXPECT_EQ(o.cell(0, "status"), "outside ISO 5167-2: beta > 0.75");
  EXPECT_NE(o.cell(0, "max_flow"), "");
  EXPECT_EQ(o.cell(0, "bore_in"), "3.5");
  EXPECT_EQ(o.cell(0, "iso_uncertainty_pct"), "");
  EXPECT_EQ(o.cell(0, "iso_uncertainty_total_pct"), "");
  EXPECT_EQ(o.cell(0, "iso_uncertainty_basis"), "not defined outside the limits");
  EXPECT_EQ(o.cell(1, "status"), "bore_in: VALUE > 0.75 PIPE I.D.--REENTER");

  const CaseResult r = computedFirstRow(kUsHeader + row("3"));
  const DataSheet sheet = composeDataSheet(r, DataSheetContext{});
  int notDefined = 0;
  for (const DataSheetSection& section : sheet.sections) {
    for (const DataSheetRow& line : section.rows) {
      if (line.label.find("ncertaint") == std::string::npos) continue;
      EXPECT_EQ(line.value, "not defined") << line.label;
      ++notDefined;
    }
  }
  EXPECT_EQ(notDefined, 2);  // the flow's (C, epsilon) and the combined
  ASSERT_TRUE(sheet.plot.has_value());
  EXPECT_EQ(sheet.plot->uncertaintyPct, 0.0);
}

// A 1-inch bore in a 10-inch pipe at 68 deg F is beta 0.1, within the limits,
// for the ISO 5167-2 method and for the cross-check.
TEST(IsoMethodLimits, ABetaOnTheLimitIsWithinIt) {
  const auto row = [](const std::string& method) {
    return "B," "2," + method + ",LIQUID,100,68,1,,GPM,,,10,40,10,1,304/316 SS,FLANGE,100,typed,62.3,,,\r\n";
  };
  const Output o = runList(kUsHeader + row("3") + row("1"));
  EXPECT_EQ(o.cell(0, "status"), "ok");
  EXPECT_EQ(o.cell(1, "status"), "ok");
  EXPECT_EQ(o.cell(1, "iso_status"), "ok");
}

// Option 1 of the ISO 5167-2 method takes the normal flow when given; the
// seed's methods still need it.
TEST(IsoMethodLimits, AnOptionOneRowWithoutANormalFlowComputes) {
  const auto row = [](const std::string& method, const std::string& normal) {
    return "N,1," + method + ",LIQUID,100,68,1,,GPM,300," + normal + ",4,40,4.026,,304/316 SS,FLANGE,100,typed,62.3,,,\r\n";
  };
  const Output o = runList(kUsHeader + row("3", "") + row("3", "250") + row("1", ""));
  EXPECT_EQ(o.cell(0, "status"), "ok");
  EXPECT_NE(o.cell(0, "bore_in"), "");
  EXPECT_EQ(o.cell(0, "normal_flow"), "");
  EXPECT_EQ(o.cell(0, "normal_diff_inwc"), "");
  EXPECT_EQ(o.cell(1, "status"), "ok");
  EXPECT_NE(o.cell(1, "normal_diff_inwc"), "");
  EXPECT_EQ(o.cell(1, "bore_in"), o.cell(0, "bore_in"));
  EXPECT_EQ(o.cell(2, "status"), "normal_flow: REQUIRED FOR OPTION 1");
}

// normal_diff_ and pressure_loss_ take the unit of the list's differential
// column, in an SI list too.
TEST(ListUnits, DerivedDifferentialsTakeTheUnitOfTheDifferentialColumn) {
  const std::string header =
      "tag,option,method,fluid,pressure_barg,temperature_c,viscosity_cp,flow_units,max_flow,normal_flow,pipe_size_in,"
      "pipe_schedule,pipe_id_in,plate_material,taps,max_diff_inwc,density_basis,density_kgm3\r\n";
  const Output o = runList(header + "D,1,1,LIQUID,7,20,1,GPM,300,250,4,40,4.026,304/316 SS,FLANGE,100,typed,998\r\n");
  EXPECT_EQ(o.cell(0, "status"), "ok");
  EXPECT_TRUE(o.hasColumn("normal_diff_inwc"));
  EXPECT_TRUE(o.hasColumn("pressure_loss_inwc"));
  EXPECT_FALSE(o.hasColumn("normal_diff_mbar"));
  const Output without = runList(
      "tag,option,method,fluid,pressure_barg,temperature_c,viscosity_cp,flow_units,max_flow,pipe_size_in,"
      "pipe_schedule,pipe_id_in,bore_in,plate_material,taps,density_basis,density_kgm3\r\n"
      "D,3,1,LIQUID,7,20,1,GPM,300,4,40,4.026,2,304/316 SS,FLANGE,typed,998\r\n");
  EXPECT_TRUE(without.hasColumn("normal_diff_mbar"));  // an SI list without one: the SI unit
  EXPECT_TRUE(without.hasColumn("pressure_loss_mbar"));
}

// Generated ISO 5167-2 rows, in the seed's and in SI columns: the output read
// again gives the same output, byte for byte, and the inputs stand as given.
TEST(IsoMethodRoundTrip, AnOutputFedBackInIsWrittenAgainByteForByte) {
  std::mt19937 random(20261225);
  const auto pick = [&](std::initializer_list<const char*> choices) {
    std::uniform_int_distribution<std::size_t> n(0, choices.size() - 1);
    return std::string(*(choices.begin() + n(random)));
  };
  // A decimal of `places` places between lo and hi.
  const auto decimal = [&](double lo, double hi, int places) {
    std::uniform_real_distribution<double> u(lo, hi);
    std::ostringstream text;
    text.setf(std::ios::fixed);
    text.precision(places);
    text << u(random);
    return text.str();
  };
  for (const bool si : {false, true}) {
    SCOPED_TRACE(si ? "SI columns" : "the seed's columns");
    std::string list = si ? kSiHeader : kUsHeader;
    std::vector<std::string> bores;
    for (int n = 0; n < 400; ++n) {
      const std::string option = pick({"1", "2", "3"});
      const bool liquid = pick({"g", "l"}) == "l";
      const std::string pipeId = si ? decimal(95, 110, 2) : decimal(3.8, 4.3, 3);
      const std::string bore = si ? decimal(30, 70, 3) : decimal(1.2, 2.6, 4);
      bores.push_back(option == "1" ? "" : bore);
      const std::string flow = liquid ? (si ? decimal(20, 80, 3) : decimal(100, 400, 3)) : decimal(1000, 9000, 2);
      const std::string normal = option == "1" ? pick({"", "0.8"}) : "";
      const std::string normalFlow = normal.empty() ? "" : std::to_string(std::stod(flow) * 0.8);
      list += "R" + std::to_string(n) + "," + option + ",3," + (liquid ? "LIQUID" : "GAS") + "," +
              (si ? decimal(2, 20, 3) : decimal(30, 300, 2)) + "," + (si ? decimal(5, 80, 2) : decimal(40, 180, 1)) +
              "," + (liquid ? decimal(0.5, 2, 4) : decimal(0.009, 0.02, 5)) + "," + (liquid ? "" : decimal(1.2, 1.4, 3)) +
              "," + (liquid ? (si ? "M3/H" : "GPM") : (si ? "KG/H" : "#/HR")) + "," + (option == "2" ? "" : flow) + "," +
              (option == "1" ? normalFlow : "") + "," + (si ? "100" : "4") + ",40," + pipeId + "," +
              (option == "1" ? "" : bore) + ",304/316 SS," + pick({"FLANGE", "CORNER", "D-D/2"}) + "," +
              (option == "3" ? "" : (si ? decimal(50, 500, 1) : decimal(20, 200, 2))) + "," +
              (liquid ? "typed," + (si ? decimal(700, 1100, 2) : decimal(45, 68, 3)) + ",,,"
                      : "mw_z,," + decimal(16, 30, 3) + "," + decimal(0.85, 1.0, 4) + ",") +
              "\r\n";
    }
    const Output first = runList(list);
    const Output again = runList(first.text);
    EXPECT_EQ(again.text, first.text);
    ASSERT_EQ(first.rows.size(), bores.size());
    int computed = 0;
    for (std::size_t n = 0; n < bores.size(); ++n) {
      if (first.cell(n, "status").rfind("ok", 0) == 0 || first.cell(n, "status").rfind("outside", 0) == 0) ++computed;
      if (bores[n].empty()) continue;
      // A decimal as typed is the shortest form of its double unless it ends in 0.
      const std::string typed = bores[n];
      const std::string written = first.cell(n, si ? "bore_mm" : "bore_in");
      EXPECT_EQ(std::stod(written), std::stod(typed)) << "row " << n;
      EXPECT_LE(written.size(), typed.size()) << "row " << n;
    }
    EXPECT_GT(computed, 350);
  }
}

}  // namespace
}  // namespace orifice
