#include "dialogue/iso_line.h"

#include <cmath>
#include <cstdio>

namespace orifice {
namespace {

constexpr int kIsoRow = 24;
constexpr std::size_t kMaxColumns = 79;  // column 80 would move the cursor to the next row

// A finite value with a printf form; the cross-check never gives another.
std::string formatted(const char* format, double value) {
  char buffer[64];
  const int length = std::snprintf(buffer, sizeof buffer, format, std::isfinite(value) ? value : 0.0);
  return std::string(buffer, length > 0 ? std::min<std::size_t>(static_cast<std::size_t>(length), sizeof buffer - 1) : 0);
}

// The ISO answer in the form the results screen gives that option's result.
std::string answerText(const SizingCase& c, const IsoAnswer& v) {
  switch (c.option) {
    case CalcOption::kBoreSize: return "BORE " + formatted("%.4f", v.result) + " INCHES";
    case CalcOption::kMaxFlow: return "MASS FLOW " + formatted("%.1f", v.result) + " LB/HR";
    default: return "MAX DIFF. " + formatted("%.1f", v.result) + " INCHES WATER";
  }
}

// "FLOW -0.15 %": the ISO flow at the method's answer against the flow that
// answer stands for.
std::string deviationText(const IsoAnswer& v) { return "FLOW " + formatted("%+.2f", v.flowDeviationPct) + " %"; }

}  // namespace

IsoLine isoCrossCheckLine(const SizingCase& c, const IsoSolution& check) {
  IsoLine line;
  switch (check.status) {
    case IsoStatus::kOk: {
      const IsoAnswer& v = *check.answer;
      line.text = "ISO 5167-2 " + answerText(c, v) + ", " + deviationText(v) + ", UNCERTAINTY " +
                  formatted("%.2f", v.uncertaintyPct) + " %";
      line.reverse = !(std::fabs(v.flowDeviationPct) <= v.uncertaintyPct);
      break;
    }
    case IsoStatus::kOutsideLimits: {
      // The broken limits first; then the answer and the flow deviation, or
      // the flow deviation alone, as far as they fit whole.
      line.text = "ISO 5167-2 OUTSIDE LIMITS: " + isoLimitsText(check.brokenLimits);
      const IsoAnswer& v = *check.answer;
      const std::string deviation = deviationText(v);
      for (const std::string& more : {"; " + answerText(c, v) + ", " + deviation, "; " + deviation}) {
        if (line.text.size() + more.size() <= kMaxColumns) {
          line.text += more;
          break;
        }
      }
      line.reverse = true;
      break;
    }
    case IsoStatus::kNotCovered:
      line.text = "ISO 5167-2 DOES NOT COVER PIPE TAPS";
      break;
    case IsoStatus::kNoSolution:
    case IsoStatus::kNotComputable:
      line.text = "ISO 5167-2 NOT CHECKED: " + check.statusText;
      line.reverse = true;
      break;
  }
  if (line.text.size() > kMaxColumns) line.text.resize(kMaxColumns);
  return line;
}

void showIsoCrossCheck(const SizingCase& c, const IsoSolution& check, Console& con) {
  const IsoLine line = isoCrossCheckLine(c, check);
  const int row = con.cursorRow();
  const int column = con.cursorColumn();
  con.locate(kIsoRow, 1);
  if (line.reverse) {
    con.printReverse(line.text);
  } else {
    con.setNormalColours();
    con.printText(line.text);
  }
  con.setNormalColours();
  con.locate(row, column);
}

}  // namespace orifice
