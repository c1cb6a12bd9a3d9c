// The data sheet's fonts: DejaVu Sans, DejaVu Sans Bold and DejaVu Sans Mono
// through fontconfig, and for a character none of them has (a CJK service
// name, say) the font fontconfig finds that has it, so that no character is
// drawn as an empty box. Text is drawn in runs, each in the first of these
// fonts that has its characters.
#pragma once

#include <cairo.h>

#include <string_view>

namespace orifice {

enum class SheetFace { kSans, kSansBold, kMono };

// The face and size of the text that follows.
void selectSheetFont(cairo_t* cr, SheetFace face, double size);
// The advance of the text in the selected face, points.
double sheetTextWidth(cairo_t* cr, std::string_view text);
// Draws the text from the current point, which it advances.
void showSheetText(cairo_t* cr, std::string_view text);

// Releases the fonts found (before fontconfig itself is released); the next
// use finds them again.
void releaseSheetFonts();

}  // namespace orifice
