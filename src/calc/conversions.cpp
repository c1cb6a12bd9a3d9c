/*
 * Converts between flow and lb/hr through one chain of unit tests, the same in both directions,
 * where the first match wins. Working values start from the record, and rounding comes last.
 */
#include "calc/conversions.h"

#include "calc/rounding.h"

namespace orifice {
namespace {

constexpr float kCubicFeetHourPerGpm = 8.02083f;
constexpr float kGpmPerCubicFootHour = 0.12467537f;
constexpr float kHoursPerDay = 24.0f;

// The unit tests, made one after another as the stored texts allow.
bool isGpm(const SizingCase& c) { return startsWith(c.flowUnits, 'G'); }
// Compared whole, while GPM and #/HR match on their first character alone.
bool isScfh(const SizingCase& c) { return c.flowUnits == FlowUnits::kScfh; }
bool isScfd(const SizingCase& c) { return c.flowUnits == FlowUnits::kScfd; }
bool isPoundsPerHour(const SizingCase& c) { return startsWith(c.flowUnits, '#'); }

}  // namespace

void flowToMassFlow(SizingCase& c) {
  float massFlowLbHr = c.massFlowLbHr;
  if (isGpm(c)) {
    massFlowLbHr = c.maxFlow * c.densityLbFt3 * kCubicFeetHourPerGpm;
  } else if (isScfh(c)) {
    massFlowLbHr = c.maxFlow * c.baseDensity;
  } else if (isScfd(c)) {
    // Base density makes this lb/day first: 240000 SCFD at 0.05 lb/ft3 is 12000 lb/day, so 500
    // lb/hr.
    massFlowLbHr = c.maxFlow * c.baseDensity / kHoursPerDay;
  } else if (isPoundsPerHour(c)) {
    massFlowLbHr = c.maxFlow;
  }
  c.normalMassFlowLbHr = massFlowLbHr * c.normalFlow / c.maxFlow;
  c.massFlowLbHr = roundDecimals(massFlowLbHr, 1);
}

void massFlowToFlow(SizingCase& c) {
  float flow = c.maxFlow;
  if (isGpm(c)) {
    // 50050 lb/hr at 62.4 lb/ft3 gives about 100.00003, stored as 100.0.
    flow = c.massFlowLbHr * kGpmPerCubicFootHour / c.densityLbFt3;
  } else if (isScfh(c)) {
    flow = c.massFlowLbHr / c.baseDensity;
  } else if (isScfd(c)) {
    flow = c.massFlowLbHr * kHoursPerDay / c.baseDensity;
  } else if (isPoundsPerHour(c)) {
    flow = c.massFlowLbHr;
  }
  c.maxFlow = roundDecimals(flow, 1);
  // Equal flows make the ratio in flowToMassFlow 1.
  c.normalFlow = c.maxFlow;
}

}  // namespace orifice
