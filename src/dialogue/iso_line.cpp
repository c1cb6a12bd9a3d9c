#include "dialogue/iso_line.h"

namespace orifice {

void showIsoCrossCheck(const SizingCase&, Console&) {}

}  // namespace orifice
