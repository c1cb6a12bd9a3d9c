#include "casefile/case_columns.h"
#include "casefile/case_row.h"

#include <algorithm>

#include <optional>
#include <utility>

#include "rules/mixture_cell.h"
#include "rules/standard_density.h"
#include "text/ascii.h"
#include "text/numbers.h"
#include "units/pipe_schedule.h"

namespace orifice {
namespace {

using W = CsvRowWriter;
using S = CaseRowSource;
using L = LayoutColumn;

bool standardVolumeGas(const SizingCase& c) { return startsWith(c.flowUnits, 'S') && isGasOrVapor(c); }

// The unit a layout column is written in, or seedUnit when it names none.
Unit unitOf(const L& l, Unit seedUnit) { return l.unit == Unit::kNone ? seedUnit : l.unit; }

// A number held in the seed's unit, written in the column's unit: the
// seed's field itself in its own unit (its shortest text, as always); in
// another unit the value as it was given in that unit when the field still
// holds it, else the field converted in double precision.
// A row of the ISO 5167-2 method, which computes from the values as given,
// has every input written exactly as given (in the seed's unit too), so that
// the row read again computes the same.
void inputNumber(W& w, float field, const GivenValue& given, Unit seedUnit, Unit columnUnit, bool asGiven = false) {
  const bool givenHere = given.given() && given.unit == columnUnit && givenHolds(given, field, seedUnit);
  if (columnUnit == seedUnit && !(asGiven && givenHere)) return w.number(field);
  if (givenHere) return w.real(given.value);
  // The shortest form that still reads back to the field.
  const double exact = convertUnits(static_cast<double>(field), seedUnit, columnUnit);
  const float converted = toSingle(exact);
  if (toSingle(convertUnits(static_cast<double>(converted), columnUnit, seedUnit)) == field) return w.number(converted);
  w.real(exact);
}

// A result in the column's unit: the seed's value in its own unit, else its
// conversion stored as a single-precision result is.
void resultNumber(W& w, float value, Unit seedUnit, Unit columnUnit) {
  if (columnUnit == seedUnit) return w.number(value);
  w.number(toSingle(convertUnits(static_cast<double>(value), seedUnit, columnUnit)));
}


const IsoAnswer* iso3(const S& s);
bool isoMethod(const S& s) { return s.sizing.method == CalcMethod::kIso5167; }
// An input number of the row, written exactly as given for the ISO 5167-2 method.
void input(W& w, const S& s, float field, const GivenValue& given, Unit seedUnit, const L& l) {
  inputNumber(w, field, given, seedUnit, unitOf(l, seedUnit), isoMethod(s));
}

void flowNumber(W& w, const S& s, float field, const GivenValue& given, bool result) {
  const Unit seedUnit = seedFlowUnit(s.sizing);
  const Unit unit = chosenFlowUnit(s.sizing);
  if (result) {
    if (!s.calculated()) return w.empty();
    if (const IsoAnswer* a = iso3(s)) return w.real(flowOfMassKgS(s.sizing, a->massFlowKgS, unit));
    return resultNumber(w, field, seedUnit, unit);
  }
  // A normal flow the ISO 5167-2 method was not given stays empty.
  if (isoMethod(s) && field == 0.0f && !given.given()) return w.empty();
  inputNumber(w, field, given, seedUnit, unit, isoMethod(s));
}

void result(W& w, const S& s, float value) {
  if (s.calculated()) return w.number(value);
  w.empty();
}
// A result the calculation rounds to a fixed number of places.
void roundedResult(W& w, const S& s, float value, int places) {
  if (s.calculated()) return w.decimals(value, places);
  w.empty();
}

bool basisTakesMolecularWeight(const S& s) {
  switch (s.basis) {
    case DensityBasis::kTyped: return standardVolumeGas(s.sizing);
    case DensityBasis::kMwZ:
    case DensityBasis::kBaseZ:
    case DensityBasis::kMixture: return true;
    case DensityBasis::kSteam: return false;
    case DensityBasis::kAga8:
    case DensityBasis::kIf97: return true;
  }
  return false;
}

bool basisHasZ(const S& s) {
  return s.basis == DensityBasis::kMwZ || s.basis == DensityBasis::kBaseZ || s.basis == DensityBasis::kMixture ||
         standardInUse(s.sizing);
}

// kappa of a property standard, for a gas, vapor or steam.
bool hasIsentropicExponent(const S& s) { return standardInUse(s.sizing) && !isLiquid(s.sizing); }

void numberIf(W& w, bool wanted, float value) {
  if (wanted) return w.number(value);
  w.empty();
}

void isoValue(W& w, const S& s, double IsoAnswer::*field) {
  if (const IsoAnswer* a = s.isoAnswer()) return w.real(a->*field);
  w.empty();
}

// The ISO 5167-2 method's answer, when the row has one: its results stand in
// the result columns a seed method fills from the record.
const IsoAnswer* iso3(const S& s) { return isoMethod(s) ? s.isoAnswer() : nullptr; }
// A seed method's result column: empty for the ISO 5167-2 method.
bool seedMethod(const S& s) { return s.sizing.method != CalcMethod::kIso5167; }

// The data sheet's quantities of a computed row: the method's, or the cross-check's.
const IsoDataSheet* sheetOf(const S& s) {
  if (!s.calculated() || !s.result) return nullptr;
  return s.result->dataSheet();
}

// A result of the ISO 5167-2 method, in SI, written in the column's unit.
void iso3InUnit(W& w, double si, Unit unit) { w.real(fromSi(si, unit)); }

// A data-sheet quantity, in SI, in the column's unit: in double precision for
// the ISO 5167-2 method; for a seed method's row, whose inputs are single
// precision, stored as a single-precision result is.
void sheetValue(W& w, const S& s, double si, Unit unit) {
  if (seedMethod(s)) return w.number(toSingle(fromSi(si, unit)));
  w.real(fromSi(si, unit));
}
void sheetNumber(W& w, const S& s, double value) {
  if (seedMethod(s)) return w.number(toSingle(value));
  w.real(value);
}

void percentIf(W& w, double value) {
  if (value > 0) return w.real(value);
  w.empty();
}

void pipeSize(W& w, const S& s, const L& l) {
  if (!l.dn) return w.number(s.sizing.nominalPipeSizeIn);
  if (s.sizing.given.pipeSizeDn > 0) return w.whole(s.sizing.given.pipeSizeDn);
  if (const std::optional<int> dn = dnOfNps(s.sizing.nominalPipeSizeIn)) return w.whole(*dn);
  w.empty();
}

// A data-sheet number in the column's unit: as given when given in it, else converted.
void sheetNumberCell(W& w, const SheetNumber& number, Unit columnUnit) {
  if (!number.given()) return w.empty();
  if (number.unit == columnUnit || !convertible(number.unit, columnUnit)) return w.real(number.value);
  w.real(convertUnits(number.value, number.unit, columnUnit));
}

// The columns of the case file, in the order written. PERSISTED: the names are
// the header of every case file and log; never rename one. To add a column: add a
// row here (an input also needs its Column and CaseField, its reading in
// rules/accept_case.cpp and its line in docs/case-file.md; a result only its
// row and its line there). A column with a unit family is named here in the
// seed's unit; its other names swap the suffix (unitSuffixes below).
constexpr CaseColumn kCaseColumns[] = {
    {"calculated_at", ColumnRole::kStamp, UnitFamily::kNone, false, [](W& w, const S& s, const L&) { w.text(s.calculatedAt); }},
    // Inputs, in the order of Column.
    {"tag", ColumnRole::kInput, UnitFamily::kNone, false, [](W& w, const S& s, const L&) { w.text(s.sizing.tagNumber); }},
    {"fluid_name", ColumnRole::kInput, UnitFamily::kNone, false, [](W& w, const S& s, const L&) { w.text(s.sizing.fluidName); }},
    {"option", ColumnRole::kInput, UnitFamily::kNone, false, [](W& w, const S& s, const L&) { w.whole(s.sizing.option); }},
    {"method", ColumnRole::kInput, UnitFamily::kNone, false, [](W& w, const S& s, const L&) { w.whole(s.sizing.method); }},
    {"fluid", ColumnRole::kInput, UnitFamily::kNone, false, [](W& w, const S& s, const L&) { w.text(s.sizing.fluidType); }},
    {"pressure_psig", ColumnRole::kInput, UnitFamily::kPressure, false,
     [](W& w, const S& s, const L& l) {
       input(w, s, s.sizing.pressurePsig, s.sizing.given.pressure, Unit::kPsig, l);
     }},
    {"temperature_f", ColumnRole::kInput, UnitFamily::kTemperature, false,
     [](W& w, const S& s, const L& l) {
       input(w, s, s.sizing.temperatureF, s.sizing.given.temperature, Unit::kDegF, l);
     }},
    {"viscosity_cp", ColumnRole::kInput, UnitFamily::kViscosity, false,
     [](W& w, const S& s, const L& l) {
       input(w, s, s.sizing.viscosityCp, s.sizing.given.viscosity, Unit::kCp, l);
     }},
    {"heat_ratio", ColumnRole::kInput, UnitFamily::kNone, false,
     [](W& w, const S& s, const L&) { numberIf(w, !isLiquid(s.sizing), s.sizing.heatRatio); }},
    {"flow_units", ColumnRole::kInput, UnitFamily::kNone, false,
     [](W& w, const S& s, const L&) {
       if (s.sizing.given.flowUnits != Unit::kNone) return w.text(unitRow(s.sizing.given.flowUnits).name);
       w.text(s.sizing.flowUnits);
     }},
    {"max_flow", ColumnRole::kInput, UnitFamily::kNone, false,
     [](W& w, const S& s, const L&) {
       flowNumber(w, s, s.sizing.maxFlow, s.sizing.given.maxFlow, s.sizing.option == CalcOption::kMaxFlow);
     }},
    {"normal_flow", ColumnRole::kInput, UnitFamily::kNone, false,
     [](W& w, const S& s, const L&) {
       flowNumber(w, s, s.sizing.normalFlow, s.sizing.given.normalFlow, s.sizing.option == CalcOption::kMaxFlow);
     }},
    {"pipe_size_in", ColumnRole::kInput, UnitFamily::kPipeSize, false, [](W& w, const S& s, const L& l) { pipeSize(w, s, l); }},
    {"pipe_schedule", ColumnRole::kInput, UnitFamily::kNone, false,
     [](W& w, const S& s, const L&) {
       if (hasNamedSchedule(s.sizing)) return w.text(s.sizing.pipeScheduleName);
       w.number(s.sizing.pipeSchedule);
     }},
    {"pipe_id_in", ColumnRole::kInput, UnitFamily::kDiameter, false,
     [](W& w, const S& s, const L& l) {
       input(w, s, s.sizing.pipeIdIn, s.sizing.given.pipeId, Unit::kInch, l);
     }},
    {"bore_in", ColumnRole::kInput, UnitFamily::kDiameter, false,
     [](W& w, const S& s, const L& l) {
       const Unit unit = unitOf(l, Unit::kInch);
       if (s.sizing.option != CalcOption::kBoreSize) {
         return input(w, s, s.sizing.boreIn, s.sizing.given.bore, Unit::kInch, l);
       }
       if (!s.calculated()) return w.empty();
       if (const IsoAnswer* a = iso3(s)) return iso3InUnit(w, a->boreM68, unit);
       if (unit == Unit::kInch) return w.decimals(s.sizing.boreIn, 4);
       resultNumber(w, s.sizing.boreIn, Unit::kInch, unit);
     }},
    {"plate_material", ColumnRole::kInput, UnitFamily::kNone, false, [](W& w, const S& s, const L&) { w.text(s.sizing.plateMaterial); }},
    {"taps", ColumnRole::kInput, UnitFamily::kNone, false, [](W& w, const S& s, const L&) { w.text(s.sizing.tapLocation); }},
    {"max_diff_inwc", ColumnRole::kInput, UnitFamily::kDifferential, false,
     [](W& w, const S& s, const L& l) {
       const Unit unit = unitOf(l, Unit::kInWc);
       if (s.sizing.option != CalcOption::kDiffPressure) {
         return input(w, s, s.sizing.maxDiffInWc, s.sizing.given.maxDiff, Unit::kInWc, l);
       }
       if (!s.calculated()) return w.empty();
       if (const IsoAnswer* a = iso3(s)) return iso3InUnit(w, a->maxDiffPa, unit);
       resultNumber(w, s.sizing.maxDiffInWc, Unit::kInWc, unit);
     }},
    {"density_basis", ColumnRole::kInput, UnitFamily::kNone, false, [](W& w, const S& s, const L&) { w.text(densityBasisText(s.basis)); }},
    {"density_lbft3", ColumnRole::kInput, UnitFamily::kDensity, false,
     [](W& w, const S& s, const L& l) {
       input(w, s, s.sizing.densityLbFt3, s.sizing.given.density, Unit::kLbFt3, l);
     }},
    {"molecular_weight", ColumnRole::kInput, UnitFamily::kNone, false,
     [](W& w, const S& s, const L&) { numberIf(w, basisTakesMolecularWeight(s), s.sizing.molecularWeight); }},
    {"compressibility_z", ColumnRole::kInput, UnitFamily::kNone, false,
     [](W& w, const S& s, const L&) { numberIf(w, basisHasZ(s), s.sizing.compressibilityZ); }},
    {"base_density_lbft3", ColumnRole::kInput, UnitFamily::kDensity, false,
     [](W& w, const S& s, const L& l) {
       if (!basisTakesMolecularWeight(s) || s.basis == DensityBasis::kIf97) return w.empty();
       inputNumber(w, s.sizing.baseDensity, s.sizing.given.baseDensity, Unit::kLbFt3, unitOf(l, Unit::kLbFt3));
     }},
    {"mixture_basis", ColumnRole::kInput, UnitFamily::kNone, false,
     [](W& w, const S& s, const L&) {
       if (s.basis == DensityBasis::kMixture) return w.text(s.sizing.mixture.mixtureBasis);
       if (s.basis == DensityBasis::kAga8) return w.text(s.sizing.standard.mixtureBasis);
       w.empty();
     }},
    {"mixture", ColumnRole::kInput, UnitFamily::kNone, false,
     [](W& w, const S& s, const L&) {
       if (s.basis == DensityBasis::kMixture) return w.text(mixtureCellText(s.sizing.mixture, w.dialect().decimalMark));
       if (s.basis == DensityBasis::kAga8) return w.text(aga8MixtureCellText(s.sizing.standard, w.dialect().decimalMark));
       w.empty();
     }},
    // Inputs only files give; a file's output has them when its header does.
    {"pipe_material", ColumnRole::kInput, UnitFamily::kNone, true,
     [](W& w, const S& s, const L&) { w.text(s.sizing.pipeMaterial); }},
    {"upstream_fitting", ColumnRole::kInput, UnitFamily::kNone, true,
     [](W& w, const S& s, const L&) { w.text(s.sizing.upstreamFitting); }},
    {"u_pipe_id_pct", ColumnRole::kInput, UnitFamily::kNone, true, [](W& w, const S& s, const L&) { percentIf(w, s.sizing.uPipeIdPct); }},
    {"u_bore_pct", ColumnRole::kInput, UnitFamily::kNone, true, [](W& w, const S& s, const L&) { percentIf(w, s.sizing.uBorePct); }},
    {"u_diff_pct", ColumnRole::kInput, UnitFamily::kNone, true, [](W& w, const S& s, const L&) { percentIf(w, s.sizing.uDiffPct); }},
    {"u_density_pct", ColumnRole::kInput, UnitFamily::kNone, true, [](W& w, const S& s, const L&) { percentIf(w, s.sizing.uDensityPct); }},
    // The data sheet's own inputs (docs/case-file.md, "The data-sheet columns").
    {"line_number", ColumnRole::kInput, UnitFamily::kNone, true, [](W& w, const S& s, const L&) { w.text(s.sizing.sheet.lineNumber); }},
    {"pid", ColumnRole::kInput, UnitFamily::kNone, true, [](W& w, const S& s, const L&) { w.text(s.sizing.sheet.pid); }},
    {"notes", ColumnRole::kInput, UnitFamily::kNone, true, [](W& w, const S& s, const L&) { w.text(s.sizing.sheet.notes); }},
    {"flange_rating", ColumnRole::kInput, UnitFamily::kNone, true,
     [](W& w, const S& s, const L&) {
       if (s.sizing.sheet.flangeRating > 0) return w.whole(s.sizing.sheet.flangeRating);
       w.empty();
     }},
    {"flange_facing", ColumnRole::kInput, UnitFamily::kNone, true, [](W& w, const S& s, const L&) { w.text(s.sizing.sheet.flangeFacing); }},
    {"flange_material", ColumnRole::kInput, UnitFamily::kNone, true, [](W& w, const S& s, const L&) { w.text(s.sizing.sheet.flangeMaterial); }},
    {"plate_type", ColumnRole::kInput, UnitFamily::kNone, true, [](W& w, const S& s, const L&) { w.text(s.sizing.sheet.plateType); }},
    {"plate_thickness_in", ColumnRole::kInput, UnitFamily::kDiameter, true,
     [](W& w, const S& s, const L& l) { sheetNumberCell(w, s.sizing.sheet.plateThickness, unitOf(l, Unit::kInch)); }},
    {"drain_hole_in", ColumnRole::kInput, UnitFamily::kDiameter, true,
     [](W& w, const S& s, const L& l) { sheetNumberCell(w, s.sizing.sheet.drainHole, unitOf(l, Unit::kInch)); }},
    {"design_pressure_psig", ColumnRole::kInput, UnitFamily::kPressure, true,
     [](W& w, const S& s, const L& l) { sheetNumberCell(w, s.sizing.sheet.designPressure, unitOf(l, Unit::kPsig)); }},
    {"design_temperature_f", ColumnRole::kInput, UnitFamily::kTemperature, true,
     [](W& w, const S& s, const L& l) { sheetNumberCell(w, s.sizing.sheet.designTemperature, unitOf(l, Unit::kDegF)); }},
    {"dp_range_inwc", ColumnRole::kInput, UnitFamily::kDifferential, true,
     [](W& w, const S& s, const L& l) { sheetNumberCell(w, s.sizing.sheet.dpRange, unitOf(l, Unit::kInWc)); }},
    {"revision", ColumnRole::kInput, UnitFamily::kNone, true, [](W& w, const S& s, const L&) { w.text(s.sizing.sheet.revision); }},
    {"revision_note", ColumnRole::kInput, UnitFamily::kNone, true, [](W& w, const S& s, const L&) { w.text(s.sizing.sheet.revisionNote); }},
    {"prepared_by", ColumnRole::kInput, UnitFamily::kNone, true, [](W& w, const S& s, const L&) { w.text(s.sizing.sheet.preparedBy); }},
    {"checked_by", ColumnRole::kInput, UnitFamily::kNone, true, [](W& w, const S& s, const L&) { w.text(s.sizing.sheet.checkedBy); }},
    {"approved_by", ColumnRole::kInput, UnitFamily::kNone, true, [](W& w, const S& s, const L&) { w.text(s.sizing.sheet.approvedBy); }},
    // Results: one row each, written after the inputs.
    {"status", ColumnRole::kResult, UnitFamily::kNone, false, [](W& w, const S& s, const L&) { w.text(s.status); }},
    {"reynolds_rd", ColumnRole::kResult, UnitFamily::kNone, false,
     [](W& w, const S& s, const L&) {
       if (const IsoAnswer* a = iso3(s)) return w.real(a->reynoldsD);
       roundedResult(w, s, s.sizing.reynoldsRd, 0);
     }},
    {"reynolds_corr_fc", ColumnRole::kResult, UnitFamily::kNone, false,
     [](W& w, const S& s, const L&) {
       if (s.sizing.method == CalcMethod::kSpink) return roundedResult(w, s, s.sizing.reynoldsCorrFc, 4);
       w.empty();
     }},
    {"discharge_coeff_c", ColumnRole::kResult, UnitFamily::kNone, false,
     [](W& w, const S& s, const L&) {
       if (s.sizing.method == CalcMethod::kMiller) return result(w, s, s.sizing.dischargeCoeffC);
       w.empty();
     }},
    {"thermal_fa", ColumnRole::kResult, UnitFamily::kNone, false,
     [](W& w, const S& s, const L&) {
       if (seedMethod(s)) return roundedResult(w, s, s.sizing.thermalFa, 4);
       w.empty();
     }},
    {"expansion_y1", ColumnRole::kResult, UnitFamily::kNone, false,
     [](W& w, const S& s, const L&) {
       if (seedMethod(s)) return roundedResult(w, s, s.sizing.expansionY1, 4);
       w.empty();
     }},
    {"sizing_index", ColumnRole::kResult, UnitFamily::kNone, false,
     [](W& w, const S& s, const L&) {
       if (seedMethod(s)) return result(w, s, s.sizing.sizingIndex);
       w.empty();
     }},
    {"mass_flow_lbhr", ColumnRole::kResult, UnitFamily::kMassFlow, false,
     [](W& w, const S& s, const L& l) {
       if (!s.calculated()) return w.empty();
       if (const IsoAnswer* a = iso3(s)) return iso3InUnit(w, a->massFlowKgS, unitOf(l, Unit::kLbHr));
       resultNumber(w, s.sizing.massFlowLbHr, Unit::kLbHr, unitOf(l, Unit::kLbHr));
     }},
    {"beta", ColumnRole::kResult, UnitFamily::kNone, false,
     [](W& w, const S& s, const L&) {
       if (const IsoAnswer* a = iso3(s)) return w.real(a->beta);
       roundedResult(w, s, s.sizing.beta, 5);
     }},
    {"normal_diff_inwc", ColumnRole::kResult, UnitFamily::kDifferential, false,
     [](W& w, const S& s, const L& l) {
       if (!s.calculated()) return w.empty();
       if (const IsoAnswer* a = iso3(s)) {
         // Option 1 without a normal flow has no normal differential.
         if (s.sizing.option == CalcOption::kBoreSize && !a->normalDiffPa) return w.empty();
         return iso3InUnit(w, a->normalDiffPa.value_or(a->maxDiffPa), unitOf(l, Unit::kInWc));
       }
       resultNumber(w, s.sizing.normalDiffInWc, Unit::kInWc, unitOf(l, Unit::kInWc));
     }},
    // The ISO 5167-2 cross-check: its status after every calculation, its
    // values when it has an answer (ok, or outside the standard's limits).
    // For the ISO 5167-2 method itself: its status and its own values.
    {"iso_status", ColumnRole::kResult, UnitFamily::kNone, false,
     [](W& w, const S& s, const L&) {
       if (s.calculated() && s.result) return w.text(s.result->iso.statusText);
       w.empty();
     }},
    {"iso_c", ColumnRole::kResult, UnitFamily::kNone, false,
     [](W& w, const S& s, const L&) {
       isoValue(w, s, &IsoAnswer::dischargeC);
     }},
    {"iso_epsilon", ColumnRole::kResult, UnitFamily::kNone, false,
     [](W& w, const S& s, const L&) {
       isoValue(w, s, &IsoAnswer::epsilon);
     }},
    {"iso_result", ColumnRole::kResult, UnitFamily::kNone, false,
     [](W& w, const S& s, const L&) {
       // The answer in the seed's units: inches at 68 deg F, lb/hr, inches of water.
       isoValue(w, s, &IsoAnswer::result);
     }},
    {"iso_flow_deviation_pct", ColumnRole::kResult, UnitFamily::kNone, false,
     [](W& w, const S& s, const L&) {
       // The ISO 5167-2 method's own answer is compared with nothing.
       if (!seedMethod(s)) return w.empty();
       isoValue(w, s, &IsoAnswer::flowDeviationPct);
     }},
    {"iso_uncertainty_pct", ColumnRole::kResult, UnitFamily::kNone, false,
     [](W& w, const S& s, const L&) {
       const IsoAnswer* a = s.isoAnswer();
       if (!a || !a->sheet.uncertaintyDefined) return w.empty();  // not defined outside the limits
       w.real(a->uncertaintyPct);
     }},
    // The data sheet's quantities (ISO 5167-2 and 5167-1), for the ISO method
    // and for the cross-check of a seed method's flange-tap row.
    {"iso_uncertainty_total_pct", ColumnRole::kResult, UnitFamily::kNone, false,
     [](W& w, const S& s, const L&) {
       const IsoDataSheet* d = sheetOf(s);
       if (d && d->uncertaintyDefined) return sheetNumber(w, s, d->combinedUncertaintyPct);
       w.empty();
     }},
    {"iso_uncertainty_basis", ColumnRole::kResult, UnitFamily::kNone, false,
     [](W& w, const S& s, const L&) {
       if (const IsoDataSheet* d = sheetOf(s)) return w.text(d->uncertaintyBasis);
       w.empty();
     }},
    {"pressure_loss_inwc", ColumnRole::kResult, UnitFamily::kDifferential, false,
     [](W& w, const S& s, const L& l) {
       if (const IsoDataSheet* d = sheetOf(s)) return sheetValue(w, s, d->pressureLossPa, unitOf(l, Unit::kInWc));
       w.empty();
     }},
    {"straight_upstream_d", ColumnRole::kResult, UnitFamily::kNone, false,
     [](W& w, const S& s, const L&) {
       const IsoDataSheet* d = sheetOf(s);
       if (d && d->straightLengths) return w.real(d->straightLengths->upstreamD);
       w.empty();
     }},
    {"straight_upstream_half_pct_d", ColumnRole::kResult, UnitFamily::kNone, false,
     [](W& w, const S& s, const L&) {
       const IsoDataSheet* d = sheetOf(s);
       if (d && d->straightLengths && d->straightLengths->upstreamHalfPctD) {
         return w.real(*d->straightLengths->upstreamHalfPctD);
       }
       w.empty();
     }},
    {"straight_downstream_d", ColumnRole::kResult, UnitFamily::kNone, false,
     [](W& w, const S& s, const L&) {
       const IsoDataSheet* d = sheetOf(s);
       if (d && d->straightLengths) return w.real(d->straightLengths->downstreamD);
       w.empty();
     }},
    {"thickness_e_min_in", ColumnRole::kResult, UnitFamily::kDiameter, false,
     [](W& w, const S& s, const L& l) {
       if (const IsoDataSheet* d = sheetOf(s)) return sheetValue(w, s, d->thickness.orificeMinM, unitOf(l, Unit::kInch));
       w.empty();
     }},
    {"thickness_e_max_in", ColumnRole::kResult, UnitFamily::kDiameter, false,
     [](W& w, const S& s, const L& l) {
       if (const IsoDataSheet* d = sheetOf(s)) return sheetValue(w, s, d->thickness.orificeMaxM, unitOf(l, Unit::kInch));
       w.empty();
     }},
    {"thickness_plate_max_in", ColumnRole::kResult, UnitFamily::kDiameter, false,
     [](W& w, const S& s, const L& l) {
       if (const IsoDataSheet* d = sheetOf(s)) return sheetValue(w, s, d->thickness.plateMaxM, unitOf(l, Unit::kInch));
       w.empty();
     }},
    // The isentropic exponent of the density bases aga8 and if97 (gas, vapor, steam).
    {"isentropic_exponent", ColumnRole::kResult, UnitFamily::kNone, false,
     [](W& w, const S& s, const L&) {
       if (hasIsentropicExponent(s)) return w.real(s.sizing.standard.isentropicExponent);
       w.empty();
     }},
    {"warnings", ColumnRole::kResult, UnitFamily::kNone, false, [](W& w, const S& s, const L&) { w.text(s.warnings); }},
    // The log's record of the units the inputs were given in (case_row.h); read back by readCase.
    {"given_units", ColumnRole::kResult, UnitFamily::kNone, true, [](W& w, const S& s, const L&) { w.text(givenUnitsText(s)); }},
};

// The suffixes of each unit family: the first of a family is its seed unit.
// To add a unit to a column: add its row here (and its unit to units/).
struct UnitSuffix {
  UnitFamily family;
  std::string_view suffix;
  Unit unit;
  bool dn;
};
constexpr UnitSuffix kUnitSuffixes[] = {
    {UnitFamily::kPressure, "psig", Unit::kPsig, false},      {UnitFamily::kPressure, "psia", Unit::kPsia, false},
    {UnitFamily::kPressure, "barg", Unit::kBarg, false},      {UnitFamily::kPressure, "bara", Unit::kBara, false},
    {UnitFamily::kPressure, "kpag", Unit::kKpag, false},      {UnitFamily::kPressure, "kpaa", Unit::kKpaa, false},
    {UnitFamily::kPressure, "mpag", Unit::kMpag, false},      {UnitFamily::kPressure, "kgcm2g", Unit::kKgCm2g, false},
    {UnitFamily::kTemperature, "f", Unit::kDegF, false},      {UnitFamily::kTemperature, "c", Unit::kDegC, false},
    {UnitFamily::kTemperature, "k", Unit::kKelvin, false},    {UnitFamily::kViscosity, "cp", Unit::kCp, false},
    {UnitFamily::kViscosity, "mpas", Unit::kMPaS, false},     {UnitFamily::kViscosity, "pas", Unit::kPaS, false},
    {UnitFamily::kPipeSize, "in", Unit::kInch, false},        {UnitFamily::kPipeSize, "dn", Unit::kNone, true},
    {UnitFamily::kDiameter, "in", Unit::kInch, false},        {UnitFamily::kDiameter, "mm", Unit::kMm, false},
    {UnitFamily::kDifferential, "inwc", Unit::kInWc, false},  {UnitFamily::kDifferential, "mbar", Unit::kMbar, false},
    {UnitFamily::kDifferential, "kpa", Unit::kKPaDiff, false}, {UnitFamily::kDifferential, "pa", Unit::kPaDiff, false},
    {UnitFamily::kDifferential, "mmh2o", Unit::kMmH2O, false}, {UnitFamily::kDensity, "lbft3", Unit::kLbFt3, false},
    {UnitFamily::kDensity, "kgm3", Unit::kKgM3, false},       {UnitFamily::kMassFlow, "lbhr", Unit::kLbHr, false},
    {UnitFamily::kMassFlow, "kgh", Unit::kKgH, false},
};

// The seed unit of a family is written without a unit in a layout column.
bool isSeedUnit(UnitFamily family, Unit unit, bool dn) {
  for (const UnitSuffix& u : kUnitSuffixes) {
    if (u.family == family) return u.unit == unit && u.dn == dn;
  }
  return unit == Unit::kNone;
}

// A column's name without its seed suffix: "pressure_" of "pressure_psig".
std::string_view stemOf(const CaseColumn& column) {
  const std::size_t underscore = column.name.rfind('_');
  return column.name.substr(0, underscore + 1);
}

// The SI unit a family's column takes in an SI list.
LayoutColumn siColumn(int column, UnitFamily family, Unit siDifferential) {
  LayoutColumn l;
  l.column = column;
  switch (family) {
    case UnitFamily::kPressure: l.unit = Unit::kBarg; break;
    case UnitFamily::kTemperature: l.unit = Unit::kDegC; break;
    case UnitFamily::kViscosity: l.unit = Unit::kMPaS; break;
    case UnitFamily::kPipeSize: l.dn = true; break;
    case UnitFamily::kDiameter: l.unit = Unit::kMm; break;
    case UnitFamily::kDifferential: l.unit = siDifferential; break;
    case UnitFamily::kDensity: l.unit = Unit::kKgM3; break;
    case UnitFamily::kMassFlow: l.unit = Unit::kKgH; break;
    case UnitFamily::kNone: break;
  }
  return l;
}

constexpr bool tableKeepsItsOrder() {
  const std::pair<Column, std::string_view> named[] = {
      {Column::kCalculatedAt, "calculated_at"}, {Column::kTag, "tag"}, {Column::kFluid, "fluid"},
      {Column::kPressure, "pressure_psig"},     {Column::kBore, "bore_in"}, {Column::kMixture, "mixture"},
      {Column::kPipeMaterial, "pipe_material"}, {Column::kUDensityPct, "u_density_pct"}, {Column::kStatus, "status"},
  };
  for (const auto& [column, name] : named) {
    if (kCaseColumns[static_cast<std::size_t>(column)].name != name) return false;
  }
  // The names acceptCase gives inputs are the input columns' own.
  for (std::size_t f = 0; f < kCaseFieldCount; ++f) {
    if (kCaseColumns[f + 1].name != kCaseFieldNames[f]) return false;
  }
  for (std::size_t n = 0; n < std::size(kCaseColumns); ++n) {
    const ColumnRole expected = n == 0 ? ColumnRole::kStamp
                                : n < static_cast<std::size_t>(Column::kStatus) ? ColumnRole::kInput
                                                                                 : ColumnRole::kResult;
    if (kCaseColumns[n].role != expected) return false;
  }
  return true;
}
static_assert(tableKeepsItsOrder(), "kCaseColumns: the stamp, the inputs in the order of Column, then the results");

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Edits (insertions, deletions, substitutions) between two names, ignoring
// case, counted up to limit + 1 (names further apart than that are not near).
std::size_t editDistance(std::string_view a, std::string_view b, std::size_t limit) {
  const std::size_t apart = a.size() > b.size() ? a.size() - b.size() : b.size() - a.size();
  if (apart > limit) return limit + 1;
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    std::size_t best = row[0];
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      const bool same = asciiLower(a[i - 1]) == asciiLower(b[j - 1]);
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
      diagonal = above;
      best = std::min(best, row[j]);
    }
    if (best > limit) return limit + 1;
  }
  return row[b.size()];
}

