// A scripted console session for screen tests: keys in, screen out.
#pragma once

#include <string>

#include "case/sizing_case.h"
#include "console/console.h"
#include "console/memory_backend.h"

namespace orifice::test {

// Reads a console's screen as a user sees it.
struct ScreenReader {
  explicit ScreenReader(const Console& console) : screenOf(console) {}
  const Console& screenOf;

  // Text of a row (code page 437 bytes), optionally a part of it.
  std::string row(int r, int from = 1, int count = kScreenColumns) const {
    return screenOf.screen().rowText(r, from, count);
  }
  // Text of a row with trailing blanks removed.
  std::string trimmedRow(int r) const {
    std::string s = row(r);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
  const Cell& cell(int r, int c) const { return screenOf.screen().at(r, c); }
  // The whole screen, one line per row with its number, for failure messages.
  std::string dump() const {
    std::string out;
    for (int r = 1; r <= kScreenRows; ++r) {
      out += (r < 10 ? " " : "") + std::to_string(r) + "|" + trimmedRow(r) + "\n";
    }
    out += "cursor (" + std::to_string(screenOf.cursorRow()) + ", " +
           std::to_string(screenOf.cursorColumn()) + ")\n";
    return out;
  }
};

struct Session : ScreenReader {
  Session() : ScreenReader(con) {}
  MemoryBackend keys;
  Console con{keys};
  SizingCase sizingCase;

  // Runs f(con, sizingCase) until it returns or the scripted keys run out.
  // Returns true when f returned by itself.
  template <typename F>
  bool run(F&& f) {
    try {
      f(con, sizingCase);
      return true;
    } catch (const SessionEnded&) {
      return false;
    }
  }
};

}  // namespace orifice::test
