// The data sheet of a row as a batch run and the datasheet command compose
// it: the data-sheet columns on the sheet, every value in the sheet's units,
// a typed value as typed, the notes at the flow unit's own conditions, the
// row's own revision dated in ISO 8601.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "calc/compute_case.h"
#include "casefile/case_reader.h"
#include "report/data_sheet.h"

namespace orifice {
namespace {

// The README's gas, option 1.
constexpr const char* kInputs =
    "tag,fluid_name,option,method,fluid,pressure_psig,temperature_f,viscosity_cp,heat_ratio,flow_units,max_flow,"
    "normal_flow,pipe_size_in,pipe_schedule,pipe_id_in,plate_material,taps,max_diff_inwc,density_basis,"
    "molecular_weight,compressibility_z";
constexpr const char* kInputCells =
    "FE-101,NATURAL GAS,1,1,GAS,250,100,0.012,1.3,SCFH,150000,120000,4,40,4.026,304/316 SS,FLANGE,100,mw_z,18,0.98";

// The sheet of a row read from a file, as the commands compose it.
DataSheet sheetOfRow(const std::string& header, const std::string& cells) {
  std::istringstream in(header + "\r\n" + cells + "\r\n");
  CaseCsvReader reader(in);
  SizingCase c;
  DensityBasis basis = DensityBasis::kTyped;
  EXPECT_TRUE(reader.readHeader().isOk());
  EXPECT_EQ(reader.next(), CsvRead::kRecord);
  const FileStatus status = reader.readCase(c, basis);
  EXPECT_TRUE(status.isOk()) << status.located();
  c.densityBasis = basis;
  const CaseResult computed = computeCase(c);
  EXPECT_TRUE(computed.hasResults()) << computed.statusText();
  return composeDataSheet(computed, {"", "2026-12-25 11:41:05", "orifice 3.01", "list.csv line 2"});
}

std::string shown(const DataSheet& sheet, std::string_view title, std::string_view label) {
  for (const DataSheetSection& s : sheet.sections) {
    if (s.title != title) continue;
    for (const DataSheetRow& row : s.rows) {
      if (row.label == label) return row.unit.empty() ? row.value : row.value + " " + row.unit;
    }
  }
  return "<none>";
}

std::string allNotes(const DataSheet& sheet) {
  std::string text;
  for (const DataSheetSection& s : sheet.sections) {
    if (s.title != sheettitle::kNotes) continue;
    for (const DataSheetRow& row : s.rows) text += row.value + "\n";
  }
  return text;
}

// An SI gas in normal cubic metres, its bore typed as 45 mm: the bore printed
// as typed, the notes and the base density in the sheet's units and at the
// flow unit's own standard conditions, the purchase and instrument sections.
TEST(SheetOfARow, AnSiSheetSpeaksItsOwnUnits) {
  const std::string header =
      "tag,fluid_name,option,method,fluid,pressure_barg,temperature_c,viscosity_mpas,heat_ratio,flow_units,max_flow,"
      "normal_flow,pipe_size_dn,pipe_schedule,pipe_id_mm,bore_mm,plate_material,taps,max_diff_mbar,density_basis,"
      "molecular_weight,compressibility_z,line_number,pid,flange_rating,flange_facing,plate_type,plate_thickness_mm,"
      "drain_hole_mm,design_pressure_barg,design_temperature_c,dp_range_mbar,notes";
  const std::string cells =
      "FE-11,FUEL GAS,2,1,GAS,10,40,0.011,1.3,NM3/H,,,100,40,102.26,45,304/316 SS,FLANGE,250,mw_z,17.4,0.97,"
      "10-FG-2001,PID-200-03,300,RF,UNIVERSAL,3,3,16,120,300,Vendor to supply the plate holder";
  const DataSheet sheet = sheetOfRow(header, cells);
  using namespace sheettitle;
  struct Expect {
    std::string_view title, label, shown;
  };
  const Expect expected[] = {
      {kIdentification, "Line number", "10-FG-2001"},
      {kIdentification, "P&ID", "PID-200-03"},
      {kFluid, "Design pressure", "16 BARG"},
      {kFluid, "Design temperature", "120 DEG C"},
      // The molecular weight over the molar volume of a normal cubic metre, 22.413969545 m3/kmol.
      {kFluid, "Base density, 0 DEG C and 101.325 KPA", "0.7763 KG/M3"},
      {kPrimaryElement, "Bore at 20 DEG C", "45 MM"},  // as typed, never 45.001
      {kPurchase, "Bore d at 20 DEG C", "45 MM"},
      {kPurchase, "Flange rating", "ASME B16.36 CLASS 300"},
      {kPurchase, "Flange facing", "RF, raised face"},
      {kPurchase, "Plate type", "UNIVERSAL"},
      {kPurchase, "Plate thickness E", "3 MM"},
      // ISO 5167-2 5.1 at d = 45 mm and D = 102.26 mm.
      {kPurchase, "Bore tolerance 0.05 %, cylindrical (5.1.8.3)", "+-0.0225 MM"},
      {kPurchase, "Upstream edge sharp, radius (5.1.7.2)", "<= 0.018 MM"},
      {kPurchase, "Upstream face roughness Ra (5.1.3.2)", "< 0.0045 MM"},
      {kPurchase, "Orifice thickness e (5.1.5)", "0.511 to 2.05 MM"},
      {kPurchase, "Bevel, downstream, required: E > e (5.1.6)", "45 +- 15 DEG"},
      {kPurchase, "Drain or vent hole, not corrected for", "3 MM"},
      {kInstrument, "Transmitter calibrated range", "0 to 300 MBAR"},
      {kInstrument, "Maximum differential, of range", "83.33 %"},
      {kFlow, "Differential at maximum flow", "250 MBAR"},
  };
  for (const Expect& e : expected) {
    SCOPED_TRACE(std::string(e.title) + " / " + std::string(e.label));
    EXPECT_EQ(shown(sheet, e.title, e.label), e.shown);
  }
  EXPECT_EQ(sheet.remarks, "Vendor to supply the plate holder");
  const std::string notes = allNotes(sheet);
  EXPECT_NE(notes.find("Differentials in MBAR; pressures gauge (BARG), with 1.0133 BARA atmospheric."), std::string::npos)
      << notes;
  EXPECT_NE(notes.find("Normal cubic metres (NM3/H) at 0 DEG C and 101.325 KPA"), std::string::npos) << notes;
  for (const char* foreign : {"inches of water", "60 DEG F", "14.7"}) {
    EXPECT_EQ(notes.find(foreign), std::string::npos) << foreign << "\n" << notes;
  }
  // A computed flow with five significant digits, not "81.29575".
  const std::string maxFlow = shown(sheet, kFlow, "Maximum flow");
  EXPECT_LE(maxFlow.find(' '), 6u) << maxFlow;
}

TEST(SheetOfARow, ABatchSheetShowsItsRowsOwnRevisionDatedIso) {
  EXPECT_EQ(sheetDateTime("12-25-2026", "11:41:05"), "2026-12-25 11:41:05");
  EXPECT_EQ(sheetDateTime("2026-12-25", "11:41:05"), "2026-12-25 11:41:05");
  const DataSheet sheet = sheetOfRow(std::string(kInputs) + ",revision,revision_note,prepared_by",
                                     std::string(kInputCells) + ",C,As built,J. Smith");
  ASSERT_EQ(sheet.revisions.size(), 1u);
  EXPECT_EQ(sheet.revisions[0], (DataSheetRevision{"C", "2026-12-25", "As built", "J. Smith", "", ""}));
}

}  // namespace
}  // namespace orifice