// Every name a column may have: its seed name, and its family's other suffixes.
template <typename Visit>
void forEachName(Visit visit) {
  for (std::size_t n = 0; n < std::size(kCaseColumns); ++n) {
    const CaseColumn& column = kCaseColumns[n];
    if (column.family == UnitFamily::kNone) {
      visit(n, std::string(column.name));
      continue;
    }
    for (const UnitSuffix& u : kUnitSuffixes) {
      if (u.family == column.family) visit(n, std::string(stemOf(column)) + std::string(u.suffix));
    }
  }
}

// The known name one or two edits from name, or empty.
constexpr std::size_t kNearEdits = 2;
std::string_view nearestName(std::string_view name) {
  std::string_view best;
  std::size_t bestDistance = kNearEdits + 1;
  for (const std::string_view known : allColumnNames()) {
    const std::size_t d = editDistance(name, known, kNearEdits);
    if (d < bestDistance) {
      bestDistance = d;
      best = known;
    }
  }
  return best;
}

ColumnLayout columnsFrom(std::size_t first, bool withOnlyWhenNamed) {
  ColumnLayout layout;
  for (std::size_t n = first; n < std::size(kCaseColumns); ++n) {
    if (kCaseColumns[n].onlyWhenNamed && !withOnlyWhenNamed) continue;
    LayoutColumn l;
    l.column = static_cast<int>(n);
    layout.push_back(l);
  }
  return layout;
}

}  // namespace

