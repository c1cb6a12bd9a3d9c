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
#include <utility>
#include <random>
#include <string>
#include <vector>

#include "text/numbers.h"
#include "units/answer_text.h"

namespace orifice {
using namespace factors;
namespace {

// Compares the stored bytes, not the values, so 0.0 and -0.0 count as different and a change in
// the last bit is caught. EXPECT_EQ would accept the two zeros as equal.
bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The scanner must read the same number as the program always has, and its
// end must leave the whole number before it and no blank at its edge.
void expectScanAgrees(const std::string& line) {
  // The brackets make blanks at either end of the line visible in a failure message, which matters
  // because many generated lines differ only in blanks or tabs.
  SCOPED_TRACE("[" + line + "]");
  const LeadingNumberScan scan = scanLeadingNumber(line);
  // leadingNumber is the reference here: the scanner is checked against it and not against a
  // literal, so this helper can run on generated lines whose value nobody has written down.
  const double seed = leadingNumber(line);
  EXPECT_TRUE(sameBits(scan.value, seed)) << scan.value << " vs " << seed;
  // This has to be an ASSERT, because line[scan.end - 1] below would index outside the string if
  // the end were too large. It leaves only this helper; the caller's loop goes on with its next
  // line.
  ASSERT_LE(scan.end, line.size());
  // Reading the cut-off prefix again catches an end that comes too early. For "1 E 5 PSIG" an end
  // of 1 would leave "1", which reads as 1 and not as 1e5. An end that is too late can slip
  // through, since "17.2 B" still reads as 17.2, so exact ends are checked in the table of the
  // next test.
  EXPECT_TRUE(sameBits(leadingNumber(line.substr(0, scan.end)), seed)) << "end " << scan.end;
  // With an end of 0 there is no character before it, and end - 1 would wrap round because the end
  // is unsigned. When there is one, it must not be a blank, so "7 5 psig" ends at 3, after the 5,
  // and not at 4.
  if (scan.end > 0) {
    const char last = line[scan.end - 1];
    EXPECT_TRUE(last != ' ' && last != '\t' && last != '\n');
  }
  // Without digits nothing is consumed, not even a sign or an ampersand that was already passed:
  // "-" and "&H" both end at 0.
  if (!scan.hasDigits) {
    EXPECT_EQ(scan.end, 0u);
    EXPECT_EQ(seed, 0.0);
  }
}

TEST(LeadingNumberScan, EndsWhereTheNumberEnds) {
  // The end is the index just past the number's last character, counted from the start of the line
  // with leading blanks included. "  -3.5kpa" gives 6: two blanks, the sign and three more
  // characters.
  struct EndCase {
    const char* line;
    double value;
    std::size_t end;
  };
  // Blanks between digits are skipped, so "7 5" is 75. After &H the scan goes on through
  // hexadecimal digits, blanks included: "&H10 BARG" is read as hexadecimal 10BA, which is 4096 +
  // 11 x 16 + 10 = 4282, and R stops it at 7. A bare & or &o means octal, so 17 is 8 + 7 = 15. An
  // exponent too large for a double gives DBL_MAX and not infinity.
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
    // Compared exactly, without a tolerance: "2D-2" must give the same double as the literal 0.02.
    EXPECT_EQ(scan.value, c.value);
    EXPECT_EQ(scan.end, c.end);
    expectScanAgrees(c.line);
  }
  // Each line lacks a digit where the number would have to start. "E5" has an exponent with
  // nothing in front of it, and the B and A of "BARG" count as digits only after &H.
  for (const char* noNumber : {"", "-", "+.", "ABC", "  ", "BARG", "&H", "&", "E5"}) {
    SCOPED_TRACE(noNumber);
    const LeadingNumberScan scan = scanLeadingNumber(noNumber);
    EXPECT_FALSE(scan.hasDigits);
    EXPECT_EQ(scan.end, 0u);
    expectScanAgrees(noNumber);
  }
}

// Joins 9 prefixes, 20 bodies and 10 suffixes into 1800 lines, then adds random ones. The joints
// matter most, because a suffix can become part of the number: "17.2" with "5OO" reads on to
// 17.25, and "1E" with "5OO" completes the exponent.
TEST(LeadingNumberScan, AgreesWithTheLeadingNumberRuleBitForBit) {
  const char* prefixes[] = {"", " ", "-", "+", " - ", "&", "&H", "&o", "\t"};
  const char* bodies[] = {"0",   "17.2",    "1.",   "..",   ".5",     "7 5",          "1e5",   "1E",  "1d-3",
                          "2 D 2", "E5",    "99999999999", "1e400", "1e-400", "FFFF", "12.5.3", "3.4028235e38",
                          "1e-39", "0.1e1", "8"};
  const char* suffixes[] = {"", " PSIG", "DEG F", "e", "D N", "5OO", " , 3", "e+", "d -", "  "};
  for (const char* p : prefixes) {
    for (const char* b : bodies) {
      // The first piece is made a std::string because two plain character pointers cannot be
      // added.
      for (const char* s : suffixes) expectScanAgrees(std::string(p) + b + s);
    }
  }
  // And random lines over the characters the rule looks at.
  const std::string alphabet = "0123456789.+-eEdDhHoO& \tXC";
  // The fixed seed makes a failure repeatable. The standard fixes the sequence of mt19937, and
  // taking remainders avoids the library's distributions, whose results differ between
  // implementations, so the same lines are tried everywhere.
  std::mt19937 random(20240517u);
  for (int i = 0; i < 20000; ++i) {
    std::string line;
    // Lengths run from 0 to 11, so empty lines are tried too.
    const int length = static_cast<int>(random() % 12u);
    for (int k = 0; k < length; ++k) line.push_back(alphabet[random() % alphabet.size()]);
    expectScanAgrees(line);
  }
}

// One typed line at one question. Unless the outcome is a conversion, typedUnit is the question's
// own unit and inQuestionUnit is the typed number, unscaled.
struct AnswerCase {
  const char* line;
  Unit question;
  UnitWordOutcome outcome;
  Unit typedUnit;
  double inQuestionUnit;
};

constexpr UnitWordOutcome kConverted = UnitWordOutcome::kConverted;
constexpr UnitWordOutcome kRefused = UnitWordOutcome::kRefused;
// Differs from a refusal: here either no number was found or nothing that counts as a unit word
// follows it, and the plain number stands. "50 %" is such a line, while "10 FURLONGS" has letters
// the question does not take and is refused.
constexpr UnitWordOutcome kNoUnit = UnitWordOutcome::kNoUnit;

// Expected values worked out from the factors of docs/units.md.
TEST(UnitWords, QuestionsTakeTheirOwnUnitsRefuseOthersAndIgnoreTheRest) {
  // The question decides what a word means. MBAR is refused at the gauge pressure question but
  // converted at the differential one, where 100 mbar is about 40.19 inches. Absolute units lose
  // 14.696 psi on the way to gauge: 2 ATM is 29.392 - 14.696, about 14.696. Flows change only
  // their time base or multiplier within a kind, so 5 MSCFD is 5000 / 24 = 208.33 SCFH, while mass
  // against volume is refused.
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
      {"10 C", Unit::kPsig, kRefused, Unit::kPsig, 10.0},
      {"3 IN", Unit::kPsig, kRefused, Unit::kPsig, 3.0},
      {"3 PA", Unit::kPsig, kRefused, Unit::kPsig, 3.0},
      {"3 MBAR", Unit::kPsig, kRefused, Unit::kPsig, 3.0},
      {"100 KG/H", Unit::kPsig, kRefused, Unit::kPsig, 100.0},
      {"50 PSI", Unit::kPsig, kConverted, Unit::kPsig, 50.0},  // psi alone is gauge at the gauge question
      {"17.2 barg at inlet", Unit::kPsig, kRefused, Unit::kPsig, 17.2},
      {"10 FURLONGS", Unit::kPsig, kRefused, Unit::kPsig, 10.0},
      {"5 E", Unit::kPsig, kRefused, Unit::kPsig, 5.0},  // no exponent without a digit, so a letter
      // The words an engineer types that the seed read as psig.
      {"7 KG/CM2", Unit::kPsig, kConverted, Unit::kKgCm2g, 99.56340314984216},
      {"10 kg/cm2", Unit::kPsig, kConverted, Unit::kKgCm2g, 142.23343307120308},
      {"7 KGF/CM2G", Unit::kPsig, kConverted, Unit::kKgCm2g, 99.56340314984216},
      {"2 KG/CM2A", Unit::kPsig, kConverted, Unit::kKgCm2a, 13.750686614240616},
      {"2 ATM", Unit::kPsig, kConverted, Unit::kAtm, 14.69589755102844},
      {"250 MBARG", Unit::kPsig, kConverted, Unit::kMbarg, 3.6259434432554207},
      {"1013.25 mbara", Unit::kPsig, kConverted, Unit::kMbara, -5.1224485780210216e-05},
      {"17.2 PSIG", Unit::kPsig, kConverted, Unit::kPsig, 17.2},
      {"7 5 psig", Unit::kPsig, kConverted, Unit::kPsig, 75.0},
      // No letters after the number, or no number: the leading-number rule.
      {"7 5", Unit::kPsig, kNoUnit, Unit::kPsig, 75.0},
      {"1,5", Unit::kPsig, kNoUnit, Unit::kPsig, 1.0},
      {"50 %", Unit::kPsig, kNoUnit, Unit::kPsig, 50.0},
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
      {"10 BARG", Unit::kDegF, kRefused, Unit::kDegF, 10.0},
      {"10 DEGREES", Unit::kDegF, kRefused, Unit::kDegF, 10.0},
      {"300 KELVIN", Unit::kDegF, kConverted, Unit::kKelvin, 80.33000000000004},
      {"100 CELSIUS", Unit::kDegF, kConverted, Unit::kDegC, 212.0},
      {"60 FAHRENHEIT", Unit::kDegF, kConverted, Unit::kDegF, 60.0},
      {"60 DEG.F", Unit::kDegF, kConverted, Unit::kDegF, 60.0},
      {"100 \xC2\xB0" "C", Unit::kDegF, kRefused, Unit::kDegF, 100.0},  // a byte outside ASCII is a letter
      // Viscosity.
      {"1.2 mPa.s", Unit::kCp, kConverted, Unit::kMPaS, 1.2},
      {"1.2 MPAS", Unit::kCp, kConverted, Unit::kMPaS, 1.2},
      {"0.001 Pa s", Unit::kCp, kConverted, Unit::kPaS, 1.0},
      {"0.5 cp", Unit::kCp, kConverted, Unit::kCp, 0.5},
      {"0.5 K", Unit::kCp, kRefused, Unit::kCp, 0.5},
      {"0.5 CENTIPOISE", Unit::kCp, kConverted, Unit::kCp, 0.5},
      {"0.5 POISE", Unit::kCp, kRefused, Unit::kCp, 0.5},
      // Diameters.
      {"102.26 mm", Unit::kInch, kConverted, Unit::kMm, 4.025984251968504},
      {"4 in", Unit::kInch, kConverted, Unit::kInch, 4.0},
      {"3 INCHES", Unit::kInch, kConverted, Unit::kInch, 3.0},
      {"3 inch", Unit::kInch, kConverted, Unit::kInch, 3.0},
      {"5OO", Unit::kInch, kRefused, Unit::kInch, 5.0},
      {"4 CM", Unit::kInch, kRefused, Unit::kInch, 4.0},
      {"4 psig", Unit::kInch, kRefused, Unit::kInch, 4.0},
      // Differential.
      {"100 mbar", Unit::kInWc, kConverted, Unit::kMbar, 40.18646519852114},
      {"1 KPA", Unit::kInWc, kConverted, Unit::kKPaDiff, 4.018646519852114},
      {"248.84 Pa", Unit::kInWc, kConverted, Unit::kPaDiff, 1.0},
      {"250 mmH2O", Unit::kInWc, kConverted, Unit::kMmH2O, 9.852364973476933},
      {"25 IN WC", Unit::kInWc, kConverted, Unit::kInWc, 25.0},
      {"25 inches w.c.", Unit::kInWc, kConverted, Unit::kInWc, 25.0},
      {"2 PSIG", Unit::kInWc, kRefused, Unit::kInWc, 2.0},
      {"2 BAR", Unit::kInWc, kRefused, Unit::kInWc, 2.0},
      {"2 IN", Unit::kInWc, kRefused, Unit::kInWc, 2.0},
      {"100 INCHES", Unit::kInWc, kRefused, Unit::kInWc, 100.0},  // inches of what: the question's unit is INCHES W.C.
      {"250 MBARG", Unit::kInWc, kRefused, Unit::kInWc, 250.0},    // the seed read it as 250 inWC
      {"250 MBAR", Unit::kInWc, kConverted, Unit::kMbar, 100.46616299630284},
      {"1 PSID", Unit::kInWc, kConverted, Unit::kPsid, 27.707592401414562},
      {"1 psi", Unit::kInWc, kConverted, Unit::kPsid, 27.707592401414562},
      {"100 INH2O", Unit::kInWc, kConverted, Unit::kInWc, 100.0},
      // Density.
      {"16.018 kg/m3", Unit::kLbFt3, kConverted, Unit::kKgM3, 0.9999710725086843},
      {"1 LB/FT3", Unit::kLbFt3, kConverted, Unit::kLbFt3, 1.0},
      {"1 CP", Unit::kLbFt3, kRefused, Unit::kLbFt3, 1.0},
      {"1 LB/CF", Unit::kLbFt3, kConverted, Unit::kLbFt3, 1.0},
      {"1 LB/GAL", Unit::kLbFt3, kRefused, Unit::kLbFt3, 1.0},
      // Flows: only units of the same kind convert without another input.
      {"100 Nm3/h", Unit::kScfh, kConverted, Unit::kNm3H, 3732.5391687515717},
      {"1 MMSCFD", Unit::kScfd, kConverted, Unit::kMmscfd, 1e6},
      {"24 scfh", Unit::kScfd, kConverted, Unit::kScfh, 576.0},
      {"100 kg/h", Unit::kLbHr, kConverted, Unit::kKgH, 220.46226218487757},
      {"10 m3/h", Unit::kGpm, kConverted, Unit::kM3H, 44.028675393024734},
      {"100 KG/H", Unit::kScfh, kRefused, Unit::kScfh, 100.0},
      {"10 M3/H", Unit::kScfh, kRefused, Unit::kScfh, 10.0},
      {"10 GPM", Unit::kLbHr, kRefused, Unit::kLbHr, 10.0},
      {"10 C", Unit::kScfh, kRefused, Unit::kScfh, 10.0},
      {"10 HOURS", Unit::kScfh, kRefused, Unit::kScfh, 10.0},
      {"20 MSCFH", Unit::kScfh, kConverted, Unit::kMscfh, 20000.0},  // the seed read it as 20 SCFH
      {"5 MSCFD", Unit::kScfh, kConverted, Unit::kMscfd, 208.33333333333334},
      {"1 MMSCFH", Unit::kScfd, kConverted, Unit::kMmscfh, 24e6},
      {"20 SCFH", Unit::kScfh, kConverted, Unit::kScfh, 20.0},
      {"100 LB/HR", Unit::kLbHr, kConverted, Unit::kLbHr, 100.0},
      {"20 MSCFH", Unit::kLbHr, kRefused, Unit::kLbHr, 20.0},
  };
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(std::string("[") + c.line + "] at " + std::string(unitRow(c.question).name));
    const UnitAnswer answer = readAnswerWithUnit(c.line, c.question);
    EXPECT_EQ(answer.outcome, c.outcome);
    // The typed number must match the leading-number rule whatever the outcome, so recognising a
    // unit can never alter how the digits are read.
    EXPECT_TRUE(sameBits(answer.typed, leadingNumber(c.line)));
    EXPECT_EQ(answer.typedUnit, c.typedUnit);
    // The tolerance is relative for large values and absolute below 1: about 2.5e-10 at 249.46,
    // but 1e-12 at 0.0. A purely relative one would shrink to zero for 14.696 psia, whose expected
    // value is 0, and would be too strict for 1013.25 mbara, where two nearly equal numbers are
    // subtracted.
    EXPECT_NEAR(answer.inQuestionUnit, c.inQuestionUnit, 1e-12 * std::max(1.0, std::fabs(c.inQuestionUnit)));
    // Without a conversion the number must come back untouched, so bits are compared here and not
    // just closeness.
    if (c.outcome != kConverted) {
      EXPECT_TRUE(sameBits(answer.inQuestionUnit, answer.typed));
    }
  }
}

