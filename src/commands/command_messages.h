// What the program's commands (batch, datasheet, --list) write on standard
// error, and the file names they say: one form for all.
#pragma once

#include <string>
#include <string_view>

namespace orifice {

// Writes the text on standard error at once.
void sayOnStandardError(std::string_view text);

// "orifice batch: " + complaint, then the command's usage lines; returns the
// usage status 2.
int commandUsageError(std::string_view command, std::string_view usage, const std::string& complaint);

// The last part of a path: "cases.csv" of "/home/x/cases.csv".
std::string fileNameOf(const std::string& path);

}  // namespace orifice
