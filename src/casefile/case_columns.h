// The columns of the case file: their names, what each holds, and how a case is
// written into them; the map from a file's header to the columns.
//
// One table (kCaseColumns in case_columns.cpp) lists every column in the order
// the program writes them: the log's time stamp, the inputs, then the results.
// A result column is one row of that table: its name and how its cell is
// written from the case. Values computed once per row for several columns (an
// ISO 5167-2 answer, say) belong in CaseRowSource.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calc/compute_case.h"
#include "calc/iso5167.h"
#include "case/sizing_case.h"
#include "casefile/csv.h"
#include "rules/accept_case.h"
#include "text/file_status.h"
#include "units/units.h"

namespace orifice {

// The columns a reader looks for, by their place in the table: the log's
// stamp, then one per input in the order of CaseField, then the results. The
// result columns after kStatus are only written, so they need no name here.
enum class Column : std::uint8_t {
  kCalculatedAt,
  kTag, kFluidName, kOption, kMethod, kFluid, kPressure, kTemperature, kViscosity, kHeatRatio,
  kFlowUnits, kMaxFlow, kNormalFlow, kPipeSize, kPipeSchedule, kPipeId, kBore, kPlateMaterial,
  kTaps, kMaxDiff, kDensityBasis, kDensity, kMolecularWeight, kCompressibility, kBaseDensity,
  kMixtureBasis, kMixture,
  kPipeMaterial, kUpstreamFitting, kUPipeIdPct, kUBorePct, kUDiffPct, kUDensityPct,
  kLineNumber, kPid, kNotes, kFlangeRating, kFlangeFacing, kFlangeMaterial, kPlateType, kPlateThickness,
  kDrainHole, kDesignPressure, kDesignTemperature, kDpRange, kRevision, kRevisionNote, kPreparedBy,
  kCheckedBy, kApprovedBy,
  kStatus,  // the first result column
};
constexpr Column columnOf(CaseField field) { return static_cast<Column>(static_cast<std::size_t>(field) + 1); }
static_assert(columnOf(CaseField::kCount) == Column::kStatus, "one input column per case field, in its order");

enum class ColumnRole : std::uint8_t {
  kStamp,   // calculated_at, the log's own
  kInput,   // read back
  kResult,  // written after a calculation, ignored on reading
};

// The units a column may be written in: its name ends in the unit's suffix
// (pressure_psig, pressure_barg). kNone: a column of one name.
enum class UnitFamily : std::uint8_t {
  kNone, kPressure, kTemperature, kViscosity, kPipeSize, kDiameter, kDifferential, kDensity, kMassFlow,
};

// What a row is written from.
struct CaseRowSource {
  const SizingCase& sizing;
  DensityBasis basis = DensityBasis::kTyped;
  // "ok" after a completed calculation, the message that stopped it, or empty
  // for a case that was not calculated. Results are written only with "ok"
  // (or a warned status of the ISO 5167-2 method).
  std::string_view status;
  std::string_view calculatedAt;  // "2026-12-24T09:41:05"; the log only
  // The row's warnings, "; "-separated, each naming its column; empty for none.
  std::string_view warnings = {};
  // The cells of the row read, for the columns carried through unread.
  std::span<const std::string_view> carriedCells = {};
  // The whole result, when the row was computed through the pipeline: the
  // ISO 5167-2 answer (the method's own, or a seed method's cross-check) and
  // the data sheet's quantities come from it; the iso_* columns are empty without it.
  const CaseResult* result = nullptr;
  bool calculated() const { return status == "ok" || (result && result->hasResults()); }
  // The ISO 5167-2 answer of a calculated row, or null.
  const IsoAnswer* isoAnswer() const {
    return calculated() && result && result->iso.answer ? &*result->iso.answer : nullptr;
  }
};

// One column of a file: which column of the table (-1 for one this program
// does not know, carried through), the unit it is written in, and for a
// carried column its name and its place in the row read.
struct LayoutColumn {
  int column = -1;
  Unit unit = Unit::kNone;  // kNone: the column's seed unit (or it has none)
  bool dn = false;          // pipe_size_dn
  int carriedFrom = -1;     // a carried column: its position in the row read
  std::string name;         // a carried column: its name as the header gives it
  bool operator==(const LayoutColumn&) const = default;
};
using ColumnLayout = std::vector<LayoutColumn>;

struct CaseColumn {
  std::string_view name;  // in the seed's units; a unit family's other names change the suffix
  ColumnRole role;
  UnitFamily family;
  bool onlyWhenNamed;     // written to a file only when its header names it (inputs only files give)
  void (*write)(CsvRowWriter&, const CaseRowSource&, const LayoutColumn&);
};

// Every column, in the order written; caseColumns()[n] is Column n for n <= kStatus.
std::span<const CaseColumn> caseColumns();
inline std::string_view columnName(Column column) { return caseColumns()[static_cast<std::size_t>(column)].name; }
// The column of that name (ignoring case and surrounding blanks) with the
// unit its suffix names, or column -1.
LayoutColumn columnNamed(std::string_view name);
// Every name a header may give a column: the seed names and each unit
// family's other names ("pressure_barg"), kept for the life of the program.
std::span<const std::string_view> allColumnNames();
// The name of a layout column as a header writes it: "pressure_barg".
std::string layoutColumnName(const LayoutColumn& column);

// Inputs then results, in the seed's units: a case file.
ColumnLayout caseFileLayout();
// calculated_at, the inputs, the results: the case log.
ColumnLayout caseLogLayout();

// A row's warnings as its warnings cell holds them, "; "-separated, each
// naming its input as the layout's column does: "pipe_id_mm: 154.05 IS NOT SCHEDULE 80 (146.33)".
void appendWarningsText(std::string& out, const std::vector<CaseWarning>& warnings, const ColumnLayout& layout);

void appendHeader(std::string& out, const ColumnLayout& layout, CsvDialect dialect = kCommaDialect);
// One row ending in CR LF, in one string the caller writes as a whole.
// texts: the caller's kept number texts (see NumberTexts), or null.
void appendCaseRow(std::string& out, const ColumnLayout& layout, const CaseRowSource& source,
                   CsvDialect dialect = kCommaDialect, NumberTexts* texts = nullptr);

// A column the reader does not know: where it stands, its name, and the known
// name it is one or two edits from, if any.
struct CarriedColumn {
  std::size_t position;
  std::string name;
  std::string_view nearest;  // empty: no known name is that close
};

// The columns of a file's header.
class ColumnMap {
 public:
  ColumnMap() {
    positions_.fill(-1);
    buildDraft();
  }
  // From the header's cells. Names are matched ignoring case and surrounding
  // blanks; a unit family's column by any of its suffixes. A name this
  // program does not know is carried through; a column given twice, or two
  // columns of one quantity, are refused naming both; map is set only when
  // the header is accepted.
  static FileStatus fromHeader(std::span<const std::string_view> names, ColumnMap& map);