std::span<const CaseColumn> caseColumns() { return kCaseColumns; }

std::span<const std::string_view> allColumnNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    forEachName([&](std::size_t, const std::string& name) { all.push_back(name); });
    return all;
  }();
  static const std::vector<std::string_view> views(names.begin(), names.end());
  return views;
}

LayoutColumn columnNamed(std::string_view name) {
  name = trimmed(name);
  LayoutColumn found;
  for (std::size_t n = 0; n < std::size(kCaseColumns); ++n) {
    const CaseColumn& column = kCaseColumns[n];
    if (column.family == UnitFamily::kNone) {
      if (equalsIgnoringCase(column.name, name)) {
        found.column = static_cast<int>(n);
        return found;
      }
      continue;
    }
    const std::string_view stem = stemOf(column);
    if (name.size() <= stem.size() || !equalsIgnoringCase(name.substr(0, stem.size()), stem)) continue;
    const std::string_view suffix = name.substr(stem.size());
    for (const UnitSuffix& u : kUnitSuffixes) {
      if (u.family == column.family && equalsIgnoringCase(u.suffix, suffix)) {
        found.column = static_cast<int>(n);
        if (!isSeedUnit(u.family, u.unit, u.dn)) {
          found.unit = u.unit;
          found.dn = u.dn;
        }
        return found;
      }
    }
  }
  return found;
}

