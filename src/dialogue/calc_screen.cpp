/*
 * Runs one calculation on the screen: the waiting notice goes up, the computed copy of the case
 * replaces the caller's, and without results the stop warning and beeps follow.
 */
#include "dialogue/calc_screen.h"

#include <utility>

#include "calc/compute_case.h"

namespace orifice {

void showComputing(Console& con) {
  con.locate(23, 21);
  con.printBlinkingReverse("COMPUTING, PLEASE WAIT");
  con.newLine();
  con.setNormalColours();
}

void showCalcStop(Console& con, std::string_view message, const StopAlarm& alarm) {
  con.locateRow(23);
  con.spaces(alarm.blankColumns);
  con.locateColumn(1);
  // Bounded by beepCount, not the array size: Miller's alarm counts one beep, so its {0, 0} entry
  // is not sounded.
  for (int i = 0; i < alarm.beepCount; ++i) con.tone(alarm.beeps[i].frequencyHz, alarm.beeps[i].durationTicks);
  con.locate(20, calcmsg::messageColumn(message));
  con.printBlinkingReverse(message);
  con.blankEarlierMessageTail();
  con.newLine();
  con.setNormalColours();
}

CalcOutcome calcOnScreen(SizingCase& c, Console& con, CaseResult* result) {
  showComputing(con);
  CaseResult computed = computeCase(c);
  // Done on a stop too, and before computed is moved from below.
  c = computed.sizing;
  const bool completed = computed.hasResults();
  if (!completed) {
    const std::string_view message = computed.statusText().substr(0, calcmsg::kMaxShiftedLength);
    showCalcStop(con, message, c.method == CalcMethod::kSpink ? kSpinkStopAlarm : kMillerStopAlarm);
  }
  if (result) *result = std::move(computed);
  return completed ? CalcOutcome::Completed : CalcOutcome::Stopped;
}

}  // namespace orifice
