// Text for painting, the same on every display: pango with a sans font of about 9 points, or the
// font a window asks for.
#pragma once

#include <string_view>

#include "driver.h"

namespace pmx::text {

TextExtent measureText(std::string_view utf8);
void drawText(cairo_t* cr, double x, double y, std::string_view utf8);
TextExtent measureText(const FontRequest& font, std::string_view utf8);
void drawText(cairo_t* cr, const FontRequest& font, double x, double y, std::string_view utf8);

// The driver's four text entries (measure and draw, in the driver's font or a given one).
void fillTextEntries(Driver& d);

}  // namespace pmx::text
