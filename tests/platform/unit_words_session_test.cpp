// Whole sessions in a real terminal (tmux_pane.h) answered in unit words: the
// pressure in bar gauge, the pipe by its DN, a named schedule and an empty
// I.D. that the schedule table fills, computed to the results screen; and the
// words an engineer types (kgf/cm2, thousands of SCF, DN, SCH) taken, with an
// unknown word refused on the message row.
#include <gtest/gtest.h>

#include <cstddef>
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

// Types the answers, each ended by Enter.
void answer(const TmuxPane& pane, const std::vector<std::string>& answers) {
  std::string keys;
  for (const std::string& a : answers) keys += a + "\r";
  pane.bytes(keys);
}

TEST(UnitWordsSession, KgfPerCm2ThousandsOfScfDnAndSchAreTakenAndAnUnknownWordIsRefused) {
  TmuxPane pane("env ORIFICE_CASES=off " + kUtf8 + kBinary, 25, 80);
  toOptionMenu(pane);
  // Option 1, method 1, a gas; 7 KG/CM2 at the pressure, 20 MSCFH and 15 MSCFH
  // at the flows (SCFH chosen), DN 80 at the pipe size, SCH 80 at the schedule,
  // the table's I.D., then an unknown word at the differential.
  answer(pane, {"1", "1", "1", "NATURAL GAS", "FE-KG", "7 KG/CM2", "100", "0.012", "1.3", "2", "20 MSCFH",
                "15 MSCFH", "DN 80", "SCH 80", "", "1", "1", "100 FURLONGS"});
  const std::string refusal = "UNITS ARE INCHES W.C., MBAR, KPA, PA, MMH2O, PSID--REENTER";
  ASSERT_TRUE(waitUntil([&] { return pane.line(22).starts_with(refusal); })) << pane.screen();
  // On the message row, in reverse video, and the differential asked again.
  const auto cells = pane.cells();
  ASSERT_GT(cells.size(), 21u);
  for (std::size_t column = 0; column < refusal.size(); ++column) {
    EXPECT_EQ(cells[21][column].bg, 47) << "column " << column + 1;
  }
  EXPECT_TRUE(pane.line(12).find("INPUT MAXIMUM DIFFERENTIAL INCHES W.C.") != std::string::npos) << pane.screen();
  answer(pane, {"100", "2", "1", "18", "0.98"});
  ASSERT_TRUE(pane.waitForText("OR ENTER '0' IF CORRECT")) << pane.screen();
  std::string review;
  EXPECT_TRUE(waitUntil([&] {
    review = pane.screen();
    return review.find("16. Flow. Density") != std::string::npos && review.find("Lb/CF") != std::string::npos;
  })) << review;
  EXPECT_NE(review.find("99.5634"), std::string::npos) << review;  // 7 kgf/cm2 gauge in psig, single precision
  EXPECT_NE(review.find("8.  Max Flow        20000  SCFH"), std::string::npos) << review;  // 20 MSCFH
  EXPECT_NE(review.find("9.  Normal Flow     15000  SCFH"), std::string::npos) << review;
  EXPECT_NE(review.find("10. Nom. Pipe Size  3  Inches"), std::string::npos) << review;  // DN 80 is NPS 3
  EXPECT_NE(review.find("12. Pipe I.D.       2.9  Inches"), std::string::npos) << review;  // 3.500 - 2 x 0.300
  EXPECT_NE(review.find("11. Pipe Schedule   80"), std::string::npos) << review;  // not schedule 0
  EXPECT_NE(review.find("15. Max Diff. W.C.  100  Inches Water"), std::string::npos) << review;  // typed again
  pane.bytes("0\r");
  ASSERT_TRUE(pane.waitForText("'2'=PRINT CALC. SHEET")) << pane.screen();
}

}  // namespace
