// One option parser for every command (the program's own command line,
// batch, datasheet, serve): getopt_long underneath, one wording of its
// refusals, and every argument it quotes cut and escaped (echoText).
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "text/status.h"

namespace orifice {

// One option: its long name without "--", its one-letter name or 0, whether
// it takes a value, and the key take() is called with.
struct CommandOption {
  const char* name;
  char letter;
  bool takesValue;
  int key;
};

// Reads the options of argv[1] on. take(key, value) stores each (value is
// null for an option without one) and may refuse it: its Status's message is
// then the complaint. Returns the operands in order, or the refusal (kUsage):
//   "unknown option '--colour'", "option '-o' needs a value",
//   or take's own ("--paper takes a4 or letter, not 'A5'").
// With stopAtOperand, the options end at the first operand, which with the
// rest is returned as it stands (a command and its own arguments).
Result<std::vector<std::string>> readCommandOptions(int argc, char** argv, std::span<const CommandOption> options,
                                                    const std::function<Status(int key, const char* value)>& take,
                                                    bool stopAtOperand = false);

// A usage refusal in the parser's words: "unexpected argument 'extra'".
Status unexpectedArgument(std::string_view argument);

}  // namespace orifice
