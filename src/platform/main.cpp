// orifice: sizes concentric square-edged orifice plates, full screen in a terminal.
//
// Exit status: 0 after Ctrl+C at a question (the way to quit); 1 when the
// terminal went away (end of input); 128 + the signal number after SIGTERM,
// SIGHUP, SIGINT or SIGQUIT; 2 for a usage error or when standard input or
// output is not a terminal.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string_view>

#include "console/console.h"
#include "dialogue/main_dialogue.h"
#include "platform/batch_command.h"
#include "platform/printer_destination.h"
#include "platform/terminal_backend.h"

namespace {

constexpr std::string_view kVersionText = "orifice 3.01\n";

constexpr std::string_view kUsageLine = "usage: orifice [--help | --version]\n";

constexpr std::string_view kHelpText =
    "usage: orifice [--help | --version]\n"
    "\n"
    "Sizes concentric square-edged orifice plates: the bore for a known flow and\n"
    "differential, the maximum flow for a known bore and differential, or the\n"
    "differential for a known bore and flow, by the Spink universal method or the\n"
    "ISO/ASME (Miller) method, for gas, steam, vapor or liquid. It runs full screen\n"
    "in a terminal of at least 80 columns by 24 rows.\n"
    "\n"
    "Keys: type an answer and press Enter; menus take the number of a choice.\n"
    "While typing: Left and Right move, Backspace and Delete erase a character,\n"
    "Insert switches to inserting, End goes to the end, Ctrl+End erases to the end,\n"
    "Escape erases the whole answer.\n"
    "Quit: press Ctrl+C at any question.\n"
    "\n"
    "Calculation sheets go where the environment variable ORIFICE_PRINTER says:\n"
    "  unset or empty  appended to ./orifice-sheets.txt\n"
    "  |command        piped to the command, e.g. ORIFICE_PRINTER='|lp -d office'\n"
    "  anything else   a file or device the sheet is appended to, e.g. /dev/usb/lp0\n";

constexpr int kStatusQuit = 0;
constexpr int kStatusInputEnded = 1;
constexpr int kStatusUsage = 2;
constexpr int kStatusSignalBase = 128;

void writeTo(std::FILE* stream, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}

int exitStatusFor(orifice::KeyCode cause) {
  switch (cause) {
    case orifice::KeyCode::EndOfInput: return kStatusInputEnded;
    case orifice::KeyCode::Terminate:
    case orifice::KeyCode::HangUp: {
      const int sig = orifice::TerminalBackend::endingSignal();
      return sig != 0 ? kStatusSignalBase + sig : kStatusInputEnded;
    }
    default: return kStatusQuit;
  }
}

int runSession() {
  orifice::TerminalBackend backend;
  orifice::Console con(backend);
  const auto printer = orifice::printerFromEnvironment();
  orifice::KeyCode cause = orifice::KeyCode::Break;
  try {
    orifice::MainDialogue(con, *printer).run();
  } catch (const orifice::SessionEnded& ended) {
    cause = ended.cause;
  }
  orifice::TerminalBackend::restoreTerminal();
  return exitStatusFor(cause);
}

}  // namespace

int main(int argc, char** argv) {
  // A batch run needs no terminal: its own command line, files and exit status.
  if (argc > 1 && std::string_view(argv[1]) == "batch") return orifice::runBatchCommand(argc - 1, argv + 1);
  if (argc > 1) {
    const std::string_view arg = argv[1];
    if (argc == 2 && arg == "--help") {
      writeTo(stdout, kHelpText);
      return 0;
    }
    if (argc == 2 && arg == "--version") {
      writeTo(stdout, kVersionText);
      return 0;
    }
    const bool firstIsOption = arg == "--help" || arg == "--version";
    std::fprintf(stderr, "orifice: unexpected argument '%s'\n", argv[firstIsOption ? 2 : 1]);
    writeTo(stderr, kUsageLine);
    return kStatusUsage;
  }
  if (::isatty(STDIN_FILENO) == 0 || ::isatty(STDOUT_FILENO) == 0) {
    writeTo(stderr, "orifice: standard input and output must be a terminal (80 x 24 or larger)\n");
    return kStatusUsage;
  }
  // A printer command that exits early must not kill the session.
  std::signal(SIGPIPE, SIG_IGN);
  return runSession();
}
