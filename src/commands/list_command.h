// orifice --list: the tags of the case log, each by its newest row, the
// newest first, so that a case can be chosen for --open without grep.
#pragma once

#include <istream>
#include <string>
#include <vector>

#include "os/case_log.h"

namespace orifice {

// One tag of the log, as its newest row (the last in the file) has it.
struct ListedTag {
  std::string calculatedAt;
  std::string tag;
  std::string fluidName;
  std::string method;  // "spink", "miller", or the cell as written
  std::string option;  // "bore", "flow", "differential", or the cell as written
  std::string status;  // the status cell, or the fault of a damaged row ("line 7: fluid_name: ...")
};

struct ListedLog {
  std::vector<ListedTag> tags;  // the tag whose newest row is last in the file first
  std::string error;            // a fault that leaves the log unreadable, located; empty when read
};

// Reads a case log through the case file's reader, as --open reads it. Rows
// are matched by tag ignoring case and surrounding blanks; a damaged row whose
// tag cell is whole counts as its tag's row, with the fault as its status;
// one whose tag cell is not whole is passed over.
ListedLog listTags(std::istream& log);

// The listing with a header line of the column names: aligned in columns
// two spaces apart (for a terminal), or each cell followed by a tab but the
// last (for a pipe). Cells are shown whole, with control bytes and broken
// UTF-8 as \xNN, so that a cell never breaks a line or a column.
std::string listingText(const ListedLog& listed, bool aligned);

// The whole command: reads the log of place, writes the listing to standard
// output (aligned when it is a terminal) and returns the exit status: 0, or 2
// with one line on standard error when the log cannot be read.
int runListCommand(const CaseLogPlace& place);

}  // namespace orifice
