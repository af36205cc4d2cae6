// The keyboard through xkbcommon: X key codes to the platform's key flags, characters and
// virtual keys, for the core's windows and for the global input feed.
#pragma once

#include <xcb/xcb.h>

#include <bitset>
#include <cstdint>

#include "pm/pm.h"

struct xkb_state;

namespace pmx::x11 {

struct KeyMessage {
  ULONG flags = 0;  // KC_*
  UCHAR scanCode = 0;
  ULONG character = 0;  // UTF-32, or 0
  USHORT virtualKey = 0;
};

// Which keys are down, for KC_PREVDOWN and KC_LONEKEY: the core's windows and the global feed
// each keep their own.
struct KeyTracker {
  std::bitset<256> down;
  xcb_keycode_t lastPressed = 0;
};

bool keyboardOpen();  // after the display opened; false without XKB (keys then carry no text)
void keyboardClose();
// XKB's own events (state and keymap changes); false for other events.
bool keyboardHandleEvent(const xcb_generic_event_t* event);
// A key went down or up.
KeyMessage translateKey(xcb_keycode_t keycode, bool release, KeyTracker& tracker);
// The same with a keyboard state of the caller's (null: no characters or virtual keys). Key
// codes are XKB's, which are the X server's and, less 8, the kernel's (Wayland's).
KeyMessage translateKeyWith(xkb_state* state, xcb_keycode_t keycode, bool release, KeyTracker& tracker);
// KC_SHIFT, KC_CTRL and KC_ALT from the modifiers of an X event's state field.
ULONG shiftFlags(uint16_t state);

// The key's symbol in the first level of the first layout (no modifiers), or 0.
uint32_t baseKeysym(xcb_keycode_t keycode);

// The virtual key of a keysym, or 0 (exposed for tests).
USHORT virtualKeyOf(uint32_t keysym);

}  // namespace pmx::x11
