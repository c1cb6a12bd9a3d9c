// The top level of the program: start-up screens, the menus, the input
// sequence, review, calculation, results, printing and restart.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "calc/compute_case.h"
#include "case/sizing_case.h"
#include "console/console.h"
#include "text/status.h"
#include "text/report_printer.h"

namespace orifice {

// Keeps every case that reaches the results screen (the case log of os/).
class CaseRecorder {
 public:
  virtual ~CaseRecorder() = default;
  // Keeps the case just calculated (its result value), at that local time. Ok when it was
  // kept; otherwise why not, its message for the screen: printable ASCII, shown after
  // kCaseNotSaved on row 24 and cut there at 79 columns.
  virtual Status record(const CaseResult& computed, const LocalTime& calculatedAt) = 0;
};

// Row 24 of the results screen, in reverse video, when a case was not kept.
inline constexpr std::string_view kCaseNotSaved = "CASE NOT SAVED: ";

class MainDialogue {
 public:
  // Without a recorder nothing is kept.
  MainDialogue(Console& con, PrinterOutput& printer, CaseRecorder* recorder = nullptr)
      : con_(con), printer_(printer), recorder_(recorder) {}
  // The session opens this case: after the start-up screens it goes straight
  // to the review screen, as if the case had just been typed.
  void open(const SizingCase& c);
  // Runs until the session ends (Console throws SessionEnded, which passes through).
  void run();
  const SizingCase& sizingCase() const { return case_; }

 private:
  // Keeps the calculated case; false, with row 24 saying why, when it was not kept.
  bool recordCase(const CaseResult& computed);

  Console& con_;
  PrinterOutput& printer_;
  CaseRecorder* recorder_;
  SizingCase case_;
  bool opened_ = false;
  std::string notSaved_;  // row 24 while the post-result menu asks, or empty
};

// The method menu in its review form (the review screen's line 1): asks until 1 or 2 is typed.
void methodMenu(SizingCase& c, Console& con);

}  // namespace orifice