// Every word docs/units.md lists, at its question, is taken as the unit it names.
TEST(UnitWords, EveryDocumentedWordIsTaken) {
  // Only the recognised unit is compared here, not the converted value; the values are covered by
  // the test above.
  struct WordCase {
    Unit question;
    const char* word;
    Unit unit;
  };
  // Some words appear twice with different results, because the question settles them: PSI is
  // gauge pressure at kPsig but a differential at kInWc, and KPA likewise gives kKpag or kKPaDiff.
  // A change to one question's words must leave the other's meaning alone.
  const WordCase cases[] = {
      {Unit::kPsig, "PSIG", Unit::kPsig},       {Unit::kPsig, "psi", Unit::kPsig},
      {Unit::kPsig, "PSIA", Unit::kPsia},       {Unit::kPsig, "BARG", Unit::kBarg},
      {Unit::kPsig, "BAR", Unit::kBarg},        {Unit::kPsig, "BARA", Unit::kBara},
      {Unit::kPsig, "KPAG", Unit::kKpag},       {Unit::kPsig, "KPA", Unit::kKpag},
      {Unit::kPsig, "KPAA", Unit::kKpaa},       {Unit::kPsig, "MPAG", Unit::kMpag},
      {Unit::kPsig, "MPA", Unit::kMpag},        {Unit::kPsig, "KG/CM2G", Unit::kKgCm2g},
      {Unit::kPsig, "KG/CM2", Unit::kKgCm2g},   {Unit::kPsig, "KGF/CM2G", Unit::kKgCm2g},
      {Unit::kPsig, "kgf/cm2", Unit::kKgCm2g},  {Unit::kPsig, "KG/CM2A", Unit::kKgCm2a},
      {Unit::kPsig, "KGF/CM2A", Unit::kKgCm2a}, {Unit::kPsig, "ATM", Unit::kAtm},
      {Unit::kPsig, "MBARG", Unit::kMbarg},     {Unit::kPsig, "MBARA", Unit::kMbara},
      {Unit::kDegF, "F", Unit::kDegF},          {Unit::kDegF, "DEG F", Unit::kDegF},
      {Unit::kDegF, "DEG.F", Unit::kDegF},      {Unit::kDegF, "FAHRENHEIT", Unit::kDegF},
      {Unit::kDegF, "C", Unit::kDegC},          {Unit::kDegF, "DEG C", Unit::kDegC},
      {Unit::kDegF, "DEG.C", Unit::kDegC},      {Unit::kDegF, "CELSIUS", Unit::kDegC},
      {Unit::kDegF, "K", Unit::kKelvin},        {Unit::kDegF, "KELVIN", Unit::kKelvin},
      {Unit::kCp, "CP", Unit::kCp},             {Unit::kCp, "CENTIPOISE", Unit::kCp},
      {Unit::kCp, "MPAS", Unit::kMPaS},         {Unit::kCp, "MPA.S", Unit::kMPaS},
      {Unit::kCp, "PAS", Unit::kPaS},           {Unit::kCp, "PA.S", Unit::kPaS},
      {Unit::kInch, "IN", Unit::kInch},         {Unit::kInch, "INCH", Unit::kInch},
      {Unit::kInch, "INCHES", Unit::kInch},     {Unit::kInch, "MM", Unit::kMm},
      {Unit::kInWc, "INWC", Unit::kInWc},       {Unit::kInWc, "IN W.C.", Unit::kInWc},
      {Unit::kInWc, "INH2O", Unit::kInWc},      {Unit::kInWc, "INCHES WC", Unit::kInWc},
      {Unit::kInWc, "INCHES W.C.", Unit::kInWc}, {Unit::kInWc, "INCHES H2O", Unit::kInWc},
      {Unit::kInWc, "MBAR", Unit::kMbar},       {Unit::kInWc, "KPA", Unit::kKPaDiff},
      {Unit::kInWc, "PA", Unit::kPaDiff},       {Unit::kInWc, "MMH2O", Unit::kMmH2O},
      {Unit::kInWc, "MMWC", Unit::kMmH2O},      {Unit::kInWc, "PSID", Unit::kPsid},
      {Unit::kInWc, "PSI", Unit::kPsid},        {Unit::kLbFt3, "LB/FT3", Unit::kLbFt3},
      {Unit::kLbFt3, "LB/CF", Unit::kLbFt3},    {Unit::kLbFt3, "#/CF", Unit::kLbFt3},
      {Unit::kLbFt3, "#/FT3", Unit::kLbFt3},    {Unit::kLbFt3, "KG/M3", Unit::kKgM3},
      {Unit::kLbHr, "LB/HR", Unit::kLbHr},      {Unit::kLbHr, "LB/H", Unit::kLbHr},
      {Unit::kLbHr, "LBS/HR", Unit::kLbHr},     {Unit::kLbHr, "KG/HR", Unit::kKgH},
      {Unit::kLbHr, "T/HR", Unit::kTH},         {Unit::kScfh, "NM3/HR", Unit::kNm3H},
      {Unit::kScfh, "SM3/HR", Unit::kSm3H},     {Unit::kScfd, "SM3/DAY", Unit::kSm3D},
      {Unit::kGpm, "M3/HR", Unit::kM3H},        {Unit::kGpm, "LPM", Unit::kLMin},
      {Unit::kScfh, "MSCF/H", Unit::kMscfh},    {Unit::kScfh, "MSCF/D", Unit::kMscfd},
      {Unit::kScfh, "MMSCF/H", Unit::kMmscfh},  {Unit::kScfh, "MMSCF/D", Unit::kMmscfd},
  };
  for (const WordCase& c : cases) {
    // The blank keeps the word apart from the digit. Words beginning with #, such as #/CF, must be
    // taken as units too, although # is no letter.
    const std::string line = std::string("2 ") + c.word;
    SCOPED_TRACE(line);
    const UnitAnswer answer = readAnswerWithUnit(line, c.question);
    EXPECT_EQ(answer.outcome, kConverted);
    EXPECT_EQ(answer.typedUnit, c.unit);
  }
  // Every unit of the table is taken by its own name at a question of its quantity and kind.
  for (const UnitRow& row : unitTable()) {
    SCOPED_TRACE(std::string(row.name));
    // Each row's unit serves as its own question, so a row added to the table is tested without a
    // new case here. It fails if the word reader does not know the name the table prints.
    const UnitAnswer answer = readAnswerWithUnit(std::string("2 ") + std::string(row.name), row.unit);
    EXPECT_EQ(answer.outcome, kConverted);
    EXPECT_EQ(answer.typedUnit, row.unit);
  }
}

