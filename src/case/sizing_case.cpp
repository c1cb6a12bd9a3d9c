#include "case/sizing_case.h"

#include "text/numbers.h"

namespace orifice {

bool givenHolds(const GivenValue& given, float field, Unit seedUnit) {
  if (!given.given() || !convertible(given.unit, seedUnit)) return false;
  return toSingle(convertUnits(given.value, given.unit, seedUnit)) == field;
}

double givenOrFieldSi(const GivenValue& given, float field, Unit seedUnit) {
  if (givenHolds(given, field, seedUnit)) return toSi(given.value, given.unit);
  return toSi(static_cast<double>(field), seedUnit);
}

}  // namespace orifice
