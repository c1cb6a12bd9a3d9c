// The columns of the case file: their names, what each holds, and how a case is
// written into them; the map from a file's header to the columns.
//
// One table (kCaseColumns in case_columns.cpp) lists every column in the order
// the program writes them: the log's time stamp, the inputs, then the results.
// A result column is one row of that table: its name and how its cell is
// written from the case. Values computed once per row for several columns (an
// ISO cross-check, say) belong in CaseRowSource.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calc/iso5167.h"
#include "case/sizing_case.h"
#include "casefile/csv.h"
#include "casefile/file_status.h"

namespace orifice {

// The bases of the density dialog. Persisted as kDensityBasisTexts.
enum class DensityBasis : std::uint8_t { kTyped, kMwZ, kBaseZ, kSteam, kMixture };
inline constexpr std::array<std::string_view, 5> kDensityBasisTexts{"typed", "mw_z", "base_z", "steam", "mixture"};
constexpr std::string_view densityBasisText(DensityBasis basis) {
  return kDensityBasisTexts[static_cast<std::size_t>(basis)];
}

// The columns a reader looks for, by their place in the table. The result
// columns after kStatus are only written, so they need no name here.
enum class Column : std::uint8_t {
  kCalculatedAt,
  kTag, kFluidName, kOption, kMethod, kFluid, kPressure, kTemperature, kViscosity, kHeatRatio,
  kFlowUnits, kMaxFlow, kNormalFlow, kPipeSize, kPipeSchedule, kPipeId, kBore, kPlateMaterial,
  kTaps, kMaxDiff, kDensityBasis, kDensity, kMolecularWeight, kCompressibility, kBaseDensity,
  kMixtureBasis, kMixture,
  kStatus,  // the first result column
};

enum class ColumnRole : std::uint8_t {
  kStamp,   // calculated_at, the log's own
  kInput,   // read back
  kResult,  // written after a calculation, ignored on reading
};

// What a row is written from.
struct CaseRowSource {
  const SizingCase& sizing;
  DensityBasis basis = DensityBasis::kTyped;
  // "ok" after a completed calculation, the message that stopped it, or empty
  // for a case that was not calculated. Results are written only with "ok".
  std::string_view status;
  std::string_view calculatedAt;  // "2026-12-24T09:41:05"; the log only
  // The ISO 5167-2 cross-check of a calculated case; its columns are empty without it.
  const Iso5167Check* iso = nullptr;
  bool calculated() const { return status == "ok"; }
};

struct CaseColumn {
  std::string_view name;
  ColumnRole role;
  void (*write)(CsvRowWriter&, const CaseRowSource&);
};

// Every column, in the order written; caseColumns()[n] is Column n for n <= kStatus.
std::span<const CaseColumn> caseColumns();
inline std::string_view columnName(Column column) { return caseColumns()[static_cast<std::size_t>(column)].name; }
// The place in caseColumns() of the column of that name (ignoring case and
// surrounding blanks), or -1.
int columnNamed(std::string_view name);

// The columns of a file, by position; -1 stands for a column this program does
// not know (its cells are written empty).
using ColumnLayout = std::vector<int>;
// Inputs then results: a case file, a batch run's output.
ColumnLayout caseFileLayout();
// calculated_at, the inputs, the results: the case log.
ColumnLayout caseLogLayout();

void appendHeader(std::string& out, const ColumnLayout& layout);
// One row ending in CR LF, in one string the caller writes as a whole.
void appendCaseRow(std::string& out, const ColumnLayout& layout, const CaseRowSource& source);

// The columns of a file's header.
class ColumnMap {
 public:
  ColumnMap() { positions_.fill(-1); }
  // From the header's cells. Names are matched ignoring case and surrounding
  // blanks. An unknown name is refused with the nearest known name as a hint
  // ("pressure_psi: UNKNOWN COLUMN, DID YOU MEAN pressure_psig?"), a name given
  // twice too; map is set only when the header is accepted.
  static FileStatus fromHeader(std::span<const std::string_view> names, ColumnMap& map);

  std::size_t size() const { return layout_.size(); }
  const ColumnLayout& layout() const { return layout_; }
  // The column at a position of the row, or -1 past the header.
  int columnAt(std::size_t position) const;
  // Where the column stands in a row, or -1 when the file does not have it.
  int positionOf(Column column) const { return positions_[static_cast<std::size_t>(column)]; }
  // The cell of a column in a row; empty when the file has no such column.
  std::string_view cell(std::span<const std::string_view> cells, Column column) const;

 private:
  ColumnLayout layout_;
  std::array<int, static_cast<std::size_t>(Column::kStatus) + 1> positions_{};
};

}  // namespace orifice
