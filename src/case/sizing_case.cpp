/*
 * Settles whether an input's given value or its single-precision field counts, and turns the
 * case's flow unit and pipe schedule into units, text and table lookups.
 */
#include "case/sizing_case.h"

#include "text/number_cell.h"
#include "text/numbers.h"
#include "units/pipe_schedule.h"

namespace orifice {

bool givenHolds(const GivenValue& given, float field, Unit seedUnit) {
  if (!given.given() || !convertible(given.unit, seedUnit)) return false;
  // Exact equality needs no tolerance, because stored is the field's value after rounding.
  return given.stored == field;
}

Unit seedFlowUnit(const SizingCase& c) {
  if (c.flowUnits == FlowUnits::kScfh) return Unit::kScfh;
  if (c.flowUnits == FlowUnits::kScfd) return Unit::kScfd;
  if (c.flowUnits == FlowUnits::kGpm) return Unit::kGpm;
  return Unit::kLbHr;
}

std::string scheduleText(const SizingCase& c) {
  return hasNamedSchedule(c) ? c.pipeScheduleName : shortestPlainText(c.pipeSchedule);
}

std::optional<double> scheduleTableIdIn(const SizingCase& c) {
  const auto npsIn = static_cast<double>(c.nominalPipeSizeIn);
  return hasNamedSchedule(c) ? scheduleIdIn(npsIn, c.pipeScheduleName) : scheduleIdIn(npsIn, c.pipeSchedule);
}

double givenOrFieldSi(const GivenValue& given, float field, Unit seedUnit) {
  // A bore given as 50 mm and stored as 1.9685 in yields 0.05 m here; the field would yield
  // 0.0499999 m.
  if (givenHolds(given, field, seedUnit)) return toSi(given.value, given.unit);
  return toSi(static_cast<double>(field), seedUnit);
}

}  // namespace orifice