// The typed 1e400 is held at DBL_MAX, and multiplying that by about 14.5 psi per bar would
// overflow to infinity. The conversion has to keep the result finite while still reporting it as
// converted.
TEST(UnitWords, NumbersBeyondTheDoubleRangeStayFinite) {
  const UnitAnswer answer = readAnswerWithUnit("1e400 BARG", Unit::kPsig);
  EXPECT_EQ(answer.outcome, kConverted);
  EXPECT_EQ(answer.typed, DBL_MAX);
  EXPECT_TRUE(std::isfinite(answer.inQuestionUnit));
  // The lower bound rules out a result that is finite only because it fell back to zero or some
  // small number.
  EXPECT_GT(answer.inQuestionUnit, 1e300);
}

// Stored as the dialog stores a number: the single-precision value of the
// converted double.
TEST(UnitWords, SeventeenPointTwoBargIsStoredAsItsPsig) {
  const UnitAnswer answer = readAnswerWithUnit("17.2 BARG", Unit::kPsig);
  // The factor here has fewer digits than the one behind the table's 249.46490889597294, which
  // moves the product by less than 1e-9. Neighbouring floats near 249 are about 1.5e-5 apart, so
  // both products round to the same stored value.
  EXPECT_EQ(toSingle(answer.inQuestionUnit), static_cast<float>(17.2 * 14.503773773));
  EXPECT_EQ(toSingle(answer.inQuestionUnit), 249.46491f);
}

