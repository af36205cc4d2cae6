// A key as the platform sees it (KC_* flags, scan code, character, virtual key), from an XKB key
// code and keyboard state: the same for the X11 and Wayland drivers. XKB key codes are the X
// server's and, less 8, the kernel's (Wayland's); the scan code is the kernel's.
#pragma once

#include <bitset>
#include <cstdint>

#include "pm/pm.h"

struct xkb_state;

namespace pmx::keys {

struct KeyMessage {
  ULONG flags = 0;  // KC_*
  UCHAR scanCode = 0;
  ULONG character = 0;  // UTF-32, or 0
  USHORT virtualKey = 0;
};

// Which keys are down, for KC_PREVDOWN and KC_LONEKEY: each input path keeps its own.
struct KeyTracker {
  std::bitset<256> down;
  uint8_t lastPressed = 0;
};

// A key went down or up, with a keyboard state (null: no characters or virtual keys).
KeyMessage translateKeyWith(xkb_state* state, uint8_t keycode, bool release, KeyTracker& tracker);

// The virtual key of a keysym, or 0.
USHORT virtualKeyOf(uint32_t keysym);

}  // namespace pmx::keys
