// The data sheet model: its sections in order, its values in the case's units,
// the composition of a mixture, the warnings, and the values it computes itself.
#include "report/data_sheet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "calc/compute_case.h"
#include "units/seed_constants.h"
#include "gas/gas_law.h"
#include "gas/mixture.h"
#include "support/calc_cases.h"

namespace orifice {
namespace {

// Sections with another title are skipped, and a label missing from one matching section lets the
// search go on to the next, so the first match in sheet order wins. The result points into the
// sheet's own rows, so the sheet has to outlive it. A null result is also an answer:
// SteamAndLiquidUnits uses it to show that a row was left out.
const DataSheetRow* rowOf(const DataSheet& sheet, std::string_view title, std::string_view label) {
  for (const DataSheetSection& s : sheet.sections) {
    if (s.title != title) continue;
    for (const DataSheetRow& row : s.rows) {
      if (row.label == label) return &row;
    }
  }
  return nullptr;
}

// "value unit" of a row, or "<none>".
std::string shown(const DataSheet& sheet, std::string_view title, std::string_view label) {
  const DataSheetRow* row = rowOf(sheet, title, label);
  if (row == nullptr) return "<none>";
  // A row without a unit gets no trailing space, which is why the schedule compares as plain "40"
  // while the pipe size needs "4 INCHES".
  return row->unit.empty() ? row->value : row->value + " " + row->unit;
}

// The README's worked example: natural gas, 250 psig, 100 deg F, MW 18 and Z 0.98.
SizingCase readmeGas() {
  // The arguments go by position: the 100 before 250 is the flowing temperature, and the 100 after
  // the taps is the differential at maximum flow. The flare case below has 250 in that last place.
  SizingCase c = test::makeCase({CalcMethod::kSpink, CalcOption::kBoreSize, FluidType::kGas, FlowUnits::kScfh, 150000,
                                 120000, 100, 250, 0.012f, 1.3f, 4.026f, test::kSs, test::kFlange, 100, 0, 0, 0});
  c.fluidName = "NATURAL GAS";
  c.tagNumber = "FE-101";
  c.nominalPipeSizeIn = 4;
  c.pipeSchedule = 40;
  c.molecularWeight = 18;
  c.compressibilityZ = 0.98f;
  // About 18 x 0.002635185 = 0.0474333 lb/ft3. The expected mass flow rests on it: 150000 SCFH x
  // 0.0474333 = 7115 LB/HR.
  c.baseDensity = 18.0f * kLbMolePerStdFt3;  // as the molecular weight's answer stores it
  c.densityLbFt3 = roundDensity(gasLawDensity(18, 0.98f, 100, 250));  // as the density dialog computes it
  return c;
}

// A fixed time stamp instead of the clock keeps the "Calculated" row the same on each run.
DataSheetContext contextOf() { return {"Acme Refining", "2026-12-24 09:41:05", "orifice 3.01", "cases.csv line 12"}; }

// The sheet of a case as the pipeline computes it.
DataSheet sheetOf(SizingCase c, DensityBasis basis) {
  // The basis goes in before computeCase because composeDataSheet is handed the computed result
  // and the context, not the case itself. The case arrives by value, so the caller's copy keeps
  // its own basis.
  c.densityBasis = basis;
  const CaseResult computed = computeCase(c);
  // Googletest's ASSERT macros need a function returning void, so this one records the failure
  // with the status text and still goes on to compose a sheet.
  EXPECT_TRUE(computed.hasResults()) << computed.statusText();
  return composeDataSheet(computed, contextOf());
}

// Every section in the issued order, the README example's values in its units,
// and the cross-check's values as its row 24 states them.
TEST(ComposeDataSheet, TypedGasSectionsAndValues) {
  const DataSheet sheet = sheetOf(readmeGas(), DensityBasis::kMwZ);

  std::vector<std::string> titles;
  for (const DataSheetSection& s : sheet.sections) titles.push_back(s.title);
  // Comparing the whole list fixes the number of sections as well as their order.
  // MixtureGivesItsCompositionByVolumeAndWeight depends on that order when it takes the fluid
  // section by its index.
  EXPECT_EQ(titles, (std::vector<std::string>{"Identification", "Fluid and operating conditions", "Flow", "Instrument",
                                              "Primary element", "Purchase", "Pipe", "ISO 5167-2:2003", "Notes"}));
  EXPECT_EQ(sheet.tag, "FE-101");
  EXPECT_EQ(sheet.source, "cases.csv line 12");

  struct Expect {
    std::string_view title, label, shown;
  };
  using namespace sheettitle;
  // The computed rows hang together: beta is the bore over the pipe diameter, 1.8903 / 4.026 =
  // 0.46952. The combined uncertainty repeats 0.50 % because C and epsilon are the sole
  // contributions counted.
  const Expect expected[] = {
      {kIdentification, "Service", "NATURAL GAS"},
      {kIdentification, "Company", "Acme Refining"},
      {kIdentification, "Calculated", "2026-12-24 09:41:05"},
      {kFluid, "Pressure, upstream", "250 PSIG"},
      {kFluid, "Temperature, flowing", "100 DEG F"},
      {kFluid, "Viscosity", "0.012 CP"},
      {kFluid, "Specific heat ratio k", "1.3"},
      {kFluid, "Density obtained", "from the molecular weight and Z"},
      {kFluid, "Molecular weight", "18"},
      {kFluid, "Compressibility Z, flowing", "0.98"},
      // Computed: five significant digits, never "4.743333E-02"; at the conditions of SCF.
      {kFluid, "Base density, 60 DEG F and 14.696 PSIA", "0.047433 LB/FT3"},
      {kFlow, "Maximum flow", "150000 SCFH"},
      {kFlow, "Normal flow", "120000 SCFH"},
      {kFlow, "Mass flow at maximum", "7115 LB/HR"},
      {kFlow, "Differential at maximum flow", "100 INCHES W.C."},
      {kPrimaryElement, "Method", "Spink universal"},
      {kPrimaryElement, "Bore at 68 DEG F", "1.8903 INCHES"},
      {kPrimaryElement, "Diameter ratio beta", "0.46952"},
      {kPrimaryElement, "Sizing index S", "0.13689"},
      {kPrimaryElement, "Reynolds correction Fc", "0.9952"},
      {kPrimaryElement, "Thermal correction Fa", "1.0005"},
      {kPrimaryElement, "Expansion factor Y1", "0.9971"},
      // The seed's Reynolds number is at the normal flow of option 1: four significant digits.
      {kPrimaryElement, "Reynolds RD at normal flow (Spink)", "744600"},
      {kPurchase, "Plate material", "304/316 SS"},
      // ISO 5167-2:2003, 5.1.5: e from 0.005 D to 0.02 D, E up to 0.05 D, D = 4.026 in.
      {kPurchase, "Orifice thickness e (5.1.5)", "0.0201 to 0.0805 INCHES"},
      {kPurchase, "Plate thickness E allowed (5.1.5)", "e to 0.201 INCHES"},
      {kPipe, "Nominal pipe size NPS", "4 INCHES"},
      {kPipe, "Nominal diameter", "DN 100"},
      {kPipe, "Schedule", "40"},
      {kPipe, "Internal diameter D at 68 DEG F", "4.026 INCHES"},
      {kPipe, "Pipe material", "CARBON STEEL"},
      {kIso, "Status", "within the limits of use"},
      {kIso, "ISO bore at 68 DEG F", "1.8916 INCHES"},
      {kIso, "Flow deviation of the method's answer", "-0.15 %"},
      {kIso, "Uncertainty of the flow (C, epsilon)", "0.50 %"},
      {kIso, "Combined flow uncertainty", "0.50 %"},
      {kIso, "Uncertainty counts", "C, epsilon"},
  };
  for (const Expect& e : expected) {
    // The trace names section and row, and EXPECT_EQ carries on after a mismatch, so one run
    // reports each wrong row.
    SCOPED_TRACE(std::string(e.title) + " / " + std::string(e.label));
    EXPECT_EQ(shown(sheet, e.title, e.label), e.shown);
  }
  // Option 1 computes the normal differential: (120000 / 150000)^2 x 100.
  EXPECT_EQ(shown(sheet, kFlow, "Differential at normal flow"), "64 INCHES W.C.");
  // The deviation of -0.15 % lies within the 0.50 % uncertainty, so no cross-check warning is due.
  // The streamed front() is evaluated just on failure, when the list has at least one entry.
  EXPECT_TRUE(sheet.warnings.empty()) << sheet.warnings.front();
  // This has to be an ASSERT, since the lines after it dereference the optional.
  ASSERT_TRUE(sheet.plot.has_value());
  EXPECT_EQ(sheet.plot->flowUnit, "SCFH");
  EXPECT_EQ(sheet.plot->maxFlow, 150000);
  EXPECT_EQ(sheet.plot->maxDiff, 100);
  EXPECT_EQ(sheet.plot->normalFlow, 120000);
  // Neighbouring floats just below 64 are about 3.8e-6 apart, so with this tolerance a
  // single-precision result passes only if it is exactly 64.
  EXPECT_NEAR(sheet.plot->normalDiff, 64, 1e-9);
}

TEST(ComposeDataSheet, MixtureGivesItsCompositionByVolumeAndWeight) {
  SizingCase c = test::gasBoreCase(CalcMethod::kMiller);
  c.tagNumber = "FE-6";
  c.mixture.mixtureBasis = "VOLUME";
  c.mixture.mixEnteredPercent[2] = 90;  // rows of the gas table: 2 methane, 3 ethane
  c.mixture.mixEnteredPercent[3] = 10;
  // The basis and the percentages have to be in the case already, as convertMixture gets nothing
  // but the case.
  convertMixture(c);
  // The sheet is composed on the mixture basis, so a composition whose properties fail ends the
  // test here rather than in confusing row mismatches.
  ASSERT_EQ(mixtureProperties(c).status, MixtureStatus::kComputed);
  const DataSheet sheet = sheetOf(c, DensityBasis::kMixture);
  EXPECT_EQ(shown(sheet, sheettitle::kFluid, "Density obtained"), "from the gas mixture composition");
  const DataSheetSection& fluid = sheet.sections[1];
  ASSERT_EQ(fluid.tables.size(), 1u);
  const DataSheetTable& table = fluid.tables[0];
  EXPECT_EQ(table.headings, (std::vector<std::string>{"Gas", "% by volume", "% by weight"}));
  // Gases at zero percent get no row. Methane and ethane, entries 2 and 3 of the gas table,
  // therefore become rows 0 and 1 here.
  ASSERT_EQ(table.rows.size(), 2u);
  EXPECT_EQ(table.rows[0][0], "Methane");
  EXPECT_EQ(table.rows[1][0], "Ethane");
  EXPECT_EQ(table.rows[0][1], "90.00");
  EXPECT_EQ(table.rows[1][1], "10.00");
  // By weight with methane 16.043 and ethane 30.07: 1443.9 / 1744.6 = 82.76 %.
  EXPECT_NEAR(std::stod(table.rows[0][2]), 82.76, 0.02);
  // Each percentage is printed to two decimals and can be off by 0.005, so the pair can miss 100
  // by 0.01. The extra 0.001 absorbs floating-point error.
  EXPECT_NEAR(std::stod(table.rows[0][2]) + std::stod(table.rows[1][2]), 100, 0.011);
  EXPECT_NE(rowOf(sheet, sheettitle::kIso, "ISO bore at 68 DEG F"), nullptr);
}

// A case outside the standard's limits, whose deviation also exceeds its
// uncertainty: both in the warnings, in words; pipe taps only in the notes.
TEST(ComposeDataSheet, WarningsOfTheCrossCheck) {
  // At 2 psig the upstream pressure is about 16.7 psia, and 250 inches of water take away about 9
  // psi. That leaves p2/p1 near 0.46, well under the 0.75 limit.
  SizingCase flare = test::makeCase({CalcMethod::kSpink, CalcOption::kBoreSize, FluidType::kGas, FlowUnits::kScfh,
                                     20000, 15000, 100, 2, 0.01f, 1.3f, 11.938f, test::kSs, test::kFlange, 250, 0, 0, 0});
  flare.nominalPipeSizeIn = 12;
  flare.molecularWeight = 28;
  flare.compressibilityZ = 1;
  flare.heatRatio = 1.3f;
  flare.baseDensity = 28.0f * kLbMolePerStdFt3;
  flare.densityLbFt3 = roundDensity(gasLawDensity(28, 1, 100, 2));
  const DataSheet sheet = sheetOf(flare, DensityBasis::kMwZ);
  EXPECT_EQ(shown(sheet, sheettitle::kIso, "Limits broken"), "p2/p1 < 0.75");
  ASSERT_EQ(sheet.warnings.size(), 2u);
  EXPECT_EQ(sheet.warnings[0],
            "Outside the limits of ISO 5167-2:2003: p2/p1 < 0.75; the ISO values below are outside the standard's range");
  // Just the fixed wording is compared, leaving the figures free, but the minus sign before them
  // requires a negative deviation.
  EXPECT_TRUE(sheet.warnings[1].starts_with("iso: FLOW DEVIATION -")) << sheet.warnings[1];
  EXPECT_NE(sheet.warnings[1].find(" IS BEYOND THE UNCERTAINTY "), std::string::npos);

  SizingCase pipeTaps = readmeGas();
  // Pipe taps alone differ from the README case, so the note comes from the tap location. Notes
  // are rows labelled by their number, hence the label "1.".
  pipeTaps.tapLocation = TapLocation::kPipeTaps;
  const DataSheet tapSheet = sheetOf(pipeTaps, DensityBasis::kMwZ);
  EXPECT_TRUE(tapSheet.warnings.empty());
  EXPECT_EQ(shown(tapSheet, sheettitle::kNotes, "1."), "ISO 5167-2:2003 does not cover pipe taps: the result is not cross-checked.");
}

// Values that are not finite never reach the sheet as "nan" or "inf".
TEST(ComposeDataSheet, ValueNotFiniteIsADashAndAWarning) {
  CaseResult computed = computeCase(readmeGas());
  ASSERT_TRUE(computed.computed());
  // The bad values go in after the calculation, so the sizing itself ran on good input and the
  // composition alone has to cope with them.
  computed.sizing.viscosityCp = std::numeric_limits<float>::quiet_NaN();
  computed.sizing.maxFlow = std::numeric_limits<float>::infinity();
  const DataSheet sheet = composeDataSheet(computed, contextOf());
  EXPECT_EQ(shown(sheet, sheettitle::kFluid, "Viscosity"), std::string(kDataSheetNoValue) + " CP");
  EXPECT_EQ(shown(sheet, sheettitle::kFlow, "Maximum flow"), std::string(kDataSheetNoValue) + " SCFH");
  // The plot carries the maximum flow itself, so an infinite one leaves nothing to draw and the
  // plot is dropped.
  EXPECT_FALSE(sheet.plot.has_value());
  ASSERT_EQ(sheet.warnings.size(), 2u);
  EXPECT_EQ(sheet.warnings[0], "Viscosity is not a finite number: shown as " + std::string(kDataSheetNoValue));
  // This sweep also covers rows not named above, such as those derived from the maximum flow. The
  // search is case-sensitive and reads text rows too, so a note containing "information" would
  // fail it.
  for (const DataSheetSection& s : sheet.sections) {
    for (const DataSheetRow& row : s.rows) {
      EXPECT_EQ(row.value.find("nan"), std::string::npos) << row.label;
      EXPECT_EQ(row.value.find("inf"), std::string::npos) << row.label;
    }
  }
}

TEST(ComposeDataSheet, SteamAndLiquidUnits) {
  SizingCase water = test::liquidBoreCase(CalcMethod::kMiller);
  const DataSheet liquid = sheetOf(water, DensityBasis::kTyped);
  EXPECT_EQ(shown(liquid, sheettitle::kFlow, "Maximum flow"), "200 GPM");
  EXPECT_EQ(shown(liquid, sheettitle::kFluid, "Density, flowing"), "62 LB/FT3");
  EXPECT_EQ(rowOf(liquid, sheettitle::kFluid, "Specific heat ratio k"), nullptr);  // never asked for liquids
  EXPECT_EQ(shown(liquid, sheettitle::kPrimaryElement, "Method"), "ISO/ASME after Miller (Sm)");
  EXPECT_NE(rowOf(liquid, sheettitle::kPrimaryElement, "Discharge coefficient C"), nullptr);

  // Starting from the water case keeps its density and pipe, so this half checks wording and
  // units, not realistic steam figures.
  SizingCase steam = water;
  steam.fluidType = FluidType::kSteam;
  steam.flowUnits = FlowUnits::kLbHr;
  // Steam expands through the orifice, so unlike the liquid it needs a specific heat ratio.
  steam.heatRatio = 1.3f;
  const DataSheet steamSheet = sheetOf(steam, DensityBasis::kSteam);
  EXPECT_EQ(shown(steamSheet, sheettitle::kFlow, "Flow units"), "LB/HR");
  EXPECT_EQ(shown(steamSheet, sheettitle::kFluid, "Density obtained"), "steam correlation");
  EXPECT_EQ(steamSheet.plot->flowUnit, "LB/HR");
}

}  // namespace
}  // namespace orifice
