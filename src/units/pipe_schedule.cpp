// The pipe schedule table.
//
// Source: ASME B36.10M, Welded and Seamless Wrought Steel Pipe (schedules 10
// to 160, STD, XS, XXS), and ASME B36.19M, Stainless Steel Pipe (schedules 5S,
// 10S, 40S, 80S): the outside diameters and nominal wall thicknesses in inches
// as their tables give them, NPS 1/8 to 48, with the DN of each NPS. Checked
// against the independent listing of python3-fluids (fluids.piping), see
// tests/units/pipe_schedule_test.cpp.
//
// NPS 38 to 48 are listed with STD and XS only, the walls of these sizes that
// carry a schedule name in B36.10M.
#include "units/pipe_schedule.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>

#include "text/ascii.h"
#include "text/numbers.h"
#include "units/answer_text.h"

namespace orifice {
namespace {

constexpr double kNpsMatchIn = 1e-6;

// The sizes, smallest first. To add a size: add its row here (NPS in inches,
// its text, its DN, its outside diameter in inches) and a row of walls in
// kWalls at the same place.
constexpr std::array<PipeSize, 36> kSizes{{
    {0.125, "1/8", 6, 0.405},     {0.25, "1/4", 8, 0.540},     {0.375, "3/8", 10, 0.675},
    {0.5, "1/2", 15, 0.840},      {0.75, "3/4", 20, 1.050},    {1.0, "1", 25, 1.315},
    {1.25, "1-1/4", 32, 1.660},   {1.5, "1-1/2", 40, 1.900},   {2.0, "2", 50, 2.375},
    {2.5, "2-1/2", 65, 2.875},    {3.0, "3", 80, 3.500},       {3.5, "3-1/2", 90, 4.000},
    {4.0, "4", 100, 4.500},       {5.0, "5", 125, 5.563},      {6.0, "6", 150, 6.625},
    {8.0, "8", 200, 8.625},       {10.0, "10", 250, 10.750},   {12.0, "12", 300, 12.750},
    {14.0, "14", 350, 14.000},    {16.0, "16", 400, 16.000},   {18.0, "18", 450, 18.000},
    {20.0, "20", 500, 20.000},    {22.0, "22", 550, 22.000},   {24.0, "24", 600, 24.000},
    {26.0, "26", 650, 26.000},    {28.0, "28", 700, 28.000},   {30.0, "30", 750, 30.000},
    {32.0, "32", 800, 32.000},    {34.0, "34", 850, 34.000},   {36.0, "36", 900, 36.000},
    {38.0, "38", 950, 38.000},    {40.0, "40", 1000, 40.000},  {42.0, "42", 1050, 42.000},
    {44.0, "44", 1100, 44.000},   {46.0, "46", 1150, 46.000},  {48.0, "48", 1200, 48.000},
}};

// The schedules, in the order of the wall columns below. The named schedules
// are the ones written as text; the others are numbers.
constexpr std::size_t kScheduleCount = 17;
constexpr std::array<std::string_view, kScheduleCount> kSchedules{
    "5S", "10S", "40S", "80S", "10", "20", "30", "40", "60", "80", "100", "120", "140", "160", "STD", "XS", "XXS"};
constexpr std::array<std::string_view, 7> kNamedSchedules{"STD", "XS", "XXS", "5S", "10S", "40S", "80S"};

struct WallRow {
  double npsIn;
  std::array<double, kScheduleCount> wallIn;  // 0: the schedule is not listed for the size
};

// Nominal walls in inches, one row per size of kSizes, columns as kSchedules:
//   5S  10S  40S  80S | 10  20  30  40  60  80  100  120  140  160 | STD  XS  XXS
// To add a schedule: add its name to kSchedules (and to kNamedSchedules if it
// is written as text) and a column to every row, 0 where it is not listed.
constexpr std::array<WallRow, 36> kWalls{{
    {0.125, {0.035, 0.049, 0.068, 0.095, 0.049, 0, 0.057, 0.068, 0, 0.095, 0, 0, 0, 0, 0.068, 0.095, 0}},
    {0.25, {0.049, 0.065, 0.088, 0.119, 0.065, 0, 0.073, 0.088, 0, 0.119, 0, 0, 0, 0, 0.088, 0.119, 0}},
    {0.375, {0.049, 0.065, 0.091, 0.126, 0.065, 0, 0.073, 0.091, 0, 0.126, 0, 0, 0, 0, 0.091, 0.126, 0}},
    {0.5, {0.065, 0.083, 0.109, 0.147, 0.083, 0, 0.095, 0.109, 0, 0.147, 0, 0, 0, 0.188, 0.109, 0.147, 0.294}},
    {0.75, {0.065, 0.083, 0.113, 0.154, 0.083, 0, 0.095, 0.113, 0, 0.154, 0, 0, 0, 0.219, 0.113, 0.154, 0.308}},
    {1.0, {0.065, 0.109, 0.133, 0.179, 0.109, 0, 0.114, 0.133, 0, 0.179, 0, 0, 0, 0.250, 0.133, 0.179, 0.358}},
    {1.25, {0.065, 0.109, 0.140, 0.191, 0.109, 0, 0.117, 0.140, 0, 0.191, 0, 0, 0, 0.250, 0.140, 0.191, 0.382}},
    {1.5, {0.065, 0.109, 0.145, 0.200, 0.109, 0, 0.125, 0.145, 0, 0.200, 0, 0, 0, 0.281, 0.145, 0.200, 0.400}},
    {2.0, {0.065, 0.109, 0.154, 0.218, 0.109, 0, 0.125, 0.154, 0, 0.218, 0, 0, 0, 0.344, 0.154, 0.218, 0.436}},
    {2.5, {0.083, 0.120, 0.203, 0.276, 0.120, 0, 0.188, 0.203, 0, 0.276, 0, 0, 0, 0.375, 0.203, 0.276, 0.552}},
    {3.0, {0.083, 0.120, 0.216, 0.300, 0.120, 0, 0.188, 0.216, 0, 0.300, 0, 0, 0, 0.438, 0.216, 0.300, 0.600}},
    {3.5, {0.083, 0.120, 0.226, 0.318, 0.120, 0, 0.188, 0.226, 0, 0.318, 0, 0, 0, 0, 0.226, 0.318, 0}},
    {4.0, {0.083, 0.120, 0.237, 0.337, 0.120, 0, 0.188, 0.237, 0, 0.337, 0, 0.438, 0, 0.531, 0.237, 0.337, 0.674}},
    {5.0, {0.109, 0.134, 0.258, 0.375, 0.134, 0, 0, 0.258, 0, 0.375, 0, 0.500, 0, 0.625, 0.258, 0.375, 0.750}},
    {6.0, {0.109, 0.134, 0.280, 0.432, 0.134, 0, 0, 0.280, 0, 0.432, 0, 0.562, 0, 0.719, 0.280, 0.432, 0.864}},
    {8.0, {0.109, 0.148, 0.322, 0.500, 0.148, 0.250, 0.277, 0.322, 0.406, 0.500, 0.594, 0.719, 0.812, 0.906,
           0.322, 0.500, 0.875}},
    {10.0, {0.134, 0.165, 0.365, 0.500, 0.165, 0.250, 0.307, 0.365, 0.500, 0.594, 0.719, 0.844, 1.000, 1.125,
            0.365, 0.500, 1.000}},
    {12.0, {0.156, 0.180, 0.375, 0.500, 0.180, 0.250, 0.330, 0.406, 0.562, 0.688, 0.844, 1.000, 1.125, 1.312,
            0.375, 0.500, 1.000}},
    {14.0, {0.156, 0.188, 0.375, 0.500, 0.250, 0.312, 0.375, 0.438, 0.594, 0.750, 0.938, 1.094, 1.250, 1.406, 0.375, 0.500, 0}},
    {16.0, {0.165, 0.188, 0.375, 0.500, 0.250, 0.312, 0.375, 0.500, 0.656, 0.844, 1.031, 1.219, 1.438, 1.594, 0.375, 0.500, 0}},
    {18.0, {0.165, 0.188, 0.375, 0.500, 0.250, 0.312, 0.438, 0.562, 0.750, 0.938, 1.156, 1.375, 1.562, 1.781, 0.375, 0.500, 0}},
    {20.0, {0.188, 0.218, 0.375, 0.500, 0.250, 0.375, 0.500, 0.594, 0.812, 1.031, 1.281, 1.500, 1.750, 1.969, 0.375, 0.500, 0}},
    {22.0, {0.188, 0.218, 0, 0, 0.250, 0.375, 0.500, 0, 0.875, 1.125, 1.375, 1.625, 1.875, 2.125, 0.375, 0.500, 0}},
    {24.0, {0.218, 0.250, 0.375, 0.500, 0.250, 0.375, 0.562, 0.688, 0.969, 1.219, 1.531, 1.812, 2.062, 2.344, 0.375, 0.500, 0}},
    {26.0, {0, 0, 0, 0, 0.312, 0.500, 0, 0, 0, 0, 0, 0, 0, 0, 0.375, 0.500, 0}},
    {28.0, {0, 0, 0, 0, 0.312, 0.500, 0.625, 0, 0, 0, 0, 0, 0, 0, 0.375, 0.500, 0}},
    {30.0, {0.250, 0.312, 0, 0, 0.312, 0.500, 0.625, 0, 0, 0, 0, 0, 0, 0, 0.375, 0.500, 0}},
    {32.0, {0, 0, 0, 0, 0.312, 0.500, 0.625, 0.688, 0, 0, 0, 0, 0, 0, 0.375, 0.500, 0}},
    {34.0, {0, 0, 0, 0, 0.312, 0.500, 0.625, 0.688, 0, 0, 0, 0, 0, 0, 0.375, 0.500, 0}},
    {36.0, {0, 0, 0, 0, 0.312, 0.500, 0.625, 0.750, 0, 0, 0, 0, 0, 0, 0.375, 0.500, 0}},
    {38.0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.375, 0.500, 0}},
    {40.0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.375, 0.500, 0}},
    {42.0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.375, 0.500, 0}},
    {44.0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.375, 0.500, 0}},
    {46.0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.375, 0.500, 0}},
    {48.0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.375, 0.500, 0}},
}};

