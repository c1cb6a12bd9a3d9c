#include "batch/batch_run.h"

#include <span>
#include <string_view>

#include "calc/calculation.h"
#include "calc/iso5167.h"
#include "casefile/case_columns.h"
#include "casefile/case_reader.h"
#include "casefile/csv.h"
#include "report/calc_sheet.h"

namespace orifice {
namespace {

// The output buffer goes to the stream whenever it holds this much.
constexpr std::size_t kFlushBytes = 1 << 16;

// A row whose inputs could not all be taken: each input cell as it was given
// (so that the row reads back to the same refusal), the status, empty results.
void appendGivenRow(std::string& out, const ColumnLayout& layout, const ColumnMap& map,
                    std::span<const std::string_view> cells, std::string_view status) {
  CsvRowWriter w(out);
  const auto statusColumn = static_cast<int>(Column::kStatus);
  for (int column : layout) {
    if (column == statusColumn) {
      w.text(status);
    } else if (column >= 0 && column < statusColumn && caseColumns()[static_cast<std::size_t>(column)].role ==
                                                            ColumnRole::kInput) {
      w.text(map.cell(cells, static_cast<Column>(column)));
    } else {
      w.empty();
    }
  }
  w.endRow();
}

// Writes out what the buffer holds once it is large enough (or at the end).
void flush(std::string& buffer, std::ostream& out, bool always) {
  if (buffer.empty() || (!always && buffer.size() < kFlushBytes)) return;
  out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
  buffer.clear();
}

}  // namespace

int BatchOutcome::exitStatus() const {
  if (end != BatchEnd::kCompleted) return 2;
  return counts.refused + counts.stopped == 0 ? 0 : 1;
}

std::string BatchOutcome::summary() const {
  return std::to_string(counts.rows) + (counts.rows == 1 ? " row: " : " rows: ") + std::to_string(counts.computed) +
         " computed, " + std::to_string(counts.refused) + " refused, " + std::to_string(counts.stopped) + " stopped";
}

BatchOutcome runBatch(std::istream& in, std::ostream& out, const BatchSettings& settings, PrinterOutput* sheets,
                      BatchProgress* progress) {
  BatchOutcome outcome;
  CaseCsvReader reader(in);
  reader.acceptLastRowWithoutLineEnd();  // an instrument list may end without one
  const FileStatus header = reader.readHeader();
  if (!header.isOk()) {
    outcome.end = BatchEnd::kUnreadable;
    outcome.fault = header;
    return outcome;
  }
  const ColumnLayout layout = caseFileLayout();
  std::string buffer;
  buffer.reserve(kFlushBytes + 4096);
  appendHeader(buffer, layout);

  SizingCase c;
  for (;;) {
    const CsvRead read = reader.next();
    if (read == CsvRead::kEnd) break;
    if (read == CsvRead::kFault && !reader.canGoOn()) {
      outcome.end = BatchEnd::kUnreadable;
      outcome.fault = reader.fault();
      return outcome;
    }
    ++outcome.counts.rows;
    if (read == CsvRead::kFault) {
      // A row of the wrong shape: its cells are not those of the header.
      ++outcome.counts.refused;
      appendGivenRow(buffer, layout, reader.columns(), reader.cells(), reader.fault().message());
    } else {
      c = SizingCase{};
      DensityBasis basis = DensityBasis::kTyped;
      const FileStatus taken = reader.readCase(c, basis);
      if (!taken.isOk()) {
        ++outcome.counts.refused;
        appendGivenRow(buffer, layout, reader.columns(), reader.cells(), taken.message());
      } else {
        const CalcStatus calculated = runCalculation(c);
        if (!calculated.isOk()) {
          ++outcome.counts.stopped;
          appendCaseRow(buffer, layout, CaseRowSource{c, basis, calculated.message(), {}});
        } else {
          ++outcome.counts.computed;
          const Iso5167Check iso = crossCheckIso5167(c);
          CaseRowSource source{c, basis, "ok", {}};
          source.iso = &iso;
          appendCaseRow(buffer, layout, source);
          if (settings.sheets && sheets) {
            const PrintResult printed =
                sheets->deliver(composeCalcSheet(c, settings.company, settings.dateText, settings.timeText));
            if (!printed.ok) {
              outcome.end = BatchEnd::kPrinterFailed;
              outcome.printerReason = printed.reason;
              return outcome;
            }
          }
        }
      }
    }
    flush(buffer, out, false);
    if (!out) {
      outcome.end = BatchEnd::kOutputFailed;
      return outcome;
    }
    if (progress) progress->rowsDone(outcome.counts.rows);
  }
  flush(buffer, out, true);
  out.flush();
  if (!out) outcome.end = BatchEnd::kOutputFailed;
  return outcome;
}

}  // namespace orifice
