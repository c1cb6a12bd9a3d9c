// The case file: cases written and read back bit for bit, every refusal of a
// row with its column, and every fault of a file with its line and column.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "calc/calculation.h"
#include "casefile/case_reader.h"
#include "casefile/case_row.h"
#include "casefile/row_ends.h"
#include "text/number_cell.h"
#include "gas/gas_table.h"
#include "support/case_fields.h"

namespace orifice {
namespace {

using Cells = std::vector<std::pair<std::string, std::string>>;

// The cells with some replaced or added (an empty name removes nothing).
Cells with(Cells cells, const Cells& changes) {
  // A name already present gets its new value in place, and a new name goes to the end, so the
  // column order of the base case stays fixed. An empty value keeps the column with an empty cell,
  // which is how a test says that an input was not given. To take the column itself away, use
  // without().
  for (const auto& [name, value] : changes) {
    bool replaced = false;
    for (auto& cell : cells) {
      if (cell.first == name) {
        cell.second = value;
        replaced = true;
      }
    }
    // The base case has no bore_in, so a change that adds it makes a 22nd column after
    // compressibility_z. The reader finds columns by their header name, so the position does not
    // matter to it.
    if (!replaced) cells.emplace_back(name, value);
  }
  return cells;
}

// A header and one row of these cells.
std::string csvOf(const Cells& cells) {
  // Header and row are built side by side in one pass, so cell i of the row belongs to name i of
  // the header. Both go through CsvRowWriter, which quotes cells holding commas or quotes; callers
  // pass plain text and must not quote it themselves.
  std::string header;
  std::string row;
  CsvRowWriter h(header);
  CsvRowWriter r(row);
  for (const auto& [name, value] : cells) {
    h.text(name);
    r.text(value);
  }
  h.endRow();
  r.endRow();
  return header + row;
}

// The base case that the tests change. Its 21 cells and their exact texts are relied on further
// down: the malformed files expect "OF 21 CELLS" and cut the row at the first 250, at ",GAS,",
// ",0.012,", ",1," and 4.026. A changed value or an added column here has to be followed there. It
// has no bore_in, as the bore is what option 1 calculates.
const Cells kGasMwZ{
    {"tag", "FE-101"},          {"fluid_name", "NATURAL GAS"}, {"option", "1"},       {"method", "1"},
    {"fluid", "GAS"},           {"pressure_psig", "250"},      {"temperature_f", "100"}, {"viscosity_cp", "0.012"},
    {"heat_ratio", "1.3"},      {"flow_units", "SCFH"},        {"max_flow", "150000"}, {"normal_flow", "120000"},
    {"pipe_size_in", "4"},      {"pipe_schedule", "40"},       {"pipe_id_in", "4.026"}, {"plate_material", "304/316 SS"},
    {"taps", "FLANGE"},         {"max_diff_inwc", "100"},      {"density_basis", "mw_z"}, {"molecular_weight", "18"},
    {"compressibility_z", "0.98"},
};

// The sizing and the basis mean something only while the status is ok. After a refusal they hold
// whatever had been filled in by then, or their defaults.
struct ReadRow {
  FileStatus status;
  SizingCase sizing;
  DensityBasis basis = DensityBasis::kTyped;
};

// The first row of a file, its refusal placed on its line.
ReadRow readFirstRow(const std::string& text) {
  // The calls go in a fixed order: readHeader names the columns, next fetches a record, readCase
  // turns its cells into a case. A header that is refused ends the reading there. A file with a
  // header and no rows comes back ok with a default case, so callers must pass at least one row.
  std::istringstream in(text);
  CaseCsvReader reader(in);
  ReadRow row;
  row.status = reader.readHeader();
  if (!row.status.isOk()) return row;
  const CsvRead read = reader.next();
  if (read == CsvRead::kFault) {
    row.status = reader.fault();
  } else if (read == CsvRead::kRecord) {
    row.status = reader.readCase(row.sizing, row.basis);
  }
  return row;
}

// Builds a mixture cell in the "NAME percent; NAME percent" form that the reader splits. Each gas
// of the table appears once, so the case reaches every table entry and the longest list a mixture
// can have.
std::string mixtureOfAllGases() {
  // 23 gases at 3.125 % and 3.375 % in turn (sums exact in single precision), methane the rest.
  std::string cell;
  // Both percentages are multiples of 1/8, so the float sum has no rounding and the total meets
  // 100 exactly. The 11 even gases other than methane give 11 * 3.125 = 34.375, the 12 odd ones 12
  // * 3.375 = 40.5, together 74.875, which leaves methane 25.125.
  float others = 0;
  for (int gas = 1; gas <= kGasCount; ++gas) {
    // Entry 2 is methane, which is added last with the remainder. Without the skip it would be
    // named twice, and the reader refuses a gas given twice.
    if (gas == 2) continue;
    const float percent = gas % 2 == 0 ? 3.125f : 3.375f;
    others += percent;
    cell += std::string(gasTable()[static_cast<std::size_t>(gas)].name) + " " + std::to_string(percent) + "; ";
  }
  return cell + "METHANE " + std::to_string(100.0f - others);
}

struct BasisCase {
  const char* name;
  Cells cells;
  DensityBasis basis;
};

// One case for each density basis, with options, methods and fluids mixed among them. The cells
// deliberately vary in spelling, such as "flow" for 2, "differential" for 3, MILLER for 2 and
// names in either letter case, so reading them also proves that these forms are accepted.
std::vector<BasisCase> basisCases() {
  // A liquid needs no heat ratio and takes GPM in place of SCFH. Its density_basis cell is empty
  // while the density is given, and the expected basis is still kTyped. The comma and quotes in
  // the fluid name make the round trip pass through CSV quoting.
  const Cells liquid = with(kGasMwZ, {{"fluid", "LIQUID"}, {"fluid_name", "WATER, \"COOLING\""}, {"flow_units", "GPM"},
                                      {"heat_ratio", ""}, {"viscosity_cp", "1"}, {"max_flow", "300"},
                                      {"normal_flow", "250.5"}, {"density_basis", ""}, {"density_lbft3", "62.3"},
                                      {"molecular_weight", ""}, {"compressibility_z", ""}});
  // In each case the cell that the option calculates is empty or absent: the bore for option 1,
  // the maximum flow for 2, the maximum differential for 3. A value there would not be an input,
  // and the comparison after the round trip leaves results out.
  return {
      {"gas by molecular weight and Z, Spink bore", kGasMwZ, DensityBasis::kMwZ},
      {"gas by base density and Z, Miller maximum flow",
       with(kGasMwZ, {{"option", "flow"}, {"method", "MILLER"}, {"bore_in", "1.5"}, {"max_flow", ""},
                      {"normal_flow", ""}, {"density_basis", "base_z"}, {"molecular_weight", ""},
                      {"base_density_lbft3", "0.0474"}, {"compressibility_z", "0.97"}}),
       DensityBasis::kBaseZ},
      {"steam by its correlation, Spink differential",
       with(kGasMwZ, {{"fluid", "steam"}, {"option", "3"}, {"flow_units", "#/hr"}, {"pressure_psig", "150"},
                      {"temperature_f", "400"}, {"max_flow", "20000"}, {"normal_flow", ""}, {"bore_in", "2.25"},
                      {"max_diff_inwc", ""}, {"density_basis", "steam"}, {"molecular_weight", ""},
                      {"compressibility_z", ""}, {"taps", "pipe taps"}, {"plate_material", "monel"}}),
       DensityBasis::kSteam},
      {"liquid with a typed density, Miller bore", with(liquid, {{"method", "2"}}), DensityBasis::kTyped},
      {"vapor typed in SCFD with its molecular weight",
       with(kGasMwZ, {{"fluid", "VAPOR"}, {"flow_units", "SCFD"}, {"density_basis", "typed"},
                      {"density_lbft3", "0.8125"}, {"molecular_weight", "44.097"}, {"compressibility_z", ""},
                      {"plate_material", "CARBON STEEL"}}),
       DensityBasis::kTyped},
      {"gas mixture of all 24 gases by volume",
       with(kGasMwZ, {{"density_basis", "mixture"}, {"mixture_basis", "volume"}, {"mixture", mixtureOfAllGases()},
                      {"molecular_weight", ""}, {"compressibility_z", ""}}),
       DensityBasis::kMixture},
      {"gas mixture by weight, Miller differential",
       with(kGasMwZ, {{"option", "differential"}, {"method", "2"}, {"bore_in", "1.9"}, {"max_diff_inwc", ""},
                      {"density_basis", "MIXTURE"}, {"mixture_basis", "WEIGHT"},
                      {"mixture", "Methane 88.5; Ethane 5.2; Nitrogen 2.5; carbon dioxide 3.8"},
                      {"molecular_weight", ""}, {"compressibility_z", ""}}),
       DensityBasis::kMixture},
      {"natural gas by AGA-8, heat ratio from kappa",
       with(kGasMwZ, {{"density_basis", "aga8"}, {"mixture_basis", "VOLUME"},
                      {"mixture", "Methane 94.5; Ethane 3; Nitrogen 2; Carbon Dioxide 0.5"}, {"heat_ratio", ""},
                      {"molecular_weight", ""}, {"compressibility_z", ""}}),
       DensityBasis::kAga8},
      {"steam by IAPWS-IF97, viscosity and heat ratio filled, Spink differential",
       with(kGasMwZ, {{"fluid", "steam"}, {"option", "3"}, {"flow_units", "#/hr"}, {"pressure_psig", "150"},
                      {"temperature_f", "400"}, {"max_flow", "20000"}, {"normal_flow", ""}, {"bore_in", "2.25"},
                      {"max_diff_inwc", ""}, {"density_basis", "if97"}, {"molecular_weight", ""},
                      {"compressibility_z", ""}, {"viscosity_cp", ""}, {"heat_ratio", ""}}),
       DensityBasis::kIf97},
  };
}

// std::from_chars leaves the value alone when it cannot parse, so an empty or unreadable cell
// gives -1 and fails the comparison with a positive result. It rounds to the nearest float, which
// lets the caller compare bits and not just closeness.
float cellFloat(std::string_view cell) {
  float value = -1;
  std::from_chars(cell.data(), cell.data() + cell.size(), value);
  return value;
}

TEST(CaseFile, EveryFieldOfACalculatedCaseReadsBackBitForBit) {
  // Each case goes the whole way: typed cells to a case, the calculation, a log row, and back to a
  // case. The typed case is kept beside the calculated one because the row read back has to equal
  // what was typed, not what was calculated.
  for (const BasisCase& b : basisCases()) {
    SCOPED_TRACE(b.name);
    const ReadRow typed = readFirstRow(csvOf(b.cells));
    ASSERT_TRUE(typed.status.isOk()) << typed.status.located();
    EXPECT_EQ(typed.basis, b.basis);
    SizingCase calculated = typed.sizing;
    ASSERT_TRUE(runCalculation(calculated).isOk());
    // The log infers the basis from the case, as a typed case carries none.
    const DensityBasis inferred = densityBasisOf(calculated);
    EXPECT_EQ(inferred, b.basis);

    std::string text;
    appendHeader(text, caseLogLayout());
    // The row is written with the inferred basis, not the typed one, so a wrong inference would
    // also show up in backBasis below.
    appendCaseRow(text, caseLogLayout(), {calculated, inferred, "ok", "2026-12-24T09:41:05"});
    std::istringstream in(text);
    CaseCsvReader reader(in);
    ASSERT_TRUE(reader.readHeader().isOk());
    ASSERT_EQ(reader.next(), CsvRead::kRecord) << reader.fault().located();
    SizingCase back;
    DensityBasis backBasis{};
    ASSERT_TRUE(reader.readCase(back, backBasis).isOk()) << text;
    EXPECT_EQ(backBasis, b.basis);
    // Read back as it was typed: the option's result is not an input.
    SizingCase expected = typed.sizing;
    test::expectSameCase(expected, back, false);

    // The result cells hold the stored results exactly, and a result the
    // calculation rounds holds exactly the places it is rounded to.
    const ColumnMap& map = reader.columns();
    // Finds a cell by its column name. The reader's layout and its cells run in parallel, so the
    // position in one is the index in the other. The name must be in the layout, because std::find
    // returning the end would index past the last cell.
    const auto cell = [&](std::string_view name) {
      return std::string(reader.cells()[static_cast<std::size_t>(
          std::find(map.layout().begin(), map.layout().end(), columnNamed(name)) - map.layout().begin())]);
    };
    // Prints a value with exactly this many decimals, independent of the locale. A factor of one
    // at four decimals is "1.0000", so a cell that drops its trailing zeros does not match. The 64
    // characters hold the largest float, which has 39 whole digits.
    const auto places = [](float value, int decimals) {
      char digits[64];
      const auto written = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals);
      return std::string(digits, written.ptr);
    };
    EXPECT_EQ(cell("calculated_at"), "2026-12-24T09:41:05");
    EXPECT_EQ(cell("status"), "ok");
    // These values are compared by their bits after parsing, so the test does not depend on how
    // many digits the writer chose, only on the digits leading back to the same float.
    for (const auto& [name, value] :
         {std::pair{"sizing_index", calculated.sizingIndex}, std::pair{"mass_flow_lbhr", calculated.massFlowLbHr},
          std::pair{"normal_diff_inwc", calculated.normalDiffInWc}, std::pair{"max_flow", calculated.maxFlow},
          std::pair{"max_diff_inwc", calculated.maxDiffInWc}}) {
      SCOPED_TRACE(name);
      EXPECT_EQ(test::bitsOf(cellFloat(cell(name))), test::bitsOf(value));
    }
    // These four are compared as text, not as numbers: the cell must show the places the value is
    // rounded to, neither a shorter form nor the longer decimal of the float. A Reynolds number
    // has 0 places, so it is written without a decimal point.
    for (const auto& [name, value, decimals] :
         {std::tuple{"reynolds_rd", calculated.reynoldsRd, 0}, std::tuple{"thermal_fa", calculated.thermalFa, 4},
          std::tuple{"expansion_y1", calculated.expansionY1, 4}, std::tuple{"beta", calculated.beta, 5}}) {
      SCOPED_TRACE(name);
      EXPECT_EQ(cell(name), places(value, decimals));
    }
    // The bore is a result only for option 1, where it is rounded to four places and written so.
    // For the other options it was typed, as 2.25 in the steam case, and only has to lead back to
    // the same float.
    if (calculated.option == CalcOption::kBoreSize) {
      EXPECT_EQ(cell("bore_in"), places(calculated.boreIn, 4));
    } else {
      EXPECT_EQ(test::bitsOf(cellFloat(cell("bore_in"))), test::bitsOf(calculated.boreIn));
    }
    // Each method has a coefficient of its own, and the cell of the other must be empty. A Spink
    // row carries the Reynolds correction, a Miller row the discharge coefficient. A number in the
    // wrong cell would look like a result of a method that was not run.
    const bool spink = calculated.method == CalcMethod::kSpink;
    EXPECT_EQ(cell(spink ? "discharge_coeff_c" : "reynolds_corr_fc"), "");
    if (spink) {
      EXPECT_EQ(cell("reynolds_corr_fc"), places(calculated.reynoldsCorrFc, 4));
    } else {
      EXPECT_EQ(test::bitsOf(cellFloat(cell("discharge_coeff_c"))), test::bitsOf(calculated.dischargeCoeffC));
    }
  }
}

TEST(CaseFile, WrittenRowsFollowTheTable) {
  const ReadRow typed = readFirstRow(csvOf(with(kGasMwZ, {{"fluid_name", "TAR, \"HEAVY\""}})));
  ASSERT_TRUE(typed.status.isOk()) << typed.status.located();
  std::string header;
  appendHeader(header, caseFileLayout());
  // The column names and their order are part of the file format, so they are spelled out here and
  // not taken from the table that writes them. A renamed or moved input column fails this line.
  EXPECT_EQ(header.substr(0, header.find(",status,")),
            "tag,fluid_name,option,method,fluid,pressure_psig,temperature_f,viscosity_cp,heat_ratio,flow_units,"
            "max_flow,normal_flow,pipe_size_in,pipe_schedule,pipe_id_in,bore_in,plate_material,taps,max_diff_inwc,"
            "density_basis,density_lbft3,molecular_weight,compressibility_z,base_density_lbft3,mixture_basis,mixture");
  const std::string resultNames =
      ",status,reynolds_rd,reynolds_corr_fc,discharge_coeff_c,thermal_fa,expansion_y1,sizing_index,"
      "mass_flow_lbhr,beta,normal_diff_inwc";
  EXPECT_EQ(header.substr(header.find(",status,"), resultNames.size()), resultNames);
  // Not calculated: the bore (the option's result) and every result cell empty; texts quoted when they must be.
  std::string row;
  appendCaseRow(row, caseFileLayout(), {typed.sizing, typed.basis, "", ""});
  // The 26 input columns have 25 commas between them, so each comma beyond those stands before one
  // result column. Counting them from the header lets the expected row follow when a result column
  // is added.
  const std::size_t results = std::count(header.begin(), header.end(), ',') - 25;
  // The base case gives neither density, yet both cells are filled: the reader works them out from
  // the molecular weight and Z, before any calculation runs. The two commas after the base density
  // open the empty mixture_basis and mixture cells, and the counted ones open the empty results.
  EXPECT_EQ(row, "FE-101,\"TAR, \"\"HEAVY\"\"\",1,1,GAS,250,100,0.012,1.3,SCFH,150000,120000,4,40,4.026,,304/316 SS,"
                 "FLANGE,100,mw_z," + floatText(typed.sizing.densityLbFt3) + ",18,0.98," +
                     floatText(typed.sizing.baseDensity) + ",," + std::string(results, ',') + "\r\n");
}

// One row's refusals: the column and the dialog's message, in dialog order.
TEST(CaseFile, EachInputIsRefusedByItsDialogsRuleNamingItsColumn) {
  struct Refused {
    const char* name;
    Cells changes;
    const char* message;
  };
  // A few limits in numbers: a 3.5 inch bore is refused because 0.75 * 4.026 = 3.0195. The typed
  // -14.7 is refused because the single-precision bound is about -14.6999998, slightly above it,
  // and 0.002 because its bound is about 0.0020000001. Where a change would bring a second
  // refusal, only the one that comes first in dialog order is reported, so adding cells to a case
  // can change its message.
  const Refused cases[] = {
      {"option not a choice", {{"option", "4"}}, "option: 4 IS NOT 1, 2 OR 3"},
      {"method missing", {{"method", ""}}, "method: REQUIRED"},
      {"unknown fluid", {{"fluid", "plasma"}}, "fluid: plasma IS NOT GAS, STEAM, VAPOR OR LIQUID"},
      {"control character in the tag", {{"tag", "FE\t101"}}, "tag: CONTROL CHARACTER IN THE TEXT"},
      {"C1 control NEL in the tag", {{"tag", "FE\u0085101"}}, "tag: CONTROL CHARACTER IN THE TEXT"},
      {"C1 control CSI in the fluid name", {{"fluid_name", "GAS\u009B2J"}}, "fluid_name: CONTROL CHARACTER IN THE TEXT"},
      {"pressure not a number", {{"pressure_psig", "abc"}}, "pressure_psig: NOT A NUMBER: abc"},
      {"pressure as a hex number", {{"pressure_psig", "0x10"}}, "pressure_psig: NOT A NUMBER: 0x10"},
      {"pressure below vacuum", {{"pressure_psig", "-15"}}, "pressure_psig: ILLEGAL VALUE, REENTER"},
      {"temperature not finite", {{"temperature_f", "inf"}}, "temperature_f: NOT A NUMBER: inf"},
      {"steam below saturation",
       {{"fluid", "STEAM"}, {"flow_units", ""}, {"density_basis", "steam"}, {"temperature_f", "300"}},
       "temperature_f: MINIMUM VALUE IS 406 --REENTER"},
      {"viscosity too small", {{"viscosity_cp", "0.0019"}}, "viscosity_cp: ILLEGAL VALUE, REENTER"},
      // A bound is taken as the dialog takes it: the typed number against the
      // single-precision bound, so the bound's own decimal is refused.
      {"viscosity of exactly 0.002", {{"viscosity_cp", "0.002"}}, "viscosity_cp: ILLEGAL VALUE, REENTER"},
      {"pressure of exactly -14.7", {{"pressure_psig", "-14.7"}}, "pressure_psig: ILLEGAL VALUE, REENTER"},
      {"heat ratio missing for a gas", {{"heat_ratio", ""}}, "heat_ratio: REQUIRED FOR GAS"},
      {"gallons for a gas", {{"flow_units", "gpm"}},
       "flow_units: GPM IS A LIQUID FLOW UNIT; A GAS TAKES SCFH, SCFD, MSCFH, MSCFD, MMSCFH, MMSCFD, NM3/H, SM3/H, SM3/D, #/HR, KG/H, KG/S, T/H"},
      {"unknown flow unit", {{"flow_units", "GPH"}},
       "flow_units: GPH IS NOT A FLOW UNIT (GPM, M3/H, L/MIN, SCFH, SCFD, MSCFH, MSCFD, MMSCFH, MMSCFD, NM3/H, SM3/H, SM3/D, #/HR, KG/H, KG/S, T/H)"},
      {"steam in SCFH", {{"fluid", "STEAM"}, {"temperature_f", "450"}, {"flow_units", "SCFH"}},
       "flow_units: SCFH IS A GAS FLOW UNIT; STEAM TAKES #/HR, KG/H, KG/S, T/H"},
      {"steam in m3/h", {{"fluid", "STEAM"}, {"temperature_f", "450"}, {"flow_units", "m3/h"}},
       "flow_units: M3/H IS A LIQUID FLOW UNIT; STEAM TAKES #/HR, KG/H, KG/S, T/H"},
      {"normal cubic metres for a liquid",
       {{"fluid", "LIQUID"}, {"heat_ratio", ""}, {"flow_units", "NM3/H"}},
       "flow_units: NM3/H IS A GAS FLOW UNIT; A LIQUID TAKES GPM, M3/H, L/MIN, #/HR, KG/H, KG/S, T/H"},
      {"litres for a vapor", {{"fluid", "VAPOR"}, {"flow_units", "L/MIN"}},
       "flow_units: L/MIN IS A LIQUID FLOW UNIT; A VAPOR TAKES SCFH, SCFD, MSCFH, MSCFD, MMSCFH, MMSCFD, NM3/H, SM3/H, SM3/D, #/HR, KG/H, KG/S, T/H"},
      {"a negative maximum flow, before the normal flow", {{"max_flow", "-150000"}}, "max_flow: MUST BE > 0"},
      {"a zero maximum flow", {{"max_flow", "0"}, {"normal_flow", "0"}}, "max_flow: MUST BE > 0"},
      {"a zero normal flow", {{"normal_flow", "0"}}, "normal_flow: MUST BE > 0"},
      {"maximum flow missing", {{"max_flow", ""}}, "max_flow: REQUIRED FOR OPTION 1"},
      {"normal above maximum", {{"normal_flow", "150001"}}, "normal_flow: VALUE > THAN MAX FLOW--REENTER"},
      {"pipe size beyond single precision", {{"pipe_size_in", "1e39"}}, "pipe_size_in: ILLEGAL VALUE -- REENTER"},
      {"pipe I.D. off its size", {{"pipe_size_in", "6"}}, "pipe_id_in: VALUE DOES NOT AGREE WITH  6  INCH PIPE"},
      {"bore above the pipe", {{"option", "2"}, {"bore_in", "3.5"}}, "bore_in: VALUE > 0.75 PIPE I.D.--REENTER"},
      {"bore missing", {{"option", "3"}}, "bore_in: REQUIRED FOR OPTION 3"},
      {"unknown plate", {{"plate_material", "brass"}}, "plate_material: brass IS NOT 304/316 SS, CARBON STEEL OR MONEL"},
      {"unknown taps", {{"taps", "orifice"}}, "taps: orifice IS NOT FLANGE, PIPE TAPS, CORNER OR D AND D/2"},
      {"ISO taps for a seed method", {{"taps", "corner"}}, "taps: CORNER TAPS ARE FOR THE ISO 5167-2 METHOD ONLY"},
      {"basis of another fluid", {{"density_basis", "steam"}}, "density_basis: STEAM IS NOT A BASIS FOR GAS"},
      {"unknown basis", {{"density_basis", "guess"}},
       "density_basis: guess IS NOT TYPED, MW_Z, BASE_Z, STEAM, MIXTURE, AGA8 OR IF97"},
      {"molecular weight below 2", {{"molecular_weight", "1.5"}}, "molecular_weight: ILLEGAL VALUE--REENTER"},
      {"Z missing", {{"compressibility_z", ""}}, "compressibility_z: REQUIRED FOR MW_Z"},
      {"typed density in SCFH without its molecular weight",
       {{"density_basis", "typed"}, {"density_lbft3", "0.77"}, {"molecular_weight", ""}},
       "molecular_weight: REQUIRED FOR SCFH"},
      {"density not computable",
       {{"pressure_psig", "-14.695"}, {"molecular_weight", "2"}},
       "density_lbft3: DENSITY CANNOT BE COMPUTED--CHOOSE AGAIN"},
      {"mixture short of 100", {{"density_basis", "mixture"}, {"mixture_basis", "VOLUME"}, {"mixture", "Methane 90"}},
       "mixture: MIXTURE TOTAL IS 90.0000 %, NOT 100"},
      {"mixture above 100",
       {{"density_basis", "mixture"}, {"mixture_basis", "VOLUME"}, {"mixture", "Methane 90; Ethane 20"}},
       "mixture: MIXTURE TOTAL > 100 PERCENT"},
      {"unknown gas", {{"density_basis", "mixture"}, {"mixture_basis", "VOLUME"}, {"mixture", "Methan 100"}},
       "mixture: Methan IS NOT A GAS OF THE GAS TABLE"},
      {"gas given twice",
       {{"density_basis", "mixture"}, {"mixture_basis", "VOLUME"}, {"mixture", "Methane 50; methane 50"}},
       "mixture: Methane GIVEN TWICE"},
      {"unknown mixture basis", {{"density_basis", "mixture"}, {"mixture_basis", "MOLE"}, {"mixture", "Methane 100"}},
       "mixture_basis: MOLE IS NOT WEIGHT OR VOLUME"},
      // The first refusal in dialog order wins: the pressure before the taps.
      {"two refusals", {{"taps", "corner"}, {"pressure_psig", "x"}}, "pressure_psig: NOT A NUMBER: x"},
  };
  for (const Refused& r : cases) {
    SCOPED_TRACE(r.name);
    const ReadRow row = readFirstRow(csvOf(with(kGasMwZ, r.changes)));
    EXPECT_EQ(row.status.located(), std::string("line 2: ") + r.message);
  }
}

// The cells without some columns.
Cells without(Cells cells, std::initializer_list<std::string_view> names) {
  // Takes the column out of the header as well as the row. An emptied cell would not do for a
  // quantity given in another unit: temperature_f beside temperature_c is refused in the header as
  // the same quantity twice, even if one cell is empty. Names match exactly, and one that is not
  // there is ignored.
  std::erase_if(cells, [&](const auto& cell) { return std::find(names.begin(), names.end(), cell.first) != names.end(); });
  return cells;
}

// A refusal that quotes a value quotes it in the unit of the column it came
// from; a flow unit of the wrong kind is told in file words.
TEST(CaseFile, ARefusalQuotesItsValueInTheColumnsUnit) {
  // temperature_f is taken out so that each case can add the temperature in its own unit. The flow
  // unit is cleared because the base case's SCFH is a gas unit, which steam does not take.
  const Cells steam = with(without(kGasMwZ, {"temperature_f"}),
                           {{"fluid", "STEAM"}, {"flow_units", ""}, {"density_basis", "steam"}});
  struct Quoted {
    const char* name;
    Cells cells;
    const char* message;
  };
  // The limit is found in deg F and turned into the column's unit for the message: (406 - 32) /
  // 1.8 = 207.7778 deg C, and 273.15 more is 480.9278 K. The pipe cases use an I.D. of 50 mm,
  // about 1.97 inch, which is far from the 4.026 of that size; the message names the size as DN or
  // as inches, whichever the file gave.
  const Quoted cases[] = {
      // 250 psig: saturation 406.0 deg F (the screens' 406), 207.8 deg C, 481 K.
      {"steam below saturation in deg C", with(steam, {{"temperature_c", "150"}}),
       "temperature_c: MINIMUM VALUE IS 207.7778 --REENTER"},
      {"steam below saturation in kelvin", with(steam, {{"temperature_k", "400"}}),
       "temperature_k: MINIMUM VALUE IS 480.9278 --REENTER"},
      {"steam below saturation in deg F", with(steam, {{"temperature_f", "300"}}),
       "temperature_f: MINIMUM VALUE IS 406 --REENTER"},
      {"a pipe given as a DN", with(without(kGasMwZ, {"pipe_size_in", "pipe_id_in"}),
                                    {{"pipe_size_dn", "100"}, {"pipe_id_mm", "50"}}),
       "pipe_id_mm: VALUE DOES NOT AGREE WITH DN 100 PIPE"},
      {"a pipe given as an NPS", with(without(kGasMwZ, {"pipe_id_in"}), {{"pipe_id_mm", "50"}}),
       "pipe_id_mm: VALUE DOES NOT AGREE WITH  4  INCH PIPE"},
  };
  for (const Quoted& q : cases) {
    SCOPED_TRACE(q.name);
    const ReadRow row = readFirstRow(csvOf(q.cells));
    EXPECT_EQ(row.status.located(), std::string("line 2: ") + q.message);
  }
}

TEST(CaseFile, NumberCellsArePlainDecimals) {
  // The expected value counts only for kNumber; the zero beside the other kinds is a filler that
  // the loop does not look at.
  struct Number {
    const char* cell;
    NumberCell kind;
    double value;
  };
  // Too large a number is held at the largest finite double with its sign, and too small a one
  // becomes 0. Both are still numbers, so it is left to the range rule of the input to refuse
  // them. The words inf and nan are not numbers at all. 3.4028235e38 lies just above the largest
  // float, and the value expected is that float itself.
  const Number cases[] = {
      {" 250 ", NumberCell::kNumber, 250},   {"+1.5e2", NumberCell::kNumber, 150},
      {".5", NumberCell::kNumber, 0.5},      {"5.", NumberCell::kNumber, 5},
      {"0.1", NumberCell::kNumber, 0.1},     {"-14.7", NumberCell::kNumber, -14.7},
      // Halfway between two floats only once rounded to double: the float nearest the text.
      {"7.038531e-26", NumberCell::kNumber, static_cast<double>(7.038531e-26f)},
      {"1e-400", NumberCell::kNumber, 0},    {"1e400", NumberCell::kNumber, 1.7976931348623157e308},
      {"-1e400", NumberCell::kNumber, -1.7976931348623157e308},
      {"3.4028235e38", NumberCell::kNumber, static_cast<double>(3.4028235e38f)},
      {"", NumberCell::kEmpty, 0},           {"  ", NumberCell::kEmpty, 0},
      {"abc", NumberCell::kNotANumber, 0},   {"nan", NumberCell::kNotANumber, 0},
      {"inf", NumberCell::kNotANumber, 0},   {"0x10", NumberCell::kNotANumber, 0},
      {"1,5", NumberCell::kNotANumber, 0},   {"1e", NumberCell::kNotANumber, 0},
      {".", NumberCell::kNotANumber, 0},     {"--1", NumberCell::kNotANumber, 0},
      {"1 2", NumberCell::kNotANumber, 0},   {"&H10", NumberCell::kNotANumber, 0},
  };
  for (const Number& n : cases) {
    SCOPED_TRACE(n.cell);
    double value = 0;
    EXPECT_EQ(readNumberCell(n.cell, value), n.kind);
    // The comparison is exact, with no tolerance: the reader must give the very double listed, as
    // the dialogs' bounds are compared with it.
    if (n.kind == NumberCell::kNumber) {
      EXPECT_EQ(value, n.value);
    }
  }
}

// One case per fault of a file, each placed on its line and column.
TEST(CaseFile, MalformedFilesNameTheLineAndTheColumn) {
  // The good file is cut at its first line end into header and row, each with its own CRLF, so
  // that cases can be put together from whole lines. This works because no cell of the base case
  // holds a line end.
  const std::string good = csvOf(kGasMwZ);
  const std::string header = good.substr(0, good.find("\r\n") + 2);
  const std::string row = good.substr(header.size());
  // Replaces the 11 characters of NATURAL GAS by the same text with a quote in front that is never
  // closed. The lambda works on a copy, so the intact row stays usable beside it.
  const std::string rowWithName = [&](std::string r) {
    r.replace(r.find("NATURAL GAS"), 11, "\"NATURAL GAS");
    return r;
  }(row);
  struct Malformed {
    const char* name;
    std::string text;
    const char* message;
  };
  // The offsets are chosen to keep the commas: find(",GAS,") + 1 stops after the leading comma and
  // + 4 goes on at the trailing one. UTF-8 positions count bytes of the cell from 1, so after the
  // two bytes of a valid accented letter the overlong form is at byte 3. The million digits still
  // fit under the row limit of 1048576 bytes, so that row reaches the number check. The text with
  // a NUL needs its length of 6 given, or it would end at the NUL.
  const Malformed cases[] = {
      {"two columns of one quantity", "tag,pressure_psig,pressure_barg\r\nFE-1,1,1\r\n",
       "line 1: pressure_barg: SAME QUANTITY AS pressure_psig"},
      {"column given twice", "tag,TAG\r\n", "line 1: tag: COLUMN GIVEN TWICE"},
      {"column without a name", "tag,,fluid\r\n", "line 1: COLUMN 2 HAS NO NAME"},
      {"bad number", header + row + row.substr(0, row.find("250")) + "25O" + row.substr(row.find("250") + 3),
       "line 3: pressure_psig: NOT A NUMBER: 25O"},
      {"bad enumeration", header + "\r\n" + row.substr(0, row.find(",GAS,") + 1) + "PLASMA" + row.substr(row.find(",GAS,") + 4),
       "line 3: fluid: PLASMA IS NOT GAS, STEAM, VAPOR OR LIQUID"},
      {"refused value", header + row.substr(0, row.find(",0.012,")) + ",0.001," + row.substr(row.find(",0.012,") + 7),
       "line 2: viscosity_cp: ILLEGAL VALUE, REENTER"},
      {"unbalanced quote", header + rowWithName + row, "line 2: fluid_name: QUOTE NOT CLOSED"},
      {"quote inside an unquoted cell", header + "FE-1,NATURAL \"GAS\"" + row.substr(row.find(",1,")),
       "line 2: fluid_name: QUOTE INSIDE AN UNQUOTED CELL"},
      {"text after a closing quote", header + "FE-1,\"NATURAL\" GAS" + row.substr(row.find(",1,")),
       "line 2: fluid_name: TEXT AFTER A CLOSING QUOTE"},
      {"torn last line", header + row + row.substr(0, row.find("4.026") + 3),
       "line 3: pipe_id_in: TORN ROW: NO LINE END AT THE END OF THE FILE"},
      {"torn inside a quoted cell", header + row + rowWithName.substr(0, rowWithName.find("GAS")),
       "line 3: fluid_name: TORN ROW: NO LINE END AT THE END OF THE FILE"},
      {"too few cells", header + "FE-1,NATURAL GAS,1\r\n", "line 2: method: ROW HAS 3 OF 21 CELLS"},
      {"too many cells", header + row.substr(0, row.size() - 2) + ",x\r\n", "line 2: ROW HAS 22 CELLS, THE HEADER 21"},
      {"a byte that is not UTF-8 in the tag", header + "FE-\xFF" + row.substr(row.find(',')),
       "line 2: tag: NOT UTF-8 AT BYTE 4"},
      {"a UTF-8 sequence cut short in the fluid name", header + "FE-1,GAS \xC3" + row.substr(row.find(",1,")),
       "line 2: fluid_name: NOT UTF-8 AT BYTE 5"},
      {"an overlong form in the fluid name", header + "FE-1,\xC3\xA9\xC0\xAF" + row.substr(row.find(",1,")),
       "line 2: fluid_name: NOT UTF-8 AT BYTE 3"},
      {"a surrogate in the tag", header + "\xED\xA0\x80" + row.substr(row.find(',')),
       "line 2: tag: NOT UTF-8 AT BYTE 1"},
      {"the row limit crossed in the fluid name", header + "FE-1," + std::string(CsvReader::kMaxRowBytes, 'N') + "\r\n",
       "line 2: fluid_name: ROW LONGER THAN 1048576 BYTES"},
      // Input repeated in a message is cut at 40 characters, its control bytes escaped.
      {"a number cell of a million characters",
       header + row.substr(0, row.find("250")) + std::string(1'000'000, '7') + "x" + row.substr(row.find("250") + 3),
       "line 2: pressure_psig: NOT A NUMBER: 7777777777777777777777777777777777777777\u2026"},
      {"control bytes in an enumeration", header + row.substr(0, row.find(",GAS,") + 1) + std::string("GA\0S\rX", 6) +
       row.substr(row.find(",GAS,") + 4), "line 2: fluid: GA\\x00S\\x0DX IS NOT GAS, STEAM, VAPOR OR LIQUID"},
  };
  for (const Malformed& m : cases) {
    SCOPED_TRACE(m.name);
    std::istringstream in(m.text);
    CaseCsvReader reader(in);
    FileStatus status = reader.readHeader();
    // Reads until the first status that is not ok or the end of the file. Rows before the damaged
    // one must be accepted, or the message would name an earlier line. A file that turns out to
    // have no fault ends with an ok status and fails the comparison.
    while (status.isOk()) {
      const CsvRead read = reader.next();
      if (read == CsvRead::kEnd) break;
      SizingCase c;
      DensityBasis basis{};
      status = read == CsvRead::kFault ? reader.fault() : reader.readCase(c, basis);
    }
    EXPECT_EQ(status.located(), m.message);
  }
}

TEST(CaseFile, CellsOfAnyTextAndLineEndsReadBackAsWritten) {
  // Each text is a way in which quoting can go wrong: a separator, quotes inside and alone, both
  // line ends, a lone CR, blanks at the edges, an empty cell, and a long cell whose comma comes
  // only after 70000 characters.
  const std::vector<std::string> texts{"plain", "", "a,b", "say \"hi\"", "\"", "two\r\nlines", "lf\nonly",
                                       "lone\rcr", " blanks kept ", std::string(70000, 'x') + ",y"};
  std::string text;
  for (int rows = 0; rows < 3; ++rows) {
    CsvRowWriter w(text);
    for (const std::string& t : texts) w.text(t);
    w.endRow();
    text += "\r\n\n";  // empty lines between rows are skipped
  }
  text += "last,row\n";  // a bare LF ends a row as well
  std::istringstream in(text);
  CsvReader reader(in);
  for (int rows = 0; rows < 3; ++rows) {
    SCOPED_TRACE(rows);
    ASSERT_EQ(reader.next(), CsvRead::kRecord) << reader.fault().located();
    ASSERT_EQ(reader.cells().size(), texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(reader.cells()[i], texts[i]) << i;
    EXPECT_EQ(reader.line(), 1 + rows * 5);  // quoted line ends count as lines
  }
  ASSERT_EQ(reader.next(), CsvRead::kRecord);
  EXPECT_EQ(reader.line(), 16);
  EXPECT_EQ(reader.cells()[1], "row");
  EXPECT_EQ(reader.next(), CsvRead::kEnd);
}

TEST(CaseFile, ARowBeyondTheLimitStopsTheReader) {
  // The limit is given as 64 here so that a short text can cross it. The row "c" after the long
  // one would be fine by itself, but the reader must not get to it.
  std::istringstream in("a,b\r\n" + std::string(200, 'x') + "\r\nc\r\n");
  CsvReader reader(in, 64);
  ASSERT_EQ(reader.next(), CsvRead::kRecord);
  EXPECT_EQ(reader.next(), CsvRead::kFault);
  EXPECT_EQ(reader.fault().located(), "line 2: ROW LONGER THAN 64 BYTES");
  EXPECT_FALSE(reader.canGoOn());
  // Asking again gives the fault again, not the next row and not the end. A caller that goes on
  // after a fault has to ask canGoOn first, or it would loop here for good.
  EXPECT_EQ(reader.next(), CsvRead::kFault);
}

TEST(CaseFile, TheRowLimitNamesTheColumnItIsCrossedIn) {
  // The second row crosses byte 64 inside its long second cell, so the message names b. The name
  // comes from the header, which is why this test needs CaseCsvReader and the one before, on the
  // plain CsvReader, gets a message with a line only.
  std::istringstream in("a,b,c\r\n1," + std::string(200, 'x') + ",3\r\n");
  CaseCsvReader reader(in, 64);
  ASSERT_TRUE(reader.readHeader().isOk());
  ASSERT_EQ(reader.next(), CsvRead::kFault);
  EXPECT_EQ(reader.fault().located(), "line 2: b: ROW LONGER THAN 64 BYTES");
}

// A spreadsheet's "CSV UTF-8" of an empty sheet is a byte order mark alone:
// an empty file, as one without it.
TEST(CaseFile, AByteOrderMarkAloneIsAnEmptyFile) {
  for (const std::string text : {"", "\xEF\xBB\xBF", "\xEF\xBB\xBF\r\n", "\xEF\xBB\xBF\r\n\r\n"}) {
    SCOPED_TRACE(testing::PrintToString(text));
    std::istringstream in(text);
    CaseCsvReader reader(in);
    // An empty file is no error. Callers tell it from a file with columns by hasHeader, and the
    // reader goes straight to the end when asked for a row.
    EXPECT_TRUE(reader.readHeader().isOk());
    EXPECT_FALSE(reader.hasHeader());
    EXPECT_EQ(reader.next(), CsvRead::kEnd);
  }
  // Before a quoted header cell, too.
  std::istringstream quoted("\xEF\xBB\xBF\"tag\",fluid\r\n");
  // The mark has to be dropped before the cells are split. Left in place, it would stand in front
  // of the opening quote and make it a quote inside an unquoted cell.
  CaseCsvReader reader(quoted);
  ASSERT_TRUE(reader.readHeader().isOk());
  EXPECT_EQ(reader.columns().positionOf(Column::kTag), 0);
}

// A log of rows written as the program appends them, one per cells.
std::string logOf(const std::vector<Cells>& rows) {
  // Each case is read and calculated as the program would do it, so its row has results as well.
  // The rows carry the same time, so "newest" in the tests that use this means the last in the
  // file. Row n of the list, counted from 1, is on line n + 1.
  std::string text;
  appendHeader(text, caseLogLayout());
  for (const Cells& cells : rows) {
    const ReadRow row = readFirstRow(csvOf(cells));
    // An EXPECT and not an ASSERT, as gtest allows ASSERT only in functions that return void.
    EXPECT_TRUE(row.status.isOk()) << row.status.located();
    SizingCase calculated = row.sizing;
    EXPECT_TRUE(runCalculation(calculated).isOk());
    appendCaseRow(text, caseLogLayout(), {calculated, row.basis, "ok", "2026-12-24T09:41:05"});
  }
  return text;
}

FoundCase find(const std::string& log, std::string_view tag) {
  std::istringstream in(log);
  return findNewestCase(in, tag);
}

TEST(CaseLogRows, OpenTakesTheNewestRowOfTheTag) {
  const std::string log = logOf({kGasMwZ, with(kGasMwZ, {{"tag", "FE-102"}}),
                                 with(kGasMwZ, {{"tag", "  fe-101 "}, {"pressure_psig", "300"}}),
                                 with(kGasMwZ, {{"tag", "FE-1010"}})});
  const FoundCase found = find(log, "Fe-101");
  ASSERT_TRUE(found.status.isOk()) << found.status.located();
  EXPECT_EQ(found.line, 4);
  EXPECT_EQ(found.sizing.pressurePsig, 300.0f);
  EXPECT_EQ(found.sizing.tagNumber, "  fe-101 ");
  EXPECT_EQ(found.basis, DensityBasis::kMwZ);
  EXPECT_EQ(found.sizing.boreIn, 0.0f);  // the option's result is not read back

  const FoundCase missing = find(log, "FE-103");
  EXPECT_EQ(missing.status.code(), FileCode::kTagNotFound);
  // An empty log gives the same answer as a log without the tag, so a first use needs no handling
  // of its own.
  EXPECT_EQ(find("", "FE-101").status.code(), FileCode::kTagNotFound);
}

// Many tags from one reading: each its newest row, in the order asked, a tag
// asked twice found twice, one not there said so, the row's time kept.
TEST(CaseLogRows, ManyTagsAreFoundInOneReading) {
  std::string log = logOf({kGasMwZ, with(kGasMwZ, {{"tag", "FE-102"}}),
                           with(kGasMwZ, {{"tag", " fe-101"}, {"pressure_psig", "300"}})});
  // rfind reaches the time of the last row, and 19 is the length of such a time. Only with a time
  // of its own can that row show that calculatedAt comes from the row that was found and not from
  // another.
  log.replace(log.rfind("2026-12-24T09:41:05"), 19, "2026-12-25T07:00:00");
  std::istringstream in(log);
  const std::vector<std::string> tags = {"FE-102", "FE-101", "FE-9", "Fe-101"};
  const std::vector<FoundCase> found = findNewestCases(in, tags);
  ASSERT_EQ(found.size(), 4u);
  EXPECT_TRUE(found[0].status.isOk());
  EXPECT_EQ(found[0].line, 3);
  EXPECT_EQ(found[0].calculatedAt, "2026-12-24T09:41:05");
  for (const std::size_t i : {1u, 3u}) {
    ASSERT_TRUE(found[i].status.isOk()) << found[i].status.located();
    EXPECT_EQ(found[i].line, 4);
    EXPECT_EQ(found[i].sizing.pressurePsig, 300.0f);
    EXPECT_EQ(found[i].calculatedAt, "2026-12-25T07:00:00");
  }
  EXPECT_EQ(found[2].status.code(), FileCode::kTagNotFound);
  EXPECT_EQ(in.tellg(), -1) << "read to its end once";
  // The search for many tags must agree with the search for one, so the two cannot drift apart in
  // which row they take as the newest.
  for (const std::size_t i : {0u, 1u}) {
    const FoundCase alone = find(log, tags[i]);
    EXPECT_EQ(alone.line, found[i].line);
    EXPECT_EQ(alone.sizing.pressurePsig, found[i].sizing.pressurePsig);
  }
}

// A case given in other units keeps them through the log: the row's
// given_units cell says how each input was given, and reading the log gives
// the case back with those units. A given_units cell that no longer agrees
// with the row's own cells (the pressure changed by hand) is passed over; a
// log without the column opens as ever.
TEST(CaseLogRows, ACaseGivenInOtherUnitsKeepsThemThroughTheLog) {
  // The inputs are in bar, deg C, mm and mbar under the column names of those units. The pipe I.D.
  // and the bore are left empty, and so is the density, which comes from the molecular weight and
  // Z.
  const ReadRow si = readFirstRow(
      "tag,fluid_name,option,method,fluid,pressure_barg,temperature_c,viscosity_mpas,heat_ratio,flow_units,max_flow,"
      "normal_flow,pipe_size_dn,pipe_schedule,pipe_id_mm,bore_mm,plate_material,taps,max_diff_mbar,density_basis,"
      "density_kgm3,molecular_weight,compressibility_z\r\n"
      "FE-9,FUEL GAS,1,1,GAS,9.5,20,0.011,1.3,NM3/H,4000,3000,100,STD,,,304/316 SS,FLANGE,250,mw_z,,17.4,0.97\r\n");
  ASSERT_TRUE(si.status.isOk()) << si.status.located();
  SizingCase calculated = si.sizing;
  ASSERT_TRUE(runCalculation(calculated).isOk());
  std::string log;
  appendHeader(log, caseLogLayout());
  appendCaseRow(log, caseLogLayout(), {calculated, si.basis, "ok", "2026-12-24T09:41:05"});
  EXPECT_NE(log.find(",given_units"), std::string::npos);
  // The log's own columns stay in its usual units, so this cell is the sole place where the typed
  // 9.5 barg survives as typed. Turning the stored psig back into bar could give a neighbouring
  // number.
  EXPECT_NE(log.find("pressure_barg=9.5; temperature_c=20; viscosity_mpas=0.011; pipe_size_dn=100; max_diff_mbar=250"), std::string::npos)
      << log;

  const FoundCase found = find(log, "FE-9");
  ASSERT_TRUE(found.status.isOk()) << found.status.located();
  EXPECT_EQ(found.sizing.given.pressure.unit, Unit::kBarg);
  EXPECT_EQ(found.sizing.given.pressure.value, 9.5);
  EXPECT_EQ(found.sizing.given.temperature.unit, Unit::kDegC);
  EXPECT_EQ(found.sizing.given.temperature.value, 20.0);
  EXPECT_EQ(found.sizing.given.pipeSizeDn, 100);
  EXPECT_EQ(found.sizing.given.maxDiff.unit, Unit::kMbar);
  // Besides the typed units, the stored values must be the same floats as before, or opening a
  // case and calculating it again could move its results.
  EXPECT_EQ(found.sizing.pressurePsig, si.sizing.pressurePsig);
  EXPECT_EQ(found.sizing.maxDiffInWc, si.sizing.maxDiffInWc);

  // Edited by hand: the row's own pressure wins, in the log's unit.
  std::string edited = log;
  // The text searched for has to be the form in which the row was written, so the pressure is
  // formatted in the same shortest way. The replaced stretch is the number and both its commas,
  // hence size + 2. The check after the search stops the test if the form ever differs.
  const std::string psig = shortestPlainText(si.sizing.pressurePsig);
  const std::size_t at = edited.find("," + psig + ",");
  ASSERT_NE(at, std::string::npos) << psig;
  edited.replace(at, psig.size() + 2, ",200,");
  const FoundCase changed = find(edited, "FE-9");
  ASSERT_TRUE(changed.status.isOk()) << changed.status.located();
  EXPECT_EQ(changed.sizing.pressurePsig, 200.0f);
  // The given_units cell still says 9.5 barg, while the row now says 200 psig. Trusting the cell
  // would show the user a pressure that the case does not have.
  EXPECT_NE(changed.sizing.given.pressure.unit, Unit::kBarg);

  // A case given in the seed's units has an empty cell.
  const std::string plain = logOf({kGasMwZ});
  // This looks at the last cell of the row, so it relies on given_units being the last column of
  // the log.
  EXPECT_TRUE(plain.ends_with(",\r\n")) << plain;
}

// A log someone gave a column of their own, and whose pressure is in bar:
// rows appended keep that column empty in its place, and --open reads the log.
TEST(CaseLogRows, ALogWithAColumnOfItsOwnIsAppendedToAndOpened) {
  std::string header;
  appendHeader(header, caseLogLayout());
  // The header gets an unknown column just before the pressure, and then pressure_psig is swapped
  // for pressure_barg. That makes a column to be kept empty and one to be converted, next to each
  // other.
  header.insert(header.find("pressure_psig"), "remarks,");
  std::string log = header.substr(0, header.find("pressure_psig")) + "pressure_barg" +
                    header.substr(header.find("pressure_psig") + std::string("pressure_psig").size());
  const ColumnLayout layout = logLayoutOfHeader(log);
  ASSERT_EQ(layout.size(), caseLogLayout().size() + 1);
  const ReadRow row = readFirstRow(csvOf(kGasMwZ));
  ASSERT_TRUE(row.status.isOk());
  // The case was given as 250 psig and goes into the pressure_barg column as about 17.24. Reading
  // it must give the same float in psig again, so the cell needs enough digits for the way there
  // and back.
  appendCaseRow(log, layout, {row.sizing, row.basis, "ok", "2026-12-24T09:41:05"});
  EXPECT_NE(log.find(",GAS,,"), std::string::npos) << "the remarks cell, empty, before the pressure\n" << log;
  const FoundCase found = find(log, "FE-101");
  ASSERT_TRUE(found.status.isOk()) << found.status.located();
  EXPECT_EQ(found.sizing.pressurePsig, row.sizing.pressurePsig);
  EXPECT_EQ(found.sizing.given.pressure.unit, Unit::kBarg);
}

TEST(CaseLogRows, ADamagedNewestRowIsAnErrorNotAnOlderRow) {
  std::string log = logOf({kGasMwZ, kGasMwZ});
  // Both rows are the same, so rfind is what picks the last one. The letter S makes the cell no
  // number, while the length and the cell count of the row stay as they were.
  const std::size_t last = log.rfind(",250,");
  log.replace(last, 5, ",2S0,");
  const FoundCase found = find(log, "FE-101");
  EXPECT_EQ(found.status.located(), "line 3: pressure_psig: NOT A NUMBER: 2S0");

  const FoundCase refused = find(logOf({kGasMwZ, with(kGasMwZ, {{"tag", "FE-102"}})}) + [] {
    std::string row = logOf({kGasMwZ});
    row = row.substr(row.find("\r\n") + 2);
    return row.replace(row.find(",GAS,"), 5, ",gas plasma,");
  }(), "fe-101");
  EXPECT_EQ(refused.status.located(), "line 4: fluid: gas plasma IS NOT GAS, STEAM, VAPOR OR LIQUID");
}

TEST(CaseLogRows, TornRowsOfOtherTagsAreSkipped) {
  const std::string log = logOf({kGasMwZ, with(kGasMwZ, {{"tag", "FE-102"}})});
  // A log row starts with its time, so the last occurrence of the date is the start of the last
  // row. The time and its comma take 20 characters, which makes the cuts below easy to place: 25
  // characters end in "FE-10", and 40 end just after the 1 of the option.
  const std::string lastRow = log.substr(log.rfind("2026-12-24", log.size() - 3));
  const std::string before = log.substr(0, log.size() - lastRow.size());
  struct Torn {
    const char* name;
    std::string text;
    const char* tag;
    std::string message;  // empty: the row of line 2 is found
  };
  const std::string columns = std::to_string(caseLogLayout().size());
  // The cut at 25 leaves "FE-10", the text asked for, but a cell without its end may be part of a
  // longer tag, here FE-102, so it is no match. The cut at 40 leaves the tag whole and the row
  // belongs to FE-102. With a line end added after it, the row has 4 cells, and the first one it
  // lacks is the method.
  const Torn cases[] = {
      {"torn last row of another tag", log + lastRow.substr(0, 40), "FE-101", ""},
      {"torn inside the tag cell", log + lastRow.substr(0, 25), "FE-10", "NO ROW HAS THIS TAG"},
      {"torn row repaired by a line end, then a row", before + lastRow.substr(0, 40) + "\r\n" + lastRow, "FE-101", ""},
      {"torn last row of the tag asked for", log + lastRow.substr(0, 40), "FE-102",
       "line 4: option: TORN ROW: NO LINE END AT THE END OF THE FILE"},
      {"repaired torn row of the tag asked for", log + lastRow.substr(0, 40) + "\r\n", "FE-102",
       "line 4: method: ROW HAS 4 OF " + columns + " CELLS"},
      {"a quote never closed, then a row", before + "2026,\"FE-102\r\n" + lastRow, "FE-101", ""},
  };
  for (const Torn& t : cases) {
    SCOPED_TRACE(t.name);
    const FoundCase found = find(t.text, t.tag);
    if (t.message.empty()) {
      EXPECT_TRUE(found.status.isOk()) << found.status.located();
      EXPECT_EQ(found.line, 2);
    } else {
      EXPECT_EQ(found.status.located(), t.message);
    }
  }
}

// The log holds no line end in any cell, so a quote open at a line end
// damages that row alone: every other row still opens, and the damage is
// told with its line.
TEST(CaseLogRows, AnUnclosedQuoteDamagesOnlyItsOwnRow) {
  const std::string header = [] {
    std::string text;
    appendHeader(text, caseLogLayout());
    return text;
  }();
  // The rows without their header can be put back with damage before, between or after them, and
  // the first and second row can be used apart.
  const std::string rows = logOf({kGasMwZ, with(kGasMwZ, {{"tag", "FE-102"}})}).substr(header.size());
  const std::string firstRow = rows.substr(0, rows.find("\r\n") + 2);
  const std::string secondRow = rows.substr(firstRow.size());
  struct Damage {
    const char* name;
    std::string log;
    const char* tag;
    std::string status;                  // empty: found
    std::vector<std::string> damaged;    // the rows named as passed over
  };
  // In a log, a line end closes the row even inside an open quote, unlike in CsvReader, where a
  // quoted cell may span lines. In y,"a""b the doubled quote stands for one quote in the text, so
  // the cell is still open. When the damaged row is the newest of the tag asked for, it is the
  // status of the search and is not listed again among the rows passed over.
  const Damage cases[] = {
      {"a stray row x,\" before the rows", header + "x,\"\r\n" + rows, "FE-102", "",
       {"line 2: tag: QUOTE NOT CLOSED"}},
      {"x,\" after the rows: both still open", header + rows + "x,\"\r\n", "FE-101", "",
       {"line 4: tag: QUOTE NOT CLOSED"}},
      {"an open quote in the middle of a row, ended by a bare LF",
       header + firstRow + "2026-12-24T09:41:05,FE-103,\"NATURAL\n" + secondRow, "FE-102", "",
       {"line 3: fluid_name: QUOTE NOT CLOSED"}},
      {"two damaged rows", header + "x,\"\r\n" + firstRow + "y,\"a\"\"b\r\n" + secondRow, "FE-101", "",
       {"line 2: tag: QUOTE NOT CLOSED", "line 4: tag: QUOTE NOT CLOSED"}},
      {"the newest row of the tag damaged is an error, not the older row",
       header + rows + "2026-12-24T09:41:05,FE-101,\"NATURAL GAS\r\n", "FE-101",
       "line 4: fluid_name: QUOTE NOT CLOSED", {}},
  };
  for (const Damage& d : cases) {
    SCOPED_TRACE(d.name);
    const FoundCase found = find(d.log, d.tag);
    if (d.status.empty()) {
      EXPECT_TRUE(found.status.isOk()) << found.status.located();
      EXPECT_EQ(found.sizing.tagNumber, d.tag);
    } else {
      EXPECT_EQ(found.status.located(), d.status);
    }
    // The list is compared in file order and whole, so a row reported twice or one too many fails
    // as well. damagedRows counts the same rows.
    std::vector<std::string> named;
    for (const FileStatus& f : found.damaged) named.push_back(f.located());
    EXPECT_EQ(named, d.damaged);
    EXPECT_EQ(found.damagedRows, d.damaged.size());
  }
}

TEST(CaseLogRows, AppendedRowsStartOnTheirOwnLine) {
  struct Tail {
    const char* name;
    const char* tail;
    const char* repair;
  };
  // The repair is the shortest text that ends the torn row. After a CR only the LF is needed.
  // Inside an open quote the quote has to be closed first, or the line end would become part of
  // the cell. A doubled quote does not close the cell, so "say ""hi is still open and gets both.
  const Tail cases[] = {
      {"a whole row", "a,b\r\n", ""},
      {"a row ended by a bare LF", "a,b\n", ""},
      {"torn between CR and LF", "a,b\r", "\n"},
      {"torn in an unquoted cell", "x\r\na,b", "\r\n"},
      {"torn inside a quoted cell", "x\r\na,\"TAR, HE", "\"\r\n"},
      {"torn after a quoted cell", "x\r\na,\"TAR, HEAVY\",b", "\r\n"},
      {"torn after a doubled quote", "a,\"say \"\"hi", "\"\r\n"},
  };
  for (const Tail& t : cases) {
    SCOPED_TRACE(t.name);
    EXPECT_EQ(lineEndRepair(t.tail), t.repair);
  }
}

TEST(CaseLogRows, RowsFollowTheHeaderOfTheLog) {
  // Columns of another version: an unknown one kept as an empty cell, the rest in the file's order.
  const ColumnLayout layout = logLayoutOfHeader("tag,calculated_at,future_column,pressure_psig\r\nrest");
  // The text after the header line plays no part. The unknown column still takes its place with
  // -1, because leaving it out would move the pressure one cell to the left under the wrong name.
  ASSERT_EQ(layout.size(), 4u);
  EXPECT_EQ(layout[0].column, static_cast<int>(Column::kTag));
  EXPECT_EQ(layout[1].column, static_cast<int>(Column::kCalculatedAt));
  EXPECT_EQ(layout[2].column, -1);
  EXPECT_EQ(layout[3].column, static_cast<int>(Column::kPressure));
  const ReadRow row = readFirstRow(csvOf(kGasMwZ));
  std::string text;
  appendCaseRow(text, layout, {row.sizing, row.basis, "ok", "2026-12-24T09:41:05"});
  EXPECT_EQ(text, "FE-101,2026-12-24T09:41:05,,250\r\n");
  // A first line that is no header: the program's own columns.
  EXPECT_EQ(logLayoutOfHeader("tag,\"open"), caseLogLayout());
  // A header with a column twice cannot say where a value goes, so it is treated like one that
  // cannot be read, and the built-in layout is used.
  EXPECT_EQ(logLayoutOfHeader("tag,tag\r\n"), caseLogLayout());
}

}  // namespace
}  // namespace orifice

