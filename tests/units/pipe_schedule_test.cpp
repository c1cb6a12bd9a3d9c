// The pipe schedule table: I.D.s of sizes and schedules, DN both ways, the
// schedule as text, and the table against an independent listing.
#include "units/pipe_schedule.h"

#include "text/number_cell.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>

namespace orifice {
namespace {

struct IdCase {
  double npsIn;
  const char* schedule;
  std::optional<double> idIn;
};

// I.D.s as the standards print them (OD - 2 x wall).
TEST(PipeSchedule, InternalDiametersOfSizesAndSchedules) {
  const IdCase cases[] = {
      {4.0, "40", 4.026},    {6.0, "80", 5.761},   {2.0, "40S", 2.067},   {0.5, "160", 0.464},
      {0.5, "40", 0.622},    {0.375, "40", 0.493}, {0.375, "80", 0.423},  {0.25, "40", 0.364},
      {0.25, "80", 0.302},   {2.0, "XXS", 1.503},  {3.0, "XXS", 2.300},   {8.0, "STD", 7.981},
      {12.0, "STD", 12.000}, {12.0, "40", 11.938}, {24.0, "XS", 23.000},  {1.0, "sch 40", 1.049},
      {10.0, "10S", 10.420}, {0.125, "10S", 0.307}, {48.0, "STD", 47.250}, {4.0, "std", 4.026},
      // Not listed for the size, or not a size or schedule of the table.
      {3.5, "XXS", std::nullopt}, {22.0, "40", std::nullopt}, {0.125, "160", std::nullopt},
      {48.0, "40", std::nullopt}, {7.0, "40", std::nullopt},   {4.0, "0", std::nullopt},
      {4.0, "45", std::nullopt},  {0.0, "40", std::nullopt},   {4.0, "", std::nullopt},
  };
  for (const IdCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.npsIn) + " " + c.schedule);
    const std::optional<double> idIn = scheduleIdIn(c.npsIn, c.schedule);
    ASSERT_EQ(idIn.has_value(), c.idIn.has_value());
    if (idIn) {
      EXPECT_DOUBLE_EQ(*idIn, *c.idIn);
    }
  }
}

// A schedule number as the case stores it (a float) finds the I.D. its
// shortest text finds: every size, every numbered schedule, and the numbers
// beside them that name no schedule.
TEST(PipeSchedule, AScheduleNumberFindsWhatItsTextFinds) {
  const float numbers[] = {10.0f, 20.0f, 30.0f, 40.0f, 60.0f, 80.0f, 100.0f, 120.0f, 140.0f, 160.0f,
                           0.0f,  -0.0f, -1.0f, -40.0f, 5.0f,  45.0f, 40.5f, 39.999996f, 40.000004f, 1e30f, 1e-30f};
  for (const PipeSize& size : pipeSizes()) {
    for (const double npsIn : {size.npsIn, size.npsIn + 1e-7, size.npsIn + 0.01}) {
      for (const float number : numbers) {
        SCOPED_TRACE(std::to_string(npsIn) + " " + std::to_string(number));
        char text[kPlainTextMax];
        const std::string_view written(text, writePlainShortest(number, text));
        EXPECT_EQ(scheduleIdIn(npsIn, number), scheduleIdIn(npsIn, written));
      }
    }
  }
}

TEST(PipeSchedule, DnOfEveryNpsAndBack) {
  const std::pair<double, int> standardPairs[] = {
      {0.125, 6},   {0.25, 8},    {0.375, 10},  {0.5, 15},    {0.75, 20},   {1.0, 25},    {1.25, 32},
      {1.5, 40},    {2.0, 50},    {2.5, 65},    {3.0, 80},    {3.5, 90},    {4.0, 100},   {5.0, 125},
      {6.0, 150},   {8.0, 200},   {10.0, 250},  {12.0, 300},  {14.0, 350},  {16.0, 400},  {18.0, 450},
      {20.0, 500},  {22.0, 550},  {24.0, 600},  {26.0, 650},  {28.0, 700},  {30.0, 750},  {32.0, 800},
      {34.0, 850},  {36.0, 900},  {38.0, 950},  {40.0, 1000}, {42.0, 1050}, {44.0, 1100}, {46.0, 1150},
      {48.0, 1200},
  };
  ASSERT_EQ(pipeSizes().size(), std::size(standardPairs));
  for (std::size_t i = 0; i < pipeSizes().size(); ++i) {
    const PipeSize& size = pipeSizes()[i];
    SCOPED_TRACE(std::string(size.npsText));
    EXPECT_EQ(size.npsIn, standardPairs[i].first);
    EXPECT_EQ(size.dn, standardPairs[i].second);
    EXPECT_EQ(dnOfNps(size.npsIn), size.dn);
    EXPECT_EQ(npsOfDn(size.dn), size.npsIn);
    // From NPS 14 on the size is the outside diameter; below it the OD is larger.
    if (size.npsIn >= 14.0) {
      EXPECT_EQ(size.outsideDiameterIn, size.npsIn);
    } else {
      EXPECT_GT(size.outsideDiameterIn, size.npsIn);
    }
  }
  EXPECT_EQ(dnOfNps(1.2500005), 32);  // typed NPS are matched within 1e-6
  EXPECT_EQ(dnOfNps(1.251), std::nullopt);
  EXPECT_EQ(dnOfNps(7.0), std::nullopt);
  EXPECT_EQ(npsOfDn(150.5), std::nullopt);
  EXPECT_EQ(npsOfDn(151.0), std::nullopt);
  EXPECT_EQ(npsOfDn(0.0), std::nullopt);
}