  std::size_t size() const { return layout_.size(); }
  // The header's columns in their places.
  const ColumnLayout& layout() const { return layout_; }
  // Where the column stands in a row, or -1 when the file does not have it.
  int positionOf(Column column) const { return positions_[static_cast<std::size_t>(column)]; }
  // The header's column (its unit), or nullptr when the file does not have it.
  const LayoutColumn* find(Column column) const;
  // The cell of a column in a row; empty when the file has no such column.
  std::string_view cell(std::span<const std::string_view> cells, Column column) const;
  const std::vector<CarriedColumn>& carried() const { return carried_; }
  // The whole case of a row, for acceptCase: a draft this map keeps and
  // fills again for every row (valid until the next call).
  const CaseDraft& draftOf(std::span<const std::string_view> cells) const;
  // The decimal mark of the file's number cells: '.', or ',' in a semicolon list.
  void setDecimalMark(char mark) { decimalMark_ = mark; }
  char decimalMark() const { return decimalMark_; }
  // The columns a run's output has: the header's columns in their units, the
  // columns it lacks in the list's system of units (SI when its pressure is
  // in SI units), the results, and each carried column after the known column
  // it follows in the header.
  ColumnLayout outputLayout() const;

 private:
  ColumnLayout layout_;
  std::array<int, static_cast<std::size_t>(Column::kStatus) + 1> positions_{};
  std::vector<CarriedColumn> carried_;
  std::array<std::string_view, kCaseFieldCount> fieldNames_{};  // a unit column's name as the header gives it
  CaseDraft draft_;  // every row's draft before its cells: names, units
  mutable CaseDraft rowDraft_;  // the last row's draft: draft_ with the row's cells
  void buildDraft();
  char decimalMark_ = '.';
};

}  // namespace orifice