TEST(UnitWords, RefusalNamesTheUnitsTheQuestionTakes) {
  // The lengths decide the form. The kScfh list takes 71 characters, and the 9 of "--REENTER"
  // would make 80, which is over the limit, so the ending is dropped. The kPsig list does not fit
  // even without it: it stops after ATM and ends in "...", 78 characters in total, leaving out
  // MBARG and MBARA.
  const std::pair<Unit, const char*> cases[] = {
      {Unit::kDegF, "UNITS ARE DEG F, DEG C, K--REENTER"},
      {Unit::kCp, "UNITS ARE CP, MPA.S, PA.S--REENTER"},
      {Unit::kInch, "UNITS ARE INCHES, MM--REENTER"},
      {Unit::kInWc, "UNITS ARE INCHES W.C., MBAR, KPA, PA, MMH2O, PSID--REENTER"},
      {Unit::kLbFt3, "UNITS ARE LB/FT3, KG/M3--REENTER"},
      {Unit::kGpm, "UNITS ARE GPM, M3/H, L/MIN--REENTER"},
      {Unit::kLbHr, "UNITS ARE #/HR, KG/H, KG/S, T/H--REENTER"},
      // Too long for the row with "--REENTER": the list alone.
      {Unit::kScfh, "UNITS ARE SCFH, SCFD, MSCFH, MSCFD, MMSCFH, MMSCFD, NM3/H, SM3/H, SM3/D"},
      // Too long even then: cut after a whole name.
      {Unit::kPsig, "UNITS ARE PSIG, PSIA, BARG, BARA, KPAG, KPAA, MPAG, KG/CM2G, KG/CM2A, ATM, ..."},
  };
  for (const auto& [unit, message] : cases) EXPECT_EQ(refusedUnitMessage(unit), message);
  for (const UnitRow& row : unitTable()) {
    SCOPED_TRACE(std::string(row.name));
    // The view is read after the call has returned, so the message text must outlive the call; a
    // temporary string returned by value would leave the view dangling.
    const std::string_view message = refusedUnitMessage(row.unit);
    EXPECT_LE(message.size(), kUnitMessageColumns);
    // The question's own unit comes first in its list, whichever unit of the quantity is asked
    // for, so it also survives when a long list is cut.
    EXPECT_TRUE(message.starts_with("UNITS ARE " + std::string(row.name)));
  }
}