std::string layoutColumnName(const LayoutColumn& l) {
  if (l.column < 0) return l.name;
  const CaseColumn& column = kCaseColumns[static_cast<std::size_t>(l.column)];
  if (column.family == UnitFamily::kNone || (l.unit == Unit::kNone && !l.dn)) return std::string(column.name);
  for (const UnitSuffix& u : kUnitSuffixes) {
    if (u.family == column.family && u.unit == l.unit && u.dn == l.dn) {
      return std::string(stemOf(column)) + std::string(u.suffix);
    }
  }
  return std::string(column.name);
}

ColumnLayout caseFileLayout() { return columnsFrom(1, false); }
ColumnLayout caseLogLayout() { return columnsFrom(0, true); }

void appendWarningsText(std::string& out, const std::vector<CaseWarning>& warnings, const ColumnLayout& layout) {
  for (const CaseWarning& warning : warnings) {
    if (!out.empty()) out += "; ";
    if (warning.field != CaseField::kCount) {
      const auto column = static_cast<int>(columnOf(warning.field));
      const auto named = std::find_if(layout.begin(), layout.end(), [&](const LayoutColumn& l) { return l.column == column; });
      out += named != layout.end() ? layoutColumnName(*named) : std::string(columnName(columnOf(warning.field)));
      out += ": ";
    }
    out += warning.text;
  }
}

