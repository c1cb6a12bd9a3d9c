#include "dialogue/calc_screen.h"

#include "calc/calculation.h"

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
  for (int i = 0; i < alarm.beepCount; ++i) con.tone(alarm.beeps[i].frequencyHz, alarm.beeps[i].durationTicks);
  con.locate(20, calcmsg::messageColumn(message));
  con.printBlinkingReverse(message);
  con.blankEarlierMessageTail();
  con.newLine();
  con.setNormalColours();
}

CalcOutcome calcOnScreen(SizingCase& c, Console& con) {
  showComputing(con);
  const CalcStatus status = runCalculation(c);
  if (status.isOk()) return CalcOutcome::Completed;
  showCalcStop(con, status.message(), c.method == CalcMethod::kSpink ? kSpinkStopAlarm : kMillerStopAlarm);
  return CalcOutcome::Stopped;
}

}  // namespace orifice
