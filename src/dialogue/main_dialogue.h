// The top level of the program: start-up screens, the menus, the input
// sequence, review, calculation, results, printing and restart.
#pragma once

#include "case/sizing_case.h"
#include "console/console.h"
#include "text/report_printer.h"

namespace orifice {

class MainDialogue {
 public:
  MainDialogue(Console& con, PrinterOutput& printer) : con_(con), printer_(printer) {}
  // Runs until the session ends (Console throws SessionEnded, which passes through).
  void run();
  const SizingCase& sizingCase() const { return case_; }

 private:
  Console& con_;
  PrinterOutput& printer_;
  SizingCase case_;
};

// The method menu in its review form (the review screen's line 1): asks until 1 or 2 is typed.
void methodMenu(SizingCase& c, Console& con);

}  // namespace orifice
