// The calculation sheet: the one-page printed record of a computed case.
//
// The sheet is composed whole on a ReportPrinter and handed to the printer
// output in one piece, so a destination only ever receives complete sheets.
// Printer columns: rules from 7, section titles from 20, labels from 10, plain
// numbers from 40 (their sign position) and texts and one-whole-position masks
// from 41, so the first digit or letter of every value stands in column 41.
#include "report/calc_sheet.h"

#include "text/report_printer.h"

#include <array>
#include <string>
#include <string_view>

namespace orifice {
namespace {

constexpr int kRuleColumn = 7;
constexpr int kSectionColumn = 20;
constexpr int kLabelColumn = 10;
constexpr int kNumberColumn = 40;
constexpr int kTextColumn = 41;

constexpr std::string_view kRule = "=======================================================";  // 55
static_assert(kRule.size() == 55);

// A clock still at its 1980 power-on default prints no date line.
constexpr std::string_view kLastDefaultYear = "1980";

// When a line of the sheet's body is printed.
enum class When {
  kAlways,
  kOptionBoreSize,     // option 1 only: the normal flow and differential
  kMethodSpink,        // method 1
  kMethodMiller,       // method 2
  kFieldAboveZero,     // only when the line's number field is greater than 0
};

// How a line's value is written.
enum class Shape {
  kBlank,          // an empty line
  kSection,        // a section title from column 20, no value
  kText,           // text field from column 41
  kPlain,          // plain number from column 40, then the unit text
  kPlainFlow,      // plain number from column 40, " " and the flow units
  kMasked,         // through the mask from column 41, then the unit text
  kPlainFromOne,   // plain from column 40 when 1 or more, else through the mask from 41
  kBore,           // through the two-whole-position mask from column 40, then the unit text
};

struct SheetLine {
  When when;
  Shape shape;
  std::string_view label;  // from column 10 (a section title: from column 20)
  float SizingCase::*number;
  std::string SizingCase::*text;
  std::string_view mask;
  std::string_view unit;
};

constexpr SheetLine blank() { return {When::kAlways, Shape::kBlank, {}, nullptr, nullptr, {}, {}}; }
constexpr SheetLine section(std::string_view title) {
  return {When::kAlways, Shape::kSection, title, nullptr, nullptr, {}, {}};
}
constexpr SheetLine text(std::string_view label, std::string SizingCase::*field) {
  return {When::kAlways, Shape::kText, label, nullptr, field, {}, {}};
}
constexpr SheetLine plain(std::string_view label, float SizingCase::*field, std::string_view unit = {},
                          When when = When::kAlways) {
  return {when, Shape::kPlain, label, field, nullptr, {}, unit};
}
constexpr SheetLine flow(std::string_view label, float SizingCase::*field, When when = When::kAlways) {
  return {when, Shape::kPlainFlow, label, field, nullptr, {}, {}};
}
constexpr SheetLine masked(std::string_view label, float SizingCase::*field, std::string_view mask,
                           When when = When::kAlways) {
  return {when, Shape::kMasked, label, field, nullptr, mask, {}};
}
constexpr SheetLine plainFromOne(std::string_view label, float SizingCase::*field, std::string_view mask,
                                 std::string_view unit) {
  return {When::kAlways, Shape::kPlainFromOne, label, field, nullptr, mask, unit};
}
constexpr SheetLine bore(std::string_view label, float SizingCase::*field, std::string_view unit) {
  return {When::kAlways, Shape::kBore, label, field, nullptr, "##.####", unit};
}

// Lines 10 to 48 of the sheet, from the instrument data to the orifice bore.
constexpr std::array kBody{
    section(".......INSTRUMENT DATA......."),
    blank(),
    text("Item number ", &SizingCase::tagNumber),
    text("Service ", &SizingCase::fluidName),
    blank(),
    section(".......FLOW DATA............."),
    blank(),
    text("Fluid Type ", &SizingCase::fluidType),
    plain("Molecular Weight ", &SizingCase::molecularWeight, {}, When::kFieldAboveZero),
    flow("Maximum Flow ", &SizingCase::maxFlow),
    flow("Normal Flow ", &SizingCase::normalFlow, When::kOptionBoreSize),
    plain("Maximum Diff. Pressure ", &SizingCase::maxDiffInWc, " Inches W.C."),
    plain("Normal Diff. Pressure ", &SizingCase::normalDiffInWc, " Inches W.C.", When::kOptionBoreSize),
    plainFromOne("Density, Upstream ", &SizingCase::densityLbFt3, "#.####", " Lb/CF"),
    plain("Temperature ", &SizingCase::temperatureF, " Deg. F."),
    plain("Pressure, Upstream ", &SizingCase::pressurePsig, " PSIG"),
    plainFromOne("Viscosity ", &SizingCase::viscosityCp, "#.###", " Centipoise"),
    masked("Compressibility Ratio (Z) ", &SizingCase::compressibilityZ, "#.####", When::kFieldAboveZero),
    plain("Specific Heat Ratio ", &SizingCase::heatRatio, {}, When::kFieldAboveZero),
    blank(),
    section(".......DEVICE DATA..........."),
    blank(),
    plain("Nominal Pipe Size ", &SizingCase::nominalPipeSizeIn, " Inch"),
    plain("Pipe Schedule No.", &SizingCase::pipeSchedule),
    plain("Pipe Internal Diameter ", &SizingCase::pipeIdIn, " Inches"),
    text("Pressure Tap Location ", &SizingCase::tapLocation),
    text("Plate Material ", &SizingCase::plateMaterial),
    blank(),
    section(".......CALCULATIONS.........."),
    blank(),
    plain("Reynolds No. RD ", &SizingCase::reynoldsRd),
    masked("Thermal Correction Fa ", &SizingCase::thermalFa, "#.####"),
    masked("Expansion Factor Y1 ", &SizingCase::expansionY1, "#.####"),
    masked("Reynolds No. Correction Fc ", &SizingCase::reynoldsCorrFc, "#.####", When::kMethodSpink),
    masked("Discharge Coefficient C   ", &SizingCase::dischargeCoeffC, "#.######", When::kMethodMiller),
    masked("Sizing Index S ", &SizingCase::sizingIndex, "#.#######", When::kMethodSpink),
    masked("Sizing Index Sm ", &SizingCase::sizingIndex, "#.#######", When::kMethodMiller),
    masked("Diameter Ratio Beta ", &SizingCase::beta, "#.#####"),
    bore("Orifice Bore ", &SizingCase::boreIn, " Inches"),
};

// Line 50: what was calculated, by option (1 to 3).
constexpr std::array<std::string_view, 3> kCalculatedFor{
    "bore size", "maximum flow", "maximum differential pressure"};
// Line 51: the literature reference, by method (1, 2).
constexpr std::array<std::string_view, 2> kReference{
    "Reference:  Spink's, Ninth Edition", "Reference:  R.W. Miller's handbook"};

// The text of table entry `number` (1-based), or nothing for a number outside the table.
template <std::size_t N>
std::string_view entry(const std::array<std::string_view, N>& table, int number) {
  return number >= 1 && number <= static_cast<int>(N) ? table[static_cast<std::size_t>(number - 1)]
                                                      : std::string_view{};
}

bool printed(const SheetLine& line, const SizingCase& c) {
  switch (line.when) {
    case When::kAlways: return true;
    case When::kOptionBoreSize: return c.option == CalcOption::kBoreSize;
    case When::kMethodSpink: return c.method == CalcMethod::kSpink;
    case When::kMethodMiller: return c.method == CalcMethod::kMiller;
    case When::kFieldAboveZero: return c.*line.number > 0;
  }
  return true;
}

void printLine(ReportPrinter& p, const SheetLine& line, const SizingCase& c) {
  if (line.shape == Shape::kSection) {
    p.tab(kSectionColumn);
    p.printText(line.label);
  } else if (line.shape != Shape::kBlank) {
    p.tab(kLabelColumn);
    p.printText(line.label);
  }
  switch (line.shape) {
    case Shape::kBlank:
    case Shape::kSection:
      break;
    case Shape::kText:
      p.tab(kTextColumn);
      p.printText(c.*line.text);
      break;
    case Shape::kPlain:
      p.tab(kNumberColumn);
      if (line.number == &SizingCase::pipeSchedule && hasNamedSchedule(c)) {
        // A named schedule as typed, where a number's first digit would stand.
        p.printText(" " + c.pipeScheduleName);
      } else {
        p.printNumber(c.*line.number);
      }
      p.printText(line.unit);
      break;
    case Shape::kPlainFlow:
      p.tab(kNumberColumn);
      p.printNumber(c.*line.number);
      p.printText(" ");
      p.printText(c.flowUnits);
      break;
    case Shape::kMasked:
      p.tab(kTextColumn);
      p.printUsing(line.mask, c.*line.number);
      p.printText(line.unit);
      break;
    case Shape::kPlainFromOne:
      if (c.*line.number >= 1) {
        p.tab(kNumberColumn);
        p.printNumber(c.*line.number);
      } else {
        p.tab(kTextColumn);
        p.printUsing(line.mask, c.*line.number);
      }
      p.printText(line.unit);
      break;
    case Shape::kBore:
      p.tab(kNumberColumn);
      p.printUsing(line.mask, c.*line.number);
      p.printText(line.unit);
      break;
  }
  p.newLine();
}

// The date line is printed only when the clock's year, compared as text, is after 1980.
bool clockIsSet(std::string_view dateText) {
  return dateText.size() >= kLastDefaultYear.size() &&
         dateText.substr(dateText.size() - kLastDefaultYear.size()) > kLastDefaultYear;
}

}  // namespace

std::string composeCalcSheet(const SizingCase& c, std::string_view companyName, std::string_view dateText,
                             std::string_view timeText) {
  ReportPrinter p;
  p.spaces(34);
  p.printText("ORIFICE");
  p.newLine();
  p.spaces(30);
  p.printText("CALCULATION SHEET");
  p.newLine();
  p.newLine();
  p.newLine();
  if (!companyName.empty()) {
    p.tab(kLabelColumn);
    p.printText(companyName);
    p.newLine();
  }
  if (clockIsSet(dateText)) {
    p.tab(kLabelColumn);
    p.printText("Calculation date    ");
    p.printText(dateText);
    p.printText(",  ");
    p.printText(timeText);
    p.newLine();
  }
  p.tab(kRuleColumn);
  p.printText(kRule);
  p.newLine();
  p.newLine();
  p.newLine();
  for (const SheetLine& line : kBody) {
    if (printed(line, c)) printLine(p, line, c);
  }
  p.newLine();
  p.tab(kLabelColumn);
  p.printText("Calculation for ");
  p.printText(entry(kCalculatedFor, c.option));
  p.newLine();
  p.tab(kLabelColumn);
  p.printText(entry(kReference, c.method));
  p.newLine();
  p.newLine();
  p.newLine();
  p.tab(kRuleColumn);
  p.printText(kRule);
  p.newLine();
  p.newLine();
  p.formFeed();
  return p.takeOutput();
}

}  // namespace orifice
