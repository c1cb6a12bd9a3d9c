#include "pdf/plot_axis.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace orifice {

// A round axis from 0 to a value at or above `value`: the step 1, 2 or 5
// times a power of ten giving 3 to 10 intervals whose end wastes the least
// (on a tie, the larger step).
PlotAxis roundPlotAxis(double value) {
  const double power = std::pow(10.0, std::floor(std::log10(value)) - 1);
  PlotAxis best{value, value};
  bool found = false;
  for (double scale = power; scale <= power * 100; scale *= 10) {
    for (const double factor : {1.0, 2.0, 5.0}) {
      const double step = factor * scale;
      const double intervals = std::ceil(value / step - 1e-9);
      if (intervals < 3 || intervals > 10) continue;
      const double top = intervals * step;
      if (!found || top < best.top * (1 - 1e-12) || (top <= best.top * (1 + 1e-12) && step > best.step)) {
        best = {step, top};
        found = true;
      }
    }
  }
  return best;
}

// Minor lines to a major one: ten where they stand 4 points apart, else five, else two.
int plotMinorLines(double majorPt) {
  for (const int lines : {10, 5, 2}) {
    if (majorPt / lines >= 4) return lines;
  }
  return 1;
}

// The decimals a tick label of this step needs.
int plotStepDecimals(double step) {
  const double digits = -std::floor(std::log10(step) + 1e-9);
  return digits > 0 ? static_cast<int>(digits) : 0;
}

std::string plotTickText(double value, int decimals) {
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  return buffer;
}

// A value for a point's label: up to 4 significant digits, no exponent.
std::string plotPointText(double value) {
  char buffer[48];
  const int whole = value >= 1 ? static_cast<int>(std::floor(std::log10(value))) + 1 : 1;
  std::snprintf(buffer, sizeof buffer, "%.*f", std::max(0, 4 - whole), value);
  // Four significant digits, trailing zeros after the point dropped, as the sheet's differentials.
  std::string text = buffer;
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  return text;
}

}  // namespace orifice
