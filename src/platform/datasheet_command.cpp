// The datasheet command: options by getopt_long, each tag's newest row found
// in the case log (the place --open and --cases use), computed again, and the
// pages written to a PDF file through a temporary file renamed into place.
#include "platform/datasheet_command.h"

#include <getopt.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/compute_case.h"
#include "casefile/case_reader.h"
#include "casefile/revision_history.h"
#include "platform/case_log.h"
#include "platform/command_messages.h"
#include "platform/pdf_data_sheet.h"
#include "platform/posix_file.h"
#include "platform/program_text.h"
#include "platform/terminal_backend.h"
#include "report/data_sheet.h"

namespace orifice {
namespace {

constexpr int kStatusAllDone = 0;
constexpr int kStatusSomeMissing = 1;
constexpr int kStatusUsage = 2;
constexpr std::string_view kUsage =
    "usage: orifice datasheet [-o FILE.pdf] [--cases FILE] [--company TEXT] [--paper a4|letter] TAG...\n";
// The program as --version names it, for the sheets' identification.
constexpr std::string_view kSeveralTagsOutput = "datasheets.pdf";

void say(std::string_view text) { sayOnStandardError(text); }

int usageError(const std::string& complaint) { return commandUsageError("orifice datasheet", kUsage, complaint); }

struct Options {
  std::string outputPath;  // empty: the default name
  const char* casesFile = nullptr;
  std::string company;
  Paper paper = Paper::kA4;
  std::vector<std::string> tags;
};

// Parses argv; a complaint for a usage error.
std::optional<std::string> parseOptions(int argc, char** argv, Options& options) {
  enum : int { kCases = 1000, kCompany, kPaper };
  static const option kLongOptions[] = {
      {"output", required_argument, nullptr, 'o'},   {"cases", required_argument, nullptr, kCases},
      {"company", required_argument, nullptr, kCompany}, {"paper", required_argument, nullptr, kPaper},
      {nullptr, 0, nullptr, 0},
  };
  opterr = 0;
  optind = 1;
  for (;;) {
    const int got = getopt_long(argc, argv, ":o:", kLongOptions, nullptr);
    if (got == -1) break;
    switch (got) {
      case 'o': options.outputPath = optarg; break;
      case kCases: options.casesFile = optarg; break;
      case kCompany: options.company = optarg; break;
      case kPaper: {
        const std::string_view paper = optarg;
        if (paper == "a4" || paper == "A4") {
          options.paper = Paper::kA4;
        } else if (paper == "letter") {
          options.paper = Paper::kLetter;
        } else {
          return "--paper takes a4 or letter, not '" + std::string(paper) + "'";
        }
        break;
      }
      case ':': return "option '" + std::string(argv[optind - 1]) + "' needs a value";
      default:
        if (optopt != 0) return "unexpected option '-" + std::string(1, static_cast<char>(optopt)) + "'";
        return "unexpected option '" + std::string(argv[optind - 1]) + "'";
    }
  }
  for (int i = optind; i < argc; ++i) options.tags.emplace_back(argv[i]);
  if (options.tags.empty()) return "name at least one tag";
  if (options.outputPath.empty()) {
    if (options.tags.size() > 1) {
      options.outputPath = kSeveralTagsOutput;
    } else {
      // A tag names a file in the current directory: a slash in it becomes "_".
      std::string name = options.tags.front();
      for (char& ch : name) {
        if (ch == '/') ch = '_';
      }
      options.outputPath = name + ".pdf";
    }
  }
  return std::nullopt;
}

// The calculated_at cell of the row that starts on `line`, "2026-12-24 09:41:05",
// or empty.
std::string calculatedAtOfLine(std::istream& log, long line) {
  CaseCsvReader reader(log);
  if (!reader.readHeader().isOk() || reader.columns().positionOf(Column::kCalculatedAt) < 0) return {};
  for (;;) {
    const CsvRead read = reader.next();
    if (read == CsvRead::kEnd || (read == CsvRead::kFault && !reader.canGoOn())) return {};
    if (reader.line() < line) continue;
    if (reader.line() > line || read != CsvRead::kRecord) return {};
    std::string stamp(reader.columns().cell(reader.cells(), Column::kCalculatedAt));
    if (stamp.size() > 10 && stamp[10] == 'T') stamp[10] = ' ';
    return stamp;
  }
}

// One tag's page, or why it has none.
struct TagSheet {
  std::optional<DataSheet> sheet;
  std::string problem;  // a line for standard error, without "orifice datasheet: "
  bool usage = false;   // the problem is a usage error (the tag is not in the log, the log unreadable)
};

TagSheet sheetOfTag(const CaseLogPlace& place, const std::string& tag, const std::string& company,
                    const std::string& now) {
  TagSheet result;
  std::ifstream in(place.path, std::ios::binary);
  if (!in) {
    result.problem = "cannot read " + place.path + ": " + std::strerror(errno);
    result.usage = true;
    return result;
  }
  FoundCase found = findNewestCase(in, tag);
  if (found.status.code() == FileCode::kTagNotFound) {
    result.problem = "tag " + tag + " is not in " + place.path;
    result.usage = true;
    return result;
  }
  if (!found.status.isOk()) {
    result.problem = "no sheet for " + tag + ": " + place.path + ": " + found.status.located();
    // A fault of the file as a whole leaves no row to take.
    result.usage = found.line == 0;
    return result;
  }
  const CaseResult computed = computeCase(found.sizing);
  if (!computed.hasResults()) {
    result.problem = "no sheet for " + tag + ": " + place.path + " line " + std::to_string(found.line) + ": " +
                     std::string(computed.statusText());
    return result;
  }
  in.clear();
  in.seekg(0);
  std::string calculatedAt = calculatedAtOfLine(in, found.line);
  DataSheetContext context;
  context.company = company;
  context.calculatedAt = calculatedAt.empty() ? now : calculatedAt;
  context.program = std::string(kProgramText);
  context.source = fileNameOf(place.path) + " line " + std::to_string(found.line);
  in.clear();
  in.seekg(0);
  context.revisions = revisionLines(loggedRowsOfTag(in, tag));
  result.sheet = composeDataSheet(computed, context);
  return result;
}

}  // namespace

int runDatasheetCommand(int argc, char** argv) {
  Options options;
  if (const std::optional<std::string> complaint = parseOptions(argc, argv, options)) return usageError(*complaint);
  const CaseLogPlace place = caseLogPlace(options.casesFile);
  if (place.off) return usageError("the case log is off (ORIFICE_CASES=off); name a file with --cases FILE");
  if (place.path.empty()) return usageError("no case log: HOME is not set");
  struct stat info {};
  if (::stat(place.path.c_str(), &info) != 0) {
    say("orifice datasheet: cannot read " + place.path + ": " + std::strerror(errno) + "\n");
    return kStatusUsage;
  }
  if (S_ISDIR(info.st_mode)) {
    say("orifice datasheet: cannot read " + place.path + ": it is a directory\n");
    return kStatusUsage;
  }

  const LocalTime now = localTimeNow();
  std::string nowText = isoLocalTime(now);
  if (nowText.size() > 10) nowText[10] = ' ';
  // Every tag first: a usage error writes nothing, and the page count is known.
  std::vector<DataSheet> sheets;
  int status = kStatusAllDone;
  for (const std::string& tag : options.tags) {
    TagSheet got = sheetOfTag(place, tag, options.company, nowText);
    if (got.usage) return usageError(got.problem);
    if (!got.sheet) {
      say("orifice datasheet: " + got.problem + "\n");
      status = kStatusSomeMissing;
      continue;
    }
    sheets.push_back(std::move(*got.sheet));
  }
  if (sheets.empty()) {
    say("orifice datasheet: no page to write; " + options.outputPath + " not written\n");
    return status;
  }

  std::string reason;
  std::optional<DataSheetPdf> pdf =
      DataSheetPdf::create(options.outputPath, options.paper, static_cast<int>(sheets.size()), reason);
  if (!pdf) {
    say("orifice datasheet: " + reason + "\n");
    return kStatusUsage;
  }
  // A signal that ends the run removes the temporary file.
  alsoRemoveOnEndingSignal(pdf->temporaryPath());
  removeTemporariesOnEndingSignals();
  bool written = true;
  for (const DataSheet& sheet : sheets) {
    if (!pdf->addPage(sheet, reason)) {
      written = false;
      break;
    }
  }
  if (written) written = pdf->commit(reason);
  const int pages = pdf->pagesAdded();  // with the pages that continue a sheet
  pdf.reset();
  alsoRemoveOnEndingSignal({});
  if (!written) {
    say("orifice datasheet: " + reason + "\n");
    return kStatusUsage;
  }
  say("orifice datasheet: " + std::to_string(pages) + (pages == 1 ? " page" : " pages") + " written to " +
      options.outputPath + "\n");
  return status;
}

}  // namespace orifice
