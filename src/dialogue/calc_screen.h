// dialogue/: every screen and dialog of the program (menus, input dialogs,
// density and mixture screens, review, results, calculation notices, sheet
// prompts) and the main dialogue, all drawn through Console.
//
// A calculation as the screens run it: the waiting notice, the method's
// arithmetic, and the stop warning with the method's alarm.
#pragma once

#include <array>
#include <string_view>

#include "calc/compute_case.h"
#include "case/sizing_case.h"
#include "console/console.h"

namespace orifice {

// How a calculation ended: with all results written, or stopped with a warning
// on the screen (the case's results are then not to be shown).
enum class CalcOutcome { Completed, Stopped };

// The calculation driver: showComputing, runCalculation for c.method, and on a
// stop showCalcStop with that method's alarm (Spink for method 1, Miller otherwise).
// result, when given, receives the whole result value (the cross-check with it).
CalcOutcome calcOnScreen(SizingCase& c, Console& con, CaseResult* result = nullptr);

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
