// orifice: sizes concentric square-edged orifice plates, full screen in a terminal.
//
// Exit status: 0 after Ctrl+C at a question (the way to quit); 1 when the
// terminal went away (end of input); 128 + the signal number after SIGTERM,
// SIGHUP, SIGINT or SIGQUIT; 2 for a usage error (an --open that finds no
// case among them), when standard input or output is not a terminal, when
// TERM names no terminal that can place the cursor, or when --help or
// --version cannot be written.
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "console/console.h"
#include "dialogue/main_dialogue.h"
#include "commands/batch_command.h"
#include "commands/command_options.h"
#include "os/case_log.h"
#include "commands/datasheet_command.h"
#include "commands/list_command.h"
#include "os/printer_destination.h"
#include "commands/program_text.h"
#include "os/terminal_backend.h"
#include "commands/serve_command.h"
#include "text/echo.h"

namespace {


constexpr std::string_view kUsageLine =
    "usage: orifice [--help | --version]\n"
    "       orifice [--open TAG] [--cases FILE]\n"
    "       orifice --list [--cases FILE]\n"
    "       orifice batch [-o OUT.csv] [--sheets] [--datasheets FILE.pdf] [--paper a4|letter]\n"
    "                     [--company TEXT] [--jobs N] [--quiet] IN.csv\n"
    "       orifice datasheet [-o FILE.pdf] [--cases FILE] [--company TEXT] [--paper a4|letter] TAG...\n"
    "       orifice serve [--port N] [--listen ADDR] [--cases FILE] [--company TEXT] [--paper a4|letter]\n";

// What --help says after the usage lines.
constexpr std::string_view kHelpBody =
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
    "Every calculation that reaches the results screen is appended to the case log,\n"
    "a CSV file (one row per calculation, never rewritten; one calculated again\n"
    "unchanged is not appended again):\n"
    "  --cases FILE     that file, else the file the environment variable\n"
    "  ORIFICE_CASES    names, else $XDG_DATA_HOME/orifice/cases.csv, else\n"
    "                   ~/.local/share/orifice/cases.csv\n"
    "  ORIFICE_CASES=off turns the log off.\n"
    "  --open TAG       reopens the newest case of that tag from the log (ignoring\n"
    "                   case): the program starts at its review screen, e.g.\n"
    "                   orifice --open FE-101\n"
    "  --list           lists the log's tags, the newest first, each by its newest\n"
    "                   row: calculated_at, tag, fluid name, method, option, status\n"
    "\n"
    "Calculation sheets go where the environment variable ORIFICE_PRINTER says:\n"
    "  unset or empty  appended to ./orifice-sheets.txt\n"
    "  |command        piped to the command, e.g. ORIFICE_PRINTER='|lp -d office'\n"
    "  anything else   a file or device the sheet is appended to, e.g. /dev/usb/lp0\n"
    "\n"
    "Row 24 of the results screen compares the result with ISO 5167-2:2003\n"
    "(flange taps): the ISO answer, the method's deviation from it and the\n"
    "uncertainty, in reverse video when the deviation exceeds the uncertainty or\n"
    "the case is outside the standard's limits.\n"
    "\n"
    "orifice batch computes every row of a case CSV (IN.csv, or - for standard\n"
    "input) with the same rules and writes one row per input row, with its status,\n"
    "results and ISO 5167-2 columns, to standard output or to OUT.csv (written\n"
    "whole, then renamed into place):\n"
    "  --sheets         a calculation sheet per computed row, to ORIFICE_PRINTER\n"
    "  --datasheets FILE.pdf  a PDF data sheet per computed row, written whole\n"
    "                   with the list; sheets that cannot be written stop the\n"
    "                   sheets, not the list (exit status 2)\n"
    "  --paper a4|letter  the data sheets' paper, A4 by default (A4, LETTER alike)\n"
    "  --company TEXT   the sheets' company line\n"
    "  --jobs N         compute on N threads (1 to 256), one per core by default;\n"
    "                   the output is the same for any N, rows in input order\n"
    "  --quiet          no progress line on standard error\n"
    "Exit status 0: every row computed; 1: some row refused or stopped; 2: a usage\n"
    "error, an input that cannot be read as CSV, or a printer failure.\n"
    "\n"
    "orifice datasheet makes a PDF data sheet, one page per tag in the order\n"
    "given, of the newest case of each tag in the case log (the same log as\n"
    "--open, or --cases FILE), computed again: TAG.pdf for one tag, datasheets.pdf\n"
    "for several, or -o FILE.pdf (written whole, then renamed into place):\n"
    "  --company TEXT   the sheets' company\n"
    "  --paper a4|letter  the paper size, A4 by default (A4, LETTER alike)\n"
    "Exit status 0: every tag has its page; 1: some tag's row was refused or its\n"
    "method stopped (no page for it); 2: a usage error, such as a tag not in the\n"
    "log, or an output that cannot be written (left as it was).\n"
    "\n"
    "orifice serve serves the calculator as a web page on this machine; its first\n"
    "line of output is the address to open, with the run's token:\n"
    "  --port N         the port, 8765 by default; 0 takes a free one\n"
    "  --listen ADDR    the address, 127.0.0.1 by default (this machine only);\n"
    "                   another address opens the page and the log to the network\n"
    "  --cases, --company, --paper  the case log and the data sheets, as above\n"
    "It serves until Ctrl+C or SIGTERM, then exits with status 0.\n"
    "\n"
    "The manual page orifice(1) has the rest: man orifice, or before installing,\n"
    "man ./docs/orifice.1\n";

constexpr int kStatusQuit = 0;
constexpr int kStatusInputEnded = 1;
constexpr int kStatusUsage = 2;
constexpr int kStatusSignalBase = 128;

// False when the text could not all be written (a full device, a closed pipe).
bool writeTo(std::FILE* stream, std::string_view text) {
  const bool written = std::fwrite(text.data(), 1, text.size(), stream) == text.size();
  return std::fflush(stream) == 0 && written;
}

// --help and --version: what they print, or the write error and status 2.
int printOnStandardOutput(std::string_view text) {
  std::signal(SIGPIPE, SIG_IGN);  // a reader that went away is a write error to report
  errno = 0;
  if (writeTo(stdout, text)) return 0;
  const int error = errno != 0 ? errno : EIO;
  writeTo(stderr, std::string("orifice: cannot write standard output: ") + std::strerror(error) + "\n");
  return kStatusUsage;
}

int usageError(const std::string& complaint) {
  writeTo(stderr, "orifice: " + complaint + "\n");
  writeTo(stderr, kUsageLine);
  return kStatusUsage;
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

int runSession(const orifice::CaseLogPlace& logPlace, const std::optional<orifice::SizingCase>& opened) {
  orifice::TerminalBackend backend;
  orifice::Console con(backend);
  const auto printer = orifice::printerFromEnvironment();
  orifice::CaseLog log(logPlace);
  orifice::KeyCode cause = orifice::KeyCode::Break;
  try {
    orifice::MainDialogue dialogue(con, *printer, &log);
    if (opened) dialogue.open(*opened);
    dialogue.run();
  } catch (const orifice::SessionEnded& ended) {
    cause = ended.cause;
  }
  orifice::TerminalBackend::restoreTerminal();
  return exitStatusFor(cause);
}

// Why TERM names no terminal the screens can be drawn on: unset, empty or
// "dumb" (which moves the cursor nowhere but along the line); nothing otherwise.
std::optional<std::string> terminalTypeLack() {
  const char* term = std::getenv("TERM");
  if (term == nullptr) return "TERM is not set";
  const std::string_view type = term;
  if (type.empty()) return "TERM is empty";
  if (type == "dumb") return "TERM is dumb";
  return std::nullopt;
}

struct CommandLine {
  bool help = false;
  bool version = false;
  bool list = false;
  const char* openTag = nullptr;
  const char* casesFile = nullptr;
};

// Parses the options; a complaint for a usage error. Options stop at the first
// word that is not one, so that a subcommand can take the rest.
orifice::Status parse(int argc, char** argv, CommandLine& line) {
  using orifice::Status;
  using orifice::StatusCode;
  enum Option { kHelp = 1000, kVersion, kOpen, kCases, kList };
  static constexpr orifice::CommandOption kOptions[] = {
      {"help", 0, false, kHelp},  {"version", 0, false, kVersion}, {"open", 0, true, kOpen},
      {"cases", 0, true, kCases}, {"list", 0, false, kList},
  };
  const orifice::Result<std::vector<std::string>> operands = orifice::readCommandOptions(
      argc, argv, kOptions,
      [&](int key, const char* value) -> Status {
        switch (key) {
          case kHelp: line.help = true; break;
          case kVersion: line.version = true; break;
          case kOpen: line.openTag = value; break;
          case kCases: line.casesFile = value; break;
          case kList: line.list = true; break;
          default: break;
        }
        return Status::ok();
      },
      true);
  if (!operands.isOk()) return operands.status();
  if (!operands.value().empty()) return orifice::unexpectedArgument(operands.value().front());
  if (line.list && line.openTag != nullptr) {
    return Status::error(StatusCode::kUsage, "--list and --open cannot be given together");
  }
  // --help and --version stand alone.
  if ((line.help || line.version) && argc > 2) {
    const std::string_view first = argv[1];
    return orifice::unexpectedArgument(first == "--help" || first == "--version" ? argv[2] : argv[1]);
  }
  return Status::ok();
}

}  // namespace

int main(int argc, char** argv) {
  // A batch run needs no terminal: its own command line, files and exit status.
  if (argc > 1 && std::string_view(argv[1]) == "batch") return orifice::runBatchCommand(argc - 1, argv + 1);
  if (argc > 1 && std::string_view(argv[1]) == "datasheet") return orifice::runDatasheetCommand(argc - 1, argv + 1);
  if (argc > 1 && std::string_view(argv[1]) == "serve") return orifice::runServeCommand(argc - 1, argv + 1);
  CommandLine line;
  if (const orifice::Status parsed = parse(argc, argv, line); !parsed.isOk()) return usageError(parsed.message());
  if (line.help) return printOnStandardOutput(std::string(kUsageLine) + std::string(kHelpBody));
  if (line.version) return printOnStandardOutput(std::string(orifice::kProgramText) + "\n");
  const orifice::CaseLogPlace logPlace = orifice::caseLogPlace(line.casesFile);
  if (line.list) return orifice::runListCommand(logPlace);
  std::optional<orifice::SizingCase> opened;
  if (line.openTag != nullptr) {
    // Read before the terminal is touched: a case that cannot be opened is a usage error.
    orifice::OpenedCase found = orifice::openCaseFromLog(logPlace, line.openTag);
    for (const std::string& notice : found.notices) writeTo(stderr, "orifice: " + notice + "\n");
    if (!found.sizing) {
      writeTo(stderr, "orifice: " + found.error + "\n");
      return kStatusUsage;
    }
    opened = std::move(found.sizing);
  }
  if (::isatty(STDIN_FILENO) == 0 || ::isatty(STDOUT_FILENO) == 0) {
    writeTo(stderr, "orifice: standard input and output must be a terminal (80 x 24 or larger)\n");
    return kStatusUsage;
  }
  if (const std::optional<std::string> lack = terminalTypeLack()) {
    writeTo(stderr, "orifice: a terminal that can place the cursor is needed (" + *lack + ")\n");
    return kStatusUsage;
  }
  // A printer command that exits early must not kill the session.
  std::signal(SIGPIPE, SIG_IGN);
  return runSession(logPlace, opened);
}
