// The sheets of a document kept until its pages are numbered: each sheet
// added is written to an unnamed temporary file and read back, in order, when
// the document is finished. So a document of any number of pages holds one
// sheet in memory at a time, and still numbers its pages "page N of M".
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "report/data_sheet.h"
#include "text/status.h"

namespace orifice {

class DataSheetSpool {
 public:
  // An empty spool, or why no temporary file can be made.
  static Result<DataSheetSpool> create();
  DataSheetSpool(DataSheetSpool&& other) noexcept;
  DataSheetSpool& operator=(DataSheetSpool&& other) noexcept;
  DataSheetSpool(const DataSheetSpool&) = delete;
  DataSheetSpool& operator=(const DataSheetSpool&) = delete;
  ~DataSheetSpool();  // the temporary file goes with it

  // Appends a sheet: ok, or why it cannot be written.
  Status add(const DataSheet& sheet);
  // Starts reading from the first sheet; next() then gives each in turn and
  // nothing after the last, or why a sheet cannot be read.
  Status rewind();
  Result<std::optional<DataSheet>> next();

 private:
  explicit DataSheetSpool(std::FILE* file) : file_(file) {}
  std::FILE* file_ = nullptr;
  std::string buffer_;
};

}  // namespace orifice
