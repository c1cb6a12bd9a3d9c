// A whole session in a real terminal (tmux_pane.h) answered in SI words: the
// pressure in bar gauge, the pipe by its DN, a named schedule and an empty
// I.D. that the schedule table fills, computed to the results screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/tmux_pane.h"

namespace {

using namespace orifice::test;

TEST(UnitWordsSession, BargDnStdAndAnEmptyInternalDiameterCompute) {
  TmuxPane pane("env ORIFICE_CASES=off " + kUtf8 + kBinary, 25, 80);
  toOptionMenu(pane);
  const std::vector<std::string> answers = {
      "1", "1", "1", "NATURAL GAS", "FE-SI", "17.2 BARG", "100", "0.012", "1.3", "2", "150000", "120000",
      "DN 100", "STD", "", "1", "1", "100", "2", "1", "18", "0.98"};
  std::string keys;
  for (const std::string& a : answers) keys += a + "\r";
  pane.bytes(keys);
  // The review screen shows the pressure in PSIG, the schedule as typed and the table's I.D.
  // (Wait for its last line and its prompt: the I.D. question's hint shows 4.026 too.)
  ASSERT_TRUE(pane.waitForText("OR ENTER '0' IF CORRECT")) << pane.screen();
  std::string review;
  EXPECT_TRUE(waitUntil([&] {
    review = pane.screen();
    return review.find("16. Flow. Density") != std::string::npos && review.find("Lb/CF") != std::string::npos;
  })) << review;
  EXPECT_NE(review.find("249.4649"), std::string::npos) << review;  // 17.2 barg in psig, single precision
  EXPECT_NE(review.find(" STD"), std::string::npos) << review;
  EXPECT_NE(review.find("10. Nom. Pipe Size  4  Inches"), std::string::npos) << review;  // DN 100 is NPS 4
  EXPECT_NE(review.find("12. Pipe I.D.       4.026  Inches"), std::string::npos) << review;
  pane.bytes("0\r");
  ASSERT_TRUE(pane.waitForText("'2'=PRINT CALC. SHEET")) << pane.screen();
  EXPECT_TRUE(waitUntil([&] { return pane.line(24).starts_with("ISO 5167-2 BORE "); })) << pane.screen();
}

}  // namespace
