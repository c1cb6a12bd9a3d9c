/*
 * Converts between the text cells of a row and a SizingCase, and compares log rows. Reading takes
 * the cells through the ColumnMap into a draft and through acceptCase, which checks it and fills
 * the case; readCase then tries the given_units cell as a second reading, and readLogCase finds an
 * unstated density basis by trial. A second reading or a computed basis is kept only when it
 * reproduces what the row already stores. givenUnitsText is the writing side of given_units, and
 * logLineCells splits lines for both the basis trial and sameCalculation.
 */
#include "casefile/case_row.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <sstream>
#include <string>

#include "casefile/csv.h"
#include "gas/flowing_density.h"
#include "gas/mixture.h"
#include "rules/accept_case.h"
#include "text/number_cell.h"
#include "units/units.h"
#include "rules/acceptance.h"
#include "text/ascii.h"

namespace orifice {

namespace {

// The inputs a given_units cell may name: those whose log column is in the seed's unit.
constexpr Column kGivenColumns[] = {Column::kPressure, Column::kTemperature, Column::kViscosity, Column::kPipeSize,
                                    Column::kPipeId,   Column::kBore,        Column::kMaxDiff,   Column::kDensity,
                                    Column::kBaseDensity};
constexpr std::string_view kGivenUnitsColumn = "given_units";

// The position of the given_units column among caseColumns(), or -1.
int givenUnitsColumn() {
  const auto columns = caseColumns();
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (columns[i].name == kGivenUnitsColumn) return static_cast<int>(i);
  }
  return -1;
}

// The layout column of an input in the unit it was given in; column -1 when it was given in the seed's unit.
LayoutColumn givenColumn(const SizingCase& c, Column column) {
  LayoutColumn l;
  l.column = static_cast<int>(column);
  const GivenInputs& g = c.given;
  // givenHolds ties the given value to the field as it is now, so an input changed after it was
  // given does not bring its old unit back.
  const auto holding = [&](const GivenValue& given, float field, Unit seed) {
    if (given.given() && given.unit != seed && givenHolds(given, field, seed)) l.unit = given.unit;
  };
  switch (column) {
    case Column::kPressure: holding(g.pressure, c.pressurePsig, Unit::kPsig); break;
    case Column::kTemperature: holding(g.temperature, c.temperatureF, Unit::kDegF); break;
    case Column::kViscosity: holding(g.viscosity, c.viscosityCp, Unit::kCp); break;
    case Column::kPipeSize: l.dn = g.pipeSizeDn != 0; break;
    case Column::kPipeId: holding(g.pipeId, c.pipeIdIn, Unit::kInch); break;
    case Column::kBore: holding(g.bore, c.boreIn, Unit::kInch); break;
    case Column::kMaxDiff: holding(g.maxDiff, c.maxDiffInWc, Unit::kInWc); break;
    case Column::kDensity: holding(g.density, c.densityLbFt3, Unit::kLbFt3); break;
    case Column::kBaseDensity: holding(g.baseDensity, c.baseDensity, Unit::kLbFt3); break;
    default: break;
  }
  if (l.unit == Unit::kNone && !l.dn) l.column = -1;
  return l;
}

// The stored inputs a given_units cell may change, for comparing two readings of a row.
bool sameStoredInputs(const SizingCase& a, const SizingCase& b) {
  // Compared exactly, without a tolerance. Molecular weight and Z are included although
  // kGivenColumns does not list them, because a base density read in another unit can lead to a
  // different molecular weight.
  return a.pressurePsig == b.pressurePsig && a.temperatureF == b.temperatureF && a.viscosityCp == b.viscosityCp &&
         a.nominalPipeSizeIn == b.nominalPipeSizeIn && a.pipeIdIn == b.pipeIdIn && a.boreIn == b.boreIn &&
         a.maxDiffInWc == b.maxDiffInWc && a.densityLbFt3 == b.densityLbFt3 && a.baseDensity == b.baseDensity &&
         a.molecularWeight == b.molecularWeight && a.compressibilityZ == b.compressibilityZ;
}

// The entries of a given_units cell as a header of names and a row of values; false when it is not one.
bool givenEntries(std::string_view cell, std::vector<std::string>& names, std::vector<std::string>& values) {
  while (!cell.empty()) {
    // Without another ';' find gives npos, which min turns into the cell's size, so the last entry
    // needs no separator. For "pressure_barg=9.5; pipe_size_dn=150" the first pass yields
    // pressure_barg with 9.5, the second pipe_size_dn with 150.
    const std::size_t end = std::min(cell.find(';'), cell.size());
    const std::string_view entry = trimBlanks(cell.substr(0, end));
    cell.remove_prefix(std::min(end + 1, cell.size()));
    if (entry.empty()) continue;
    const std::size_t equals = entry.find('=');
    if (equals == std::string_view::npos) return false;
    names.emplace_back(trimBlanks(entry.substr(0, equals)));
    values.emplace_back(trimBlanks(entry.substr(equals + 1)));
  }
  return !names.empty();
}

}  // namespace

