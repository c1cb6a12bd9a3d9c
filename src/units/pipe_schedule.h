// The pipe schedule table: outside diameters and walls of wrought steel and
// stainless steel pipe, NPS 1/8 to 48, with the DN of each size, and the
// schedule as the program keeps it (text).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace orifice {

// How far a pipe I.D. may be from the table's (a fraction of it) and still be
// that pipe: accepted as it is, and written without a warning.
inline constexpr double kScheduleIdTolerance = 0.01;

struct PipeSize {
  double npsIn;                // nominal pipe size, inches (0.125, 1.25, 48)
  std::string_view npsText;    // as the standards write it ("1/8", "1-1/4", "48")
  int dn;                      // the metric designation (DN 6 ... DN 1200)
  double outsideDiameterIn;    // inches
};

// Every size of the table, smallest first.
std::span<const PipeSize> pipeSizes();

// The DN of a nominal size, matched within 1e-6 in (0.125, 1.25, 2.5 ...).
std::optional<int> dnOfNps(double npsIn);
// The nominal size of a DN of the table (a whole number: 150 -> 6).
std::optional<double> npsOfDn(double dn);

// A typed schedule, as the schedule question and the pipe_schedule column
// read it. Blanks anywhere and the case of letters do not count.
//   kNamed   a named schedule of the table: "STD", "XS", "XXS", "5S", "10S",
//            "40S", "80S" ("std", "40 s"; also "XH" and "XXH", the XS and XXS
//            of older lists), after an optional schedule word: "SCH XS",
//            "SCHED 40S" ("S40S" is 40S).
//   kNumber  a schedule number after a schedule word SCHEDULE, SCHED, SCH or
//            S (a "." or "-" may follow the word): "SCH 40", "SCH40", "S40",
//            "SCHED 40", "SCH. 80" are 40, 40, 40, 40, 80 (worded is true);
//            or a line without letters after its leading number, or without a
//            number, read by the leading-number rule as always ("40", "40.0",
//            "" is 0; worded is false).
//   kRefused letters after a number that are none of these ("40 XS",
//            "SCH 40 X", "5OO"), or a schedule word without a schedule
//            ("SCH"). Nothing is stored. A text without a number and without
//            a schedule word ("HEAVY") is 0, as always.
enum class ScheduleForm : std::uint8_t { kNamed, kNumber, kRefused };
struct ScheduleAnswer {
  ScheduleForm form;
  std::string named;  // kNamed: the schedule in capitals ("40S")
  double number;      // kNumber: the schedule number
  bool worded;        // kNumber: the number came after a schedule word
};
ScheduleAnswer readScheduleAnswer(std::string_view typed);
// The refusal of ScheduleForm::kRefused at the schedule question.
inline constexpr std::string_view kScheduleRefusal = "SCHEDULES ARE NUMBERS, STD, XS, XXS, 5S, 10S, 40S, 80S--REENTER";

// The schedule as stored: a named schedule in capitals ("STD", "40S"), else
// the shortest plain decimal text of the single-precision schedule number
// ("40" for "SCH 40" and "40.0"), never in exponent form; a refused text is
// stored as its leading number ("0" for text without a number), as the
// program always read the schedule.
std::string pipeScheduleText(std::string_view typed);

// A named schedule (STD, XS, XXS, 5S, 10S, 40S, 80S), shown as text; a
// number schedule is shown as the program shows numbers.
bool isNamedSchedule(std::string_view scheduleText);

// The wall of a size and schedule of the table, inches; nothing when the
// size (within 1e-6 in) or the schedule is not in it. The schedule is taken
// through pipeScheduleText, so "40", "sch 40" and "40.0" are one schedule.
std::optional<double> scheduleWallIn(double npsIn, std::string_view scheduleText);

// The internal diameter OD - 2 x wall of a size and schedule of the table,
// inches, rounded to the thousandth the standards give; nothing when the size
// or the schedule is not in the table.
// Worked value: NPS 4 schedule 40: 4.500 - 2 x 0.237 = 4.026 in.
std::optional<double> scheduleIdIn(double npsIn, std::string_view scheduleText);
// The same for a schedule number as stored, single precision: bit for bit
// scheduleIdIn(npsIn, its shortest plain text), without making the text (a
// list asks for it twice a row). Worked value: NPS 4 schedule 40.0f: 4.026 in.
std::optional<double> scheduleIdIn(double npsIn, float scheduleNumber);

}  // namespace orifice
