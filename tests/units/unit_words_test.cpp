// Units typed after the number at the questions: where the number ends, the
// words each question takes, the ones it refuses, the ones it ignores, and
// the DN answer of the pipe-size question.
#include "units/units.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "text/numbers.h"
#include "units/answer_text.h"

namespace orifice {
using namespace factors;
namespace {

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The scanner must read the same number as the program always has, and its
// end must leave the whole number before it and no blank at its edge.
void expectScanAgrees(const std::string& line) {
  SCOPED_TRACE("[" + line + "]");
  const LeadingNumberScan scan = scanLeadingNumber(line);
  const double seed = leadingNumber(line);
  EXPECT_TRUE(sameBits(scan.value, seed)) << scan.value << " vs " << seed;
  ASSERT_LE(scan.end, line.size());
  EXPECT_TRUE(sameBits(leadingNumber(line.substr(0, scan.end)), seed)) << "end " << scan.end;
  if (scan.end > 0) {
    const char last = line[scan.end - 1];
    EXPECT_TRUE(last != ' ' && last != '\t' && last != '\n');
  }
  if (!scan.hasDigits) {
    EXPECT_EQ(scan.end, 0u);
    EXPECT_EQ(seed, 0.0);
  }
}

TEST(LeadingNumberScan, EndsWhereTheNumberEnds) {
  struct EndCase {
    const char* line;
    double value;
    std::size_t end;
  };
  const EndCase cases[] = {
      {"17.2 BARG", 17.2, 4},
      {"17.2 DEG F", 17.2, 4},  // D is no exponent without a digit after it
      {"17.2 D EG", 17.2, 4},
      {"1E5 PSIG", 1e5, 3},
      {"1 E 5 PSIG", 1e5, 5},  // blanks are skipped inside the exponent too
      {"2D-2", 0.02, 4},
      {"2 d - 2 c", 0.02, 7},
      {"5 E", 5.0, 1},
      {"5E+ PSIG", 5.0, 1},
      {"5OO", 5.0, 1},
      {"7 5 psig", 75.0, 3},
      {"  -3.5kpa", -3.5, 6},
      {"1.2.3", 1.2, 3},
      {".5 in", 0.5, 2},
      {"+4", 4.0, 2},
      {"1,5", 1.0, 1},
      {"3 INCHES", 3.0, 1},
      {"150 DN", 150.0, 3},
      {"&H1F psig", 31.0, 4},
      {"&H10 BARG", 4282.0, 7},  // B and A are hexadecimal digits, as the program reads them
      {"&17 C", 15.0, 3},
      {"&o 7 7x", 63.0, 6},
      {"1e99999 psig", DBL_MAX, 7},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.line);
    const LeadingNumberScan scan = scanLeadingNumber(c.line);
    EXPECT_TRUE(scan.hasDigits);
    EXPECT_EQ(scan.value, c.value);
    EXPECT_EQ(scan.end, c.end);
    expectScanAgrees(c.line);
  }
  for (const char* noNumber : {"", "-", "+.", "ABC", "  ", "BARG", "&H", "&", "E5"}) {
    SCOPED_TRACE(noNumber);
    const LeadingNumberScan scan = scanLeadingNumber(noNumber);
    EXPECT_FALSE(scan.hasDigits);
    EXPECT_EQ(scan.end, 0u);
    expectScanAgrees(noNumber);
  }
}

TEST(LeadingNumberScan, AgreesWithTheLeadingNumberRuleBitForBit) {
  const char* prefixes[] = {"", " ", "-", "+", " - ", "&", "&H", "&o", "\t"};
  const char* bodies[] = {"0",   "17.2",    "1.",   "..",   ".5",     "7 5",          "1e5",   "1E",  "1d-3",
                          "2 D 2", "E5",    "99999999999", "1e400", "1e-400", "FFFF", "12.5.3", "3.4028235e38",
                          "1e-39", "0.1e1", "8"};
  const char* suffixes[] = {"", " PSIG", "DEG F", "e", "D N", "5OO", " , 3", "e+", "d -", "  "};
  for (const char* p : prefixes) {
    for (const char* b : bodies) {
      for (const char* s : suffixes) expectScanAgrees(std::string(p) + b + s);
    }
  }
  // And random lines over the characters the rule looks at.
  const std::string alphabet = "0123456789.+-eEdDhHoO& \tXC";
  std::mt19937 random(20240517u);
  for (int i = 0; i < 20000; ++i) {
    std::string line;
    const int length = static_cast<int>(random() % 12u);
    for (int k = 0; k < length; ++k) line.push_back(alphabet[random() % alphabet.size()]);
    expectScanAgrees(line);
  }
}

struct AnswerCase {
  const char* line;
  Unit question;
  UnitWordOutcome outcome;
  Unit typedUnit;
  double inQuestionUnit;
};

constexpr UnitWordOutcome kConverted = UnitWordOutcome::kConverted;
constexpr UnitWordOutcome kWrong = UnitWordOutcome::kWrongUnit;
constexpr UnitWordOutcome kNoUnit = UnitWordOutcome::kNoUnit;

// Expected values worked out from the factors of docs/units.md.
TEST(UnitWords, QuestionsTakeTheirOwnUnitsRefuseOthersAndIgnoreTheRest) {
  const AnswerCase cases[] = {
      // Pressure: gauge and absolute, and bare BAR, KPA, MPA as gauge.
      {"17.2 BARG", Unit::kPsig, kConverted, Unit::kBarg, 249.46490889597294},
      {"17.2 barg", Unit::kPsig, kConverted, Unit::kBarg, 249.46490889597294},
      {"17.2 bar", Unit::kPsig, kConverted, Unit::kBarg, 249.46490889597294},
      {"100 kpa", Unit::kPsig, kConverted, Unit::kKpag, 14.503773773021683},
      {"1 MPa", Unit::kPsig, kConverted, Unit::kMpag, 145.03773773021683},
      {"2 kg/cm2g", Unit::kPsig, kConverted, Unit::kKgCm2g, 28.446686614240615},
      {"2 KG / CM2 G", Unit::kPsig, kConverted, Unit::kKgCm2g, 28.446686614240615},
      {"14.696 psia", Unit::kPsig, kConverted, Unit::kPsia, 0.0},
      {"50 PSIG", Unit::kPsig, kConverted, Unit::kPsig, 50.0},
      {"1e1 bar", Unit::kPsig, kConverted, Unit::kBarg, 145.03773773021683},
      {"10 C", Unit::kPsig, kWrong, Unit::kPsig, 10.0},
      {"3 IN", Unit::kPsig, kWrong, Unit::kPsig, 3.0},
      {"3 PA", Unit::kPsig, kWrong, Unit::kPsig, 3.0},
      {"3 MBAR", Unit::kPsig, kWrong, Unit::kPsig, 3.0},
      {"100 KG/H", Unit::kPsig, kWrong, Unit::kPsig, 100.0},
      {"50 PSI", Unit::kPsig, kNoUnit, Unit::kPsig, 50.0},
      {"17.2 barg at inlet", Unit::kPsig, kNoUnit, Unit::kPsig, 17.2},
      {"BARG", Unit::kPsig, kNoUnit, Unit::kPsig, 0.0},  // no number: read as always
      {"", Unit::kPsig, kNoUnit, Unit::kPsig, 0.0},
      {"17.2", Unit::kPsig, kNoUnit, Unit::kPsig, 17.2},
      // Temperature.
      {"100 DEG C", Unit::kDegF, kConverted, Unit::kDegC, 212.0},
      {"100 deg c", Unit::kDegF, kConverted, Unit::kDegC, 212.0},
      {"100C", Unit::kDegF, kConverted, Unit::kDegC, 212.0},
      {"300 K", Unit::kDegF, kConverted, Unit::kKelvin, 80.33000000000004},
      {"60 DEG F", Unit::kDegF, kConverted, Unit::kDegF, 60.0},
      {"60 f", Unit::kDegF, kConverted, Unit::kDegF, 60.0},
      {"10 BARG", Unit::kDegF, kWrong, Unit::kDegF, 10.0},
      {"10 DEGREES", Unit::kDegF, kNoUnit, Unit::kDegF, 10.0},
      // Viscosity.
      {"1.2 mPa.s", Unit::kCp, kConverted, Unit::kMPaS, 1.2},
      {"1.2 MPAS", Unit::kCp, kConverted, Unit::kMPaS, 1.2},
      {"0.001 Pa s", Unit::kCp, kConverted, Unit::kPaS, 1.0},
      {"0.5 cp", Unit::kCp, kConverted, Unit::kCp, 0.5},
      {"0.5 K", Unit::kCp, kWrong, Unit::kCp, 0.5},
      // Diameters.
      {"102.26 mm", Unit::kInch, kConverted, Unit::kMm, 4.025984251968504},
      {"4 in", Unit::kInch, kConverted, Unit::kInch, 4.0},
      {"3 INCHES", Unit::kInch, kNoUnit, Unit::kInch, 3.0},
      {"5OO", Unit::kInch, kNoUnit, Unit::kInch, 5.0},
      {"4 psig", Unit::kInch, kWrong, Unit::kInch, 4.0},
      // Differential.
      {"100 mbar", Unit::kInWc, kConverted, Unit::kMbar, 40.18646519852114},
      {"1 KPA", Unit::kInWc, kConverted, Unit::kKPaDiff, 4.018646519852114},
      {"248.84 Pa", Unit::kInWc, kConverted, Unit::kPaDiff, 1.0},
      {"250 mmH2O", Unit::kInWc, kConverted, Unit::kMmH2O, 9.852364973476933},
      {"25 IN WC", Unit::kInWc, kConverted, Unit::kInWc, 25.0},
      {"25 inches w.c.", Unit::kInWc, kConverted, Unit::kInWc, 25.0},
      {"2 PSIG", Unit::kInWc, kWrong, Unit::kInWc, 2.0},
      {"2 BAR", Unit::kInWc, kWrong, Unit::kInWc, 2.0},
      {"2 IN", Unit::kInWc, kWrong, Unit::kInWc, 2.0},
      // Density.
      {"16.018 kg/m3", Unit::kLbFt3, kConverted, Unit::kKgM3, 0.9999710725086843},
      {"1 LB/FT3", Unit::kLbFt3, kConverted, Unit::kLbFt3, 1.0},
      {"1 CP", Unit::kLbFt3, kWrong, Unit::kLbFt3, 1.0},
      // Flows: only units of the same kind convert without another input.
      {"100 Nm3/h", Unit::kScfh, kConverted, Unit::kNm3H, 3732.5391687515717},
      {"1 MMSCFD", Unit::kScfd, kConverted, Unit::kMmscfd, 1e6},
      {"24 scfh", Unit::kScfd, kConverted, Unit::kScfh, 576.0},
      {"100 kg/h", Unit::kLbHr, kConverted, Unit::kKgH, 220.46226218487757},
      {"10 m3/h", Unit::kGpm, kConverted, Unit::kM3H, 44.028675393024734},
      {"100 KG/H", Unit::kScfh, kWrong, Unit::kScfh, 100.0},
      {"10 M3/H", Unit::kScfh, kWrong, Unit::kScfh, 10.0},
      {"10 GPM", Unit::kLbHr, kWrong, Unit::kLbHr, 10.0},
      {"10 C", Unit::kScfh, kWrong, Unit::kScfh, 10.0},
      {"10 HOURS", Unit::kScfh, kNoUnit, Unit::kScfh, 10.0},
  };
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(std::string("[") + c.line + "] at " + std::string(unitRow(c.question).name));
    const UnitAnswer answer = readAnswerWithUnit(c.line, c.question);
    EXPECT_EQ(answer.outcome, c.outcome);
    EXPECT_TRUE(sameBits(answer.typed, leadingNumber(c.line)));
    EXPECT_EQ(answer.typedUnit, c.typedUnit);
    EXPECT_NEAR(answer.inQuestionUnit, c.inQuestionUnit, 1e-12 * std::max(1.0, std::fabs(c.inQuestionUnit)));
    if (c.outcome != kConverted) {
      EXPECT_TRUE(sameBits(answer.inQuestionUnit, answer.typed));
    }
  }
}

