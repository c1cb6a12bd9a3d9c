// Row 24 of the results screen in a real terminal (tmux_pane.h): the
// ISO 5167-2 line of an in-range case in normal colours, of a case outside the
// standard's limits in reverse video, and of pipe taps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/tmux_pane.h"

namespace {

using namespace orifice::test;

struct IsoSession {
  const char* what;
  std::vector<std::string> answers;  // from the option menu to the review screen's Enter
  std::string row24Start;
  bool reverse;
};

TEST(IsoLineSession, Row24GivesTheCrossCheckOfEachKindOfCase) {
  const IsoSession sessions[] = {
      {"natural-gas bore",
       {"1", "1", "1", "NATURAL GAS", "FE-101", "250", "100", "0.012", "1.3", "2", "150000", "120000", "4", "40",
        "4.026", "1", "1", "100", "2", "1", "18", "0.98", "0"},
       "ISO 5167-2 BORE 1.8916 INCHES, FLOW -0.15 %, UNCERTAINTY 0.50 %", false},
      {"flare gas at 2 psig and 250 inches of water",
       {"1", "1", "1", "FLARE GAS", "FL-1", "2", "100", "0.01", "1.3", "4", "20000", "15000", "12", "40", "11.938",
        "1", "1", "250", "2", "1", "28", "1", "0"},
       "ISO 5167-2 OUTSIDE LIMITS: p2/p1 < 0.75; BORE ", true},
      {"pipe taps",
       {"1", "1", "1", "NATURAL GAS", "FE-102", "250", "100", "0.012", "1.3", "2", "150000", "120000", "4", "40",
        "4.026", "1", "2", "100", "2", "1", "18", "0.98", "0"},
       "ISO 5167-2 DOES NOT COVER PIPE TAPS", false},
  };
  for (const IsoSession& s : sessions) {
    SCOPED_TRACE(s.what);
    TmuxPane pane("env ORIFICE_CASES=off " + kUtf8 + kBinary, 25, 80);
    toOptionMenu(pane);
    std::string keys;
    for (const std::string& a : s.answers) keys += a + "\r";
    pane.bytes(keys);
    ASSERT_TRUE(pane.waitForText("'2'=PRINT CALC. SHEET")) << pane.screen();
    // Wait for the whole row: a frame may reach the terminal in more than one read.
    std::string row24;
    EXPECT_TRUE(waitUntil([&] {
      row24 = pane.line(24);
      const std::size_t end = row24.find_last_not_of(' ');
      return row24.starts_with(s.row24Start) && end != std::string::npos &&
             (row24[end] == '%' || end + 1 == s.row24Start.size());
    })) << row24;
    EXPECT_LE(row24.find_last_not_of(' ') + 1, 79u) << row24;
    const std::vector<std::vector<Shown>> cells = pane.cells();
    ASSERT_GE(cells.size(), 24u);
    const Shown& first = cells[23][0];
    EXPECT_EQ(first.glyph, "I");
    // Reverse video is black on light grey (SGR 30 on 47); normal, light grey on black (37 on 40).
    EXPECT_EQ(first.fg, s.reverse ? 30 : 37);
    EXPECT_EQ(first.bg, s.reverse ? 47 : 40);
  }
}

}  // namespace
