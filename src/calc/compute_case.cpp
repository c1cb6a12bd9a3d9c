#include "calc/compute_case.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <system_error>

#include "calc/calculation.h"
#include "text/number_cell.h"
#include "units/pipe_schedule.h"

namespace orifice {
namespace {

// A double in its shortest plain form, or with a fixed number of places.
std::string plain(double value, std::optional<int> places = std::nullopt) {
  char digits[400];
  const auto [end, ec] = places ? std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, *places)
                                : std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed);
  return ec == std::errc() ? std::string(digits, end) : std::string();
}

// A pipe I.D. more than the tolerance off the schedule table's for its size
// and schedule: "6.065 IS NOT SCHEDULE 80 (5.761)", in the unit it was given in.
std::optional<CaseWarning> pipeIdWarning(const SizingCase& c) {
  const std::string schedule = scheduleText(c);
  const std::optional<double> tableIdIn = scheduleTableIdIn(c);
  if (!tableIdIn || c.pipeIdIn <= 0.0f) return std::nullopt;
  const bool givenHere = c.given.pipeId.given() && givenHolds(c.given.pipeId, c.pipeIdIn, Unit::kInch);
  const Unit unit = givenHere ? c.given.pipeId.unit : Unit::kInch;
  const double pipeIdIn = givenHere ? convertUnits(c.given.pipeId.value, unit, Unit::kInch) : c.pipeIdIn;
  if (std::fabs(pipeIdIn - *tableIdIn) <= kScheduleIdTolerance * *tableIdIn) return std::nullopt;
  const std::string typed = givenHere ? plain(c.given.pipeId.value) : shortestPlainText(c.pipeIdIn);
  const std::string table = plain(convertUnits(*tableIdIn, Unit::kInch, unit), unit == Unit::kInch ? 3 : 2);
  return CaseWarning{CaseField::kPipeId, typed + " IS NOT SCHEDULE " + schedule + " (" + table + ")"};
}

}  // namespace

std::vector<CaseWarning> inputWarnings(const SizingCase& c) {
  std::vector<CaseWarning> warnings;
  if (std::optional<CaseWarning> pipe = pipeIdWarning(c)) warnings.push_back(std::move(*pipe));
  return warnings;
}

CaseResult computeCase(const SizingCase& c) {
  CaseResult result{c, CalcStatus::ok(), {}, {}};
  result.status = runCalculation(result.sizing);
  result.warnings = inputWarnings(result.sizing);
  if (!result.computed()) return result;
  result.iso = crossCheckIso5167(result.sizing);
  return result;
}

}  // namespace orifice
