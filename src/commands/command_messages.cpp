/*
 * Sends messages to standard error, flushed after each write, and cuts paths down for them.
 */
#include "commands/command_messages.h"

#include <cstdio>

namespace orifice {

void sayOnStandardError(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

int commandUsageError(std::string_view command, std::string_view usage, const std::string& complaint) {
  sayOnStandardError(std::string(command) + ": " + complaint + "\n");
  sayOnStandardError(usage);
  return 2;
}

// Without a slash the path comes back whole; "logs/" ends in one and gives an empty name.
std::string fileNameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace orifice
