// Painting of the core's top-level windows: the core draws an area into a client-side image of
// that area, which is put to the window and freed; the server keeps what windows show.
#pragma once

#include <cairo.h>
#include <xcb/xcb.h>

#include "driver.h"

namespace pmx::x11 {

struct OwnWindow;

// A cairo context for repainting an area of the window (origin at the top-left of the area
// inside the decoration, in pels), in the window's coordinates; its surface is an image of the
// area alone. Null when the area misses the window.
cairo_t* paintBegin(OwnWindow& w, int x, int y, int cx, int cy);
// Ends the context, shows the area on the window and frees the image.
void paintEnd(OwnWindow& w, cairo_t* cr);
// Expose: the core paints the exposed area again.
void paintExposed(OwnWindow& w, const xcb_expose_event_t& e);
// The display closes: server resources of painting are gone with it.
void paintCloseDisplay();

}  // namespace pmx::x11