void appendHeader(std::string& out, const ColumnLayout& layout, CsvDialect dialect) {
  CsvRowWriter w(out, dialect);
  for (const LayoutColumn& l : layout) w.text(layoutColumnName(l));
  w.endRow();
}

void appendCaseRow(std::string& out, const ColumnLayout& layout, const CaseRowSource& source, CsvDialect dialect,
                   NumberTexts* texts) {
  CsvRowWriter w(out, dialect, texts);
  for (const LayoutColumn& l : layout) {
    if (l.column >= 0) {
      kCaseColumns[static_cast<std::size_t>(l.column)].write(w, source, l);
    } else if (l.carriedFrom >= 0 && static_cast<std::size_t>(l.carriedFrom) < source.carriedCells.size()) {
      w.text(source.carriedCells[static_cast<std::size_t>(l.carriedFrom)]);
    } else {
      w.empty();
    }
  }
  w.endRow();
}

FileStatus ColumnMap::fromHeader(std::span<const std::string_view> names, ColumnMap& map) {
  ColumnMap built;
  std::vector<std::string_view> givenNames(std::size(kCaseColumns));
  for (std::size_t position = 0; position < names.size(); ++position) {
    // (The reader passes over a byte order mark before the header.)
    const std::string_view name = trimmed(names[position]);
    LayoutColumn column = columnNamed(name);
    if (column.column < 0) {
      if (name.empty()) {
        return FileStatus::error(FileCode::kUnknownColumn, {},
                                 "COLUMN " + std::to_string(position + 1) + " HAS NO NAME");
      }
      column.carriedFrom = static_cast<int>(position);
      column.name = std::string(name);
      built.carried_.push_back(CarriedColumn{position, std::string(name), nearestName(name)});
      built.layout_.push_back(std::move(column));
      continue;
    }
    const auto index = static_cast<std::size_t>(column.column);
    if (!givenNames[index].empty()) {
      const std::string earlier(givenNames[index]);
      const std::string here = layoutColumnName(column);
      if (equalsIgnoringCase(earlier, here)) {
        return FileStatus::error(FileCode::kDuplicateColumn, here, "COLUMN GIVEN TWICE");
      }
      return FileStatus::error(FileCode::kDuplicateColumn, here, "SAME QUANTITY AS " + earlier);
    }
    givenNames[index] = name;
    if (index < built.positions_.size()) built.positions_[index] = static_cast<int>(position);
    if (index >= 1 && index <= kCaseFieldCount && (column.unit != Unit::kNone || column.dn)) {
      // How a refusal names the input: the name this header gives it, from the
      // table of names that lives as long as the program.
      const std::string written = layoutColumnName(column);
      for (const std::string_view known : allColumnNames()) {
        if (known == written) built.fieldNames_[index - 1] = known;
      }
    }
    built.layout_.push_back(std::move(column));
  }
  built.buildDraft();
  map = std::move(built);
  return FileStatus::ok();
}