constexpr bool wallsFollowTheSizes() {
  for (std::size_t i = 0; i < kSizes.size(); ++i) {
    if (kWalls[i].npsIn != kSizes[i].npsIn) return false;
  }
  return true;
}
static_assert(wallsFollowTheSizes(), "kWalls must hold one row per size of kSizes, in the same order");

std::optional<std::size_t> sizeIndex(double npsIn) {
  for (std::size_t i = 0; i < kSizes.size(); ++i) {
    if (std::fabs(kSizes[i].npsIn - npsIn) <= kNpsMatchIn) return i;
  }
  return std::nullopt;
}

std::optional<double> lookUpWallIn(double npsIn, std::string_view scheduleText);

bool isNamed(std::string_view compact) {
  for (std::string_view name : kNamedSchedules) {
    if (compact == name) return true;
  }
  return false;
}

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// The shortest plain decimal text that reads back to the float (no exponent).
std::string shortestDecimal(float value) {
  if (value == 0.0f) return "0";  // also -0
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  if (result.ec != std::errc{}) return "0";
  return std::string(buffer, result.ptr);
}

}  // namespace

std::span<const PipeSize> pipeSizes() { return kSizes; }

std::optional<int> dnOfNps(double npsIn) {
  const auto index = sizeIndex(npsIn);
  if (!index) return std::nullopt;
  return kSizes[*index].dn;
}

