// The case log through the real program in a terminal (tmux_pane.h): a case
// computed twice is logged twice and reopened with --open; a mixture case
// reopens with its gases on the mixture screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/tmux_pane.h"

namespace {

using namespace orifice::test;

// Binary mode keeps each CR LF pair as it is stored, which logLines depends on. A file that cannot
// be opened gives an empty string.
std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Splits at CR LF and drops whatever follows the last pair, so a row without its line end is not
// counted: "a\r\nb\r\nc" gives a and b. The header counts as a line, so a log of two cases has
// three.
std::vector<std::string> logLines(const std::string& path) {
  std::vector<std::string> lines;
  std::string text = fileText(path);
  for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n")) {
    lines.push_back(text.substr(0, at));
    text.erase(0, at + 2);
  }
  return lines;
}

// The rows of the screen down to the results, as text.
std::string resultRows(const TmuxPane& pane) {
  std::istringstream lines(pane.screen());
  std::string rows;
  std::string line;
  // Stopping at row 22 keeps row 24, where the "CASE NOT SAVED" notice goes, out of the
  // comparisons between two runs.
  for (int r = 1; r <= 22 && std::getline(lines, line); ++r) rows += line + "\n";
  return rows;
}

// Sends all the answers in one go, each ended by Enter, without looking at the screen in between.
// The caller waits for the first prompt beforehand and for the outcome afterwards.
void answer(const TmuxPane& pane, const std::vector<std::string>& answers) {
  std::string keys;
  for (const std::string& a : answers) keys += a + "\r";
  pane.bytes(keys);
}

// The second key waits for the disclaimer, so that it cannot be spent on the screen before it. A
// failed ASSERT here leaves this helper but not the test that called it.
void pastStartUp(const TmuxPane& pane) {
  pane.keys("x");
  ASSERT_TRUE(pane.waitForText("NOTICE OF DISCLAIMER")) << pane.screen();
  pane.keys("Space");
}

// The answers from the option menu up to the density question; each test adds its own density
// answers. The 2 after the heat ratio 1.3 picks SCFH, the unit the logged row shows before 150000.
const std::vector<std::string> kGasCase{"1", "1", "1", "NATURAL GAS", "FE-101", "250", "100", "0.012", "1.3", "2",
                                        "150000", "120000", "4", "40", "4.026", "1", "1", "100"};

// GoogleTest builds a new fixture object for each test, so log_ is worked out afresh each time.
// Removing a log that was never made is no error.
class CaseLogSession : public ::testing::Test {
 protected:
  void TearDown() override { std::filesystem::remove(log_); }
  std::string log_ = tempPath("orifice-session-cases") + ".csv";
};