TEST(UnitWords, DnAnswersOfThePipeSizeQuestion) {
  // An empty dn means that the line is not a DN answer, which is different from a DN of 0.
  struct DnCase {
    const char* line;
    std::optional<double> dn;
  };
  // A bare number is no DN answer, since the pipe-size question reads it as inches. DN may stand
  // before or after the number, with blanks anywhere, and MM counts as DN. The number follows the
  // usual rule, so "1E2" is 100 and "2 5" is 25. Text left over after a complete answer, as in
  // "DN150X" or "150 DN 3", rejects the line.
  const DnCase cases[] = {
      {"DN150", 150.0},    {"dn 150", 150.0},   {"150 DN", 150.0},     {"150dn", 150.0},
      {" D N 100 ", 100.0}, {"DN 1E2", 100.0},  {"Dn 2 5", 25.0},      {"DN", std::nullopt},
      {"150", std::nullopt}, {"6", std::nullopt}, {"DN150X", std::nullopt}, {"150 DN 3", std::nullopt},
      {"DNA", std::nullopt}, {"", std::nullopt},  {"150 D", std::nullopt},  {"150 MM", 150.0},
      {"80 mm", 80.0},
  };
  for (const DnCase& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(readDnAnswer(c.line), c.dn);
  }
}

TEST(UnitWords, PipeSizeAnswers) {
  // The value is in the unit that the form names: inches for kInches, but the DN number itself for
  // kDn. "DN 150" gives 150.0 and not 6.0, so the form has to be looked at before the value is
  // used.
  struct SizeCase {
    const char* line;
    PipeSizeForm form;
    double value;
  };
  constexpr PipeSizeForm kInches = PipeSizeForm::kInches;
  constexpr PipeSizeForm kDn = PipeSizeForm::kDn;
  constexpr PipeSizeForm kNo = PipeSizeForm::kRefused;
  // An empty line and "ABC" are not refused: without a number they count as inches with the value
  // 0. "NPS" and "DNA" are refused, because they start with a size word and no proper number
  // follows. "5OO", typed with letters O, is refused too and not taken as 5 inches.
  const SizeCase cases[] = {
      {"6", kInches, 6.0},        {"6 IN", kInches, 6.0},     {"6 inches", kInches, 6.0}, {"NPS 6", kInches, 6.0},
      {"6 NPS", kInches, 6.0},    {"1.5\"", kInches, 1.5},    {"", kInches, 0.0},         {"ABC", kInches, 0.0},
      {"DN 150", kDn, 150.0},     {"150 DN", kDn, 150.0},     {"150 MM", kDn, 150.0},     {"dn80", kDn, 80.0},
      {"150 CM", kNo, 0.0},       {"6 FT", kNo, 0.0},         {"DN150X", kNo, 0.0},       {"150 DN 3", kNo, 0.0},
      {"NPS", kNo, 0.0},          {"NPS 6 X", kNo, 0.0},      {"5OO", kNo, 0.0},          {"DNA", kNo, 0.0},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.line);
    const PipeSizeAnswer answer = readPipeSizeAnswer(c.line);
    EXPECT_EQ(answer.form, c.form);
    EXPECT_EQ(answer.value, c.value);
  }
  // DN is listed here but not in the kInch message, and MM has another meaning: at this question
  // "150 MM" is DN 150, while at a diameter question millimetres are divided by 25.4.
  EXPECT_EQ(refusedPipeSizeMessage(), "UNITS ARE INCHES, DN, MM--REENTER");
}

}  // namespace
}  // namespace orifice