std::optional<double> npsOfDn(double dn) {
  for (const PipeSize& size : kSizes) {
    if (static_cast<double>(size.dn) == dn) return size.npsIn;
  }
  return std::nullopt;
}

namespace {

// Older names of two named schedules: extra heavy and double extra heavy.
constexpr std::array<std::pair<std::string_view, std::string_view>, 2> kScheduleAliases{{{"XH", "XS"}, {"XXH", "XXS"}}};

std::optional<std::string> namedSchedule(std::string_view compact) {
  if (isNamed(compact)) return std::string(compact);
  for (const auto& [alias, name] : kScheduleAliases) {
    if (compact == alias) return std::string(name);
  }
  return std::nullopt;
}

}  // namespace

ScheduleAnswer readScheduleAnswer(std::string_view typed) {
  const std::string compact = compactUpper(typed);
  if (std::optional<std::string> named = namedSchedule(compact)) return {ScheduleForm::kNamed, std::move(*named), 0.0, false};
  const ScheduleAnswer refused{ScheduleForm::kRefused, {}, 0.0, false};
  // "SCHEDULE 40", "SCHED 40", "SCH 40", "S40", "SCH XS": the word before the schedule.
  for (std::string_view word : {std::string_view("SCHEDULE"), std::string_view("SCHED"), std::string_view("SCH"),
                                std::string_view("S")}) {
    if (!startsWith(compact, word)) continue;
    std::string_view rest = std::string_view(compact).substr(word.size());
    if (rest.size() > 1 && (rest[0] == '.' || rest[0] == '-')) rest.remove_prefix(1);  // "SCH. 40", "S-40"
    if (std::optional<std::string> named = namedSchedule(rest)) return {ScheduleForm::kNamed, std::move(*named), 0.0, false};
    if (rest.empty() || !((rest[0] >= '0' && rest[0] <= '9') || rest[0] == '.')) continue;
    const LeadingNumberScan scan = scanLeadingNumber(rest);
    if (!scan.hasDigits || !rest.substr(scan.end).empty()) return refused;
    return {ScheduleForm::kNumber, {}, scan.value, true};
  }
  const LeadingNumberScan scan = scanLeadingNumber(typed);
  if (scan.hasDigits && hasLetter(typed.substr(scan.end))) return refused;
  if (!scan.hasDigits && hasLetter(typed)) {
    // Text without a number reads as 0, as the schedule always did, unless it
    // begins like a schedule ("SCH", "SCH X"): a schedule word is not a schedule.
    for (std::string_view word : {std::string_view("SCH"), std::string_view("SCHED"), std::string_view("SCHEDULE")}) {
      if (startsWith(compact, word)) return refused;
    }
  }
  return {ScheduleForm::kNumber, {}, scan.value, false};
}

