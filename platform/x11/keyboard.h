// The keyboard through xkbcommon: X key codes to the platform's key flags, characters and
// virtual keys, for the core's windows and for the global input feed.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>

#include "display/keys.h"
#include "pm/pm.h"

namespace pmx::x11 {

using pmx::keys::KeyMessage;
using pmx::keys::KeyTracker;
using pmx::keys::translateKeyWith;
using pmx::keys::virtualKeyOf;

bool keyboardOpen();  // after the display opened; false without XKB (keys then carry no text)
void keyboardClose();
// The response type of XKB's events, 0 while there is no keyboard extension.
uint8_t keyboardEventType();
// One of XKB's events (its kind is in the second byte): state and keymap changes.
void keyboardEvent(const xcb_generic_event_t& event);
// A key went down or up.
KeyMessage translateKey(xcb_keycode_t keycode, bool release, KeyTracker& tracker);
// KC_SHIFT, KC_CTRL and KC_ALT from the modifiers of an X event's state field.
ULONG shiftFlags(uint16_t state);

// The key's symbol in the first level of the first layout (no modifiers), or 0.
uint32_t baseKeysym(xcb_keycode_t keycode);

}  // namespace pmx::x11
