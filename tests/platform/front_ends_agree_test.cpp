// The same case through both front ends: typed into the program on the
// in-memory console, and given as a row to a batch run. The batch output's
// results, read back, are the typed case's results to the bit, for both
// methods, all three options and every density basis.
#include <tuple>
#include <gtest/gtest.h>

#include <charconv>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "batch/batch_run.h"
#include "calc/iso5167.h"
#include "casefile/case_columns.h"
#include "casefile/csv.h"
#include "console/memory_backend.h"
#include "dialogue/main_dialogue.h"

namespace orifice {
namespace {

// One sizing case spelled twice, as keystrokes and as a batch row. Nothing checks the two
// spellings against each other directly, so an edit to one needs the matching edit to the other or
// the results part. typedCase() also takes the option and method from the row, so every row must
// hold both columns.
struct SameCase {
  const char* what;
  // The order is the order of the prompts, which changes with the fluid and option, so an answer
  // added or dropped shifts every later one to the wrong prompt.
  std::vector<std::string> answers;  // the lines typed after the option and method; keys in braces
  std::map<std::string, std::string> row;  // the batch row's cells by column
};

// Types the answers (a "{K}" item is the single key K, for the mixture screen)
// and runs the program until the keys run out at the post-result menu.
SizingCase typedCase(const SameCase& k) {
  MemoryBackend keys;
  Console con{keys};
  MemoryPrinterOutput printer;
  MainDialogue dialogue{con, printer};
  // type() sends bare keys, one for each of the two screens, while typeLine() enters a whole
  // answer. Everything is queued before run() is called, as nothing can add keys once it is
  // reading.
  keys.type("xx");  // the title and the disclaimer
  keys.typeLine(k.row.at("option"));
  keys.typeLine(k.row.at("method"));
  for (const std::string& answer : k.answers) {
    // Only a three-character item starting with a brace counts as a key: "{V}" sends V alone, with
    // no Enter after it. Anything else goes in as a line.
    if (answer.size() == 3 && answer.front() == '{') {
      keys.type(answer.substr(1, 1));
    } else {
      keys.typeLine(answer);
    }
  }
  keys.typeLine("0");  // calculate
  // Running out of keys is the normal end here, so SessionEnded is swallowed. The dialogue is
  // declared outside the try block so that its case can still be read afterwards.
  try {
    dialogue.run();
  } catch (const SessionEnded&) {
  }
  // Keys that run out at an earlier prompt end the session in the same way, so the menu text on
  // row 23 is what shows that the calculation was reached. EXPECT is used because ASSERT cannot
  // return from a function that has a value to return.
  EXPECT_NE(con.screen().rowText(23).find("'2'=PRINT CALC. SHEET"), std::string::npos)
      << "the typed case reached the results:\n" << con.screen().rowText(20) << "\n" << con.screen().rowText(22);
  return dialogue.sizingCase();
}

// The batch output of the one row: its cells by column.
std::map<std::string, std::string> batchRow(const SameCase& k) {
  std::string input;
  std::string header;
  std::string cells;
  // Header and cells are built in one pass over the map, so they line up. The columns come out in
  // the map's sorted order, not in the order the cases list them, and a column the case does not
  // name is left out of the input.
  for (const auto& [column, cell] : k.row) {
    header += (header.empty() ? "" : ",") + column;
    // A cell with a comma is quoted to stay one field. The mixture cells separate their components
    // with semicolons.
    cells += (cells.empty() ? "" : ",") + (cell.find(',') != std::string::npos ? "\"" + cell + "\"" : cell);
  }
  std::istringstream in(header + "\r\n" + cells + "\r\n");
  std::ostringstream out;
  const BatchOutcome outcome = runBatch(in, out, BatchSettings{}, nullptr, nullptr);
  EXPECT_EQ(outcome.counts.computed, 1u) << out.str();
  std::istringstream written(out.str());
  CsvReader reader(written);
  std::map<std::string, std::string> byColumn;
  // The first record is the header and the second is the one result row. If either is missing the
  // map goes back empty, and the caller's check of the status column then fails.
  if (reader.next() != CsvRead::kRecord) return byColumn;
  // The names are copied out because cells() gives the result row after the second next().
  const std::vector<std::string> names(reader.cells().begin(), reader.cells().end());
  if (reader.next() != CsvRead::kRecord) return byColumn;
  for (std::size_t i = 0; i < names.size() && i < reader.cells().size(); ++i) {
    byColumn[names[i]] = std::string(reader.cells()[i]);
  }
  return byColumn;
}

// Equal text here means the same 32 bits, which is stricter than ==: 0.0 and -0.0 differ, and a
// NaN matches itself. For example, 1.0f gives "1065353216".
std::string bits(float value) {
  std::uint32_t word = 0;
  std::memcpy(&word, &value, sizeof word);
  return std::to_string(word);
}

// Parses straight to float, without a double in between that could round twice. from_chars leaves
// the value alone when it finds no number, so an absent or blank cell reads as -1.
float readFloat(const std::string& cell) {
  float value = -1;
  std::from_chars(cell.data(), cell.data() + cell.size(), value);
  return value;
}

std::string written(double value) {
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  return std::string(buffer, end);
}

// The cells the gas cases share. It is not a complete case: flows, bore, differential and density
// basis depend on the option, and each case adds its own through with().
std::map<std::string, std::string> gasRow(const char* option, const char* method) {
  return {{"tag", "FE-101"},       {"fluid_name", "NATURAL GAS"}, {"option", option},        {"method", method},
          {"fluid", "GAS"},        {"pressure_psig", "250"},      {"temperature_f", "100"},  {"viscosity_cp", "0.012"},
          {"heat_ratio", "1.3"},   {"flow_units", "SCFH"},        {"pipe_size_in", "4"},     {"pipe_schedule", "40"},
          {"pipe_id_in", "4.026"}, {"plate_material", "304/316 SS"}, {"taps", "FLANGE"}};
}

// Cells in the second map replace those of the same name and add the rest, so the SCFD case
// overrides the SCFH of gasRow(). Nothing can be removed this way. The row is taken by value, so
// the caller's map is unchanged.
std::map<std::string, std::string> with(std::map<std::string, std::string> row,
                                        const std::map<std::string, std::string>& more) {
  for (const auto& [column, cell] : more) row[column] = cell;
  return row;
}

// The dialogue takes menu numbers where the row takes words: fluid "4" is LIQUID, and "2" after
// the gas heat ratio is SCFH. Some prompts do not appear: the steam answers hold no flow unit
// though the row says #/HR, and the water answers hold no heat ratio or density basis.
std::vector<SameCase> sameCases() {
  // In the mixture cases, {V} or {W} picks the basis, then component numbers and amounts alternate
  // until "0", and {X} follows. Thus "2", "88.5", "3", "5.2", "23", "6.3" is the row's Methane
  // 88.5; Ethane 5.2; Air 6.3, which adds up to 100.
  return {
      {"Spink bore, gas in SCFH, MW and Z",
       {"1", "NATURAL GAS", "FE-101", "250", "100", "0.012", "1.3", "2", "150000", "120000", "4", "40", "4.026", "1",
        "1", "100", "2", "1", "18", "0.98"},
       with(gasRow("1", "1"), {{"max_flow", "150000"}, {"normal_flow", "120000"}, {"max_diff_inwc", "100"},
                               {"density_basis", "mw_z"}, {"molecular_weight", "18"}, {"compressibility_z", "0.98"}})},
      {"Miller bore, gas in SCFD, base density and Z",
       {"1", "NATURAL GAS", "FE-101", "250", "100", "0.012", "1.3", "3", "3600000", "3000000", "4", "40", "4.026", "2",
        "1", "120", "2", "2", "0.0475", "0.97"},
       with(gasRow("1", "2"), {{"flow_units", "SCFD"}, {"max_flow", "3600000"}, {"normal_flow", "3000000"},
                               {"plate_material", "CARBON STEEL"}, {"max_diff_inwc", "120"},
                               {"density_basis", "base_z"}, {"base_density_lbft3", "0.0475"},
                               {"compressibility_z", "0.97"}})},
      {"Spink flow, water in GPM, typed",
       {"4", "WATER", "FT-202", "50", "100", "0.68", "1", "3", "40", "3.068", "1.5", "3", "2", "150", "62"},
       {{"tag", "FT-202"}, {"fluid_name", "WATER"}, {"option", "2"}, {"method", "1"}, {"fluid", "LIQUID"},
        {"pressure_psig", "50"}, {"temperature_f", "100"}, {"viscosity_cp", "0.68"}, {"flow_units", "GPM"},
        {"pipe_size_in", "3"}, {"pipe_schedule", "40"}, {"pipe_id_in", "3.068"}, {"bore_in", "1.5"},
        {"plate_material", "MONEL"}, {"taps", "PIPE TAPS"}, {"max_diff_inwc", "150"}, {"density_basis", "typed"},
        {"density_lbft3", "62"}}},
      {"Miller differential, steam",
       {"2", "150# STEAM", "FE-303", "150", "400", "0.015", "1.3", "20000", "6", "40", "6.065", "3.5", "2", "1", "2"},
       {{"tag", "FE-303"}, {"fluid_name", "150# STEAM"}, {"option", "3"}, {"method", "2"}, {"fluid", "STEAM"},
        {"pressure_psig", "150"}, {"temperature_f", "400"}, {"viscosity_cp", "0.015"}, {"heat_ratio", "1.3"},
        {"flow_units", "#/HR"}, {"max_flow", "20000"}, {"pipe_size_in", "6"}, {"pipe_schedule", "40"},
        {"pipe_id_in", "6.065"}, {"bore_in", "3.5"}, {"plate_material", "CARBON STEEL"}, {"taps", "FLANGE"},
        {"density_basis", "steam"}}},
      {"Spink differential, vapor in #/HR, typed",
       {"3", "PROPANE", "FE-404", "120", "150", "0.009", "1.13", "4", "8000", "3", "80", "2.9", "1.4", "1", "1", "1",
        "2.5"},
       {{"tag", "FE-404"}, {"fluid_name", "PROPANE"}, {"option", "3"}, {"method", "1"}, {"fluid", "VAPOR"},
        {"pressure_psig", "120"}, {"temperature_f", "150"}, {"viscosity_cp", "0.009"}, {"heat_ratio", "1.13"},
        {"flow_units", "#/HR"}, {"max_flow", "8000"}, {"pipe_size_in", "3"}, {"pipe_schedule", "80"},
        {"pipe_id_in", "2.9"}, {"bore_in", "1.4"}, {"plate_material", "304/316 SS"}, {"taps", "FLANGE"},
        {"density_basis", "typed"}, {"density_lbft3", "2.5"}}},
      {"Miller flow, gas in SCFH, typed density and MW",
       {"1", "AIR", "FE-505", "90", "70", "0.018", "1.4", "2", "4", "40", "4.026", "2.1", "1", "2", "80", "1", "0.52",
        "28.96"},
       with(gasRow("2", "2"), {{"tag", "FE-505"}, {"fluid_name", "AIR"}, {"pressure_psig", "90"},
                               {"temperature_f", "70"}, {"viscosity_cp", "0.018"}, {"heat_ratio", "1.4"},
                               {"bore_in", "2.1"}, {"taps", "PIPE TAPS"}, {"max_diff_inwc", "80"},
                               {"density_basis", "typed"}, {"density_lbft3", "0.52"}, {"molecular_weight", "28.96"}})},
      {"Spink bore, gas mixture by volume",
       {"1", "FUEL GAS", "FE-606", "60", "90", "0.0105", "1.28", "2", "30000", "25000", "4", "40", "4.026", "1", "1",
        "100", "2", "4", "{V}", "2", "88.5", "3", "5.2", "23", "6.3", "0", "{X}"},
       with(gasRow("1", "1"), {{"tag", "FE-606"}, {"fluid_name", "FUEL GAS"}, {"pressure_psig", "60"},
                               {"temperature_f", "90"}, {"viscosity_cp", "0.0105"}, {"heat_ratio", "1.28"},
                               {"max_flow", "30000"}, {"normal_flow", "25000"}, {"max_diff_inwc", "100"},
                               {"density_basis", "mixture"}, {"mixture_basis", "VOLUME"},
                               {"mixture", "Methane 88.5; Ethane 5.2; Air 6.3"}})},
      {"Miller bore, gas mixture by weight",
       {"1", "RECYCLE", "FE-707", "400", "120", "0.013", "1.25", "4", "40000", "30000", "6", "80", "5.761", "1", "1",
        "100", "2", "4", "{W}", "1", "10", "2", "60", "3", "20", "4", "10", "0", "{X}"},
       with(gasRow("1", "2"), {{"tag", "FE-707"}, {"fluid_name", "RECYCLE"}, {"pressure_psig", "400"},
                               {"temperature_f", "120"}, {"viscosity_cp", "0.013"}, {"heat_ratio", "1.25"},
                               {"flow_units", "#/HR"}, {"max_flow", "40000"}, {"normal_flow", "30000"},
                               {"pipe_size_in", "6"}, {"pipe_schedule", "80"}, {"pipe_id_in", "5.761"},
                               {"max_diff_inwc", "100"}, {"density_basis", "mixture"}, {"mixture_basis", "WEIGHT"},
                               {"mixture", "Hydrogen 10; Methane 60; Ethane 20; Propane 10"}})},
  };
}

TEST(FrontEnds, TypedAndBatchCasesGiveTheSameResultsToTheBit) {
  for (const SameCase& k : sameCases()) {
    SCOPED_TRACE(k.what);
    const SizingCase typed = typedCase(k);
    std::map<std::string, std::string> out = batchRow(k);
    // A row that was not computed has nothing to compare, so this ends the whole test, later cases
    // included. The map is not const because operator[] is used for the lookups; a missing column
    // yields an empty cell.
    ASSERT_EQ(out["status"], "ok");
    // Results the calculation rounds are written to their places: read back,
    // they are the stored value to within half a place.
    const std::tuple<const char*, float, double> rounded[] = {
        {"reynolds_rd", typed.reynoldsRd, 0.5},   {"thermal_fa", typed.thermalFa, 0.5e-4},
        {"expansion_y1", typed.expansionY1, 0.5e-4}, {"beta", typed.beta, 0.5e-5},
        {"bore_in", typed.boreIn, 0.5e-4},
    };
    // A bore of 2.13456 written as 2.1346 is off by 0.4e-4, inside the half place of 0.5e-4. The
    // factor 1.0001 leaves room for the float error of a value lying right at the half.
    for (const auto& [column, value, halfPlace] : rounded) {
      SCOPED_TRACE(column);
      EXPECT_NEAR(readFloat(out[column]), value, halfPlace * 1.0001) << out[column];
    }
    // These columns must carry enough digits to restore the exact float, so no tolerance is given.
    // Typed inputs are among them, which also shows that both front ends parse numbers alike.
    const std::pair<const char*, float> fields[] = {
        {"sizing_index", typed.sizingIndex},
        {"mass_flow_lbhr", typed.massFlowLbHr},
        {"normal_diff_inwc", typed.normalDiffInWc},
        {"max_flow", typed.maxFlow},             {"normal_flow", typed.normalFlow},
        {"max_diff_inwc", typed.maxDiffInWc},    {"density_lbft3", typed.densityLbFt3},
    };
    for (const auto& [column, value] : fields) {
      SCOPED_TRACE(column);
      // The bit strings mean little to a reader, so the message adds the cell and the value.
      EXPECT_EQ(bits(readFloat(out[column])), bits(value)) << out[column] << " against " << value;
    }
    // The method decides which column is compared: Spink's correction factor is held to half of
    // its fourth decimal place, Miller's discharge coefficient to the bit.
    if (typed.method == CalcMethod::kSpink) {
      EXPECT_NEAR(readFloat(out["reynolds_corr_fc"]), typed.reynoldsCorrFc, 0.5e-4 * 1.0001);
    } else {
      EXPECT_EQ(bits(readFloat(out["discharge_coeff_c"])), bits(typed.dischargeCoeffC));
    }
    // Not every density basis involves a molecular weight or a compressibility, so each is
    // compared only when the typed case holds one above zero.
    if (typed.molecularWeight > 0) {
      EXPECT_EQ(bits(readFloat(out["molecular_weight"])), bits(typed.molecularWeight));
    }
    if (typed.compressibilityZ > 0) {
      EXPECT_EQ(bits(readFloat(out["compressibility_z"])), bits(typed.compressibilityZ));
    }
    // The cross-check is run here on the typed case and set against what the batch wrote. The
    // status text is compared in every case, the numbers only when there is an answer.
    const IsoSolution iso = crossCheckIso5167(typed);
    EXPECT_EQ(out["iso_status"], iso.statusText);
    if (iso.answer) {
      // Compared as text, so the batch must write these in the same shortest form that written()
      // gives.
      EXPECT_EQ(out["iso_result"], written(iso.answer->result));
      EXPECT_EQ(out["iso_flow_deviation_pct"], written(iso.answer->flowDeviationPct));
    }
  }
}

}  // namespace
}  // namespace orifice
