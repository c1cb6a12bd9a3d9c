// A session positioned as the input sequence leaves it before a dialog: cursor
// at (12, 1), rows 12 to 23 blank. Helpers to read what the dialog drew.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>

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

// The exact decimal of a single-precision value, so that typed text reads back as that value.
inline std::string exactText(double value) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.17g", value);
  return buffer;
}

}  // namespace orifice::test
