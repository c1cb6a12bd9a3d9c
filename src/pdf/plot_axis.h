// The arithmetic of the data sheet's plot axes, pure and without cairo: the
// round axis a value fits, the minor lines between majors, and the texts of
// ticks and points.
#pragma once

#include <string>

namespace orifice {

// An axis from 0 to `top` in intervals of `step`.
struct PlotAxis {
  double step;
  double top;
};

// The round axis from 0 to a value at or above `value` (> 0): the step 1, 2
// or 5 times a power of ten giving 3 to 10 intervals whose end wastes the
// least, the larger step on a tie.
// Example: 106 gives step 20, top 120 (6 intervals); 47.5 gives step 10,
// top 50 (10 x 5 ties with 5 x 10).
PlotAxis roundPlotAxis(double value);

// The minor lines to a major interval of majorPt points: ten where they
// stand at least 4 points apart, else five, else two, else one (none).
// Example: 40 points give 10; 30 give 5; 10 give 2; 6 give 1.
int plotMinorLines(double majorPt);

// The decimals a tick label of this step needs: 0 from 1 up, 1 for 0.5, 2 for 0.05.
int plotStepDecimals(double step);

// A tick's label with that many decimals: 2.5 and 1 give "2.5".
std::string plotTickText(double value, int decimals);

// A point's label: four significant digits, no exponent, trailing zeros
// after the point dropped. Example: 150000 gives "150000", 56.25 gives
// "56.25", 0.1 gives "0.1".
std::string plotPointText(double value);

}  // namespace orifice
