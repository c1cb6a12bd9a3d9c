#include "dialogue/pipe_dialogs.h"

#include <array>
#include <string>
#include <string_view>

#include "dialogue/dialog_frame.h"
#include "text/numbers.h"
#include "units/pipe_schedule.h"
#include "units/units.h"

namespace orifice {
namespace {

using dialog::askUntilAccepted;
using dialog::Layout;
using dialog::storeIfAccepted;
using dialog::Verdict;

constexpr float kPipeIdHintFraction = 1.02f;  // a typical internal diameter shown as the example
constexpr float kBoreHintFraction = 0.45f;    // a typical bore shown as the example
constexpr std::string_view kSizeHintMask = "##.###";

constexpr std::array<std::string_view, 1> kPipeSizeHints{"( 1, 1.5, 3, 6, ETC.) "};
constexpr Layout kPipeSizeLayout{"INPUT NOMINAL PIPE SIZE IN INCHES", kPipeSizeHints};
constexpr std::array<std::string_view, 1> kPipeScheduleHints{"(10, 40, 80, ETC.)"};
constexpr Layout kPipeScheduleLayout{"INPUT NOMINAL PIPE SCHEDULE  ", kPipeScheduleHints};
constexpr std::array<std::string_view, 4> kPlateMaterialHints{
    "", "1.  304/316 STAINLESS STEEL", "2.  CARBON STEEL", "3.  MONEL"};
constexpr Layout kPlateMaterialLayout{"CHOOSE PLATE MATERIAL--", kPlateMaterialHints};
constexpr std::array<std::string_view, 3> kTapLocationHints{"", "1.  FLANGE TAPS", "2.  PIPE TAPS (2.5 & 8 DIA.)"};
constexpr Layout kTapLocationLayout{"CHOOSE TAP LOCATION--", kTapLocationHints};
constexpr Layout kMaxDiffLayout{"INPUT MAXIMUM DIFFERENTIAL INCHES W.C.", {}};

// A menu dialog: the rule's accepted choice is stored in field.
void askMenuChoice(Console& con, const Layout& layout, Answer<std::string_view> (*rule)(double),
                   std::string& field) {
  askUntilAccepted(con, layout, [&](const std::string& typed) -> Verdict {
    return storeIfAccepted(rule(leadingNumber(typed)), field);
  });
}

}  // namespace

// Sets nominalPipeSizeIn; with a pipe diameter already entered the schedule and diameter follow.
void askPipeSize(SizingCase& c, Console& con) {
  askUntilAccepted(con, kPipeSizeLayout, [&](const std::string& typed) -> Verdict {
    const PipeSizeAnswer answer = readPipeSizeAnswer(typed);
    switch (answer.form) {
      case PipeSizeForm::kRefused: return Refusal{refusedPipeSizeMessage(), std::nullopt, {}};
      case PipeSizeForm::kDn: {
        // "DN 150", "150 DN" or "150 MM": the nominal size of that DN in the pipe table.
        const std::optional<double> nps = npsOfDn(answer.value);
        if (!nps) return Refusal{refusal::kIllegalValueSpaced, std::nullopt, {}};
        const Verdict verdict = storeIfAccepted(acceptPipeSize(*nps), c.nominalPipeSizeIn);
        if (!verdict) {
          c.given.pipeSize = GivenValue{*nps, Unit::kInch, c.nominalPipeSizeIn};
          c.given.pipeSizeDn = static_cast<int>(answer.value);
        }
        return verdict;
      }
      case PipeSizeForm::kInches: break;
    }
    const Verdict verdict = storeIfAccepted(acceptPipeSize(answer.value), c.nominalPipeSizeIn);
    if (!verdict) c.given.pipeSize = GivenValue{answer.value, Unit::kInch, c.nominalPipeSizeIn}, c.given.pipeSizeDn = 0;
    return verdict;
  });
  if (c.pipeIdIn > 0.0f) {
    dialog::clearWorkingArea(con);
    askPipeSchedule(c, con);
  }
}

// Sets pipeSchedule; with a pipe diameter already entered the diameter follows.
void askPipeSchedule(SizingCase& c, Console& con) {
  askUntilAccepted(con, kPipeScheduleLayout, [&](const std::string& typed) -> Verdict {
    // A named schedule ("STD", "40S") is kept as its text; a number ("SCH 40") as the number.
    const ScheduleAnswer schedule = readScheduleAnswer(typed);
    switch (schedule.form) {
      case ScheduleForm::kRefused: return Refusal{kScheduleRefusal, std::nullopt, {}};
      case ScheduleForm::kNamed:
        c.pipeScheduleName = schedule.named;
        c.pipeSchedule = 0;
        return {};
      case ScheduleForm::kNumber: break;
    }
    const Verdict verdict = storeIfAccepted(acceptPipeSchedule(schedule.number), c.pipeSchedule);
    if (!verdict) c.pipeScheduleName.clear();
    return verdict;
  });
  if (c.pipeIdIn > 0.0f) {
    dialog::clearWorkingArea(con);
    askPipeId(c, con);
  }
}

// Sets pipeIdIn, checked against nominalPipeSizeIn; for options 2 and 3 with a bore
// already entered the bore follows.
void askPipeId(SizingCase& c, Console& con) {
  const auto drawLines = [&] {
    dialog::writeTitle(con, "INPUT ACTUAL PIPE INTERNAL DIAMETER");
    con.locateColumn(dialog::kHintColumn);
    con.printText("IN INCHES.  (");
    // The pipe table's I.D. when it has the pipe, else a typical one.
    const std::optional<double> tableIdIn = scheduleTableIdIn(c);
    con.printUsing(kSizeHintMask, tableIdIn ? toSingle(*tableIdIn) : c.nominalPipeSizeIn * kPipeIdHintFraction);
    con.printText(" , ETC.)");
    con.newLine();
  };
  askUntilAccepted(con, drawLines, [&](const std::string& typed) -> Verdict {
    const std::optional<double> tableIdIn = scheduleTableIdIn(c);
    // An empty answer takes the table's I.D.
    if (tableIdIn && typed.find_first_not_of(" \t") == std::string::npos) {
      const Verdict verdict = storeIfAccepted(acceptPipeId(*tableIdIn, c.nominalPipeSizeIn, tableIdIn), c.pipeIdIn);
      if (!verdict) c.given.pipeId = GivenValue{*tableIdIn, Unit::kInch, c.pipeIdIn};
      return verdict;
    }
    return dialog::storeWithUnit(
        typed, Unit::kInch, [&](double value) { return acceptPipeId(value, c.nominalPipeSizeIn, tableIdIn); },
        c.pipeIdIn, c.given.pipeId);
  });
  if (c.option != CalcOption::kBoreSize && c.boreIn > 0.0f) {
    dialog::clearWorkingArea(con);
    askBoreSize(c, con);
  }
}

// Sets boreIn, to four decimals, checked against pipeIdIn.
void askBoreSize(SizingCase& c, Console& con) {
  const auto drawLines = [&] {
    dialog::writeTitle(con, "INPUT ACTUAL ORIFICE BORE SIZE");
    con.tab(dialog::kTitleColumn);
    con.printText("     IN INCHES (");
    con.printUsing(kSizeHintMask, c.pipeIdIn * kBoreHintFraction);
    con.printText(" , ETC.)");
    con.newLine();
    con.tab(dialog::kTitleColumn);
    con.printText("     (PIPE I.D. = ");
    con.printNumber(c.pipeIdIn);
    con.printText(" INCHES)");
    con.newLine();
  };
  askUntilAccepted(con, drawLines, [&](const std::string& typed) -> Verdict {
    return dialog::storeWithUnit(
        typed, Unit::kInch, [&](double value) { return acceptBore(value, c.pipeIdIn); }, c.boreIn, c.given.bore);
  });
}

// Sets plateMaterial from the menu.
void askPlateMaterial(SizingCase& c, Console& con) {
  askMenuChoice(con, kPlateMaterialLayout, acceptPlateMaterialChoice, c.plateMaterial);
}

// Sets tapLocation from the menu.
void askTapLocation(SizingCase& c, Console& con) {
  askMenuChoice(con, kTapLocationLayout, acceptTapLocationChoice, c.tapLocation);
}

// Sets maxDiffInWc.
void askMaxDiff(SizingCase& c, Console& con) {
  askUntilAccepted(con, kMaxDiffLayout, [&](const std::string& typed) -> Verdict {
    return dialog::storeWithUnit(typed, Unit::kInWc, acceptMaxDiff, c.maxDiffInWc, c.given.maxDiff);
  });
}

}  // namespace orifice
