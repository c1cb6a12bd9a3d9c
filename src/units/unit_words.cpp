// The unit words typed after a number at the questions.
#include <cctype>
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "units/answer_text.h"
#include "units/pipe_schedule.h"
#include "units/units.h"

namespace orifice {
using namespace factors;
namespace {

struct UnitWord {
  std::string_view word;  // capitals, without blanks, as compactUpper leaves the rest of a line
  Unit unit;
};

// The words of each quantity, compared with the rest of a typed line after
// its number (uppercased, blanks removed). Every flow unit name is a word of
// the flows (flowUnitNamed); the rows for flows here are the other spellings
// a question takes. To add a word: add a row with the word as compactUpper
// writes it and the unit it means, and list it in docs/units.md; a word may
// stand once per quantity, and at a question only the words of the
// question's own quantity count (KPA is kPa gauge at the pressure question, a
// kPa differential at the differential question).
constexpr std::array<UnitWord, 72> kUnitWords{{
    // Pressure. The question asks for gauge, so a unit without G or A is gauge.
    {"PSIG", Unit::kPsig},
    {"PSI", Unit::kPsig},
    {"PSIA", Unit::kPsia},
    {"BARG", Unit::kBarg},
    {"BAR", Unit::kBarg},
    {"BARA", Unit::kBara},
    {"KPAG", Unit::kKpag},
    {"KPA", Unit::kKpag},
    {"KPAA", Unit::kKpaa},
    {"MPAG", Unit::kMpag},
    {"MPA", Unit::kMpag},
    {"KG/CM2G", Unit::kKgCm2g},
    {"KG/CM2", Unit::kKgCm2g},
    {"KGF/CM2G", Unit::kKgCm2g},
    {"KGF/CM2", Unit::kKgCm2g},
    {"KG/CM2A", Unit::kKgCm2a},
    {"KGF/CM2A", Unit::kKgCm2a},
    {"ATM", Unit::kAtm},
    {"MBARG", Unit::kMbarg},
    {"MBARA", Unit::kMbara},
    // Temperature, also as the question writes its unit (FAHRENHEIT).
    {"F", Unit::kDegF},
    {"DEGF", Unit::kDegF},
    {"DEG.F", Unit::kDegF},
    {"FAHRENHEIT", Unit::kDegF},
    {"C", Unit::kDegC},
    {"DEGC", Unit::kDegC},
    {"DEG.C", Unit::kDegC},
    {"CELSIUS", Unit::kDegC},
    {"K", Unit::kKelvin},
    {"KELVIN", Unit::kKelvin},
    // Viscosity.
    {"CP", Unit::kCp},
    {"CENTIPOISE", Unit::kCp},
    {"MPAS", Unit::kMPaS},
    {"MPA.S", Unit::kMPaS},
    {"PAS", Unit::kPaS},
    {"PA.S", Unit::kPaS},
    // Diameters: the pipe I.D. and the bore.
    {"IN", Unit::kInch},
    {"INCH", Unit::kInch},
    {"INCHES", Unit::kInch},
    {"MM", Unit::kMm},
    // Differential, also as the question writes its unit (INCHES W.C.).
    {"INWC", Unit::kInWc},
    {"INW.C.", Unit::kInWc},
    {"INH2O", Unit::kInWc},
    {"INCHESWC", Unit::kInWc},
    {"INCHESW.C.", Unit::kInWc},
    {"INCHESH2O", Unit::kInWc},
    {"MBAR", Unit::kMbar},
    {"KPA", Unit::kKPaDiff},
    {"PA", Unit::kPaDiff},
    {"MMH2O", Unit::kMmH2O},
    {"MMWC", Unit::kMmH2O},
    {"PSID", Unit::kPsid},
    {"PSI", Unit::kPsid},
    // Density, also as the question writes its unit (LB/CF).
    {"LB/FT3", Unit::kLbFt3},
    {"LB/CF", Unit::kLbFt3},
    {"#/CF", Unit::kLbFt3},
    {"#/FT3", Unit::kLbFt3},
    {"KG/M3", Unit::kKgM3},
    // Flows: other spellings of the table's names.
    {"LB/HR", Unit::kLbHr},
    {"LB/H", Unit::kLbHr},
    {"LBS/HR", Unit::kLbHr},
    {"KG/HR", Unit::kKgH},
    {"T/HR", Unit::kTH},
    {"NM3/HR", Unit::kNm3H},
    {"SM3/HR", Unit::kSm3H},
    {"SM3/DAY", Unit::kSm3D},
    {"M3/HR", Unit::kM3H},
    {"LPM", Unit::kLMin},
    {"MSCF/H", Unit::kMscfh},
    {"MSCF/D", Unit::kMscfd},
    {"MMSCF/D", Unit::kMmscfd},
    {"MMSCF/H", Unit::kMmscfh},
}};

// The unit a word means at a question of the quantity, if it is one of its words.
std::optional<Unit> wordOfQuantity(std::string_view word, Quantity quantity) {
  if (quantity == Quantity::kFlow) {
    if (const std::optional<Unit> named = flowUnitNamed(word)) return named;
  }
  for (const UnitWord& entry : kUnitWords) {
    if (entry.word == word && unitRow(entry.unit).quantity == quantity) return entry.unit;
  }
  return std::nullopt;
}

// "UNITS ARE " + names + "--REENTER", cut to the message row: first the
// "--REENTER" goes, then names from the end, replaced by ", ...".
std::string unitsAreMessage(const std::vector<std::string_view>& names) {
  const std::string head = "UNITS ARE ";
  const std::string tail = "--REENTER";
  std::string list;
  for (std::string_view name : names) {
    if (!list.empty()) list += ", ";
    list += name;
  }
  if (head.size() + list.size() + tail.size() <= kUnitMessageColumns) return head + list + tail;
  if (head.size() + list.size() <= kUnitMessageColumns) return head + list;
  const std::string more = ", ...";
  std::string cut;
  for (std::string_view name : names) {
    const std::string longer = cut.empty() ? std::string(name) : cut + ", " + std::string(name);
    if (head.size() + longer.size() + more.size() > kUnitMessageColumns) break;
    cut = longer;
  }
  return head + cut + more;
}

// The units a question of this unit takes: its own first, then the others of
// its quantity (and flow kind) in the order of the units table.
std::string composeRefusal(Unit questionUnit) {
  std::vector<std::string_view> names{unitRow(questionUnit).name};
  for (const UnitRow& row : unitTable()) {
    if (row.unit != questionUnit && convertible(row.unit, questionUnit)) names.push_back(row.name);
  }
  return unitsAreMessage(names);
}

bool isBlank(char ch) { return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r'; }

// A word of letters at the start of the line, blanks allowed between its
// letters ("D N 150"): the position after it when the line starts with it.
std::optional<std::size_t> afterLeadingWord(std::string_view line, std::string_view word) {
  std::size_t pos = 0;
  for (char want : word) {
    while (pos < line.size() && isBlank(line[pos])) ++pos;
    if (pos == line.size() || (line[pos] != want && line[pos] != want - 'A' + 'a')) return std::nullopt;
    ++pos;
  }
  return pos;
}

}  // namespace

UnitAnswer readAnswerWithUnit(std::string_view line, Unit questionUnit) {
  const LeadingNumberScan scan = scanLeadingNumber(line);
  UnitAnswer answer{UnitWordOutcome::kNoUnit, scan.value, questionUnit, scan.value};
  if (!scan.hasDigits || questionUnit == Unit::kNone) return answer;
  const std::string rest = compactUpper(line.substr(scan.end));
  if (!hasLetter(rest)) return answer;
  const std::optional<Unit> typedUnit = wordOfQuantity(rest, unitRow(questionUnit).quantity);
  if (typedUnit && convertible(*typedUnit, questionUnit)) {
    answer.outcome = UnitWordOutcome::kConverted;
    answer.typedUnit = *typedUnit;
    answer.inQuestionUnit = convertUnits(scan.value, *typedUnit, questionUnit);
    return answer;
  }
  answer.outcome = UnitWordOutcome::kRefused;
  return answer;
}

std::string_view refusedUnitMessage(Unit questionUnit) {
  // One message per unit, composed once.
  static const std::vector<std::string> kMessages = [] {
    std::vector<std::string> messages(unitTable().size() + 1);
    for (const UnitRow& row : unitTable()) messages[static_cast<std::size_t>(row.unit)] = composeRefusal(row.unit);
    return messages;
  }();
  const auto index = static_cast<std::size_t>(questionUnit);
  return index > 0 && index < kMessages.size() ? std::string_view(kMessages[index]) : std::string_view(kMessages[1]);
}

std::optional<double> readDnAnswer(std::string_view line) {
  // "DN" before the number: the letters may stand apart ("D N 150").
  if (const std::optional<std::size_t> after = afterLeadingWord(line, "DN")) {
    const std::string_view afterWord = line.substr(*after);
    const LeadingNumberScan scan = scanLeadingNumber(afterWord);
    if (scan.hasDigits && compactUpper(afterWord.substr(scan.end)).empty()) return scan.value;
    return std::nullopt;
  }
  // "DN" or "MM" after the number.
  const LeadingNumberScan scan = scanLeadingNumber(line);
  if (!scan.hasDigits) return std::nullopt;
  const std::string rest = compactUpper(line.substr(scan.end));
  if (rest == "DN" || rest == "MM") return scan.value;
  return std::nullopt;
}

// A nominal size written as a fraction, as the pipe table writes its small
// sizes: "1/2", "1-1/2", "1 1/2", with an optional NPS before or IN, INCH,
// INCHES or " after. Nothing when the line holds no "/"; kRefused for a
// fraction the table lacks ("3/5"), which the leading-number rule would have
// read as its whole number (3).
std::optional<PipeSizeAnswer> readFractionalPipeSize(std::string_view line) {
  if (line.find('/') == std::string_view::npos) return std::nullopt;
  std::string text;
  for (const char ch : line) text += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  const auto trim = [&text] {
    const std::size_t first = text.find_first_not_of(' ');
    const std::size_t last = text.find_last_not_of(' ');
    text = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
  };
  trim();
  if (text.rfind("NPS", 0) == 0) text.erase(0, 3);
  for (const std::string_view unit : {"INCHES", "INCH", "IN", "\"", "NPS"}) {
    trim();
    if (text.size() >= unit.size() && text.compare(text.size() - unit.size(), unit.size(), unit) == 0) {
      text.erase(text.size() - unit.size());
      break;
    }
  }
  trim();
  // Digits, an optional whole part set off by blanks or a dash, a slash, digits.
  std::string normal;
  std::size_t i = 0;
  const auto digits = [&] {
    const std::size_t start = i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) normal += text[i++];
    return i > start;
  };
  const PipeSizeAnswer refused{PipeSizeForm::kRefused, 0.0};
  if (!digits()) return refused;
  if (i < text.size() && (text[i] == ' ' || text[i] == '-')) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '-')) ++i;
    normal += '-';
    if (!digits()) return refused;
  }
  if (i >= text.size() || text[i] != '/') return refused;
  normal += text[i++];
  if (!digits() || i != text.size()) return refused;
  for (const PipeSize& size : pipeSizes()) {
    if (size.npsText == normal) return PipeSizeAnswer{PipeSizeForm::kInches, size.npsIn};
  }
  return refused;
}

