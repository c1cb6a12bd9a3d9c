/*
 * Draws and clears the parts of an input dialog. Title and hints run down from the cursor's row,
 * so the caller places the cursor first; the refusal and the clearing helpers choose their own
 * rows.
 */
#include "dialogue/dialog_frame.h"

#include "text/numbers.h"

namespace orifice::dialog {

void writeTitle(Console& con, std::string_view title) {
  con.tab(kTitleColumn);
  con.printText(title);
  con.newLine();
}

void writeHint(Console& con, std::string_view text) {
  if (!text.empty()) {
    con.locateColumn(kHintColumn);
    con.printText(text);
  }
  con.newLine();
}

void writeLayout(Console& con, const Layout& layout) {
  writeTitle(con, layout.title);
  for (std::string_view hint : layout.hints) writeHint(con, hint);
}

void showRefusal(Console& con, const Refusal& refusal) {
  con.locateRow(kMessageRow);
  con.setColour(kBlack, kLightGrey);
  con.printText(refusal.text);
  // Tests whether a number is present, not its value, so a refusal carrying 0 still prints it.
  if (refusal.number) con.printNumber(*refusal.number);
  if (!refusal.tail.empty()) con.printText(refusal.tail);
  con.blankEarlierMessageTail();
  con.newLine();
  con.setNormalColours();
}

void clearWorkingArea(Console& con) {
  con.locateRow(kDialogRow);
  con.clearToBottom();
}

void clearScreenForDialog(Console& con) {
  con.clearScreen();
  con.locateRow(kDialogRow);
}

}  // namespace orifice::dialog
