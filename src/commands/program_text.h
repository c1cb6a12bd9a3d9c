// commands/: main and the command line of every command (the full-screen
// program, batch, datasheet, --list), their messages on standard error and
// the program's version.
//
// The program's name and version as --version prints it and the data sheets name it.
#pragma once

#include <string_view>

namespace orifice {

inline constexpr std::string_view kProgramText = "orifice 3.01";

}  // namespace orifice