std::string givenUnitsText(const CaseRowSource& source) {
  std::string text;
  for (const Column column : kGivenColumns) {
    const LayoutColumn l = givenColumn(source.sizing, column);
    if (l.column < 0) continue;
    std::string value;
    CsvRowWriter w(value);
    caseColumns()[static_cast<std::size_t>(l.column)].write(w, source, l);
    if (value.empty()) continue;  // a result of the option, or nothing to say
    if (!text.empty()) text += "; ";
    text += layoutColumnName(l) + "=" + value;
  }
  return text;
}

FileStatus readCase(const ColumnMap& map, std::span<const std::string_view> cells, SizingCase& c,
                    DensityBasis& basis) {
  // The row's own cells alone decide acceptance; nothing in given_units can turn an accepted row
  // into a refused one.
  const FileStatus status = acceptCase(map.draftOf(cells), c);
  basis = c.densityBasis;
  if (!status.isOk()) return status;
  // A log's given_units cell: the same row read with those inputs in their given units.
  const int givenAt = givenUnitsColumn();
  const ColumnLayout& layout = map.layout();
  for (std::size_t i = 0; i < layout.size() && i < cells.size(); ++i) {
    if (layout[i].column != givenAt || trimBlanks(cells[i]).empty()) continue;
    std::vector<std::string> names;
    std::vector<std::string> values;
    ColumnMap given;
    if (!givenEntries(cells[i], names, values)) break;
    const std::vector<std::string_view> nameViews(names.begin(), names.end());
    // The entry names are parsed as a header row. A name that could only be carried along would
    // have no effect on the second reading, so one such name drops the whole cell.
    if (!ColumnMap::fromHeader(nameViews, given).isOk() || !given.carried().empty()) break;
    const std::vector<std::string_view> valueViews(values.begin(), values.end());
    CaseDraft draft = map.draftOf(cells);
    const CaseDraft& givenDraft = given.draftOf(valueViews);
    for (std::size_t f = 0; f < kCaseFieldCount; ++f) {
      // Only inputs with a given entry are replaced; the others keep the row's own cells, and the
      // combined draft is checked again as a whole.
      if (!givenDraft.inputs[f].text.empty()) draft.inputs[f] = givenDraft.inputs[f];
    }
    SizingCase again;
    // Example: if pressure_psig was edited by hand and pressure_barg=9.5 left beside it, the two
    // readings store different pressures, and the first case, from the edited cell, stands.
    if (acceptCase(draft, again).isOk() && sameStoredInputs(again, c) && again.densityBasis == c.densityBasis) {
      c = std::move(again);
    }
    break;
  }
  return status;
}

FileStatus readLogCase(const ColumnMap& map, std::span<const std::string_view> cells, SizingCase& c,
                       DensityBasis& basis) {
  const bool saysBasis = !trimBlanks(map.cell(cells, Column::kDensityBasis)).empty();
  if (saysBasis || equalsIgnoringCase(trimBlanks(map.cell(cells, Column::kFluid)), "LIQUID")) {
    return readCase(map, cells, c, basis);
  }
  CaseDraft draft = map.draftOf(cells);
  const auto readBy = [&](DensityBasis b, SizingCase& k) {
    draft[CaseField::kDensityBasis].text = densityBasisText(b);
    return acceptCase(draft, k);
  };
  // Whether the case read by a basis writes the row's own density cells again.
  const auto writesTheRowsDensity = [&](const SizingCase& k, DensityBasis b) {
    std::string again;
    // The trial case is written in the row's own layout and split again, so both sides are
    // compared as cell text at the same position.
    appendCaseRow(again, map.layout(), CaseRowSource{k, b, {}, {}});
    std::vector<std::string> written;
    if (!logLineCells(again, map.layout(), written)) return false;
    for (const Column column : {Column::kDensity, Column::kMolecularWeight, Column::kCompressibility,
                                Column::kBaseDensity, Column::kMixtureBasis, Column::kMixture}) {
      const int at = map.positionOf(column);
      if (at < 0) continue;
      const auto i = static_cast<std::size_t>(at);
      const std::string_view given = trimBlanks(cells[i]);
      if (given == written[i]) continue;
      // The same value written otherwise (by hand, say): the same number, as a float.
      double a = 0;
      double w = 0;
      // Example: "0.50" and "0.5" differ as text but are one float, so they agree. When either
      // cell is not a number, the difference in text settles it. The row's cell is read with the
      // file's decimal mark, the rewritten one with the default.
      if (readNumberCell(given, a, map.decimalMark()) != NumberCell::kNumber ||
          readNumberCell(written[i], w) != NumberCell::kNumber || static_cast<float>(a) != static_cast<float>(w)) {
        return false;
      }
    }
    return true;
  };
  for (const DensityBasis b : {DensityBasis::kMixture, DensityBasis::kMwZ, DensityBasis::kBaseZ, DensityBasis::kSteam}) {
    SizingCase k;
    if (!readBy(b, k).isOk() || !writesTheRowsDensity(k, b)) continue;
    c = std::move(k);
    basis = b;
    return FileStatus::ok();
  }
  // No computed basis fits, so the row is read as a typed density straight into c. The caller sees
  // this reading's refusal; those of the trials are dropped.
  const FileStatus status = readBy(DensityBasis::kTyped, c);
  basis = c.densityBasis;
  return status;
}

