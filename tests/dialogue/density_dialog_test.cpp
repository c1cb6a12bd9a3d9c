// The flowing-density dialog, typed in keystroke by keystroke against the
// in-memory screen.
#include "dialogue/density_dialog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <string_view>

#include "calc/steam.h"
#include "gas/gas_law.h"
#include "gas/gas_table.h"
#include "support/session.h"

namespace orifice {
namespace {

using test::Session;

constexpr std::string_view kIllegal = "ILLEGAL VALUE--REENTER";
constexpr std::string_view kChoose12 = "CHOOSE 1 OR 2";
constexpr std::string_view kChoose1234 = "CHOOSE 1, 2, 3, OR 4";
constexpr std::string_view kNotComputable = "DENSITY CANNOT BE COMPUTED--CHOOSE AGAIN";

// Values an earlier case left behind, to show which fields a path writes.
constexpr float kOldDensity = 9.5f;
constexpr float kOldMw = 44.0f;
constexpr float kOldZ = 0.8f;
constexpr float kOldBaseDensity = 0.116f;

// One run of the dialog: a case at 60 F and 0 psig, with the screen as the
// input sequence leaves it (status rows at the top, cursor at (12, 1), rows 12
// to 23 empty). Keys are typed, then the dialog runs until it returns or the
// keys run out; the screen then shows where it stopped.
struct DensityScript {
  DensityScript(std::string_view fluidType, std::string_view flowUnits) {
    SizingCase& c = s.sizingCase;
    c.fluidType = fluidType;
    c.flowUnits = flowUnits;
    c.temperatureF = 60;
    c.pressurePsig = 0;
    c.densityLbFt3 = kOldDensity;
    c.molecularWeight = kOldMw;
    c.compressibilityZ = kOldZ;
    c.baseDensity = kOldBaseDensity;
    s.con.locate(1, 1);
    s.con.printReverse("STATUS");
    s.con.locate(5, 1);
    s.con.printText("ROW FIVE");
    s.con.locate(12, 1);
  }
  SizingCase& c() { return s.sizingCase; }
  // True when the dialog returned by itself.
  bool run(std::initializer_list<std::string_view> lines) {
    for (std::string_view line : lines) s.keys.typeLine(line);
    return s.run([](Console& con, SizingCase& sc) { askDensity(sc, con); });
  }
  bool screenIsBlank() const {
    for (int r = 1; r <= kScreenRows; ++r) {
      if (!s.trimmedRow(r).empty()) return false;
    }
    return true;
  }
  // The text at (row, 1) in reverse video, followed by a blank in normal colours.
  void expectMessage(int row, std::string_view text) const {
    EXPECT_EQ(s.row(row, 1, static_cast<int>(text.size()) + 1), std::string(text) + " ");
    for (int col = 1; col <= static_cast<int>(text.size()); ++col) {
      ASSERT_EQ(s.cell(row, col).fg, kBlack) << "column " << col;
      ASSERT_EQ(s.cell(row, col).bg, kLightGrey) << "column " << col;
    }
  }
  void expectNormal(int row, int col) const {
    EXPECT_EQ(s.cell(row, col).fg, kLightGrey) << "(" << row << ", " << col << ")";
    EXPECT_EQ(s.cell(row, col).bg, kBlack) << "(" << row << ", " << col << ")";
  }
  // Which question the keys ran out at, by the first row of its text.
  std::string question() const {
    if (s.row(12, 20, 31) == "CHOOSE FLOWING DENSITY OPTION--") return "option menu";
    if (s.row(6, 20, 33) == "TO CALCULATE FLOWING DENSITY, YOU") return "basis menu";
    if (s.row(12, 20, 28) == "INPUT FLOWING DENSITY  LB/CF") return "D";
    if (s.row(12, 20, 30) == "INPUT AVERAGE MOLECULAR WEIGHT") return "D2";
    if (s.row(12, 20, 27) == "INPUT AVG. MOLECULAR WEIGHT") return "M";
    if (s.row(12, 20, 23) == "INPUT BASE DENSITY #/CF") return "E";
    if (s.row(12, 20, 30) == "INPUT COMPRESSIBILITY RATIO AT") return "Z";
    if (screenIsBlank()) return "returned, screen cleared";
    return "unknown screen";
  }