TEST(PipeSchedule, ScheduleAsStored) {
  struct TextCase {
    const char* typed;
    const char* stored;
  };
  const TextCase cases[] = {
      {"40", "40"},        {"40.0", "40"},     {" 80 ", "80"},        {"std", "STD"},    {"Xs", "XS"},
      {"x x s", "XXS"},    {"40s", "40S"},     {"40 S", "40S"},       {"5s", "5S"},      {"sch 40", "40"},
      {"SCH80", "80"},     {"S40", "40"},      {"schedule 160", "160"}, {"sch 40s", "40S"}, {"Sch XS", "XS"},
      {"", "0"},           {"ABC", "0"},       {"-0", "0"},           {"2.5", "2.5"},    {"1e2", "100"},
      {"0.1", "0.1"},      {"5e5", "500000"},  {"40 XS", "40"},       {"-10", "-10"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(pipeScheduleText(c.typed), c.stored);
  }
  // A huge number is still written without an exponent.
  EXPECT_EQ(pipeScheduleText("1e30").find_first_of("eE"), std::string::npos);

  for (const char* named : {"STD", "XS", "XXS", "5S", "10S", "40S", "80S"}) EXPECT_TRUE(isNamedSchedule(named)) << named;
  for (const char* number : {"40", "0", "std", "", "160", "S"}) EXPECT_FALSE(isNamedSchedule(number)) << number;
}

// ---- The table against python3-fluids (fluids.piping) ----------------------

constexpr const char* kPython = "/usr/bin/python3";

// fluids.piping lists OD, wall and I.D. in millimetres, from the metric
// columns of the same standards: ODs to 0.1 mm below NPS 14 and to the whole
// millimetre from NPS 14 on (610 for 24 in = 609.6 mm), walls to 0.01 mm.
constexpr const char* kFluidsScript =
    "import fluids.piping as p\n"
    "for name, nps, od, t in [('40', p.NPS40, p.S40o, p.S40t), ('80', p.NPS80, p.S80o, p.S80t),\n"
    "    ('STD', p.NPSSTD, p.STDo, p.STDt), ('XS', p.NPSXS, p.XSo, p.XSt),\n"
    "    ('10S', p.NPSS10, p.SS10o, p.SS10t), ('40S', p.NPSS40, p.SS40o, p.SS40t)]:\n"
    "    for n, d, w in zip(nps, od, t):\n"
    "        print(name, repr(float(n)), repr(float(d)), repr(float(w)))\n";

std::optional<std::string> runFluids() {
  const std::string check = std::string(kPython) + " -c 'import fluids.piping' >/dev/null 2>&1";
  if (std::system(check.c_str()) != 0) return std::nullopt;
  const std::string command = std::string(kPython) + " -c \"$ORIFICE_FLUIDS_SCRIPT\" 2>/dev/null";
  ::setenv("ORIFICE_FLUIDS_SCRIPT", kFluidsScript, 1);
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return std::nullopt;
  std::string output;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  if (::pclose(pipe) != 0) return std::nullopt;
  return output;
}

TEST(PipeSchedule, AgreesWithTheFluidsLibrary) {
  const std::optional<std::string> listing = runFluids();
  if (!listing) GTEST_SKIP() << kPython << " cannot import fluids.piping (Debian package python3-fluids)";

  constexpr double kMmPerIn = 25.4;
  std::map<std::pair<std::string, double>, bool> seen;  // schedule and NPS listed by fluids
  std::ostringstream faults;
  std::istringstream lines(*listing);
  std::string schedule;
  double npsIn = 0.0, odMm = 0.0, wallMm = 0.0;
  int rows = 0;
  while (lines >> schedule >> npsIn >> odMm >> wallMm) {
    ++rows;
    seen[{schedule, npsIn}] = true;
    const auto wallIn = scheduleWallIn(npsIn, schedule);
    std::optional<double> odIn;
    for (const PipeSize& size : pipeSizes()) {
      if (size.npsIn == npsIn) odIn = size.outsideDiameterIn;
    }
    if (!odIn || !wallIn) {
      faults << "NPS " << npsIn << " " << schedule << " is not in the table\n";
      continue;
    }
    const double odToleranceMm = npsIn >= 14.0 ? 0.51 : 0.051;
    if (std::fabs(*odIn * kMmPerIn - odMm) > odToleranceMm) {
      faults << "NPS " << npsIn << " OD " << *odIn << " in, fluids " << odMm << " mm\n";
    }
    if (std::fabs(*wallIn * kMmPerIn - wallMm) > 0.0051) {
      faults << "NPS " << npsIn << " " << schedule << " wall " << *wallIn << " in, fluids " << wallMm << " mm\n";
    }
  }
  ASSERT_GT(rows, 100) << "fluids listed too little:\n" << *listing;
  // And every size the table lists for these schedules is in fluids' listing.
  for (const char* name : {"40", "80", "STD", "XS", "10S", "40S"}) {
    for (const PipeSize& size : pipeSizes()) {
      if (scheduleWallIn(size.npsIn, name) && !seen.count({name, size.npsIn})) {
        faults << "NPS " << size.npsText << " " << name << " is in the table, not in fluids\n";
      }
    }
  }
  EXPECT_EQ(faults.str(), "");
}

}  // namespace
}  // namespace orifice
