// pdf/: the data sheet drawn as PDF pages; the only folder that includes cairo.
//
// Data sheets as a PDF file, one page per sheet, drawn with cairo: a title
// block, the sections as ruled tables (labels left, values right-aligned in
// their units), the warnings in a thick framed box, the plot of the
// differential against the flow, the remarks in a framed box, the revision
// block, and a footer with the source and "page N of M". A sheet whose
// revisions or remarks do not fit continues on further pages of its tag.
// Fonts are DejaVu Sans and DejaVu Sans Mono through fontconfig, with the
// fonts fontconfig finds for characters they lack, embedded as subsets.
//
// The writer streams: each sheet added goes to a temporary spool file and is
// drawn at the commit, when the number of pages is known, so a thousand
// pages hold no more memory than one.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "report/data_sheet.h"
#include "text/status.h"

namespace orifice {

enum class Paper : std::uint8_t { kA4, kLetter };

struct PaperSize {
  double widthPt;   // points of 1/72 inch
  double heightPt;
};
// A4 is 595 x 842 points, US letter 612 x 792.
PaperSize paperSize(Paper paper);
// The paper an option names, in any case ("a4", "A4", "Letter"), or the
// usage complaint with the value echoed (kUsage):
// "--paper takes a4 or letter, not 'A5'". Every command reads --paper so.
Result<Paper> paperNamed(std::string_view name);

class DataSheetPdf {
 public:
  // Starts the document at path. A regular file (or a path not there yet) is
  // replaced as batch -o replaces its output (ReplacementFile: links followed
  // and kept, the mode kept, a read-only file refused, a temporary file
  // without a name where the file system allows it); any other existing file
  // (a device, a FIFO) is written directly.
  // The pages are counted as the sheets are added (continuation pages
  // included), for the footer's "page N of M".
  // The document, or why not (kIoFailed: "cannot write x.pdf: Permission denied").
  static Result<DataSheetPdf> create(const std::string& path, Paper paper);

  DataSheetPdf(DataSheetPdf&&) noexcept;
  DataSheetPdf& operator=(DataSheetPdf&&) noexcept;
  DataSheetPdf(const DataSheetPdf&) = delete;
  DataSheetPdf& operator=(const DataSheetPdf&) = delete;
  // Without a commit, the temporary file is removed and the path left as it was.
  ~DataSheetPdf();

  // Adds the sheet: its pages (one, or more when its revisions or remarks
  // do not fit on one) are drawn at the commit. Ok, or why it cannot be
  // kept; the document is then unusable.
  Status addPage(const DataSheet& sheet);
  // The pages of the sheets added so far.
  int pagesAdded() const;

  // Finishes the document (fonts, page tree), syncs it and renames the
  // temporary file over the path. Ok, or why not; the path is then left as
  // it was.
  Status commit();

 private:
  struct State;
  explicit DataSheetPdf(std::unique_ptr<State> state);
  std::string drawSpooled();
  std::unique_ptr<State> state_;
};

}  // namespace orifice
