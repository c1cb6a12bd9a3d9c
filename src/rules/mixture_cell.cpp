#include "rules/mixture_cell.h"

#include <algorithm>
#include <cstddef>

#include "text/number_cell.h"
#include "gas/gas_table.h"
#include "rules/acceptance.h"
#include "text/ascii.h"
#include "text/echo.h"

namespace orifice {
namespace {

constexpr std::string_view kSeparator = "; ";

int gasNamed(std::string_view name) {
  const GasTable& table = gasTable();
  for (int gas = 1; gas <= kGasCount; ++gas) {
    if (equalsIgnoringCase(table[static_cast<std::size_t>(gas)].name, name)) return gas;
  }
  return 0;
}

FileStatus refused(FileCode code, std::string text) {
  return FileStatus::error(code, "mixture", std::move(text));
}

}  // namespace

std::string mixtureCellText(const GasMixture& mixture, char decimalMark) {
  std::string text;
  for (int gas = 1; gas <= kGasCount; ++gas) {
    const float percent = mixture.mixEnteredPercent[static_cast<std::size_t>(gas)];
    if (!(percent > 0.0f)) continue;
    if (!text.empty()) text += kSeparator;
    text += gasTable()[static_cast<std::size_t>(gas)].name;
    text += ' ';
    std::string number = shortestPlainText(percent);
    std::replace(number.begin(), number.end(), '.', decimalMark);
    text += number;
  }
  return text;
}

FileStatus readMixtureCell(std::string_view cell, GasMixture& mixture, char decimalMark) {
  mixture.mixEnteredPercent.fill(0);
  std::array<bool, kGasCount + 1> given{};
  bool any = false;
  while (!cell.empty()) {
    const std::size_t end = std::min(cell.find(';'), cell.size());
    const std::string_view item = trimBlanks(cell.substr(0, end));
    cell.remove_prefix(std::min(end + 1, cell.size()));
    if (item.empty()) continue;
    const std::size_t blank = item.find_last_of(" \t");
    if (blank == std::string_view::npos) {
      return refused(FileCode::kNotANumber, "NO PERCENTAGE AFTER " + echoText(item));
    }
    const std::string_view name = trimBlanks(item.substr(0, blank));
    const std::string_view number = item.substr(blank + 1);
    const int gas = gasNamed(name);
    if (gas == 0) return refused(FileCode::kBadEnumeration, echoText(name) + " IS NOT A GAS OF THE GAS TABLE");
    const auto index = static_cast<std::size_t>(gas);
    if (given[index]) return refused(FileCode::kRefused, std::string(gasTable()[index].name) + " GIVEN TWICE");
    double typed = 0;
    if (readNumberCell(number, typed, decimalMark) != NumberCell::kNumber) {
      return refused(FileCode::kNotANumber, "NOT A NUMBER: " + echoText(number));
    }
    const Answer<float> percent = acceptGasPercent(typed, mixture, gas);
    if (!percent.isOk()) return refused(FileCode::kRefused, percent.error().message());
    mixture.mixEnteredPercent[index] = percent.value();
    given[index] = true;
    any = true;
  }
  if (!any) return refused(FileCode::kRequired, "REQUIRED FOR MIXTURE");
  if (!mixtureIsComplete(mixture)) return refused(FileCode::kRefused, incompleteMixtureMessage(mixture));
  return FileStatus::ok();
}

}  // namespace orifice
