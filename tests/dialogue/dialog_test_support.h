// A session positioned as the input sequence leaves it before a dialog: cursor
// at (12, 1), rows 12 to 23 blank. Helpers to read what the dialog drew.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "case/sizing_case.h"
#include "console/console.h"
#include "support/session.h"

namespace orifice::test {

using Dialog = void (*)(SizingCase&, Console&);
using CaseSetup = void (*)(SizingCase&);

inline constexpr int kMessageRow = 22;

struct DialogSession : Session {
  DialogSession() { con.locate(12, 1); }

  // Runs the dialog until it returns (true) or the typed keys run out (false).
  bool ask(Dialog dialog) {
    return run([&](Console& console, SizingCase& c) { dialog(c, console); });
  }
  // Types each answer followed by Enter, then runs the dialog.
  bool ask(Dialog dialog, std::initializer_list<std::string_view> answers) {
    for (std::string_view answer : answers) keys.typeLine(answer);
    return ask(dialog);
  }

  bool isReverse(int r, int c) const { return cell(r, c).fg == kBlack && cell(r, c).bg == kLightGrey; }
  bool isNormal(int r, int c) const { return cell(r, c).fg == kLightGrey && cell(r, c).bg == kBlack; }
  bool allReverse(int r, int from, std::size_t count) const {
    for (int c = from; c < from + static_cast<int>(count); ++c) {
      if (!isReverse(r, c)) return false;
    }
    return true;
  }
  // The text at (r, c) has exactly the given characters.
  bool textAt(int r, int c, std::string_view text) const {
    return row(r, c, static_cast<int>(text.size())) == text;
  }
  bool rowBlank(int r) const { return trimmedRow(r).empty(); }
};

// A message the dialog shows: on row 22 from column 1, in reverse video, with
// normal colours right after it.
inline void expectMessage(const DialogSession& s, std::string_view message) {
  EXPECT_TRUE(s.textAt(kMessageRow, 1, message)) << "message [" << message << "]\n" << s.dump();
  EXPECT_TRUE(s.allReverse(kMessageRow, 1, message.size())) << s.dump();
  EXPECT_TRUE(s.isNormal(kMessageRow, static_cast<int>(message.size()) + 1)) << s.dump();
}

struct ScreenText {
  int row;
  int column;
  std::string text;
};

struct DialogScreen {
  const char* label;
  CaseSetup setup;
  Dialog dialog;
  std::vector<ScreenText> lines;
  int entryRow;
};

// The dialog as it stands when it waits for its entry: every text at its place,
// nothing else in rows 12 to 23, the prompt at column 20 of the entry row.
inline void expectDialogScreen(const DialogScreen& expected) {
  SCOPED_TRACE(expected.label);
  DialogSession s;
  expected.setup(s.sizingCase);
  ASSERT_FALSE(s.ask(expected.dialog)) << "the dialog must wait for its entry";
  for (int r = 12; r <= 23; ++r) {
    std::string wanted(kScreenColumns, ' ');
    for (const ScreenText& line : expected.lines) {
      if (line.row == r) wanted.replace(static_cast<std::size_t>(line.column - 1), line.text.size(), line.text);
    }
    if (r == expected.entryRow) wanted.replace(19, 2, "? ");
    EXPECT_EQ(s.row(r), wanted) << "row " << r << "\n" << s.dump();
  }
  for (const ScreenText& line : expected.lines) {
    EXPECT_TRUE(s.isNormal(line.row, line.column)) << "row " << line.row;
  }
  EXPECT_EQ(s.con.cursorRow(), expected.entryRow);
  EXPECT_EQ(s.con.cursorColumn(), 22);
}

// Numeric entries on either side of their bounds. The bounds are the
// single-precision values of the decimals, compared in double precision.
struct NumberCase {
  std::string typed;
  std::optional<float> stored;  // nothing: refused with the message
};
inline const std::optional<float> kRefused;

struct NumberDialog {
  const char* label;
  CaseSetup setup;
  Dialog dialog;
  float SizingCase::*field;
  std::string message;
  std::vector<NumberCase> cases;
  int entryRow = 0;  // when set, the refused answer must stay visible behind the new prompt there
};

// Each entry typed into a fresh dialog: stored as expected, or refused with the
// dialog's message and the field unchanged.
inline void expectNumberCases(const NumberDialog& dialog) {
  for (const NumberCase& entry : dialog.cases) {
    SCOPED_TRACE(std::string(dialog.label) + " typed [" + entry.typed + "]");
    DialogSession s;
    dialog.setup(s.sizingCase);
    const float before = s.sizingCase.*dialog.field;
    const bool returned = s.ask(dialog.dialog, {entry.typed});
    if (entry.stored) {
      ASSERT_TRUE(returned) << s.dump();
      EXPECT_EQ(s.sizingCase.*dialog.field, *entry.stored);
      EXPECT_TRUE(s.rowBlank(kMessageRow)) << s.dump();
      EXPECT_EQ(s.con.cursorColumn(), 1);
    } else {
      ASSERT_FALSE(returned);
      expectMessage(s, dialog.message);
      EXPECT_EQ(s.sizingCase.*dialog.field, before);
      if (dialog.entryRow) {
        // Printed again over itself: the refused answer stays behind the new prompt.
        EXPECT_EQ(s.row(dialog.entryRow, 20, 2 + static_cast<int>(entry.typed.size())), "? " + entry.typed);
      }
    }
  }
}

// The exact decimal of a single-precision value, so that typed text reads back as that value.
inline std::string exactText(double value) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.17g", value);
  return buffer;
}

}  // namespace orifice::test