std::string pipeScheduleText(std::string_view typed) {
  // The common case, a schedule number as the program writes it ("40"): itself.
  if (!typed.empty() && typed.size() <= 3 && typed.front() != '0' &&
      typed.find_first_not_of("0123456789") == std::string_view::npos) {
    return std::string(typed);
  }
  const ScheduleAnswer answer = readScheduleAnswer(typed);
  switch (answer.form) {
    case ScheduleForm::kNamed: return answer.named;
    case ScheduleForm::kNumber: return shortestDecimal(toSingle(answer.number));
    case ScheduleForm::kRefused: break;
  }
  return shortestDecimal(toSingle(leadingNumber(typed)));
}

bool isNamedSchedule(std::string_view scheduleText) { return isNamed(scheduleText); }

std::optional<double> scheduleWallIn(double npsIn, std::string_view scheduleText) {
  return lookUpWallIn(npsIn, scheduleText);
}

namespace {

std::optional<double> lookUpWallIn(double npsIn, std::string_view scheduleText) {
  const auto index = sizeIndex(npsIn);
  if (!index) return std::nullopt;
  // A schedule already in its stored form is looked up as it is.
  bool stored = false;
  for (std::size_t column = 0; column < kScheduleCount && !stored; ++column) stored = kSchedules[column] == scheduleText;
  const std::string schedule = stored ? std::string() : pipeScheduleText(scheduleText);
  const std::string_view wanted = stored ? scheduleText : std::string_view(schedule);
  for (std::size_t column = 0; column < kScheduleCount; ++column) {
    if (kSchedules[column] != wanted) continue;
    const double wallIn = kWalls[*index].wallIn[column];
    if (wallIn <= 0.0) return std::nullopt;
    return wallIn;
  }
  return std::nullopt;
}

}  // namespace

namespace {

// The number of each numbered schedule of kSchedules; NaN, equal to no number, for a named one.
constexpr std::array<float, kScheduleCount> scheduleNumbers() {
  std::array<float, kScheduleCount> numbers{};
  for (std::size_t column = 0; column < kScheduleCount; ++column) {
    int number = 0;
    bool digits = true;
    for (const char c : kSchedules[column]) {
      digits = digits && c >= '0' && c <= '9';
      number = number * 10 + (c - '0');
    }
    numbers[column] = digits ? static_cast<float>(number) : std::numeric_limits<float>::quiet_NaN();
  }
  return numbers;
}
constexpr std::array<float, kScheduleCount> kScheduleNumbers = scheduleNumbers();

// The I.D. of the size's OD less two walls, rounded to the thousandth (OD and
// wall are given to the thousandth, so is the I.D.); nothing without a wall.
std::optional<double> idOfWall(std::size_t size, double wallIn) {
  if (wallIn <= 0.0) return std::nullopt;
  const double idIn = kSizes[size].outsideDiameterIn - 2.0 * wallIn;
  return std::round(idIn * 1000.0) / 1000.0;
}

}  // namespace

std::optional<double> scheduleIdIn(double npsIn, std::string_view scheduleText) {
  const auto wallIn = scheduleWallIn(npsIn, scheduleText);
  if (!wallIn) return std::nullopt;
  return idOfWall(*sizeIndex(npsIn), *wallIn);
}

std::optional<double> scheduleIdIn(double npsIn, float scheduleNumber) {
  // The shortest text of a float is its own: it names a numbered column of
  // kSchedules exactly when the number is that column's number. Any other
  // number's text is stored as itself and names no column.
  for (std::size_t column = 0; column < kScheduleCount; ++column) {
    if (kScheduleNumbers[column] != scheduleNumber) continue;
    const auto index = sizeIndex(npsIn);
    if (!index) return std::nullopt;
    return idOfWall(*index, kWalls[*index].wallIn[column]);
  }
  return std::nullopt;
}

}  // namespace orifice
