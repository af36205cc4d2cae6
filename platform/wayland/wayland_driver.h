// The Wayland driver: the platform's windows, painting, input and desktop on a wlroots
// compositor (sway, labwc, Hyprland, river, wayfire).
#pragma once

#include <string>

#include "driver.h"

namespace pmx {

// The driver table. Its open() connects to $WAYLAND_DISPLAY and fails with a message when the
// compositor lacks what the driver needs.
const Driver& waylandDriver();

// Whether $WAYLAND_DISPLAY names a compositor the driver can run on; if not, why.
bool waylandUsable(std::string* why);

}  // namespace pmx
