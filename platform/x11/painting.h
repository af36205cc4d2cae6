// Painting of the core's top-level windows: a client-side image per window that the core draws
// into with cairo, a copy of it on the server, and copies from that copy to the window.
#pragma once

#include <cairo.h>
#include <xcb/xcb.h>

#include "driver.h"

namespace pmx::x11 {

struct OwnWindow;

// A cairo context on the window's image (origin at the top-left of the area inside the
// decoration), or null.
cairo_t* paintBegin(OwnWindow& w);
// Ends the context and shows the image: uploaded to the server's copy, copied to the window.
void paintEnd(OwnWindow& w, cairo_t* cr);
// The window's size changed: the image follows, keeping what fits.
void paintResize(OwnWindow& w);
void paintRelease(OwnWindow& w);
// Expose: copies the server's copy to the window again, without painting; a window never
// painted is handed to the core to paint. False for windows not ours.
bool paintHandleExpose(const xcb_generic_event_t* event);
// The display closes: server resources of painting are gone with it.
void paintCloseDisplay();

}  // namespace pmx::x11
