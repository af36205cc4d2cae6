// Input to the core's windows (pointer and keys) and the global input feed for system hooks.
#pragma once

#include <xcb/xcb.h>

#include "driver.h"
#include "pm/pm.h"

namespace pmx::x11 {

// Buttons, motion and keys of own windows; false for other events.
bool inputHandleEvent(const xcb_generic_event_t* event);

// An active grab of the pointer for an own top-level window (NULLHANDLE: ungrab), so that
// presses and releases over other programs' windows and the root come to that window. Events
// over our own windows still go to them (owner events). False when the server refuses.
bool grabPointer(HWND topLevel);

// The global feed: XInput2 raw key events of the whole screen, and WM_MOUSEMOVE at the
// pointer's position when it reaches or leaves a corner pel of the screen.
void setGlobalInputFeed(bool on);
void setGlobalInputInterest(const GlobalInputInterest& interest);
bool globalInputHandleEvent(const xcb_generic_event_t* event);
// While a corner window stands aside, the pointer is looked for now and then as well: a warped
// pointer makes no raw motion. True while that is so; globalInputPoll looks.
bool globalInputPolling();
void globalInputPoll();
void globalInputClose();

}  // namespace pmx::x11