namespace orifice {
namespace {

// The table's fractional sizes are read as written, never as their whole
// number (which the leading-number rule would take: "1/2" as 1, "1-1/2" as 1).
TEST(PipeSizeAnswer, FractionsAreTheTablesSizes) {
  struct Row {
    const char* typed;
    PipeSizeForm form;
    double npsIn;
  };
  // A hyphen between the whole number and the fraction joins them and is no minus sign, so "1-1/2"
  // is 1 + 0.5. The blank in "1 1/2" separates the two parts, although elsewhere blanks between
  // digits are skipped, which would make it 11/2. A fraction that matches no size, such as 3/5 =
  // 0.6, is refused and not rounded to a neighbour.
  const Row rows[] = {
      {"1/2", PipeSizeForm::kInches, 0.5},      {"3/4 IN", PipeSizeForm::kInches, 0.75},
      {"1-1/2", PipeSizeForm::kInches, 1.5},    {"1 1/2", PipeSizeForm::kInches, 1.5},
      {" 2-1/2\"", PipeSizeForm::kInches, 2.5}, {"nps 1/8", PipeSizeForm::kInches, 0.125},
      {"3 1/2 inches", PipeSizeForm::kInches, 3.5},
      {"3/5", PipeSizeForm::kRefused, 0.0},     {"1/2/3", PipeSizeForm::kRefused, 0.0},
      {"1-1/3", PipeSizeForm::kRefused, 0.0},   {"/2", PipeSizeForm::kRefused, 0.0},
      {"6", PipeSizeForm::kInches, 6.0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.typed);
    const PipeSizeAnswer answer = readPipeSizeAnswer(row.typed);
    EXPECT_EQ(answer.form, row.form);
    // Exact comparison works because halves, quarters and eighths have exact binary values.
    // Refused lines must give 0.0, so no partly read number leaks out.
    EXPECT_EQ(answer.value, row.npsIn);
  }
}

}  // namespace
}  // namespace orifice
