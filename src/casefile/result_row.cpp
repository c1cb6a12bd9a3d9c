/*
 * Gathers a computed case and the caller's extras into one CaseRowSource, from which appendCaseRow
 * adds the row to out in the given layout and dialect.
 */
#include "casefile/result_row.h"

namespace orifice {

void appendResultRow(std::string& out, const ColumnLayout& layout, const CaseResult& computed,
                     const ResultRowExtras& extras, CsvDialect dialect) {
  std::string warnings;
  appendWarningsText(warnings, computed.warnings, layout);
  // The front end's warning goes last, and "; " is added only after earlier text, so a lone
  // warning has no separator.
  if (!extras.frontEndWarning.empty()) {
    if (!warnings.empty()) warnings += "; ";
    warnings += extras.frontEndWarning;
  }
  CaseRowSource source{computed.sizing, computed.sizing.densityBasis, computed.statusText(), extras.calculatedAt};
  // The results columns stay empty unless the calculation gave results (CaseRowSource::calculated).
  source.warnings = warnings;
  source.carriedCells = extras.carriedCells;
  source.result = &computed;
  appendCaseRow(out, layout, source, dialect, extras.texts);
}

}  // namespace orifice