  Session s;
};

TEST(DensityDialog, LiquidGoesStraightToTheTypedDensity) {
  DensityScript t("LIQUID", "GPM");
  ASSERT_FALSE(t.run({}));
  SCOPED_TRACE(t.s.dump());
  EXPECT_EQ(t.s.row(12, 1), std::string(19, ' ') + "INPUT FLOWING DENSITY  LB/CF" + std::string(33, ' '));
  t.expectNormal(12, 20);
  EXPECT_EQ(t.s.trimmedRow(13), "");
  EXPECT_EQ(t.s.row(14, 1, 21), std::string(19, ' ') + "? ");
  // Set to 0 on entering the question, before anything is typed.
  EXPECT_EQ(t.c().molecularWeight, 0);
  EXPECT_EQ(t.c().compressibilityZ, 0);
}

TEST(DensityDialog, TypedDensityIsStoredAsTypedAndTheScreenCleared) {
  DensityScript t("LIQUID", "GPM");
  ASSERT_TRUE(t.run({"62.37"}));
  SCOPED_TRACE(t.s.dump());
  EXPECT_EQ(t.c().densityLbFt3, 62.37f);
  EXPECT_EQ(t.c().molecularWeight, 0);
  EXPECT_EQ(t.c().compressibilityZ, 0);
  EXPECT_EQ(t.c().baseDensity, kOldBaseDensity);
  EXPECT_TRUE(t.screenIsBlank());
}

TEST(DensityDialog, OptionMenuLayout) {
  DensityScript t("GAS", "#/HR");
  ASSERT_FALSE(t.run({}));
  SCOPED_TRACE(t.s.dump());
  EXPECT_EQ(t.s.trimmedRow(12), std::string(19, ' ') + "CHOOSE FLOWING DENSITY OPTION--");
  EXPECT_EQ(t.s.trimmedRow(13), "");
  EXPECT_EQ(t.s.trimmedRow(14), std::string(24, ' ') + "1.  INPUT DENSITY VALUE LB/CF");
  EXPECT_EQ(t.s.trimmedRow(15), std::string(24, ' ') + "2.  COMPUTER DENSITY CALCULATE");
  EXPECT_EQ(t.s.row(16, 1, 21), std::string(19, ' ') + "? ");
  t.expectNormal(12, 20);
  t.expectNormal(14, 25);
}

TEST(DensityDialog, OptionMenuAnswers) {
  struct Case {
    const char* typed;
    const char* next;
  };
  const Case cases[] = {
      {"1", "D"},
      {"1.0", "D"},
      {"1.5", "basis menu"},
      {"2", "basis menu"},
      {"0", "option menu"},
      {"", "option menu"},
      {"ABC", "option menu"},
      {"2.01", "option menu"},
      {"0.999", "option menu"},
      {"-1", "option menu"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.typed);
    DensityScript t("GAS", "#/HR");
    ASSERT_FALSE(t.run({k.typed}));
    SCOPED_TRACE(t.s.dump());
    EXPECT_EQ(t.question(), k.next);
    if (std::string_view(k.next) == "option menu") {
      t.expectMessage(22, kChoose12);
      t.expectNormal(12, 20);
    } else {
      EXPECT_EQ(t.s.trimmedRow(22), "");
    }
    // Status rows survive both ways on; the basis menu clears rows 6 to 23 only.
    EXPECT_EQ(t.s.row(1, 1, 6), "STATUS");
    EXPECT_EQ(t.s.row(5, 1, 8), "ROW FIVE");
  }
}

TEST(DensityDialog, BasisMenuLayout) {
  DensityScript t("VAPOR", "#/HR");
  ASSERT_FALSE(t.run({"2"}));
  SCOPED_TRACE(t.s.dump());
  const std::string col20(19, ' ');
  const char* const expected[] = {
      /* 6 */ "TO CALCULATE FLOWING DENSITY, YOU",
      /* 7 */ "MUST SELECT BASIS:",
      /* 8 */ nullptr,
      /* 9 */ nullptr,
      /* 10 */ "   1.  AVERAGE MOLECULAR WT. 'MW' &",
      /* 11 */ "       COMPRESSIBILITY RATIO 'Z'",
      /* 12 */ nullptr,
      /* 13 */ "   2.  BASE DENSITY LB/CF AT STD. COND.",
      /* 14 */ "       & COMPRESSIBILITY RATIO 'Z'",
      /* 15 */ nullptr,
      /* 16 */ "   3.  ENTER DENSITY DIRECTLY",
      /* 17 */ nullptr,
      /* 18 */ "   4.  USE MIX-GAS SUBPROGRAM",
      /* 19 */ nullptr,
      /* 20 */ "PLEASE CHOOSE OPTION 1, 2, 3, OR 4",
  };
  for (int r = 6; r <= 20; ++r) {
    SCOPED_TRACE(r);
    const char* text = expected[r - 6];
    EXPECT_EQ(t.s.trimmedRow(r), text ? col20 + text : "");
  }
  EXPECT_EQ(t.s.row(21, 1, 21), col20 + "? ");
  t.expectNormal(6, 20);
  EXPECT_EQ(t.s.trimmedRow(22), "");
  EXPECT_EQ(t.s.trimmedRow(23), "");
  EXPECT_EQ(t.s.row(5, 1, 8), "ROW FIVE");
}

TEST(DensityDialog, BasisMenuAnswers) {
  struct Case {
    const char* typed;
    const char* next;
  };
  const Case cases[] = {
      {"1", "M"},          {"1.5", "M"},          {"2", "E"},
      {"2.2", "E"},        {"2.9", "E"},          {"3", "D"},
      {"3.7", "D"},        {"0", "basis menu"},   {"", "basis menu"},
      {"4.5", "basis menu"}, {"5", "basis menu"}, {"0.99", "basis menu"},
      {"X", "basis menu"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.typed);
    DensityScript t("GAS", "#/HR");
    ASSERT_FALSE(t.run({"2", k.typed}));
    SCOPED_TRACE(t.s.dump());
    EXPECT_EQ(t.question(), k.next);
    if (std::string_view(k.next) == "basis menu") {
      t.expectMessage(23, kChoose1234);
      EXPECT_EQ(t.s.trimmedRow(22), "");
    } else {
      EXPECT_EQ(t.s.trimmedRow(23), "");
      EXPECT_EQ(t.s.trimmedRow(6), "");  // the menu is gone
    }
  }
}

TEST(DensityDialog, MolecularWeightAndZGiveTheRoundedGasLawDensity) {
  DensityScript t("GAS", "#/HR");
  ASSERT_FALSE(t.run({"2", "1"}));
  {
    SCOPED_TRACE(t.s.dump());
    EXPECT_EQ(t.s.trimmedRow(12), std::string(19, ' ') + "INPUT AVG. MOLECULAR WEIGHT");
    EXPECT_EQ(t.s.trimmedRow(13), std::string(24, ' ') + "(AIR = 28.964, METHANE = 16.04, ETC)");
    EXPECT_EQ(t.s.trimmedRow(14), "");
    EXPECT_EQ(t.s.row(15, 1, 21), std::string(19, ' ') + "? ");
  }
  DensityScript z("GAS", "#/HR");
  ASSERT_FALSE(z.run({"2", "1", "28.9625"}));
  {
    SCOPED_TRACE(z.s.dump());
    EXPECT_EQ(z.s.trimmedRow(12), std::string(19, ' ') + "INPUT COMPRESSIBILITY RATIO AT");
    EXPECT_EQ(z.s.trimmedRow(13), std::string(19, ' ') + "   FLOWING CONDITIONS.");
    EXPECT_EQ(z.s.trimmedRow(14), std::string(19, ' ') + "   (PERFECT GASES = 1.0)");
    EXPECT_EQ(z.s.trimmedRow(15), "");
    EXPECT_EQ(z.s.row(16, 1, 21), std::string(19, ' ') + "? ");
    // Both are set as soon as the molecular weight is accepted.
    EXPECT_EQ(z.c().molecularWeight, 28.9625f);
    EXPECT_EQ(z.c().baseDensity, 28.9625f * 0.002635185f);
  }
  DensityScript done("GAS", "#/HR");
  ASSERT_TRUE(done.run({"2", "1", "28.9625", "1"}));
  SCOPED_TRACE(done.s.dump());
  // Air at 60 F and 0 psig: 0.0763214 lb/ft3, five decimals below 0.1.
  EXPECT_EQ(done.c().densityLbFt3, 0.07632f);
  EXPECT_EQ(done.c().molecularWeight, 28.9625f);
  EXPECT_EQ(done.c().compressibilityZ, 1.0f);
  EXPECT_EQ(done.c().baseDensity, 28.9625f * 0.002635185f);
  EXPECT_TRUE(done.screenIsBlank());
}

TEST(DensityDialog, RoundingOfTheComputedDensityFollowsItsSize) {
  struct Case {
    const char* mw;
    float tempF, psig;
    float expected;
    const char* what;
  };
  const Case cases[] = {
      {"28.9625", 100, 100, 0.5531f, "0.553084: four decimals"},
      {"28.9625", 60, 0, 0.07632f, "0.0763214: five decimals"},
      {"2.016", 60, 0, 0.005313f, "hydrogen 0.00531253: six decimals"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    DensityScript t("GAS", "#/HR");
    t.c().temperatureF = k.tempF;
    t.c().pressurePsig = k.psig;
    ASSERT_TRUE(t.run({"2", "1", k.mw, "1"}));
    EXPECT_EQ(t.c().densityLbFt3, k.expected);
  }
}

TEST(DensityDialog, BaseDensityAndZ) {
  DensityScript t("VAPOR", "SCFH");
  ASSERT_FALSE(t.run({"2", "2"}));
  {
    SCOPED_TRACE(t.s.dump());
    EXPECT_EQ(t.s.trimmedRow(12), std::string(19, ' ') + "INPUT BASE DENSITY #/CF");
    EXPECT_EQ(t.s.trimmedRow(13), std::string(19, ' ') + "  (BASE IS 60 DEG. F & 14.7 PSIA,");
    EXPECT_EQ(t.s.trimmedRow(14), std::string(19, ' ') + "   AIR = 0.0764 , ETC.)");
    EXPECT_EQ(t.s.trimmedRow(15), "");
    EXPECT_EQ(t.s.row(16, 1, 21), std::string(19, ' ') + "? ");
  }
  DensityScript done("VAPOR", "SCFH");
  ASSERT_TRUE(done.run({"2", "2", "0.0764", "1"}));
  SCOPED_TRACE(done.s.dump());
  EXPECT_EQ(done.c().baseDensity, 0.0764f);
  // 0.0764 * 379.48 in single precision: 28.99227, a little under 29.
  EXPECT_EQ(done.c().molecularWeight, 0.0764f * 379.48f);
  EXPECT_GT(done.c().molecularWeight, 28.99f);
  EXPECT_LT(done.c().molecularWeight, 29.0f);
  EXPECT_EQ(done.c().compressibilityZ, 1.0f);
  // At base conditions the flowing density is the base density again (0.0763999, five decimals).
  EXPECT_EQ(done.c().densityLbFt3, 0.0764f);
  EXPECT_TRUE(done.screenIsBlank());
}

// Each typed value at the edge of its step's bounds: refused values give the
// message on row 22 and the same question again, accepted ones go on.
TEST(DensityDialog, BoundsOfEachStep) {
  struct Case {
    std::initializer_list<std::string_view> before;  // keys reaching the step
    const char* step;
    const char* typed;
    bool accepted;
    const char* why;
  };
  const Case cases[] = {
      {{"1"}, "D", "0", false, "a density must be above 0"},
      {{"1"}, "D", "-0.5", false, "negative"},
      {{"1"}, "D", "", false, "empty reads as 0"},
      {{"1"}, "D", "1E-50", false, "becomes 0 in single precision"},
      {{"1"}, "D", "1E-40", false, "below the smallest normal float: stored as 0 like any typed value"},
      {{"1"}, "D", "1E39", false, "beyond single precision"},
      {{"1"}, "D", "0.0001", true, "small but positive"},
      {{"2", "1"}, "M", "1.99", false, "below 2"},
      {{"2", "1"}, "M", "2", true, "2 itself"},
      {{"2", "1"}, "M", "1E39", false, "beyond single precision"},
      {{"2", "2"}, "E", "0.0049", false, "below 0.005"},
      {{"2", "2"}, "E", "0.005", true, "0.005 reaches the single-precision 0.005, which is below it"},
      {{"2", "2"}, "E", "1E37", false, "its molecular weight would overflow"},
      {{"2", "1", "20"}, "Z", "0.1", false, "0.1 is below the single-precision 0.1"},
      {{"2", "1", "20"}, "Z", "0.1000001", true, "just above the single-precision 0.1"},
      {{"2", "1", "20"}, "Z", "0.09", false, "below 0.1"},
      {{"2", "1", "20"}, "Z", "4", true, "4 itself"},
      {{"2", "1", "20"}, "Z", "4.01", false, "above 4"},
      {{"2", "1", "20"}, "Z", "", false, "empty reads as 0"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.step) + " [" + k.typed + "]: " + k.why);
    DensityScript t("GAS", "#/HR");
    for (std::string_view line : k.before) t.s.keys.typeLine(line);
    const bool returned = t.run({k.typed});
    SCOPED_TRACE(t.s.dump());
    if (k.accepted) {
      EXPECT_TRUE(returned || t.question() != k.step) << t.question();
      EXPECT_EQ(t.s.trimmedRow(22), "");
    } else {
      EXPECT_FALSE(returned);
      EXPECT_EQ(t.question(), k.step);
      t.expectMessage(22, kIllegal);
      t.expectNormal(12, 20);
    }
  }
}

TEST(DensityDialog, RefusedValuesChangeNoField) {
  DensityScript t("GAS", "#/HR");
  ASSERT_FALSE(t.run({"2", "2", "0.001"}));
  EXPECT_EQ(t.c().baseDensity, kOldBaseDensity);
  EXPECT_EQ(t.c().molecularWeight, kOldMw);
  DensityScript z("GAS", "#/HR");
  ASSERT_FALSE(z.run({"2", "1", "20", "5"}));
  EXPECT_EQ(z.c().compressibilityZ, kOldZ);
  EXPECT_EQ(z.c().densityLbFt3, kOldDensity);
}

TEST(DensityDialog, MessageStaysUntilTheRowsAreCleared) {
  // A refused molecular weight: the question is written again over itself and
  // the message stays; once accepted, rows 12 to 23 are cleared for Z.
  DensityScript t("GAS", "#/HR");
  ASSERT_FALSE(t.run({"2", "1", "1.5", "ABC"}));
  {
    SCOPED_TRACE(t.s.dump());
    EXPECT_EQ(t.question(), "M");
    t.expectMessage(22, kIllegal);
    EXPECT_EQ(t.s.row(15, 20, 5), "? ABC");
  }
  DensityScript z("GAS", "#/HR");
  ASSERT_FALSE(z.run({"2", "1", "1.5", "16.04"}));
  SCOPED_TRACE(z.s.dump());
  EXPECT_EQ(z.question(), "Z");
  EXPECT_EQ(z.s.trimmedRow(22), "");
  EXPECT_EQ(z.s.trimmedRow(17), "");  // the echo of the molecular weight is gone too
}

TEST(DensityDialog, StandardVolumeFlowAsksForTheMolecularWeightAfterATypedDensity) {
  struct Case {
    const char* fluid;
    const char* units;
    std::initializer_list<std::string_view> keys;
    bool asksMw;
  };
  const Case cases[] = {
      {"GAS", "SCFD", {"1", "0.5"}, true},
      {"GAS", "SCFH", {"1", "0.5"}, true},
      {"VAPOR", "SCFH", {"1", "0.5"}, true},
      {"VAPOR", "SCFD", {"2", "3", "0.5"}, true},
      {"GAS", "#/HR", {"1", "0.5"}, false},
      {"VAPOR", "#/HR", {"2", "3.5", "0.5"}, false},
      {"STEAM", "#/HR", {"1", "0.5"}, false},
      {"LIQUID", "GPM", {"0.5"}, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.fluid) + " in " + k.units);
    DensityScript t(k.fluid, k.units);
    const bool returned = t.run(k.keys);
    SCOPED_TRACE(t.s.dump());
    EXPECT_EQ(t.c().densityLbFt3, 0.5f);
    EXPECT_EQ(t.c().molecularWeight, 0);
    EXPECT_EQ(t.c().compressibilityZ, 0);
    EXPECT_EQ(t.c().baseDensity, kOldBaseDensity);
    if (k.asksMw) {
      EXPECT_FALSE(returned);
      EXPECT_EQ(t.question(), "D2");
      EXPECT_EQ(t.s.trimmedRow(13), std::string(19, ' ') + "  (AIR = 28.964, HYDROGEN = 2.016, ETC.)");
      EXPECT_EQ(t.s.trimmedRow(14), "");
      EXPECT_EQ(t.s.row(15, 1, 21), std::string(19, ' ') + "? ");
    } else {
      EXPECT_TRUE(returned);
      EXPECT_TRUE(t.screenIsBlank());
    }
  }
}

TEST(DensityDialog, StandardVolumeMolecularWeightSetsTheBaseDensity) {
  DensityScript t("GAS", "SCFD");
  ASSERT_TRUE(t.run({"1", "0.5", "1.99", "28.964"}));
  SCOPED_TRACE(t.s.dump());
  EXPECT_EQ(t.c().densityLbFt3, 0.5f);  // as typed, not recomputed
  EXPECT_EQ(t.c().molecularWeight, 28.964f);
  EXPECT_EQ(t.c().baseDensity, 28.964f * 0.002635185f);  // not rounded
  EXPECT_EQ(t.c().compressibilityZ, 0);
  EXPECT_TRUE(t.screenIsBlank());
}

TEST(DensityDialog, SteamCorrelationAsksNothingMore) {
  DensityScript t("STEAM", "#/HR");
  t.c().temperatureF = 500;
  t.c().pressurePsig = 100;
  ASSERT_TRUE(t.run({"2"}));
  SCOPED_TRACE(t.s.dump());
  EXPECT_EQ(t.c().densityLbFt3, roundDensity(steamDensity(500, 100)));
  // Steam tables: 114.7 psia and 500 F, about 4.87 ft3/lb; stored with four decimals.
  EXPECT_NEAR(t.c().densityLbFt3, 1 / 4.87, 0.004);
  EXPECT_EQ(t.c().densityLbFt3 * 10000, std::round(t.c().densityLbFt3 * 10000));
  EXPECT_EQ(t.c().molecularWeight, kOldMw);
  EXPECT_EQ(t.c().compressibilityZ, kOldZ);
  EXPECT_EQ(t.c().baseDensity, kOldBaseDensity);
  EXPECT_TRUE(t.screenIsBlank());
}

TEST(DensityDialog, SteamTypedDensity) {
  DensityScript t("STEAM", "#/HR");
  ASSERT_TRUE(t.run({"1", "0.25"}));
  EXPECT_EQ(t.c().densityLbFt3, 0.25f);
  EXPECT_EQ(t.c().molecularWeight, 0);
  EXPECT_EQ(t.c().compressibilityZ, 0);
  EXPECT_EQ(t.c().baseDensity, kOldBaseDensity);
  EXPECT_TRUE(t.screenIsBlank());
}

// The gas law has no answer for these flowing conditions: the dialog says so
// and goes back to the basis menu, where another way can be chosen.
TEST(DensityDialog, UncomputableGasDensityReturnsToTheBasisMenu) {
  struct Case {
    float tempF, psig;
    const char* mw;
    const char* z;
    const char* what;
  };
  const Case cases[] = {
      {-459.67f, 0, "28.9625", "1", "absolute zero: division by zero"},
      {-500, 0, "28.9625", "1", "below absolute zero: negative"},
      {60, -14.696f, "28.9625", "1", "no absolute pressure: density 0"},
      {60, -14.6959f, "2", "4", "so thin it rounds to 0"},
      {60, 1000, "3E38", "0.1000001", "overflow"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    DensityScript t("GAS", "#/HR");
    t.c().temperatureF = k.tempF;
    t.c().pressurePsig = k.psig;
    ASSERT_FALSE(t.run({"2", "1", k.mw, k.z}));
    SCOPED_TRACE(t.s.dump());
    EXPECT_EQ(t.question(), "basis menu");
    t.expectMessage(22, kNotComputable);
    EXPECT_EQ(t.s.trimmedRow(23), "");
    EXPECT_EQ(t.s.trimmedRow(12), "");  // the Z question is gone
    EXPECT_EQ(t.c().densityLbFt3, kOldDensity);
    EXPECT_EQ(t.c().compressibilityZ, kOldZ);
  }
  // From there a typed density still finishes the dialog.
  DensityScript t("GAS", "#/HR");
  t.c().temperatureF = -459.67f;
  ASSERT_TRUE(t.run({"2", "2", "0.0764", "1", "3", "0.08"}));
  EXPECT_EQ(t.c().densityLbFt3, 0.08f);
  EXPECT_TRUE(t.screenIsBlank());
}

// No steam density at these conditions: the dialog says so below the option
// menu's own message row and asks the option again; 1 still types a density.
TEST(DensityDialog, UncomputableSteamDensityReturnsToTheOptionMenu) {
  DensityScript t("STEAM", "#/HR");
  t.c().pressurePsig = -14.7f;
  ASSERT_FALSE(t.run({"2"}));
  {
    SCOPED_TRACE(t.s.dump());
    EXPECT_EQ(t.question(), "option menu");
    t.expectMessage(23, kNotComputable);
    EXPECT_EQ(t.s.trimmedRow(22), "");
    EXPECT_EQ(t.c().densityLbFt3, kOldDensity);
  }
  DensityScript again("STEAM", "#/HR");
  again.c().pressurePsig = -14.7f;
  ASSERT_FALSE(again.run({"2", "3"}));
  {
    SCOPED_TRACE(again.s.dump());
    again.expectMessage(23, kNotComputable);
    again.expectMessage(22, kChoose12);
  }
  DensityScript typed("STEAM", "#/HR");
  typed.c().pressurePsig = -14.7f;
  ASSERT_TRUE(typed.run({"2", "1", "0.03"}));
  EXPECT_EQ(typed.c().densityLbFt3, 0.03f);
  EXPECT_TRUE(typed.screenIsBlank());
}

TEST(DensityDialog, MixtureScreenSetsTheDensityAndItsPageStays) {
  DensityScript t("GAS", "#/HR");
  t.s.keys.typeLine("2");
  t.s.keys.typeLine("4");
  t.s.keys.type("V");          // volume basis
  t.s.keys.typeLine("2");      // methane
  t.s.keys.typeLine("100");
  t.s.keys.typeLine("0");      // complete: to the results page
  t.s.keys.type("X");          // any key but N: back to the density dialog
  const bool returned = t.run({});
  SCOPED_TRACE(t.s.dump());
  ASSERT_TRUE(returned);
  EXPECT_EQ(t.c().molecularWeight, 16.043f);
  EXPECT_NE(t.c().densityLbFt3, kOldDensity);
  EXPECT_GT(t.c().densityLbFt3, 0.04f);  // methane near 60 F and 0 psig, about 0.0423 lb/ft3
  EXPECT_LT(t.c().densityLbFt3, 0.045f);
  // The dialog returns without clearing: the mixture's results page is still on the screen.
  bool densityLineShown = false;
  for (int r = 1; r <= 24; ++r) densityLineShown |= t.s.row(r, 20, 10) == "Density = ";
  EXPECT_TRUE(densityLineShown);
}

// At a pressure where no mixture gives a usable Z, the failure page's 'B' leads
// back to the basis menu with the density not set; another basis then sets it.
TEST(DensityDialog, UncomputableMixtureLeadsBackToTheBasisMenu) {
  const auto failingMixture = [](DensityScript& t) {
    t.c().pressurePsig = 1000000;
    t.s.keys.typeLine("2");
    t.s.keys.typeLine("4");
    t.s.keys.type("V");
    t.s.keys.typeLine("2");  // methane
    t.s.keys.typeLine("100");
    t.s.keys.typeLine("0");
    t.s.keys.type("B");
  };
  DensityScript t("GAS", "#/HR");
  failingMixture(t);
  ASSERT_FALSE(t.run({}));
  {
    SCOPED_TRACE(t.s.dump());
    EXPECT_EQ(t.question(), "basis menu");
    t.expectMessage(22, kNotComputable);
    EXPECT_EQ(t.s.trimmedRow(23), "");
    for (int r = 1; r <= 5; ++r) EXPECT_EQ(t.s.trimmedRow(r), "") << "row " << r;  // no mixture page left
    EXPECT_EQ(t.c().densityLbFt3, kOldDensity);
    EXPECT_EQ(t.c().molecularWeight, kOldMw);
    EXPECT_EQ(t.c().compressibilityZ, kOldZ);
    EXPECT_EQ(t.c().baseDensity, kOldBaseDensity);
  }
  DensityScript typed("GAS", "#/HR");
  failingMixture(typed);
  ASSERT_TRUE(typed.run({"3", "0.5"}));
  EXPECT_EQ(typed.c().densityLbFt3, 0.5f);
  EXPECT_TRUE(typed.screenIsBlank());
  // The mixture is kept: basis 4 opens it again as it was.
  DensityScript again("GAS", "#/HR");
  failingMixture(again);
  ASSERT_FALSE(again.run({"4"}));
  SCOPED_TRACE(again.s.dump());
  EXPECT_EQ(again.s.row(1, 55, 10), "(VOLUME %)");
  EXPECT_EQ(again.s.row(22, 55, 22), "Total     = 100.0000 %");
  EXPECT_EQ(again.s.row(22, 5, 20), "Select Gas by NUMBER");
}

}  // namespace
}  // namespace orifice
