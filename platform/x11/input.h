// Input to the core's windows (pointer and keys) and the global input feed for system hooks.
#pragma once

#include <xcb/xcb.h>

#include "driver.h"
#include "pm/pm.h"

namespace pmx::x11 {

struct OwnWindow;

// Buttons (presses and releases), motion and keys (presses and releases) of own windows.
void inputButton(OwnWindow& w, const xcb_button_press_event_t& e);
void inputMotion(OwnWindow& w, const xcb_motion_notify_event_t& e);
void inputKey(OwnWindow& w, const xcb_key_press_event_t& e);

// An active grab of the pointer for an own top-level window (NULLHANDLE: ungrab), so that
// presses and releases over other programs' windows and the root come to that window. Events
// over our own windows still go to them (owner events). False when the server refuses.
bool grabPointer(HWND topLevel);

// The global feed: XInput2 raw key events of the whole screen, and WM_MOUSEMOVE at the
// pointer's position when it reaches or leaves a corner pel of the screen.
void setGlobalInputFeed(bool on);
void setGlobalInputInterest(const GlobalInputInterest& interest);
// The feed's events: a corner window entered or left, the hot key's grabbed key on the root,
// XInput2 raw events (keys, and motion while a corner stands aside).
void globalInputCrossing(const xcb_enter_notify_event_t& e);
void globalInputRootKey(const xcb_key_press_event_t& e);
void globalInputRawEvent(const xcb_ge_generic_event_t& e);
// While a corner window stands aside, the pointer is looked for now and then as well: a warped
// pointer makes no raw motion. True while that is so; globalInputPoll looks.
bool globalInputPolling();
void globalInputPoll();
void globalInputClose();

}  // namespace pmx::x11
