// Painting for window procedures: the cairo context behind a presentation space, and text.
#pragma once

#include <string_view>

#include "driver.h"

namespace pmx {

// The cairo context of an HPS that WinBeginPaint returned: origin at the window's top-left
// corner, in pels, clipped to the window (and to the area being repainted). Null for an HPS that
// is not being painted.
cairo_t* paintContext(HPS hps);

// Text through the driver, in a font (a window's presentation font, see pres_params.h; an empty
// request is the driver's own): fixed metrics on the headless driver, pango on X11 and Wayland.
TextExtent measureText(const FontRequest& font, std::string_view utf8);
void drawText(cairo_t* cr, const FontRequest& font, double x, double y, std::string_view utf8);

}  // namespace pmx
