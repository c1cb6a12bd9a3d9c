// One row of the case file as a case: its inputs read and checked as the
// dialogs check them, and the density its basis computes.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "case/sizing_case.h"
#include "casefile/case_columns.h"
#include "text/file_status.h"

namespace orifice {

// Reads the inputs of a row into c (a fresh case), exactly as the dialogs would
// store them were they typed: results of the option are 0, the derived values
// of the density basis computed (a mixture converted and evaluated), the steam
// saturation temperature set for steam. The cells are checked in the order of
// the dialogs and the first refusal is returned, naming its column
// ("pipe_id_in: VALUE DOES NOT AGREE WITH  6  INCH PIPE"); the line is left to
// the caller. basis is the row's density basis. A given_units cell (a log's)
// restores the units the inputs were given in, where they give the same
// stored values as the row's own cells; otherwise it is passed over.
// REQUIRES: cells has the map's size.
FileStatus readCase(const ColumnMap& map, std::span<const std::string_view> cells, SizingCase& c,
                    DensityBasis& basis);

// A row of a case log read as readCase reads it, but for a row that does not
// say its density basis (a log without the density_basis column, or its cell
// empty for a gas, vapor or steam): its basis is then derived from its stored
// values, trying the computed bases (mixture, mw_z, base_z, steam) before a
// typed density; the first whose reading writes the row's own density cells
// again is taken. A row that says its basis is read by that basis, never
// another.
FileStatus readLogCase(const ColumnMap& map, std::span<const std::string_view> cells, SizingCase& c,
                       DensityBasis& basis);

// The basis whose computation gives the density data of the case as stored,
// judged from those values alone: the mixture when its composition gives
// them, else the molecular weight or base density with Z, the steam
// correlation, or a typed density. A row records the case's own basis
// (SizingCase::densityBasis) instead, as values may stand for two bases (a
// base density whose molecular weight gives it back is also MW and Z); no
// reader uses this guess any more, the tests keep it to show why.
DensityBasis densityBasisOf(const SizingCase& c);

// The given_units cell of a case: each numeric input that was given in a
// unit other than its log column's (and still stands for the stored value),
// as a file column of that unit would hold it, "; "-separated:
// "pressure_barg=9.5; temperature_c=20; pipe_size_dn=150". Empty when every
// input was given in the seed's units. The log writes it so that a case typed
// or read in other units opens in them again (see docs/case-file.md).
std::string givenUnitsText(const CaseRowSource& source);

// Tags are the same ignoring case (ASCII) and surrounding blanks.
bool sameTag(std::string_view a, std::string_view b);

// The cells of one line of a case log (its line end included or not), as
// the log's reader reads a row; false when the line is not one whole record
// of layout's size.
bool logLineCells(std::string_view line, const ColumnLayout& layout, std::vector<std::string>& cells);

// Whether two rows of a log in layout, each one line as appended, are the
// same calculation: every cell the same (inputs, status, warnings, results)
// but calculated_at. Either row not whole: false.
// Example: the rows of one case calculated at 09:41:05 and again at 09:45:00.
bool sameCalculation(std::string_view loggedLine, std::string_view newRow, const ColumnLayout& layout);

}  // namespace orifice
