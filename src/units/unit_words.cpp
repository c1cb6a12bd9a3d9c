// The unit words typed after a number at the questions.
#include <array>
#include <string>

#include "units/answer_text.h"
#include "units/units.h"

namespace orifice {
using namespace factors;
namespace {

struct UnitWord {
  std::string_view word;  // capitals, without blanks, as compactUpper leaves the rest of a line
  Unit unit;
};

// The words of each quantity, compared with the rest of a typed line after
// its number (uppercased, blanks removed). Flow units are not listed: every
// flow unit name is a word (flowUnitNamed). To add a word: add a row with the
// word as compactUpper writes it and the unit it means; a word may stand once
// per quantity, and at a question the word of the question's own quantity wins
// (KPA is kPa gauge at the pressure question, a kPa differential elsewhere).
constexpr std::array<UnitWord, 31> kUnitWords{{
    {"PSIG", Unit::kPsig},
    {"PSIA", Unit::kPsia},
    {"BARG", Unit::kBarg},
    {"BARA", Unit::kBara},
    {"KPAG", Unit::kKpag},
    {"KPAA", Unit::kKpaa},
    {"MPAG", Unit::kMpag},
    {"KG/CM2G", Unit::kKgCm2g},
    // The pressure question asks for gauge, so a bare unit means gauge.
    {"BAR", Unit::kBarg},
    {"KPA", Unit::kKpag},
    {"MPA", Unit::kMpag},
    {"F", Unit::kDegF},
    {"DEGF", Unit::kDegF},
    {"C", Unit::kDegC},
    {"DEGC", Unit::kDegC},
    {"K", Unit::kKelvin},
    {"CP", Unit::kCp},
    {"MPAS", Unit::kMPaS},
    {"MPA.S", Unit::kMPaS},
    {"PAS", Unit::kPaS},
    {"PA.S", Unit::kPaS},
    {"IN", Unit::kInch},
    {"MM", Unit::kMm},
    {"INWC", Unit::kInWc},
    {"MBAR", Unit::kMbar},
    {"KPA", Unit::kKPaDiff},
    {"PA", Unit::kPaDiff},
    {"MMH2O", Unit::kMmH2O},
    {"LB/FT3", Unit::kLbFt3},
    {"KG/M3", Unit::kKgM3},
    // The differential question's own words for its unit.
    {"INCHESW.C.", Unit::kInWc},
}};

// The unit a word means at a question of the quantity, if it is one of its words.
std::optional<Unit> wordOfQuantity(std::string_view word, Quantity quantity) {
  if (quantity == Quantity::kFlow) return flowUnitNamed(word);
  for (const UnitWord& entry : kUnitWords) {
    if (entry.word == word && unitRow(entry.unit).quantity == quantity) return entry.unit;
  }
  return std::nullopt;
}

bool isAnyUnitWord(std::string_view word) {
  for (const UnitWord& entry : kUnitWords) {
    if (entry.word == word) return true;
  }
  return flowUnitNamed(word).has_value();
}

}  // namespace

UnitAnswer readAnswerWithUnit(std::string_view line, Unit questionUnit) {
  const LeadingNumberScan scan = scanLeadingNumber(line);
  UnitAnswer answer{UnitWordOutcome::kNoUnit, scan.value, questionUnit, scan.value};
  if (!scan.hasDigits || questionUnit == Unit::kNone) return answer;
  const std::string rest = compactUpper(line.substr(scan.end));
  if (rest.empty()) return answer;
  const std::optional<Unit> typedUnit = wordOfQuantity(rest, unitRow(questionUnit).quantity);
  if (typedUnit && convertible(*typedUnit, questionUnit)) {
    answer.outcome = UnitWordOutcome::kConverted;
    answer.typedUnit = *typedUnit;
    answer.inQuestionUnit = convertUnits(scan.value, *typedUnit, questionUnit);
    return answer;
  }
  if (typedUnit || isAnyUnitWord(rest)) answer.outcome = UnitWordOutcome::kWrongUnit;
  return answer;
}

std::string wrongUnitMessage(Unit questionUnit) {
  return "UNITS ARE " + std::string(unitRow(questionUnit).name) + "--REENTER";
}

std::optional<double> readDnAnswer(std::string_view line) {
  // "DN" before the number: the letters may stand apart ("D N 150").
  std::size_t pos = 0;
  auto skipBlanks = [&] {
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t' || line[pos] == '\n')) ++pos;
  };
  skipBlanks();
  if (pos < line.size() && (line[pos] == 'D' || line[pos] == 'd')) {
    ++pos;
    skipBlanks();
    if (pos < line.size() && (line[pos] == 'N' || line[pos] == 'n')) {
      const std::string_view afterWord = line.substr(pos + 1);
      const LeadingNumberScan scan = scanLeadingNumber(afterWord);
      if (scan.hasDigits && compactUpper(afterWord.substr(scan.end)).empty()) return scan.value;
    }
    return std::nullopt;
  }
  // "DN" after the number.
  const LeadingNumberScan scan = scanLeadingNumber(line);
  if (scan.hasDigits && compactUpper(line.substr(scan.end)) == "DN") return scan.value;
  return std::nullopt;
}

}  // namespace orifice
