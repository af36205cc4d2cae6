// The seat: the pointer and the keyboard of the core's windows. Keys go through xkbcommon with
// the compositor's keymap; a key's scan code is its kernel code, as the X11 driver's (an X key
// code less 8) is. Held keys repeat at the rate the compositor gives.
#pragma once

#include <wayland-client.h>

#include <cstdint>

namespace pmx::wl {

void seatAttach(wl_seat* seat);
void seatDetach();
// The global input feed: while on, the pointer reaching or leaving a corner of the screen is
// handed to the system hooks (Wayland shows no client other clients' keys).
void seatSetGlobalInputFeed(bool on);

// Milliseconds on the driver's clock when a held key repeats next, or -1.
int64_t seatRepeatDueMs();
// Delivers the repeats that are due by `nowMs`.
void seatRepeat(int64_t nowMs);

}  // namespace pmx::wl
