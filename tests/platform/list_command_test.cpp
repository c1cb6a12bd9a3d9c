// orifice --list: each tag of the case log by its newest row, the newest
// first; aligned on a terminal, tab-separated through a pipe.
#include "commands/list_command.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/tmux_pane.h"

namespace orifice {
namespace {

namespace fs = std::filesystem;

// A small log: FE-101 twice (the second time as "fe-101 "), a quoted fluid
// name, a stopped case, a damaged row and a torn last row.
constexpr std::string_view kLog =
    "calculated_at,tag,fluid_name,option,method,status\r\n"
    "2026-12-24T08:00:00,FE-101,NATURAL GAS,1,1,ok\r\n"
    "2026-12-24T08:05:00,FE-202,\"TAR, HEAVY\",2,2,\"BETA > 0.80, CHANGE YOUR INPUT VALUES\"\r\n"
    "2026-12-24T08:10:00,fe-101 ,NATURAL GAS,3,1,ok\r\n"
    "2026-12-24T08:15:00,FE-303,STEAM\"X,1,1,ok\r\n"
    "2026-12-24T08:20:00,FE-404,WATER,1,2,ok\r\n"
    "2026-12-24T08:25:00,FE-5";

ListedLog listed(std::string_view text) {
  std::istringstream in{std::string(text)};
  return listTags(in);
}

TEST(ListCommand, EachTagOnceByItsNewestRowNewestFirst) {
  const ListedLog log = listed(kLog);
  ASSERT_TRUE(log.error.empty()) << log.error;
  ASSERT_EQ(log.tags.size(), 4u) << "the torn row's tag cell is not whole";
  EXPECT_EQ(log.tags[0].tag, "FE-404");
  EXPECT_EQ(log.tags[0].method, "miller");
  EXPECT_EQ(log.tags[1].tag, "FE-303");
  EXPECT_EQ(log.tags[1].status, "line 5: fluid_name: QUOTE INSIDE AN UNQUOTED CELL") << "a damaged row names its fault";
  EXPECT_EQ(log.tags[2].tag, "fe-101 ");
  EXPECT_EQ(log.tags[2].calculatedAt, "2026-12-24T08:10:00");
  EXPECT_EQ(log.tags[2].option, "differential");
  EXPECT_EQ(log.tags[3].tag, "FE-202");
  EXPECT_EQ(log.tags[3].fluidName, "TAR, HEAVY");
  EXPECT_EQ(log.tags[3].status, "BETA > 0.80, CHANGE YOUR INPUT VALUES");
}

// A row whose tag or fluid name a batch run would refuse as text (not UTF-8,
// a control character, C1 ones included) is listed with that fault, as batch names it.
TEST(ListCommand, ARowWithTextBatchRefusesIsListedWithTheFault) {
  const ListedLog log = listed(
      "calculated_at,tag,fluid_name,option,method,status\r\n"
      "2026-12-24T08:00:00,FE-\xFF,NATURAL GAS,1,1,ok\r\n"
      "2026-12-24T08:05:00,FE-2\xC2\x85,WATER,1,1,ok\r\n"
      "2026-12-24T08:10:00,FE-3,WA\xC2\x9BTER,1,1,ok\r\n"
      "2026-12-24T08:15:00,FE-4,WATER,1,1,ok\r\n");
  ASSERT_TRUE(log.error.empty()) << log.error;
  ASSERT_EQ(log.tags.size(), 4u);
  EXPECT_EQ(log.tags[0].status, "ok");
  EXPECT_EQ(log.tags[1].status, "line 4: fluid_name: CONTROL CHARACTER IN THE TEXT");
  EXPECT_EQ(log.tags[2].status, "line 3: tag: CONTROL CHARACTER IN THE TEXT");
  EXPECT_EQ(log.tags[3].status, "line 2: tag: NOT UTF-8 AT BYTE 4");
}

// A quote left open at a line end damages that row alone; the rows after it are listed.
TEST(ListCommand, AnUnclosedQuoteCostsOnlyItsRow) {
  const ListedLog log = listed(
      "calculated_at,tag,fluid_name,option,method,status\r\n"
      "2026-12-24T08:00:00,FE-101,NATURAL GAS,1,1,ok\r\n"
      "2026-12-24T08:05:00,FE-202,\"TAR\r\n"
      "2026-12-24T08:10:00,FE-303,WATER,1,2,ok\r\n");
  ASSERT_TRUE(log.error.empty()) << log.error;
  ASSERT_EQ(log.tags.size(), 3u);
  EXPECT_EQ(log.tags[0].tag, "FE-303");
  EXPECT_EQ(log.tags[1].tag, "FE-202");
  EXPECT_EQ(log.tags[1].status, "line 3: fluid_name: QUOTE NOT CLOSED");
  EXPECT_EQ(log.tags[2].tag, "FE-101");
}

TEST(ListCommand, AlignedForATerminalTabsForAPipe) {
  const ListedLog log = listed(
      "calculated_at,tag,fluid_name,option,method,status\r\n"
      "2026-12-24T08:00:00,FE-1,WATER,1,1,ok\r\n"
      // The log holds no line end in a cell; batch refuses such a name, and so the listing flags it.
      "2026-12-24T08:05:00,FE-22,\"A\tB\r\x1B" "C\",2,2,ok\r\n"
      "2026-12-24T08:06:00,FE-3,\xC2\xB0" "F,7,1,ok\r\n");
  ASSERT_TRUE(log.error.empty()) << log.error;
  EXPECT_EQ(listingText(log, false),
            "calculated_at\ttag\tfluid_name\tmethod\toption\tstatus\n"
            "2026-12-24T08:06:00\tFE-3\t\xC2\xB0" "F\tspink\t7\tok\n"
            "2026-12-24T08:05:00\tFE-22\tA\\x09B\\x0D\\x1BC\tmiller\tflow\tline 3: fluid_name: CONTROL CHARACTER IN THE TEXT\n"
            "2026-12-24T08:00:00\tFE-1\tWATER\tspink\tbore\tok\n");
  EXPECT_EQ(listingText(log, true),
            "calculated_at        tag    fluid_name       method  option  status\n"
            "2026-12-24T08:06:00  FE-3   \xC2\xB0" "F               spink   7       ok\n"
            "2026-12-24T08:05:00  FE-22  A\\x09B\\x0D\\x1BC  miller  flow    line 3: fluid_name: CONTROL CHARACTER IN THE TEXT\n"
            "2026-12-24T08:00:00  FE-1   WATER            spink   bore    ok\n");
}

TEST(ListCommand, AnUnreadableLogIsOneLineAndStatus2) {
  // (A quote left open costs only its row, above; a row past the reader's limit stops it.)
  const ListedLog broken = listed("calculated_at,tag\r\n2026-12-24T08:00:00,FE-0\r\n2026-12-24T08:00:00," +
                                  std::string(1 << 20, 'T') + "\r\n2026-12-24T08:01:00,FE-2\r\n");
  EXPECT_TRUE(broken.tags.empty());
  EXPECT_EQ(broken.error, "line 3: tag: ROW LONGER THAN 1048576 BYTES");

  const std::string dir = "/tmp/olist" + std::to_string(::getpid());
  fs::create_directories(dir);
  std::ofstream(dir + "/cases.csv", std::ios::binary) << kLog;
  const std::string binary = test::shellQuoted(test::kBinary);
  const test::Result piped = test::run(binary + " --list --cases " + dir + "/cases.csv | cat", true);
  EXPECT_EQ(piped.status, 0);
  EXPECT_TRUE(piped.output.starts_with("calculated_at\ttag\tfluid_name\tmethod\toption\tstatus\n"
                                       "2026-12-24T08:20:00\tFE-404\tWATER\tmiller\tbore\tok\n"))
      << piped.output;
  const test::Result missing = test::run(binary + " --list --cases " + dir + "/none.csv", true);
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.output, "orifice: cannot list " + dir + "/none.csv: No such file or directory\n");
  const test::Result off = test::run("ORIFICE_CASES=off " + binary + " --list", true);
  EXPECT_EQ(off.status, 2);
  EXPECT_NE(off.output.find("ORIFICE_CASES=off"), std::string::npos) << off.output;
  EXPECT_EQ(test::run(binary + " --list --open FE-1 --cases " + dir + "/cases.csv", true).status, 2);

  // On a terminal, whatever TERM says, the columns are aligned.
  test::TmuxPane pane("env TERM=dumb " + binary + " --list --cases " + dir + "/cases.csv; sleep 5");
  ASSERT_TRUE(pane.waitForText("FE-202")) << pane.screen();
  EXPECT_NE(pane.screen().find("2026-12-24T08:20:00  FE-404   WATER"), std::string::npos) << pane.screen();
  fs::remove_all(dir);
}

}  // namespace
}  // namespace orifice