namespace orifice {
namespace {

// A log whose rows do not say their density basis (no density_basis column,
// or its cell empty) opens with the basis derived from the stored values, and
// with the case the basis reads; a row that says its basis keeps it.
TEST(CaseLogRows, ARowWithoutItsDensityBasisOpensWithTheBasisItsValuesGive) {
  // The log's layout less one column, with the rest in the same order. Taking it from
  // caseLogLayout keeps the test in step when columns are added.
  ColumnLayout withoutBasis;
  for (const LayoutColumn& l : caseLogLayout()) {
    if (l.column != static_cast<int>(Column::kDensityBasis)) withoutBasis.push_back(l);
  }
  for (const BasisCase& b : basisCases()) {
    // The property standards came after the logs that do not say their basis;
    // a row of theirs always says it.
    if (b.basis == DensityBasis::kAga8 || b.basis == DensityBasis::kIf97) continue;
    SCOPED_TRACE(b.name);
    const ReadRow typed = readFirstRow(csvOf(b.cells));
    ASSERT_TRUE(typed.status.isOk()) << typed.status.located();
    SizingCase calculated = typed.sizing;
    ASSERT_TRUE(runCalculation(calculated).isOk());
    // Both ways of not saying the basis must end alike: with no column the reader has no cell to
    // look at, with an empty cell it has one without a word in it.
    for (const bool emptyCell : {false, true}) {
      SCOPED_TRACE(emptyCell ? "an empty density_basis cell" : "no density_basis column");
      std::string log;
      const ColumnLayout& layout = emptyCell ? caseLogLayout() : withoutBasis;
      appendHeader(log, layout);
      std::string row;
      appendCaseRow(row, layout, {calculated, b.basis, "ok", "2026-12-24T09:41:05"});
      if (emptyCell) {
        // The word is searched with its commas and replaced by two commas, so the cell stays and
        // only its text goes. Dropping a comma as well would shift the cells after it and leave
        // the row one short.
        const std::string said = "," + std::string(densityBasisText(b.basis)) + ",";
        const std::size_t at = row.find(said);
        ASSERT_NE(at, std::string::npos);
        row.replace(at, said.size(), ",,");
      }
      std::istringstream in(log + row);
      const FoundCase found = findNewestCase(in, calculated.tagNumber);
      ASSERT_TRUE(found.status.isOk()) << found.status.located() << "\n" << log + row;
      EXPECT_EQ(found.basis, b.basis);
      // The basis alone is not enough: the inputs that belong to it, such as the molecular weight
      // or the mixture, must also come back as they were typed, so that the opened case can be
      // calculated again on the same basis.
      test::expectSameCase(typed.sizing, found.sizing, false);
    }
  }
}

}  // namespace
}  // namespace orifice
