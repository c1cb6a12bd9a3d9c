// commands/: main and the command line of every command (the full-screen
// program, batch, datasheet, --list), their messages on standard error and
// the program's version.
//
// The program's name and version as --version prints it and the data sheets name it.
#pragma once

#include <string>

#include "text/program_version.h"

namespace orifice {

inline const std::string kProgramText = "orifice " + std::string(kProgramVersion);

}  // namespace orifice
