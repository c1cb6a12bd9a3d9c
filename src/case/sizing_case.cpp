#include "case/sizing_case.h"

#include <array>
#include <cstddef>

#include "text/number_cell.h"
#include "text/numbers.h"
#include "units/pipe_schedule.h"

namespace orifice {

bool givenHolds(const GivenValue& given, float field, Unit seedUnit) {
  if (!given.given() || !convertible(given.unit, seedUnit)) return false;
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
  // A list asks for a few pipes row after row: the answers for the last few
  // are kept, the oldest given up for a new one.
  struct Kept {
    float npsIn = -1;
    float schedule = 0;
    std::string name;
    std::optional<double> idIn;
  };
  constexpr std::size_t kKept = 16;
  thread_local std::array<Kept, kKept> kept;
  thread_local std::size_t next = 0;
  for (const Kept& k : kept) {
    if (k.npsIn == c.nominalPipeSizeIn && k.schedule == c.pipeSchedule && k.name == c.pipeScheduleName) return k.idIn;
  }
  Kept& slot = kept[next];
  next = (next + 1) % kKept;
  slot = Kept{c.nominalPipeSizeIn, c.pipeSchedule, c.pipeScheduleName,
              scheduleIdIn(static_cast<double>(c.nominalPipeSizeIn), scheduleText(c))};
  return slot.idIn;
}

double givenOrFieldSi(const GivenValue& given, float field, Unit seedUnit) {
  if (givenHolds(given, field, seedUnit)) return toSi(given.value, given.unit);
  return toSi(static_cast<double>(field), seedUnit);
}

}  // namespace orifice
