// Painting of the core's top-level windows: a client-side image per window that the core draws
// into with cairo, put to the window where the core repainted and where the server exposes it.
#pragma once

#include <cairo.h>
#include <xcb/xcb.h>

#include "driver.h"

namespace pmx::x11 {

struct OwnWindow;

// A cairo context on the window's image (origin at the top-left of the area inside the
// decoration), or null.
cairo_t* paintBegin(OwnWindow& w);
// Ends the context and shows the part of the image the core repainted (the context's clip).
void paintEnd(OwnWindow& w, cairo_t* cr);
// The window's size changed: the image follows, keeping what fits.
void paintResize(OwnWindow& w);
void paintRelease(OwnWindow& w);
// Expose: puts the exposed part of the image again, without painting; a window never painted
// is handed to the core to paint. False for windows not ours.
bool paintHandleExpose(const xcb_generic_event_t* event);
// The display closes: server resources of painting are gone with it.
void paintCloseDisplay();

}  // namespace pmx::x11
