// The frame every input dialog shares: title and hint lines from row 12, one
// empty line, the entry at column 20, and a refusal shown on row 22 in reverse
// video that stays there while the dialog is printed again over itself.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "console/console.h"
#include "case/sizing_case.h"
#include "rules/acceptance.h"
#include "units/units.h"

namespace orifice::dialog {

inline constexpr int kDialogRow = 12;     // first row of every dialog
inline constexpr int kTitleColumn = 20;   // title and entry column
inline constexpr int kEntryColumn = 20;
inline constexpr int kHintColumn = 25;    // hint and menu lines
inline constexpr int kMessageRow = 22;    // refusals, reverse video

// A dialog without numbers in its hints: the title, then the lines under it,
// each written from column 25 (an empty text is an empty line).
struct Layout {
  std::string_view title;
  std::span<const std::string_view> hints;
};

using orifice::Refusal;
using Verdict = std::optional<Refusal>;  // nothing: accepted

// The verdict of an acceptance rule: an accepted value is stored in field.
template <typename T, typename Field>
Verdict storeIfAccepted(const Answer<T>& answer, Field& field) {
  if (!answer.isOk()) return answer.error();
  field = answer.value();
  return {};
}

// A number typed at a question whose unit is questionUnit, with or without a
// unit word after it ("17.2 BARG"): converted to the question's unit in double
// precision, checked by the rule, stored in field, and kept as given. Letters
// after the number that are no unit word of the question are refused, naming
// the units the question takes; nothing is stored.
template <typename Rule>
Verdict storeWithUnit(const std::string& typed, Unit questionUnit, Rule rule, float& field, GivenValue& given) {
  const UnitAnswer answer = readAnswerWithUnit(typed, questionUnit);
  if (answer.outcome == UnitWordOutcome::kRefused) return Refusal{refusedUnitMessage(questionUnit), std::nullopt, {}};
  const auto accepted = rule(answer.inQuestionUnit);
  if (!accepted.isOk()) return accepted.error();
  field = accepted.value();
  given = GivenValue{answer.typed, answer.typedUnit, field};
  return {};
}

// Writes the title at column 20 of the cursor's row and ends the line.
void writeTitle(Console& con, std::string_view title);
// Writes a hint line from column 25 (reached with locate) and ends it; an empty text only ends the line.
void writeHint(Console& con, std::string_view text);
void writeLayout(Console& con, const Layout& layout);
// Row 22, reverse video, line ended, normal colours again.
void showRefusal(Console& con, const Refusal& refusal);

// Runs the frame until an entry is accepted: drawLines() writes the title and
// hints, the frame adds the empty line and reads at column 20; check(text)
// either stores the value and returns nothing, or returns the refusal, which is
// shown before the dialog starts again from row 12. Returns with the cursor in
// column 1 of the row below the entry.
template <typename DrawLines, typename Check>
void askUntilAccepted(Console& con, DrawLines&& drawLines, Check&& check) {
  for (;;) {
    drawLines();
    con.newLine();
    con.locateColumn(kEntryColumn);
    const std::string typed = con.lineInput();
    const Verdict verdict = check(typed);
    if (!verdict) return;
    showRefusal(con, *verdict);
    con.locateRow(kDialogRow);
  }
}

template <typename Check>
void askUntilAccepted(Console& con, const Layout& layout, Check&& check) {
  askUntilAccepted(con, [&] { writeLayout(con, layout); }, std::forward<Check>(check));
}

// Clears rows 12 to 23 and leaves the cursor at (12, 1), before a dependent dialog.
void clearWorkingArea(Console& con);
// Clears the whole screen and leaves the cursor at (12, 1), before a dependent dialog.
void clearScreenForDialog(Console& con);

}  // namespace orifice::dialog
