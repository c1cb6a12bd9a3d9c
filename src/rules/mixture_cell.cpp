/*
 * Turns a gas mixture written as one line of text into percentages, and percentages back into such
 * a line. A single loop cuts the text into items and leaves the component table and the checking
 * of values to two callbacks, so different tables can share it. The reader for the gas table
 * stores each accepted percentage at once, because the rule for the next one adds up what the
 * mixture already holds. Whether the total reaches 100 is judged only after the last item.
 */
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

// Gases are numbered from 1, so 0 is free to mean that no name matched.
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

std::string mixtureText(std::span<const float> percents, const std::function<std::string_view(std::size_t)>& nameOf,
                        char decimalMark) {
  std::string text;
  for (std::size_t i = 0; i < percents.size(); ++i) {
    const float percent = percents[i];
    // Written as a negation so that a NaN is left out too, along with zero and negative values.
    if (!(percent > 0.0f)) continue;
    if (!text.empty()) text += kSeparator;
    text += nameOf(i);
    text += ' ';
    std::string number = shortestPlainText(percent);
    std::replace(number.begin(), number.end(), '.', decimalMark);
    text += number;
  }
  return text;
}

std::string mixtureCellText(const GasMixture& mixture, char decimalMark) {
  // The table's gases are numbered from 1; row 0 of mixEnteredPercent is unused.
  const std::span<const float> percents(mixture.mixEnteredPercent.data() + 1, kGasCount);
  return mixtureText(percents, [](std::size_t i) { return gasTable()[i + 1].name; }, decimalMark);
}

Status readMixtureItems(std::string_view cell, char decimalMark, bool& any,
                        const std::function<Result<std::size_t>(std::string_view name)>& componentOf,
                        const std::function<Status(std::size_t index, double typed)>& take) {
  any = false;
  while (!cell.empty()) {
    // Without a further ";" find gives npos, and min makes the rest of the cell the last item. The
    // cut below is capped too, since removing more than the view holds is undefined. "Methane
    // 88.5; Ethane 11.5" gives end 12, drops 13 characters and leaves " Ethane 11.5".
    const std::size_t end = std::min(cell.find(';'), cell.size());
    const std::string_view item = trimBlanks(cell.substr(0, end));
    cell.remove_prefix(std::min(end + 1, cell.size()));
    if (item.empty()) continue;
    const std::size_t blank = item.find_last_of(" \t");
    if (blank == std::string_view::npos) {
      return refused(FileCode::kNotANumber, "NO PERCENTAGE AFTER " + echoText(item));
    }
    const Result<std::size_t> component = componentOf(trimBlanks(item.substr(0, blank)));
    if (!component.isOk()) return component.status();
    const std::string_view number = item.substr(blank + 1);
    double typed = 0;
    if (readNumberCell(number, typed, decimalMark) != NumberCell::kNumber) {
      return refused(FileCode::kNotANumber, "NOT A NUMBER: " + echoText(number));
    }
    if (Status taken = take(component.value(), typed); !taken.isOk()) return taken;
    any = true;
  }
  return Status::ok();
}

FileStatus readMixtureCell(std::string_view cell, GasMixture& mixture, char decimalMark) {
  // Cleared first, since acceptGasPercent totals every gas row and old percentages would count
  // against the new ones. After a refusal the mixture holds the items taken so far.
  mixture.mixEnteredPercent.fill(0);
  // Kept apart from the percentages because 0 is a valid entry: "Methane 0; Methane 100" is still
  // refused as given twice.
  std::array<bool, kGasCount + 1> given{};
  bool any = false;
  const Status read = readMixtureItems(
      cell, decimalMark, any,
      [&](std::string_view name) -> Result<std::size_t> {
        const int gas = gasNamed(name);
        if (gas == 0) return refused(FileCode::kBadEnumeration, echoText(name) + " IS NOT A GAS OF THE GAS TABLE");
        const auto index = static_cast<std::size_t>(gas);
        if (given[index]) return refused(FileCode::kRefused, std::string(gasTable()[index].name) + " GIVEN TWICE");
        return index;
      },
      [&](std::size_t index, double typed) -> Status {
        const Answer<float> percent = acceptGasPercent(typed, mixture, static_cast<int>(index));
        if (!percent.isOk()) return refused(FileCode::kRefused, percent.error().message());
        // Must be stored before the next item is checked: after 88.5, an entry of 12 makes 100.5
        // and is refused there.
        mixture.mixEnteredPercent[index] = percent.value();
        given[index] = true;
        return Status::ok();
      });
  if (!read.isOk()) return read;
  // Also reached by a cell of nothing but separators, such as "; ;".
  if (!any) return refused(FileCode::kRequired, "REQUIRED FOR MIXTURE");
  if (!mixtureIsComplete(mixture)) return refused(FileCode::kRefused, incompleteMixtureMessage(mixture));
  return FileStatus::ok();
}

}  // namespace orifice
