// The hot key held for the hooks: the chord's last key grabbed on the root window with the
// chord's modifiers, so that the focused program never sees it.
//
// Only a chord of modifier keys and one other key can be grabbed (the server matches a key and a
// set of modifiers, not an order of keys); every other chord is followed key by key through the
// global feed. The grab is made for each state of Caps Lock and Num Lock, which the server
// counts as modifiers too. When the server refuses (another client holds the same key), stderr
// says so once for that chord and the keys are followed one by one as before.
#pragma once

#include <xcb/xcb.h>

#include "pm/pm.h"

namespace pmx::x11 {

// Grabs the chord of `length` scan codes (0: lets go of any grab). True when the chord is held
// by the grab; false when it cannot be expressed as a grab or the server refused it.
bool hotKeyGrab(const UCHAR* scanCodes, int length);

// A key press or release on the root: for the grabbed key, the chord's keys in its order through
// `deliver` (scan code, down) at the press, and their releases at the release. False for every
// other key.
bool hotKeyGrabEvent(const xcb_key_press_event_t& e, void (*deliver)(xcb_keycode_t keycode, bool down));

// Forgets the grab without a request (the connection is going).
void hotKeyGrabForget();

}  // namespace pmx::x11