TEST_F(CaseLogSession, TwoCalculationsAreLoggedAndTheNewestReopens) {
  TmuxPane pane(kShell);
  // The variable is set for this one command. The typed line itself shows "STATUS=$?", so a later
  // wait for "STATUS=0" is met by the shell's answer after the program has ended, not by the echo
  // of the command.
  startFromShell(pane, "ORIFICE_CASES=" + log_ + " " + kUtf8 + kBinary + "; echo STATUS=$?");
  pastStartUp(pane);
  ASSERT_TRUE(pane.waitForText("PLEASE CHOOSE CALCULATION OPTION--")) << pane.screen();
  std::vector<std::string> first = kGasCase;
  // Density computed (2) from molecular weight and Z (1), here 18 and 0.98; the closing 0 accepts
  // the review screen and calculates.
  first.insert(first.end(), {"2", "1", "18", "0.98", "0"});
  answer(pane, first);
  ASSERT_TRUE(pane.waitForText("'2'=PRINT CALC. SHEET")) << pane.screen();
  ASSERT_TRUE(pane.waitForText("Orifice Bore (inches)=")) << pane.screen();
  EXPECT_EQ(pane.screen().find("CASE NOT SAVED"), std::string::npos) << pane.screen();
  answer(pane, {"0", "8", "160000", "0"});  // change the maximum flow and calculate again
  // Both texts must be in the same snapshot: the first results already show "Orifice Bore", and
  // the review screen already shows the new flow, so neither alone proves that the second results
  // are up.
  ASSERT_TRUE(waitUntil([&] {
    const std::string s = pane.screen();
    return s.find("160000  SCFH") != std::string::npos && s.find("Orifice Bore") != std::string::npos;
  })) << pane.screen();
  const std::string second = resultRows(pane);
  pane.keys("C-c");
  ASSERT_TRUE(pane.waitForText("STATUS=0")) << pane.screen();

  std::vector<std::string> lines = logLines(log_);
  // The header and one row for each of the two calculations.
  ASSERT_EQ(lines.size(), 3u) << fileText(log_);
  EXPECT_TRUE(lines[0].starts_with("calculated_at,tag,fluid_name,option,method,fluid,")) << lines[0];
  // The time is checked by its shape alone; the group captures the maximum flow, the one input
  // that differs between the two rows.
  const std::regex row(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d,FE-101,NATURAL GAS,1,1,GAS,250,100,0\.012,1\.3,SCFH,(\d+),120000,.*,ok,.*)");
  std::smatch m;
  ASSERT_TRUE(std::regex_match(lines[1], m, row)) << lines[1];
  EXPECT_EQ(m[1], "150000");
  ASSERT_TRUE(std::regex_match(lines[2], m, row)) << lines[2];
  EXPECT_EQ(m[1], "160000");

  // Reopened: straight to the review screen after the start-up screens, and the same results.
  pane.text("clear; " + kUtf8 + kBinary + " --open ' fe-101' --cases " + log_ + "; echo STATUS=$?");
  // The clear in the command wipes the first run's STATUS=0, which would otherwise satisfy the
  // wait at the end of this run. The tag is given with a leading blank and in small letters, and
  // must still find FE-101.
  pane.keys("Enter");
  ASSERT_TRUE(pane.waitForText("PRESS ANY KEY TO CONTINUE ")) << pane.screen();
  pastStartUp(pane);
  ASSERT_TRUE(pane.waitForText("CHECK YOUR INPUT VALUES--")) << pane.screen();
  // 160000 and not 150000: of the tag's two rows the last one is opened.
  EXPECT_TRUE(pane.waitForText("8.  Max Flow        160000  SCFH")) << pane.screen();
  answer(pane, {"0"});
  ASSERT_TRUE(pane.waitForText("Orifice Bore (inches)=")) << pane.screen();
  ASSERT_TRUE(pane.waitForText("'2'=PRINT CALC. SHEET")) << pane.screen();
  EXPECT_EQ(resultRows(pane), second);
  pane.keys("C-c");
  ASSERT_TRUE(pane.waitForText("STATUS=0")) << pane.screen();
  // The same calculation as the tag's last row: the log --cases names holds it once.
  EXPECT_EQ(logLines(log_).size(), 3u) << fileText(log_);

  // A tag that is not there: a usage error, the terminal untouched.
  const Result missing = run(kBinary + " --open FE-999 --cases " + log_ + " < /dev/null", true);
  EXPECT_EQ(missing.status, 2);
  // The whole output is compared, so a single screen control sequence ahead of the message would
  // fail the test.
  EXPECT_EQ(missing.output, "orifice: case FE-999 is not in " + log_ + "\n");
}

