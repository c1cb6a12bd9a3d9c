#include "dialogue/pipe_dialogs.h"

#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "calc/rounding.h"
#include "dialogue/dialog_frame.h"
#include "text/numbers.h"

namespace orifice {
namespace {

using dialog::askUntilAccepted;
using dialog::Layout;
using dialog::Refusal;
using dialog::Verdict;

// The internal diameter must lie within these fractions of the nominal size.
constexpr float kPipeIdMinFraction = 0.8f;
constexpr float kPipeIdMaxFraction = 1.2f;
constexpr float kPipeIdHintFraction = 1.02f;  // a typical internal diameter shown as the example
constexpr float kBoreMaxFraction = 0.75f;     // largest bore, of the pipe internal diameter
constexpr float kBoreHintFraction = 0.45f;    // a typical bore shown as the example
constexpr std::string_view kSizeHintMask = "##.###";

constexpr std::string_view kIllegalValueSpaced = "ILLEGAL VALUE -- REENTER";
constexpr std::string_view kIllegalValueDashes = "ILLEGAL VALUE--REENTER";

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

// A menu dialog: the rounded choice n picks stored[n - 1]; anything else is refused.
template <std::size_t N>
void askMenuChoice(Console& con, const Layout& layout, const std::array<std::string_view, N>& stored,
                   std::string_view refusal, std::string& field) {
  askUntilAccepted(con, layout, [&](const std::string& typed) -> Verdict {
    const int choice = dialog::roundedChoice(leadingNumber(typed));
    if (choice < 1 || choice > static_cast<int>(N)) return Refusal{refusal, {}, {}};
    field = stored[static_cast<std::size_t>(choice - 1)];
    return {};
  });
}

}  // namespace

// Sets nominalPipeSizeIn; with a pipe diameter already entered the schedule and diameter follow.
void askPipeSize(SizingCase& c, Console& con) {
  askUntilAccepted(con, kPipeSizeLayout, [&](const std::string& typed) -> Verdict {
    const double number = leadingNumber(typed);
    const std::optional<float> sizeIn = storableSingle(number);
    // A size too small for single precision would be stored as 0, "no pipe"; one
    // too large would make the diameter bounds and the hint infinite.
    if (!sizeIn || !(number > 0.0) || !(*sizeIn > 0.0f) || !std::isfinite(*sizeIn * kPipeIdMaxFraction)) {
      return Refusal{kIllegalValueSpaced, {}, {}};
    }
    c.nominalPipeSizeIn = *sizeIn;
    return {};
  });
  if (c.pipeIdIn > 0.0f) {
    dialog::clearWorkingArea(con);
    askPipeSchedule(c, con);
  }
}

// Sets pipeSchedule; with a pipe diameter already entered the diameter follows.
void askPipeSchedule(SizingCase& c, Console& con) {
  askUntilAccepted(con, kPipeScheduleLayout, [&](const std::string& typed) -> Verdict {
    const std::optional<float> schedule = storableSingle(leadingNumber(typed));
    if (!schedule) return Refusal{kIllegalValueSpaced, {}, {}};
    c.pipeSchedule = *schedule;
    return {};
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
    con.printUsing(kSizeHintMask, c.nominalPipeSizeIn * kPipeIdHintFraction);
    con.printText(" , ETC.)");
    con.newLine();
  };
  askUntilAccepted(con, drawLines, [&](const std::string& typed) -> Verdict {
    const double number = leadingNumber(typed);
    const double smallestIn = c.nominalPipeSizeIn * kPipeIdMinFraction;
    const double largestIn = c.nominalPipeSizeIn * kPipeIdMaxFraction;
    const std::optional<float> pipeIdIn = storableSingle(number);
    if (number > largestIn || number < smallestIn || !pipeIdIn) {
      return Refusal{"VALUE DOES NOT AGREE WITH ", c.nominalPipeSizeIn, " INCH PIPE"};
    }
    c.pipeIdIn = *pipeIdIn;
    return {};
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
    const double number = leadingNumber(typed);
    const double largestIn = c.pipeIdIn * kBoreMaxFraction;
    if (number > largestIn) return Refusal{"VALUE > 0.75 PIPE I.D.--REENTER", {}, {}};
    if (!(number > 0.0)) return Refusal{kIllegalValueDashes, {}, {}};
    // Within the bounds the number is a finite single-precision value. A bore
    // that rounds to 0 at the fourth decimal would read as "no bore", so it is
    // refused, unless the pipe is so narrow that no bore of four decimals fits:
    // refusing then would leave no answer to give. The calculation reports a
    // bore of 0.
    const float boreIn = roundFraction4(static_cast<float>(number));
    const bool someBoreFits = roundFraction4(c.pipeIdIn * kBoreMaxFraction) > 0.0f;
    if (!(boreIn > 0.0f) && someBoreFits) return Refusal{kIllegalValueDashes, {}, {}};
    c.boreIn = boreIn;
    return {};
  });
}

// Sets plateMaterial from the menu.
void askPlateMaterial(SizingCase& c, Console& con) {
  askMenuChoice(con, kPlateMaterialLayout, PlateMaterial::kMenu, "ENTER 1,2, OR 3", c.plateMaterial);
}

// Sets tapLocation from the menu.
void askTapLocation(SizingCase& c, Console& con) {
  askMenuChoice(con, kTapLocationLayout, TapLocation::kMenu, "ENTER 1 OR 2 PLEASE", c.tapLocation);
}

// Sets maxDiffInWc.
void askMaxDiff(SizingCase& c, Console& con) {
  askUntilAccepted(con, kMaxDiffLayout, [&](const std::string& typed) -> Verdict {
    const std::optional<float> maxDiffInWc = storableSingle(leadingNumber(typed));
    if (!maxDiffInWc) return Refusal{kIllegalValueSpaced, {}, {}};
    c.maxDiffInWc = *maxDiffInWc;
    return {};
  });
}

}  // namespace orifice