const LayoutColumn* ColumnMap::find(Column column) const {
  const int position = positionOf(column);
  return position < 0 ? nullptr : &layout_[static_cast<std::size_t>(position)];
}

std::string_view ColumnMap::cell(std::span<const std::string_view> cells, Column column) const {
  const int position = positionOf(column);
  if (position < 0 || static_cast<std::size_t>(position) >= cells.size()) return {};
  return cells[static_cast<std::size_t>(position)];
}

void ColumnMap::buildDraft() {
  for (std::size_t f = 0; f < kCaseFieldCount; ++f) {
    const auto field = static_cast<CaseField>(f);
    const Column column = columnOf(field);
    DraftInput& input = draft_[field];
    input.name = fieldNames_[f].empty() ? columnName(column) : fieldNames_[f];
    const int position = positionOf(column);
    if (position < 0) continue;
    const LayoutColumn& l = layout_[static_cast<std::size_t>(position)];
    input.unit = l.unit;
    input.dn = l.dn;
  }
  rowDraft_ = draft_;
}

const CaseDraft& ColumnMap::draftOf(std::span<const std::string_view> cells) const {
  // The names and units are the header's and stay; only the texts are the row's.
  rowDraft_.decimalMark = decimalMark_;
  for (std::size_t f = 0; f < kCaseFieldCount; ++f) {
    const int position = positions_[f + 1];
    if (position < 0) continue;
    rowDraft_.inputs[f].text =
        static_cast<std::size_t>(position) < cells.size() ? cells[static_cast<std::size_t>(position)] : std::string_view();
  }
  return rowDraft_;
}

