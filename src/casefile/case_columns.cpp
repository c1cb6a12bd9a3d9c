#include "casefile/case_columns.h"

#include <algorithm>

#include "casefile/mixture_cell.h"
#include "text/ascii.h"

namespace orifice {
namespace {

using W = CsvRowWriter;
using S = CaseRowSource;

bool standardVolumeGas(const SizingCase& c) { return startsWith(c.flowUnits, 'S') && isGasOrVapor(c); }

// A result of the option written into an input column: only after a calculation.
void optionResult(W& w, const S& s, float value) {
  if (s.calculated()) {
    w.number(value);
  } else {
    w.empty();
  }
}

void result(W& w, const S& s, float value) { optionResult(w, s, value); }

bool basisTakesMolecularWeight(const S& s) {
  switch (s.basis) {
    case DensityBasis::kTyped: return standardVolumeGas(s.sizing);
    case DensityBasis::kMwZ:
    case DensityBasis::kBaseZ:
    case DensityBasis::kMixture: return true;
    case DensityBasis::kSteam: return false;
  }
  return false;
}

bool basisHasZ(const S& s) {
  return s.basis == DensityBasis::kMwZ || s.basis == DensityBasis::kBaseZ || s.basis == DensityBasis::kMixture;
}

void numberIf(W& w, bool wanted, float value) {
  if (wanted) {
    w.number(value);
  } else {
    w.empty();
  }
}

void isoValue(W& w, const S& s, double IsoValues::*field) {
  if (s.calculated() && s.iso && s.iso->values) return w.real((*s.iso->values).*field);
  w.empty();
}

// The columns of the case file, in the order written. PERSISTED: the names are
// the header of every case file and log; never rename one. To add a column: add a
// row here (an input also needs its Column, its reading in case_row.cpp and
// its line in docs/case-file.md; a result only its row and its line there).
constexpr CaseColumn kCaseColumns[] = {
    {"calculated_at", ColumnRole::kStamp, [](W& w, const S& s) { w.text(s.calculatedAt); }},
    // Inputs, in the order of Column.
    {"tag", ColumnRole::kInput, [](W& w, const S& s) { w.text(s.sizing.tagNumber); }},
    {"fluid_name", ColumnRole::kInput, [](W& w, const S& s) { w.text(s.sizing.fluidName); }},
    {"option", ColumnRole::kInput, [](W& w, const S& s) { w.whole(s.sizing.option); }},
    {"method", ColumnRole::kInput, [](W& w, const S& s) { w.whole(s.sizing.method); }},
    {"fluid", ColumnRole::kInput, [](W& w, const S& s) { w.text(s.sizing.fluidType); }},
    {"pressure_psig", ColumnRole::kInput, [](W& w, const S& s) { w.number(s.sizing.pressurePsig); }},
    {"temperature_f", ColumnRole::kInput, [](W& w, const S& s) { w.number(s.sizing.temperatureF); }},
    {"viscosity_cp", ColumnRole::kInput, [](W& w, const S& s) { w.number(s.sizing.viscosityCp); }},
    {"heat_ratio", ColumnRole::kInput,
     [](W& w, const S& s) { numberIf(w, !isLiquid(s.sizing), s.sizing.heatRatio); }},
    {"flow_units", ColumnRole::kInput, [](W& w, const S& s) { w.text(s.sizing.flowUnits); }},
    {"max_flow", ColumnRole::kInput,
     [](W& w, const S& s) {
       if (s.sizing.option == CalcOption::kMaxFlow) return optionResult(w, s, s.sizing.maxFlow);
       w.number(s.sizing.maxFlow);
     }},
    {"normal_flow", ColumnRole::kInput,
     [](W& w, const S& s) {
       if (s.sizing.option == CalcOption::kMaxFlow) return optionResult(w, s, s.sizing.normalFlow);
       w.number(s.sizing.normalFlow);
     }},
    {"pipe_size_in", ColumnRole::kInput, [](W& w, const S& s) { w.number(s.sizing.nominalPipeSizeIn); }},
    {"pipe_schedule", ColumnRole::kInput, [](W& w, const S& s) { w.number(s.sizing.pipeSchedule); }},
    {"pipe_id_in", ColumnRole::kInput, [](W& w, const S& s) { w.number(s.sizing.pipeIdIn); }},
    {"bore_in", ColumnRole::kInput,
     [](W& w, const S& s) {
       if (s.sizing.option == CalcOption::kBoreSize) return optionResult(w, s, s.sizing.boreIn);
       w.number(s.sizing.boreIn);
     }},
    {"plate_material", ColumnRole::kInput, [](W& w, const S& s) { w.text(s.sizing.plateMaterial); }},
    {"taps", ColumnRole::kInput, [](W& w, const S& s) { w.text(s.sizing.tapLocation); }},
    {"max_diff_inwc", ColumnRole::kInput,
     [](W& w, const S& s) {
       if (s.sizing.option == CalcOption::kDiffPressure) return optionResult(w, s, s.sizing.maxDiffInWc);
       w.number(s.sizing.maxDiffInWc);
     }},
    {"density_basis", ColumnRole::kInput, [](W& w, const S& s) { w.text(densityBasisText(s.basis)); }},
    {"density_lbft3", ColumnRole::kInput, [](W& w, const S& s) { w.number(s.sizing.densityLbFt3); }},
    {"molecular_weight", ColumnRole::kInput,
     [](W& w, const S& s) { numberIf(w, basisTakesMolecularWeight(s), s.sizing.molecularWeight); }},
    {"compressibility_z", ColumnRole::kInput,
     [](W& w, const S& s) { numberIf(w, basisHasZ(s), s.sizing.compressibilityZ); }},
    {"base_density_lbft3", ColumnRole::kInput,
     [](W& w, const S& s) { numberIf(w, basisTakesMolecularWeight(s), s.sizing.baseDensity); }},
    {"mixture_basis", ColumnRole::kInput,
     [](W& w, const S& s) {
       if (s.basis == DensityBasis::kMixture) return w.text(s.sizing.mixture.mixtureBasis);
       w.empty();
     }},
    {"mixture", ColumnRole::kInput,
     [](W& w, const S& s) {
       if (s.basis == DensityBasis::kMixture) return w.text(mixtureCellText(s.sizing.mixture));
       w.empty();
     }},
    // Results: one row each, written after the inputs.
    {"status", ColumnRole::kResult, [](W& w, const S& s) { w.text(s.status); }},
    {"reynolds_rd", ColumnRole::kResult, [](W& w, const S& s) { result(w, s, s.sizing.reynoldsRd); }},
    {"reynolds_corr_fc", ColumnRole::kResult,
     [](W& w, const S& s) {
       if (s.sizing.method == CalcMethod::kSpink) return result(w, s, s.sizing.reynoldsCorrFc);
       w.empty();
     }},
    {"discharge_coeff_c", ColumnRole::kResult,
     [](W& w, const S& s) {
       if (s.sizing.method == CalcMethod::kMiller) return result(w, s, s.sizing.dischargeCoeffC);
       w.empty();
     }},
    {"thermal_fa", ColumnRole::kResult, [](W& w, const S& s) { result(w, s, s.sizing.thermalFa); }},
    {"expansion_y1", ColumnRole::kResult, [](W& w, const S& s) { result(w, s, s.sizing.expansionY1); }},
    {"sizing_index", ColumnRole::kResult, [](W& w, const S& s) { result(w, s, s.sizing.sizingIndex); }},
    {"mass_flow_lbhr", ColumnRole::kResult, [](W& w, const S& s) { result(w, s, s.sizing.massFlowLbHr); }},
    {"beta", ColumnRole::kResult, [](W& w, const S& s) { result(w, s, s.sizing.beta); }},
    {"normal_diff_inwc", ColumnRole::kResult, [](W& w, const S& s) { result(w, s, s.sizing.normalDiffInWc); }},
    // The ISO 5167-2 cross-check: its status after every calculation, its
    // values when it has an answer (ok, or outside the standard's limits).
    {"iso_status", ColumnRole::kResult,
     [](W& w, const S& s) {
       if (s.calculated() && s.iso) return w.text(s.iso->isoStatus);
       w.empty();
     }},
    {"iso_c", ColumnRole::kResult, [](W& w, const S& s) { isoValue(w, s, &IsoValues::dischargeC); }},
    {"iso_epsilon", ColumnRole::kResult, [](W& w, const S& s) { isoValue(w, s, &IsoValues::epsilon); }},
    {"iso_result", ColumnRole::kResult, [](W& w, const S& s) { isoValue(w, s, &IsoValues::result); }},
    {"iso_deviation_pct", ColumnRole::kResult, [](W& w, const S& s) { isoValue(w, s, &IsoValues::flowDeviationPct); }},
    {"iso_uncertainty_pct", ColumnRole::kResult,
     [](W& w, const S& s) { isoValue(w, s, &IsoValues::uncertaintyPct); }},
};

constexpr bool tableKeepsItsOrder() {
  const std::pair<Column, std::string_view> named[] = {
      {Column::kCalculatedAt, "calculated_at"}, {Column::kTag, "tag"}, {Column::kFluid, "fluid"},
      {Column::kPressure, "pressure_psig"},     {Column::kBore, "bore_in"}, {Column::kMixture, "mixture"},
      {Column::kStatus, "status"},
  };
  for (const auto& [column, name] : named) {
    if (kCaseColumns[static_cast<std::size_t>(column)].name != name) return false;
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

// Edits (insertions, deletions, substitutions) between two names, ignoring case.
std::size_t editDistance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      const bool same = asciiLower(a[i - 1]) == asciiLower(b[j - 1]);
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

std::string_view nearestName(std::string_view name) {
  std::string_view best = kCaseColumns[0].name;
  std::size_t bestDistance = editDistance(name, best);
  for (const CaseColumn& column : kCaseColumns) {
    const std::size_t d = editDistance(name, column.name);
    if (d < bestDistance) {
      best = column.name;
      bestDistance = d;
    }
  }
  return best;
}

ColumnLayout columnsFrom(std::size_t first) {
  ColumnLayout layout;
  for (std::size_t n = first; n < std::size(kCaseColumns); ++n) layout.push_back(static_cast<int>(n));
  return layout;
}

}  // namespace

std::span<const CaseColumn> caseColumns() { return kCaseColumns; }

int columnNamed(std::string_view name) {
  name = trimmed(name);
  const auto found = std::find_if(std::begin(kCaseColumns), std::end(kCaseColumns),
                                  [&](const CaseColumn& column) { return equalsIgnoringCase(column.name, name); });
  return found == std::end(kCaseColumns) ? -1 : static_cast<int>(found - std::begin(kCaseColumns));
}

ColumnLayout caseFileLayout() { return columnsFrom(1); }
ColumnLayout caseLogLayout() { return columnsFrom(0); }

void appendHeader(std::string& out, const ColumnLayout& layout) {
  CsvRowWriter w(out);
  for (int column : layout) {
    if (column >= 0) {
      w.text(kCaseColumns[static_cast<std::size_t>(column)].name);
    } else {
      w.empty();
    }
  }
  w.endRow();
}

void appendCaseRow(std::string& out, const ColumnLayout& layout, const CaseRowSource& source) {
  CsvRowWriter w(out);
  for (int column : layout) {
    if (column >= 0) {
      kCaseColumns[static_cast<std::size_t>(column)].write(w, source);
    } else {
      w.empty();
    }
  }
  w.endRow();
}

FileStatus ColumnMap::fromHeader(std::span<const std::string_view> names, ColumnMap& map) {
  ColumnMap built;
  std::vector<bool> seen(std::size(kCaseColumns), false);
  for (std::size_t position = 0; position < names.size(); ++position) {
    std::string_view given = names[position];
    // A spreadsheet's "CSV UTF-8" starts the file with a byte order mark.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (position == 0 && given.starts_with(kByteOrderMark)) given.remove_prefix(kByteOrderMark.size());
    const std::string_view name = trimmed(given);
    const int column = columnNamed(name);
    if (column < 0) {
      if (name.empty()) {
        return FileStatus::error(FileCode::kUnknownColumn, {},
                                 "COLUMN " + std::to_string(position + 1) + " HAS NO NAME");
      }
      return FileStatus::error(FileCode::kUnknownColumn, name,
                               "UNKNOWN COLUMN, DID YOU MEAN " + std::string(nearestName(name)) + "?");
    }
    const auto index = static_cast<std::size_t>(column);
    if (seen[index]) return FileStatus::error(FileCode::kDuplicateColumn, kCaseColumns[index].name, "COLUMN GIVEN TWICE");
    seen[index] = true;
    built.layout_.push_back(static_cast<int>(index));
    if (index < built.positions_.size()) built.positions_[index] = static_cast<int>(position);
  }
  map = std::move(built);
  return FileStatus::ok();
}

int ColumnMap::columnAt(std::size_t position) const {
  return position < layout_.size() ? layout_[position] : -1;
}

std::string_view ColumnMap::cell(std::span<const std::string_view> cells, Column column) const {
  const int position = positionOf(column);
  if (position < 0 || static_cast<std::size_t>(position) >= cells.size()) return {};
  return cells[static_cast<std::size_t>(position)];
}

}  // namespace orifice
