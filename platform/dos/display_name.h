// Which display this process works on, as its named objects and its messages name it: an X
// server's ($DISPLAY, the default) or a Wayland compositor's ($WAYLAND_DISPLAY). The driver in use
// decides (setDriver), so that the program, its hook library and a second start of the program
// that only looks for the first all name the same display.
#pragma once

#include <string>

#include "driver.h"

namespace pmx {

void setDisplayKind(DisplayKind kind);
DisplayKind displayKind();

// The display's name for messages: $DISPLAY or $WAYLAND_DISPLAY as set, or "(DISPLAY is not
// set)" / "(WAYLAND_DISPLAY is not set)".
std::string displayName();

}  // namespace pmx
