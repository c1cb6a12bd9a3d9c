// The review-and-edit screen: the sixteen input lines, the prompt, and the edits.
#pragma once

#include "case/sizing_case.h"
#include "console/console.h"

namespace orifice {

enum class ReviewEntry {
  Full,        // clear the screen and draw the list first
  PromptOnly,  // the list (and a stop warning) are still on the screen
};

// Runs until the user asks for the calculation (0, empty or non-numeric text).
void reviewScreen(SizingCase& c, Console& con, ReviewEntry entry);

// Draws the heading and the sixteen lines on a cleared screen (rows 1 to 18).
void drawReviewList(const SizingCase& c, Console& con);

}  // namespace orifice