ColumnLayout ColumnMap::outputLayout() const {
  const LayoutColumn* pressure = find(Column::kPressure);
  const bool si = pressure && siSystemOf(pressure->unit);
  const LayoutColumn* maxDiff = find(Column::kMaxDiff);
  const Unit siDifferential = maxDiff && maxDiff->unit != Unit::kNone ? maxDiff->unit : Unit::kMbar;
  const Unit differential = maxDiff ? maxDiff->unit : Unit::kNone;
  ColumnLayout layout;
  // Carried columns by the known column they follow in the header (-1: first).
  std::vector<std::pair<int, const LayoutColumn*>> carriedAfter;
  int lastKnown = -1;
  for (const LayoutColumn& l : layout_) {
    if (l.column >= 0) {
      lastKnown = l.column;
    } else {
      carriedAfter.emplace_back(lastKnown, &l);
    }
  }
  const auto carry = [&](int after) {
    for (const auto& [known, l] : carriedAfter) {
      if (known == after) layout.push_back(*l);
    }
  };
  carry(-1);
  for (std::size_t n = 1; n < std::size(kCaseColumns); ++n) {
    const CaseColumn& column = kCaseColumns[n];
    const auto index = static_cast<int>(n);
    const LayoutColumn* named = n <= static_cast<std::size_t>(Column::kStatus) ? find(static_cast<Column>(n)) : nullptr;
    if (named) {
      layout.push_back(*named);
    } else if (!column.onlyWhenNamed) {
      LayoutColumn l;
      l.column = index;
      if (column.family == UnitFamily::kDifferential && maxDiff) {
        l.unit = differential;  // normal_diff_ and pressure_loss_ in the unit of the list's differential column
      } else if (si) {
        l = siColumn(index, column.family, siDifferential);
      }
      layout.push_back(l);
    }
    carry(index);
  }
  return layout;
}

}  // namespace orifice
