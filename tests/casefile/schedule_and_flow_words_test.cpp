// The pipe_schedule and flow_units columns read the words the questions read:
// "SCH 40", "S40", "SCH XS" are the table's schedules, and MSCFH, MSCFD and
// MMSCFH are flow units of a list.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "casefile/case_reader.h"
#include "support/case_rows.h"

namespace orifice {
namespace {

// One gas row of the input header, with its schedule and its flow cells.
std::string gasRow(const std::string& schedule, const std::string& flowUnits, const std::string& maxFlow,
                   const std::string& normalFlow) {
  return std::string(test::kCaseInputHeader) + "FE-101,NATURAL GAS,1,1,GAS,250,100,0.012,1.3," + flowUnits + "," +
         maxFlow + "," + normalFlow + ",4," + schedule + ",4.026,,304/316 SS,FLANGE,100,mw_z,,18,0.98,,,\r\n";
}

struct Read {
  FileStatus status;
  SizingCase sizing;
};

Read readRow(const std::string& text) {
  std::istringstream in(text);
  CaseCsvReader reader(in);
  Read read;
  read.status = reader.readHeader();
  if (!read.status.isOk()) return read;
  DensityBasis basis = DensityBasis::kTyped;
  if (reader.next() == CsvRead::kRecord) read.status = reader.readCase(read.sizing, basis);
  return read;
}

TEST(ScheduleAndFlowWords, ScheduleWordsInTheColumnAreTheTablesSchedules) {
  struct Case {
    const char* cell;
    float number;
    const char* name;
  };
  const Case cases[] = {
      {"SCH 40", 40, ""}, {"SCH40", 40, ""},   {"S40", 40, ""},        {"SCHED 40", 40, ""}, {"sch 80", 80, ""},
      {"40", 40, ""},     {"SCH STD", 0, "STD"}, {"SCH XS", 0, "XS"},   {"40S", 0, "40S"},    {"std", 0, "STD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cell);
    const Read read = readRow(gasRow(c.cell, "SCFH", "150000", "120000"));
    ASSERT_TRUE(read.status.isOk()) << read.status.message();
    EXPECT_EQ(read.sizing.pipeSchedule, c.number);
    EXPECT_EQ(read.sizing.pipeScheduleName, c.name);
  }
  // Letters that are no schedule stay what a number cell refuses.
  const Read refused = readRow(gasRow("40 XS", "SCFH", "150000", "120000"));
  EXPECT_FALSE(refused.status.isOk());
  EXPECT_NE(refused.status.message().find("pipe_schedule: NOT A NUMBER: 40 XS"), std::string::npos)
      << refused.status.message();
}

TEST(ScheduleAndFlowWords, ThousandsOfStandardCubicFeetAreFlowUnitsOfAList) {
  struct Case {
    const char* units;
    const char* maxFlow;
    Unit given;
    float maxFlowInSeedUnit;
    const char* seedUnits;
  };
  const Case cases[] = {
      {"MSCFH", "150", Unit::kMscfh, 150000.0f, "SCFH"},
      {"mscfd", "3600", Unit::kMscfd, 3600000.0f, "SCFD"},
      {"MMSCFH", "0.15", Unit::kMmscfh, 150000.0f, "SCFH"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.units);
    const Read read = readRow(gasRow("40", c.units, c.maxFlow, c.maxFlow));
    ASSERT_TRUE(read.status.isOk()) << read.status.message();
    EXPECT_EQ(read.sizing.given.flowUnits, c.given);
    EXPECT_EQ(read.sizing.flowUnits, c.seedUnits);
    EXPECT_FLOAT_EQ(read.sizing.maxFlow, c.maxFlowInSeedUnit);
  }
}

}  // namespace
}  // namespace orifice
