// The commands' options as a user meets them: one reading of option values
// for every command, every option described by --help and the manual, the
// help written to a full device reported, and echoed arguments made safe.
#include <gtest/gtest.h>

#include "support/temp_dir_test.h"
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

#include "support/case_rows.h"
#include "tmux_pane.h"

namespace orifice {
namespace {

namespace fs = std::filesystem;
using test::run;
using test::shellQuoted;

constexpr const char* kLogHeader =
    "calculated_at,tag,fluid_name,option,method,fluid,pressure_psig,temperature_f,viscosity_cp,heat_ratio,flow_units,"
    "max_flow,normal_flow,pipe_size_in,pipe_schedule,pipe_id_in,bore_in,plate_material,taps,max_diff_inwc,"
    "density_basis,density_lbft3,molecular_weight,compressibility_z,base_density_lbft3,mixture_basis,mixture\r\n";
constexpr const char* kLiquidRow =
    "2026-12-20T08:15:00,FW-3,WATER,3,2,LIQUID,50,60,1.0,,GPM,200,150,3,40,3.068,1.5,MONEL,FLANGE,,typed,62.4,,,,,\r\n";
constexpr const char* kGasInput =
    "FE-101,NATURAL GAS,1,1,GAS,250,100,0.012,1.3,SCFH,150000,120000,4,40,4.026,,304/316 SS,FLANGE,100,mw_z,,18,0.98,,,\r\n";

class CommandOptions : public test::TempDirTest {
 protected:
  CommandOptions() : TempDirTest("orifice-options-") {}

  std::string in(const std::string& arguments) const {
    return "cd " + shellQuoted(dir_.string()) + " && env -u ORIFICE_CASES " + shellQuoted(test::kBinary) + " " +
           arguments;
  }
};

std::string readFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The long options of the usage lines: "--sheets", "--paper", ...
std::set<std::string> usageOptions(const std::string& help) {
  const std::string usage = help.substr(0, help.find("\n\n"));
  std::set<std::string> names;
  const std::regex option("--[a-z]+");
  for (auto it = std::sregex_iterator(usage.begin(), usage.end(), option); it != std::sregex_iterator(); ++it) {
    names.insert(it->str());
  }
  return names;
}

TEST_F(CommandOptions, HelpAndTheManualDescribeEveryOptionOfTheUsage) {
  const test::Result help = run(in("--help"));
  ASSERT_EQ(help.status, 0);
  const std::set<std::string> options = usageOptions(help.output);
  for (const char* expected : {"--datasheets", "--paper", "--sheets", "--company", "--quiet", "--cases", "--open",
                               "--list", "--help", "--version"}) {
    EXPECT_TRUE(options.contains(expected)) << expected;
  }
  const std::string described = help.output.substr(help.output.find("\n\n"));
  const std::string manual = readFile(std::string(ORIFICE_SOURCE_DIR) + "/docs/orifice.1");
  for (const std::string& name : options) {
    SCOPED_TRACE(name);
    if (name == "--help" || name == "--version") continue;  // the usage line itself says what they do
    // Described: at the start of a line of the help's option lists, or in its prose.
    EXPECT_NE(described.find(name), std::string::npos);
    // In the manual, beside the synopsis: a paragraph that starts with the option.
    const std::string inManual = "\\-\\-" + name.substr(2);
    bool paragraph = false;
    for (const char* macro : {"\n.B ", "\n.BI ", "\n.BR "}) paragraph = paragraph || manual.find(macro + inManual) != std::string::npos;
    EXPECT_TRUE(paragraph);
  }
  EXPECT_NE(described.find("  --datasheets FILE.pdf"), std::string::npos) << described;
}

// a4, A4, letter and LETTER are taken alike by batch and by datasheet; what
// neither takes is refused alike.
TEST_F(CommandOptions, PaperIsReadAlikeByEveryCommand) {
  write("log.csv", std::string(kLogHeader) + kLiquidRow);
  write("list.csv", std::string(test::kCaseInputHeader) + kGasInput);
  for (const char* paper : {"a4", "A4", "letter", "LETTER", "Letter"}) {
    SCOPED_TRACE(paper);
    const test::Result sheet = run(in(std::string("datasheet --cases log.csv --paper ") + paper + " FW-3"), true);
    EXPECT_EQ(sheet.status, 0) << sheet.output;
    const test::Result batch =
        run(in(std::string("batch --quiet --datasheets b.pdf -o out.csv --paper ") + paper + " list.csv"), true);
    EXPECT_EQ(batch.status, 0) << batch.output;
  }
  for (const char* command : {"datasheet --cases log.csv --paper a3 FW-3", "batch --paper a3 list.csv"}) {
    SCOPED_TRACE(command);
    const test::Result refused = run(in(command), true);
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.output.find(": --paper takes a4 or letter, not 'a3'\n"), std::string::npos) << refused.output;
  }
}

// Help and version written where nothing can be written are an error to report, not a success.
TEST_F(CommandOptions, HelpAndVersionToAFullDeviceFail) {
  for (const char* option : {"--help", "--version"}) {
    SCOPED_TRACE(option);
    const test::Result full = run(in(std::string(option) + " > /dev/full"), true);
    EXPECT_NE(full.status, 0);
    EXPECT_NE(full.output.find("orifice: cannot write standard output: No space left on device"), std::string::npos)
        << full.output;
  }
}

// A tag and an -o path are echoed by datasheet as --open, --list and batch
// echo them: control bytes escaped, and cut.
TEST_F(CommandOptions, DatasheetEchoesTagsAndPathsCutAndEscaped) {
  write("log.csv", std::string(kLogHeader) + kLiquidRow);
  const std::string longTag(100000, 'T');
  const test::Result missing = run(in("datasheet --cases log.csv " + shellQuoted("FE\x1b[2J\x07\xff") + " " + longTag), true);
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.output.find("tag FE\\x1B[2J\\x07\\xFF is not in log.csv"), std::string::npos) << missing.output;
  EXPECT_EQ(missing.output.find('\x1b'), std::string::npos);
  const test::Result cut = run(in("datasheet --cases log.csv " + longTag), true);
  EXPECT_EQ(cut.status, 2);
  EXPECT_LT(cut.output.size(), 1000u);
  EXPECT_NE(cut.output.find(std::string(40, 'T') + "\u2026 is not in"), std::string::npos) << cut.output.substr(0, 300);

