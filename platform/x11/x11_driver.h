// The X11 driver: the platform's windows, painting, input and desktop on an X display.
#pragma once

#include <cstdint>

#include "driver.h"

namespace pmx {

// The driver table. Its open() connects to $DISPLAY and fails with a message when it cannot.
const Driver& x11Driver();

// Requests the driver has sent to the X server since the process started. An idle refresh
// (asking for the switch list when nothing changed) sends none.
uint64_t x11RequestCount();

// Events read from the X server since the process started: what woke the program.
uint64_t x11EventCount();

// X errors since the display opened: those expected because a window of another program
// vanished (ignored), and the others (written to stderr).
uint64_t x11ExpectedErrorCount();
uint64_t x11LoggedErrorCount();

// The 40 x 40 premultiplied ARGB pixels of a foreign window's icon, or null.
const uint32_t* x11ForeignIconPixels(HWND hwnd);

// The X window that shows one of the core's top-level windows, or 0.
uint32_t x11WindowOf(HWND hwnd);

}  // namespace pmx
