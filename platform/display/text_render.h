// Text for painting, the same on every display: pango with a sans font of about 9 points, or the
// font a window asks for.
#pragma once

#include <string_view>

#include "driver.h"

namespace pmx::text {

// An empty request is the sans font of about 9 points.
TextExtent measureText(const FontRequest& font, std::string_view utf8);
void drawText(cairo_t* cr, const FontRequest& font, double x, double y, std::string_view utf8);

}  // namespace pmx::text
