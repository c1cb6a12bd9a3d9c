// The names the case file's readers have always used for the program's one
// status value (text/status.h): a file's or a row's fault is a Status.
#pragma once

#include "text/status.h"

namespace orifice {

using FileCode = StatusCode;
using FileStatus = Status;
inline std::string_view fileCodeName(FileCode code) { return statusCodeName(code); }

}  // namespace orifice
