// The sheets of a document kept until its pages are numbered: each sheet
// added is written to an unnamed temporary file and read back, in order, when
// the document is finished. So a document of any number of pages holds one
// sheet in memory at a time, and still numbers its pages "page N of M".
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "report/data_sheet.h"

namespace orifice {

class DataSheetSpool {
 public:
  // An empty spool; nothing with the reason in error when no temporary file can be made.
  static std::optional<DataSheetSpool> create(std::string& error);
  DataSheetSpool(DataSheetSpool&& other) noexcept;
  DataSheetSpool& operator=(DataSheetSpool&& other) noexcept;
  DataSheetSpool(const DataSheetSpool&) = delete;
  DataSheetSpool& operator=(const DataSheetSpool&) = delete;
  ~DataSheetSpool();  // the temporary file goes with it

  // Appends a sheet. False with the reason in error when it cannot be written.
  bool add(const DataSheet& sheet, std::string& error);
  // Starts reading from the first sheet; next() then gives each in turn,
  // nothing after the last (or when a sheet cannot be read: error says why).
  bool rewind(std::string& error);
  std::optional<DataSheet> next(std::string& error);

 private:
  explicit DataSheetSpool(std::FILE* file) : file_(file) {}
  std::FILE* file_ = nullptr;
  std::string buffer_;
};

}  // namespace orifice
