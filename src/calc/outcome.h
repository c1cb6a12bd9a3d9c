#pragma once

namespace orifice {

// How a calculation driver ended: with all results written, or stopped with a
// warning on the screen (the case's results are then not to be shown).
enum class CalcOutcome { Completed, Stopped };

}  // namespace orifice