PipeSizeAnswer readPipeSizeAnswer(std::string_view line) {
  if (const std::optional<double> dn = readDnAnswer(line)) return {PipeSizeForm::kDn, *dn};
  if (const std::optional<PipeSizeAnswer> fraction = readFractionalPipeSize(line)) return *fraction;
  const PipeSizeAnswer refused{PipeSizeForm::kRefused, 0.0};
  // "NPS 6": the size after its word, nothing after the number.
  if (const std::optional<std::size_t> after = afterLeadingWord(line, "NPS")) {
    const std::string_view afterWord = line.substr(*after);
    const LeadingNumberScan scan = scanLeadingNumber(afterWord);
    if (scan.hasDigits && !hasLetter(afterWord.substr(scan.end))) return {PipeSizeForm::kInches, scan.value};
    return refused;
  }
  // A "DN" with something after its number ("DN150X") is no DN answer.
  if (afterLeadingWord(line, "DN")) return refused;
  const LeadingNumberScan scan = scanLeadingNumber(line);
  if (!scan.hasDigits) return {PipeSizeForm::kInches, scan.value};  // no number: 0, as always
  const std::string rest = compactUpper(line.substr(scan.end));
  if (!hasLetter(rest) || rest == "IN" || rest == "INCH" || rest == "INCHES" || rest == "NPS") {
    return {PipeSizeForm::kInches, scan.value};
  }
  return refused;
}

std::string_view refusedPipeSizeMessage() { return "UNITS ARE INCHES, DN, MM--REENTER"; }

}  // namespace orifice