  const test::Result badPath = run(in("datasheet --cases log.csv -o " + shellQuoted("no/\x1b]0;x\x07/x.pdf") + " FW-3"), true);
  EXPECT_EQ(badPath.status, 2);
  EXPECT_NE(badPath.output.find("cannot write no/\\x1B]0;x\\x07/x.pdf: No such file or directory"), std::string::npos)
      << badPath.output;
  const test::Result written = run(in("datasheet --cases log.csv -o " + shellQuoted("a\x1b.pdf") + " FW-3"), true);
  EXPECT_EQ(written.status, 0);
  EXPECT_NE(written.output.find("1 page written to a\\x1B.pdf"), std::string::npos) << written.output;
  const test::Result badCases = run(in("datasheet --cases " + shellQuoted("x\x1b.csv") + " FW-3"), true);
  EXPECT_NE(badCases.output.find("cannot read x\\x1B.csv: No such file or directory"), std::string::npos)
      << badCases.output;
}

// A log that is not a regular file (a FIFO nobody writes, a device) is
// refused at once by every reader; none waits on it.
TEST_F(CommandOptions, ReadersRefuseALogThatIsNotARegularFile) {
  ASSERT_EQ(::mkfifo(path("fifo.csv").c_str(), 0600), 0);
  struct Reader {
    const char* arguments;
    const char* says;
  };
  for (const char* log : {"fifo.csv", "/dev/zero"}) {
    const std::string named = log;
    for (const Reader& r : {Reader{"--list --cases ", "orifice: cannot list "},
                            Reader{"--open FE-1 --cases ", "orifice: cannot open case FE-1 from "},
                            Reader{"datasheet --cases ", "orifice datasheet: cannot read "}}) {
      std::string arguments = r.arguments + named;
      if (std::string_view(r.arguments).starts_with("datasheet")) arguments += " FE-1";
      SCOPED_TRACE(arguments);
      const test::Result refused = run(in(arguments + " < /dev/null"), true);
      EXPECT_EQ(refused.status, 2) << refused.output;  // not 124, the time limit's
      EXPECT_EQ(refused.output.substr(0, refused.output.find('\n') + 1),
                std::string(r.says) + named + ": not a regular file\n");
    }
  }
}

}  // namespace
}  // namespace orifice
