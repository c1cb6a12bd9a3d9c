/*
 * Builds getopt_long's two tables, the letter string and the long options, from one list of
 * CommandOption, then passes what getopt finds to the caller's take(). The first refusal, getopt's
 * or take()'s, ends the reading; options taken before it stay stored by the caller.
 */
#include "commands/command_options.h"

#include <getopt.h>

#include "text/echo.h"

namespace orifice {

Status unexpectedArgument(std::string_view argument) {
  return Status::error(StatusCode::kUsage, "unexpected argument '" + echoText(argument) + "'");
}

Result<std::vector<std::string>> readCommandOptions(int argc, char** argv, std::span<const CommandOption> options,
                                                    const std::function<Status(int key, const char* value)>& take,
                                                    bool stopAtOperand) {
  // getopt_long's tables: ':' first so that a missing value is told from an
  // unknown option, '+' to stop at the first operand.
  std::string letters = stopAtOperand ? "+:" : ":";
  std::vector<option> longOptions;
  for (const CommandOption& o : options) {
    longOptions.push_back({o.name, o.takesValue ? required_argument : no_argument, nullptr, o.key});
    if (o.letter != 0) {
      letters += o.letter;
      if (o.takesValue) letters += ':';
    }
  }
  // getopt_long finds the end of the table by this all-zero entry.
  longOptions.push_back({nullptr, 0, nullptr, 0});
  opterr = 0;
  // getopt keeps its place in a global, so each call must start again at argv[1].
  optind = 1;
  for (;;) {
    const int got = getopt_long(argc, argv, letters.c_str(), longOptions.data(), nullptr);
    if (got == -1) break;
    if (got == ':') {
      return Status::error(StatusCode::kUsage, "option '" + echoText(argv[optind - 1]) + "' needs a value");
    }
    if (got == '?') {
      const std::string named = optopt != 0 ? "-" + std::string(1, static_cast<char>(optopt)) : argv[optind - 1];
      return Status::error(StatusCode::kUsage, "unknown option '" + echoText(named) + "'");
    }
    int key = got;
    // A long option already comes back as its key, a short one as its letter: with key 1000 for
    // "output", both "-o" and "--output" reach take() as 1000. A key equal to some option's letter
    // would be mixed up here.
    for (const CommandOption& o : options) {
      if (o.letter != 0 && got == o.letter) key = o.key;
    }
    if (Status taken = take(key, optarg); !taken.isOk()) return taken;
  }
  std::vector<std::string> operands;
  for (int i = optind; i < argc; ++i) operands.emplace_back(argv[i]);
  return operands;
}

}  // namespace orifice
