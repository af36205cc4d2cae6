// The Wayland driver: the platform's windows, painting, input and desktop on a wlroots
// compositor (sway, labwc, Hyprland, river, wayfire).
#pragma once

#include <cstddef>
#include <string>

#include "driver.h"

namespace pmx {

// The driver table. Its open() connects to $WAYLAND_DISPLAY and fails with a message when the
// compositor lacks what the driver needs.
const Driver& waylandDriver();

// The size of what one of the core's top-level windows last showed (its last committed
// buffer), or false while it shows nothing.
bool waylandShownSize(HWND hwnd, int* cx, int* cy);

// How many buffers one of the core's top-level windows holds, the one it shows included.
size_t waylandBuffersHeld(HWND hwnd);

// How many hot-corner surfaces show themselves (4 while the global input feed is on).
int waylandCornersShown();

// Connects to the compositor $WAYLAND_DISPLAY names, for the driver's open() to take over; false,
// with the reason, when there is none or the driver cannot run on it (it lists no windows).
bool waylandConnect(std::string* why);

}  // namespace pmx
