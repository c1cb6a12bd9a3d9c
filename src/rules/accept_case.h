// Whole-case acceptance: a case as given (a text per input, a unit per
// number) checked in the order of the dialogs, with their dependencies and
// messages, into the case record the calculations take. A case file row, a
// batch run and any other front end that takes a whole case at once go
// through acceptCase; the screens check input by input through the same rules
// (rules/acceptance.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "case/case_field.h"
#include "case/sizing_case.h"
#include "text/file_status.h"
#include "units/units.h"

namespace orifice {

// The names an input has when the draft gives none: the columns of a case
// file in the seed's units, in the order of CaseField (casefile's column
// table checks that its input columns are these).
inline constexpr std::array<std::string_view, kCaseFieldCount> kCaseFieldNames{
    "tag", "fluid_name", "option", "method", "fluid", "pressure_psig", "temperature_f", "viscosity_cp",
    "heat_ratio", "flow_units", "max_flow", "normal_flow", "pipe_size_in", "pipe_schedule", "pipe_id_in",
    "bore_in", "plate_material", "taps", "max_diff_inwc", "density_basis", "density_lbft3",
    "molecular_weight", "compressibility_z", "base_density_lbft3", "mixture_basis", "mixture",
    "pipe_material", "upstream_fitting", "u_pipe_id_pct", "u_bore_pct", "u_diff_pct", "u_density_pct",
    "line_number", "pid", "notes", "flange_rating", "flange_facing", "flange_material", "plate_type",
    "plate_thickness_in", "drain_hole_in", "design_pressure_psig", "design_temperature_f", "dp_range_inwc",
    "revision", "revision_note", "prepared_by", "checked_by", "approved_by",
};

// One input as given.
struct DraftInput {
  std::string_view text;     // the cell or the answer; empty: not given
  Unit unit = Unit::kNone;   // the unit of a number; kNone: the seed's unit of the field
  bool dn = false;           // the pipe size given as a DN
  std::string_view name;     // how a refusal names the input (a column name)
};

struct CaseDraft {
  std::array<DraftInput, kCaseFieldCount> inputs{};
  // The decimal mark of the number texts (and the mixture's percentages):
  // '.', or ',' for a semicolon list.
  char decimalMark = '.';
  DraftInput& operator[](CaseField field) { return inputs[static_cast<std::size_t>(field)]; }
  const DraftInput& operator[](CaseField field) const { return inputs[static_cast<std::size_t>(field)]; }
};

// Reads the draft into c (a fresh case) exactly as the dialogs would store the
// inputs were they typed: numbers converted from their units in double
// precision and stored in single precision through the dialogs' rules, the
// results of the option 0, the derived values of the density basis computed
// (a mixture converted and evaluated), the steam saturation temperature set
// for steam, the given values kept beside the fields. The first refusal in
// dialog order is returned, naming the input by its draft name
// ("pipe_id_in: VALUE DOES NOT AGREE WITH  6  INCH PIPE"). A refusal that
// repeats a text repeats it through echoText. Text inputs (tag, fluid name)
// must be UTF-8 without control characters; a byte that is not UTF-8 is
// named by its place in the text, from 1: "tag: NOT UTF-8 AT BYTE 4".
FileStatus acceptCase(const CaseDraft& draft, SizingCase& c);

}  // namespace orifice