TEST_F(CaseLogSession, AMixtureReopensOnItsGasesAndTotals) {
  TmuxPane pane(kShell);
  startFromShell(pane, "ORIFICE_CASES=" + log_ + " " + kUtf8 + kBinary + "; echo STATUS=$?");
  pastStartUp(pane);
  ASSERT_TRUE(pane.waitForText("PLEASE CHOOSE CALCULATION OPTION--")) << pane.screen();
  std::vector<std::string> answers = kGasCase;
  answers.insert(answers.end(), {"2", "4"});
  answer(pane, answers);
  ASSERT_TRUE(pane.waitForText("Select <W>eight % or <V>olume %")) << pane.screen();
  // This question takes a single key without Enter, hence bytes and not answer, which would add a
  // carriage return.
  pane.bytes("V");
  // Pairs of gas number and percentage, ended by 0: 88.5 + 5.2 + 2.5 + 3.8 = 100, the total the
  // reopened screen must show.
  answer(pane, {"2", "88.5", "3", "5.2", "18", "2.5", "8", "3.8", "0"});
  ASSERT_TRUE(pane.waitForText("OR ANY OTHER KEY TO CONTINUE")) << pane.screen();
  pane.bytes("C");
  ASSERT_TRUE(pane.waitForText("CHECK YOUR INPUT VALUES--")) << pane.screen();
  answer(pane, {"0"});
  ASSERT_TRUE(pane.waitForText("Orifice Bore (inches)=")) << pane.screen();
  ASSERT_TRUE(pane.waitForText("'2'=PRINT CALC. SHEET")) << pane.screen();
  const std::string results = resultRows(pane);
  pane.keys("C-c");
  ASSERT_TRUE(pane.waitForText("STATUS=0")) << pane.screen();
  const std::vector<std::string> lines = logLines(log_);
  ASSERT_EQ(lines.size(), 2u) << fileText(log_);
  EXPECT_NE(lines[1].find(",mixture,"), std::string::npos) << lines[1];
  // The row does not keep the order of typing: carbon dioxide, typed last, stands before nitrogen.
  EXPECT_NE(lines[1].find(",VOLUME,Methane 88.5; Ethane 5.2; Carbon Dioxide 3.8; Nitrogen 2.5,"), std::string::npos)
      << lines[1];

  pane.text("clear; " + kUtf8 + kBinary + " --open FE-101 --cases " + log_ + "; echo STATUS=$?");
  pane.keys("Enter");
  ASSERT_TRUE(pane.waitForText("PRESS ANY KEY TO CONTINUE ")) << pane.screen();
  pastStartUp(pane);
  ASSERT_TRUE(pane.waitForText("CHECK YOUR INPUT VALUES--")) << pane.screen();
  answer(pane, {"16", "2", "4"});  // the density: computed, from the mixture
  ASSERT_TRUE(pane.waitForText("MIX GAS COMPOSITION DATA")) << pane.screen();
  ASSERT_TRUE(pane.waitForText("Select Gas by NUMBER")) << pane.screen();
  const std::string mixture = pane.screen();
  // The question of weight or volume is not put again, because the basis came back with the case.
  EXPECT_EQ(mixture.find("Select <W>eight"), std::string::npos) << mixture;
  EXPECT_NE(mixture.find("(VOLUME %)"), std::string::npos) << mixture;
  EXPECT_NE(mixture.find("88.5000 %"), std::string::npos) << mixture;
  EXPECT_NE(mixture.find("3.8000 %"), std::string::npos) << mixture;
  EXPECT_NE(mixture.find("Total     = 100.0000 %"), std::string::npos) << mixture;
  answer(pane, {"0"});
  ASSERT_TRUE(pane.waitForText("OR ANY OTHER KEY TO CONTINUE")) << pane.screen();
  pane.bytes("C");
  ASSERT_TRUE(pane.waitForText("CHECK YOUR INPUT VALUES--")) << pane.screen();
  answer(pane, {"0"});
  ASSERT_TRUE(pane.waitForText("Orifice Bore (inches)=")) << pane.screen();
  ASSERT_TRUE(pane.waitForText("'2'=PRINT CALC. SHEET")) << pane.screen();
  EXPECT_EQ(resultRows(pane), results);
  pane.keys("C-c");
  ASSERT_TRUE(pane.waitForText("STATUS=0")) << pane.screen();
}

TEST_F(CaseLogSession, AnUnwritableLogIsSaidOnRow24AndTheSessionGoesOn) {
  TmuxPane pane(kShell);
  // The test relies on there being no directory /x. A path named by the user does not get its
  // directories made, so the append fails.
  startFromShell(pane, "ORIFICE_CASES=/x/cases.csv " + kUtf8 + kBinary + "; echo STATUS=$?");
  pastStartUp(pane);
  ASSERT_TRUE(pane.waitForText("PLEASE CHOOSE CALCULATION OPTION--")) << pane.screen();
  std::vector<std::string> answers = kGasCase;
  answers.insert(answers.end(), {"2", "1", "18", "0.98", "0"});
  answer(pane, answers);
  ASSERT_TRUE(pane.waitForText("CASE NOT SAVED: CANNOT OPEN /x/cases.csv: NO SUCH FILE OR DIRECTORY")) << pane.screen();
  std::string row24 = pane.line(24);
  // The row comes with its trailing blanks; with them cut, the comparison also shows that nothing
  // else stands after the notice.
  row24.erase(row24.find_last_not_of(' ') + 1);
  EXPECT_EQ(row24, "CASE NOT SAVED: CANNOT OPEN /x/cases.csv: NO SUCH FILE OR DIRECTORY");
  const auto cells = pane.cells();
  // The cells count from 0, so [23][0] is row 24, column 1.
  EXPECT_EQ(cells[23][0].bg, 47);  // reverse video: on light grey
  answer(pane, {"0", "0"});  // the session goes on; the next calculation tries again
  ASSERT_TRUE(waitUntil([&] { return pane.line(24).starts_with("CASE NOT SAVED"); })) << pane.screen();
  pane.keys("C-c");
  ASSERT_TRUE(pane.waitForText("STATUS=0")) << pane.screen();
}

}  // namespace
