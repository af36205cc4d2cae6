// The hot corners on a wlroots compositor: a 1 x 1 layer-shell surface on the overlay layer at
// each corner of the screen (no exclusive zone, no keyboard), whose pointer enter and leave
// reach the global input feed as the X11 driver's corner windows do. The pointer is followed
// nowhere else, so its motion does not wake the program.
#pragma once

#include <wayland-client.h>

#include "pm/pm.h"

namespace pmx::wl {

// While on, the four corner surfaces exist (when the compositor offers layer-shell; without it,
// says so once).
void cornersWatch(bool on);
// The pointer entered or left a surface: true when it is a corner, with the point to report in
// the platform's coordinates (bottom-left origin): the corner's pel on enter, the pel next to it
// towards the screen's middle on leave.
bool cornersPointerEnter(wl_surface* surface, POINTL* at);
bool cornersPointerLeave(wl_surface* surface, POINTL* at);
// How many corners show their pel (configured and committed): they take the pointer from then on.
int cornersShown();
// The connection closes: the corners go with it.
void cornersForget();

}  // namespace pmx::wl
