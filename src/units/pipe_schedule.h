// The pipe schedule table: outside diameters and walls of wrought steel and
// stainless steel pipe, NPS 1/8 to 48, with the DN of each size, and the
// schedule as the program keeps it (text).
#pragma once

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

// The schedule as stored. A named schedule in capitals: "STD", "XS", "XXS",
// "5S", "10S", "40S", "80S", typed in any case with blanks anywhere ("40 s");
// a leading "SCHEDULE", "SCH" or "S" before a number or a named schedule is
// dropped ("SCH 40" and "S40" are "40", "sch 40s" is "40S"). Anything else is
// read as the program always read the schedule: the shortest plain decimal
// text of the single-precision leading number ("40" for "40.0", "0" for text
// without a number), never in exponent form.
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

}  // namespace orifice
