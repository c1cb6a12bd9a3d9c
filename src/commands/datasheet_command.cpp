// The datasheet command: options by the one option parser (command_options.h), each tag's newest row found
// in one reading of the case log (readLogCases, as --open reads it), computed again, and the
// pages written to a PDF file through a temporary file renamed into place.
#include "commands/datasheet_command.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calc/compute_case.h"
#include "casefile/case_reader.h"
#include "casefile/revision_history.h"
#include "commands/command_options.h"
#include "os/case_log.h"
#include "commands/command_messages.h"
#include "pdf/pdf_data_sheet.h"
#include "os/posix_file.h"
#include "commands/program_text.h"
#include "os/terminal_backend.h"
#include "report/data_sheet.h"
#include "text/echo.h"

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

// Parses argv; the complaint of a usage error.
Status parseOptions(int argc, char** argv, Options& options) {
  enum : int { kOutput = 1000, kCases, kCompany, kPaper };
  static constexpr CommandOption kOptions[] = {
      {"output", 'o', true, kOutput},  {"cases", 0, true, kCases},
      {"company", 0, true, kCompany}, {"paper", 0, true, kPaper},
  };
  const Result<std::vector<std::string>> operands =
      readCommandOptions(argc, argv, kOptions, [&](int key, const char* value) -> Status {
        switch (key) {
          case kOutput: options.outputPath = value; break;
          case kCases: options.casesFile = value; break;
          case kCompany: options.company = value; break;
          case kPaper: {
            const Result<Paper> paper = paperNamed(value);
            if (!paper.isOk()) return paper.status();
            options.paper = paper.value();
            break;
          }
          default: break;
        }
        return Status::ok();
      });
  if (!operands.isOk()) return operands.status();
  options.tags = operands.value();
  if (options.tags.empty()) return Status::error(StatusCode::kUsage, "name at least one tag");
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
  return Status::ok();
}

// One tag's page, or why it has none.
struct TagSheet {
  std::optional<DataSheet> sheet;
  std::string problem;  // a line for standard error, without "orifice datasheet: "
  bool usage = false;   // the problem is a usage error (the tag is not in the log, the log unreadable)
};

TagSheet sheetOfTag(const CaseLogPlace& place, const std::string& tag, const FoundCase& found,
                    std::span<const LoggedRevisionCells> revisions, const std::string& company,
                    const std::string& now) {
  TagSheet result;
  if (found.status.code() == FileCode::kTagNotFound) {
    result.problem = "tag " + echoText(tag) + " is not in " + echoText(place.path);
    result.usage = true;
    return result;
  }
  if (!found.status.isOk()) {
    result.problem = "no sheet for " + echoText(tag) + ": " + echoText(place.path) + ": " + found.status.located();
    // A fault of the file as a whole leaves no row to take.
    result.usage = found.line == 0;
    return result;
  }
  const CaseResult computed = computeCase(found.sizing);
  if (!computed.hasResults()) {
    result.problem = "no sheet for " + echoText(tag) + ": " + echoText(place.path) + " line " + std::to_string(found.line) + ": " +
                     std::string(computed.statusText());
    return result;
  }
  std::string calculatedAt = found.calculatedAt;  // "2026-12-24T09:41:05" shown as "2026-12-24 09:41:05"
  if (calculatedAt.size() > 10 && calculatedAt[10] == 'T') calculatedAt[10] = ' ';
  DataSheetContext context;
  context.company = company;
  context.calculatedAt = calculatedAt.empty() ? now : calculatedAt;
  context.program = std::string(kProgramText);
  context.source = fileNameOf(place.path) + " line " + std::to_string(found.line);
  context.revisions = revisionLines(revisions);
  result.sheet = composeDataSheet(computed, context);
  return result;
}

}  // namespace

int runDatasheetCommand(int argc, char** argv) {
  Options options;
  if (const Status parsed = parseOptions(argc, argv, options); !parsed.isOk()) return usageError(parsed.message());
  const CaseLogPlace place = caseLogPlace(options.casesFile);
  // The log is read once for all the tags.
  const LogCases cases = readLogCases(place, options.tags, true);
  switch (cases.problem) {
    case LogCases::Problem::kNone: break;
    case LogCases::Problem::kOff:
      return usageError("the case log is off (ORIFICE_CASES=off); name a file with --cases FILE");
    case LogCases::Problem::kNoPlace: return usageError("no case log: HOME is not set");
    case LogCases::Problem::kNotRegular: {
      const std::string why =
          cases.status.code() == StatusCode::kIsADirectory ? "it is a directory" : cases.status.message();
      say("orifice datasheet: cannot read " + echoText(place.path) + ": " + why + "\n");
      return kStatusUsage;
    }
    case LogCases::Problem::kCannotOpen: return usageError("cannot read " + echoText(place.path) + ": " + cases.status.message());
  }
  const std::vector<FoundCase>& found = cases.found;

  const LocalTime now = localTimeNow();
  std::string nowText = isoLocalTime(now);
  if (nowText.size() > 10) nowText[10] = ' ';
  // Every tag first: a usage error writes nothing, and the page count is known.
  std::vector<DataSheet> sheets;
  int status = kStatusAllDone;
  const std::vector<std::vector<LoggedRevisionCells>>& revisions = cases.revisions;
  for (std::size_t i = 0; i < options.tags.size(); ++i) {
    const std::string& tag = options.tags[i];
    TagSheet got = sheetOfTag(place, tag, found[i], revisions[i], options.company, nowText);
    if (got.usage) return usageError(got.problem);
    if (!got.sheet) {
      say("orifice datasheet: " + got.problem + "\n");
      status = kStatusSomeMissing;
      continue;
    }
    sheets.push_back(std::move(*got.sheet));
  }
  if (sheets.empty()) {
    say("orifice datasheet: no page to write; " + echoText(options.outputPath) + " not written\n");
    return status;
  }

  std::string reason;
  removeTemporariesOnEndingSignals();  // a signal that ends the run removes a named temporary file
  Result<DataSheetPdf> created = DataSheetPdf::create(options.outputPath, options.paper);
  if (!created.isOk()) {
    say("orifice datasheet: " + created.status().message() + "\n");
    return kStatusUsage;
  }
  std::optional<DataSheetPdf> pdf(std::move(created).value());
  Status written = Status::ok();
  for (const DataSheet& sheet : sheets) {
    written = pdf->addPage(sheet);
    if (!written.isOk()) break;
  }
  if (written.isOk()) written = pdf->commit();
  const int pages = pdf->pagesAdded();  // with the pages that continue a sheet
  pdf.reset();
  if (!written.isOk()) {
    say("orifice datasheet: " + written.message() + "\n");
    return kStatusUsage;
  }
  say("orifice datasheet: " + std::to_string(pages) + (pages == 1 ? " page" : " pages") + " written to " +
      echoText(options.outputPath) + "\n");
  return status;
}

}  // namespace orifice