TEST(UnitWords, NumbersBeyondTheDoubleRangeStayFinite) {
  const UnitAnswer answer = readAnswerWithUnit("1e400 BARG", Unit::kPsig);
  EXPECT_EQ(answer.outcome, kConverted);
  EXPECT_EQ(answer.typed, DBL_MAX);
  EXPECT_TRUE(std::isfinite(answer.inQuestionUnit));
  EXPECT_GT(answer.inQuestionUnit, 1e300);
}

// Stored as the dialog stores a number: the single-precision value of the
// converted double.
TEST(UnitWords, SeventeenPointTwoBargIsStoredAsItsPsig) {
  const UnitAnswer answer = readAnswerWithUnit("17.2 BARG", Unit::kPsig);
  EXPECT_EQ(toSingle(answer.inQuestionUnit), static_cast<float>(17.2 * 14.503773773));
  EXPECT_EQ(toSingle(answer.inQuestionUnit), 249.46491f);
}

TEST(UnitWords, RefusalNamesTheQuestionsUnit) {
  EXPECT_EQ(wrongUnitMessage(Unit::kScfh), "UNITS ARE SCFH--REENTER");
  EXPECT_EQ(wrongUnitMessage(Unit::kPsig), "UNITS ARE PSIG--REENTER");
  EXPECT_EQ(wrongUnitMessage(Unit::kDegF), "UNITS ARE DEG F--REENTER");
  EXPECT_EQ(wrongUnitMessage(Unit::kInWc), "UNITS ARE INCHES W.C.--REENTER");
  EXPECT_EQ(wrongUnitMessage(Unit::kLbHr), "UNITS ARE #/HR--REENTER");
}

TEST(UnitWords, DnAnswersOfThePipeSizeQuestion) {
  struct DnCase {
    const char* line;
    std::optional<double> dn;
  };
  const DnCase cases[] = {
      {"DN150", 150.0},    {"dn 150", 150.0},   {"150 DN", 150.0},     {"150dn", 150.0},
      {" D N 100 ", 100.0}, {"DN 1E2", 100.0},  {"Dn 2 5", 25.0},      {"DN", std::nullopt},
      {"150", std::nullopt}, {"6", std::nullopt}, {"DN150X", std::nullopt}, {"150 DN 3", std::nullopt},
      {"DNA", std::nullopt}, {"", std::nullopt},  {"150 D", std::nullopt},  {"150 MM", std::nullopt},
  };
  for (const DnCase& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(readDnAnswer(c.line), c.dn);
  }
}

}  // namespace
}  // namespace orifice
