// The screen work of the calculation drivers: the waiting notice and the stop.
#pragma once

#include <array>
#include <string_view>

#include "console/console.h"

namespace orifice {

struct Beep {
  int frequencyHz;
  int durationTicks;  // clock ticks of 1/18.2 s
};

// How a method sounds a stop: row 23 blanked with blankColumns spaces, then the beeps.
struct StopAlarm {
  int blankColumns;
  std::array<Beep, 2> beeps;
  int beepCount;
};

inline constexpr StopAlarm kSpinkStopAlarm{75, {{{1000, 10}, {700, 10}}}, 2};
inline constexpr StopAlarm kMillerStopAlarm{60, {{{1000, 20}, {0, 0}}}, 1};

// "COMPUTING, PLEASE WAIT" at (23, 21) in blinking reverse video, then a line
// end and normal colours; the cursor is left at (24, 1).
void showComputing(Console& con);

// Row 23 (the cursor's column kept) blanked with the alarm's spaces, cursor to
// column 1, the beeps, the message at (20, 19) in blinking reverse video with a
// line end, normal colours.
void showCalcStop(Console& con, std::string_view message, const StopAlarm& alarm);

}  // namespace orifice