DensityBasis densityBasisOf(const SizingCase& c) {
  // A property standard's basis stands while the case still holds its values.
  if (standardInUse(c)) return c.densityBasis;
  const auto gasLawGives = [&](const SizingCase& k) {
    return k.compressibilityZ > 0.0f &&
           flowingDensityLbFt3(k, DensityBasis::kMwZ, k.molecularWeight, k.compressibilityZ) == k.densityLbFt3;
  };
  if (isGasOrVapor(c) && !c.mixture.mixtureBasis.empty() && mixtureIsComplete(c.mixture)) {
    // Worked on a copy, since the mixture functions write into the case they are given. The basis
    // counts only if the derived values and the converted percentages all come back unchanged.
    SizingCase again = c;
    convertMixture(again);
    const MixtureResult mixed = mixtureProperties(again);
    if (mixed.status == MixtureStatus::kComputed && again.molecularWeight == c.molecularWeight &&
        again.baseDensity == c.baseDensity && again.compressibilityZ == c.compressibilityZ &&
        again.densityLbFt3 == c.densityLbFt3 && again.mixture.mixPercent == c.mixture.mixPercent) {
      return DensityBasis::kMixture;
    }
  }
  if (isGasOrVapor(c) && gasLawGives(c)) {
    const Answer<MolecularWeightValues> fromWeight = acceptMolecularWeight(c.molecularWeight);
    // The density fits weight and Z whichever of weight and base density was entered, so the
    // stored pair decides: base density from weight is tried first, weight from base density only
    // when that does not match.
    if (fromWeight.isOk() && fromWeight.value().baseDensity == c.baseDensity) return DensityBasis::kMwZ;
    const Answer<MolecularWeightValues> fromBase = acceptBaseDensity(c.baseDensity);
    if (fromBase.isOk() && fromBase.value().molecularWeight == c.molecularWeight) return DensityBasis::kBaseZ;
  }
  if (isSteam(c) && c.molecularWeight == 0.0f && c.compressibilityZ == 0.0f &&
      flowingDensityLbFt3(c, DensityBasis::kSteam, 0, 0) == c.densityLbFt3) {
    return DensityBasis::kSteam;
  }
  return DensityBasis::kTyped;
}

bool sameTag(std::string_view a, std::string_view b) { return equalsIgnoringCase(trimBlanks(a), trimBlanks(b)); }

bool logLineCells(std::string_view line, const ColumnLayout& layout, std::vector<std::string>& cells) {
  std::istringstream in{std::string(line)};
  CsvReader csv(in);
  // Both settings go before next(): the first keeps an open quote from running past its line, the
  // second lets a line without its line end count as whole.
  csv.readRowsAsSingleLines();
  csv.acceptLastRowWithoutLineEnd();
  if (csv.next() != CsvRead::kRecord || csv.cells().size() != layout.size()) return false;
  cells.assign(csv.cells().begin(), csv.cells().end());
  return true;
}

bool sameCalculation(std::string_view loggedLine, std::string_view newRow, const ColumnLayout& layout) {
  std::vector<std::string> logged;
  std::vector<std::string> fresh;
  if (!logLineCells(loggedLine, layout, logged) || !logLineCells(newRow, layout, fresh)) return false;
  // logLineCells has made both lists the layout's size, so one index serves all three. Cells are
  // compared as text: "0.50" and "0.5" are different here, unlike in readLogCase.
  for (std::size_t i = 0; i < layout.size(); ++i) {
    if (layout[i].column == static_cast<int>(Column::kCalculatedAt)) continue;
    if (logged[i] != fresh[i]) return false;
  }
  return true;
}

}  // namespace orifice
