// What the controls' painting needs from the platform (text and icons), passed in so that the
// painting of a model can also run on a plain cairo surface, without a window.
#pragma once

#include <cairo.h>

#include <functional>
#include <string_view>

#include "controls/container_layout.h"

namespace pmx::controls {

struct Graphics {
  TextMeasure measure;
  // Draws text with its top-left corner at (x, y) in the current source colour.
  std::function<void(cairo_t*, double, double, std::string_view)> drawText;
  // The pixels of an icon: premultiplied ARGB, rows top first; false for an unknown handle.
  std::function<bool(HPOINTER, ULONG*, ULONG*, const ULONG**)> iconPixels;
};

// The platform's text and icons (pmx::measureText, pmx::drawText, pmx::iconPixels).
Graphics platformGraphics();

// Draws an icon scaled into `box`; nothing for an unknown handle.
void drawIcon(cairo_t* cr, const Graphics& graphics, HPOINTER icon, const Box& box);

inline void setColour(cairo_t* cr, double r, double g, double b) { cairo_set_source_rgb(cr, r, g, b); }
inline void fillBox(cairo_t* cr, const Box& box) {
  cairo_rectangle(cr, box.x, box.y, box.cx, box.cy);
  cairo_fill(cr);
}

}  // namespace pmx::controls
