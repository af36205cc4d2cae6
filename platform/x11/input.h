// Input to the core's windows (pointer and keys) and the global input feed for system hooks.
#pragma once

#include <xcb/xcb.h>

namespace pmx::x11 {

// Buttons, motion and keys of own windows; false for other events.
bool inputHandleEvent(const xcb_generic_event_t* event);

// The global feed: XInput2 raw key, button and motion events of the whole screen.
void setGlobalInputFeed(bool on);
bool globalInputHandleEvent(const xcb_generic_event_t* event);
// After a batch of events: one pointer motion for all the raw motion seen.
void globalInputFlush();
void globalInputClose();

}  // namespace pmx::x11
