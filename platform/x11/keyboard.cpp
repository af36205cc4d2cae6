// The keyboard through xkbcommon-x11: keymap and state of the core keyboard, kept current from
// XKB events, and the platform's view of each key.
#include "keyboard.h"

// xcb/xkb.h names a structure member "explicit", which C++ reserves.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

#include "connection.h"

namespace pmx::x11 {
namespace {

xkb_context* gContext = nullptr;
xkb_keymap* gKeymap = nullptr;
xkb_state* gState = nullptr;
int32_t gDevice = -1;
uint8_t gXkbEvent = 0;

bool loadKeymap() {
  Display& d = display();
  xkb_keymap* keymap = xkb_x11_keymap_new_from_device(gContext, d.c, gDevice, XKB_KEYMAP_COMPILE_NO_FLAGS);
  if (!keymap) return false;
  xkb_state* state = xkb_x11_state_new_from_device(keymap, d.c, gDevice);
  if (!state) {
    xkb_keymap_unref(keymap);
    return false;
  }
  if (gState) xkb_state_unref(gState);
  if (gKeymap) xkb_keymap_unref(gKeymap);
  gKeymap = keymap;
  gState = state;
  return true;
}

}  // namespace

bool keyboardOpen() {
  Display& d = display();
  uint8_t baseError = 0;
  uint16_t major = 0, minor = 0;
  if (!xkb_x11_setup_xkb_extension(d.c, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                   XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, &major, &minor, &gXkbEvent, &baseError))
    return false;
  gDevice = xkb_x11_get_core_keyboard_device_id(d.c);
  gContext = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  if (gDevice < 0 || !gContext || !loadKeymap()) {
    keyboardClose();
    return false;
  }
  const uint16_t events =
      XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY | XCB_XKB_EVENT_TYPE_STATE_NOTIFY;
  const uint16_t mapParts = XCB_XKB_MAP_PART_KEY_TYPES | XCB_XKB_MAP_PART_KEY_SYMS | XCB_XKB_MAP_PART_MODIFIER_MAP |
                            XCB_XKB_MAP_PART_EXPLICIT_COMPONENTS | XCB_XKB_MAP_PART_KEY_ACTIONS |
                            XCB_XKB_MAP_PART_VIRTUAL_MODS | XCB_XKB_MAP_PART_VIRTUAL_MOD_MAP;
  request(xcb_xkb_select_events, d.c, xcb_xkb_device_spec_t(gDevice), events, uint16_t(0), events, mapParts, mapParts,
          static_cast<const void*>(nullptr));
  // Held keys repeat as presses only, so a press of a key that is down is a repeat.
  const uint32_t repeatFlag = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
  free(xcb_xkb_per_client_flags_reply(d.c,
                                      request(xcb_xkb_per_client_flags, d.c, xcb_xkb_device_spec_t(gDevice), repeatFlag,
                                              repeatFlag, uint32_t(0), uint32_t(0), uint32_t(0)),
                                      nullptr));
  return true;
}

void keyboardClose() {
  if (gState) xkb_state_unref(gState);
  if (gKeymap) xkb_keymap_unref(gKeymap);
  if (gContext) xkb_context_unref(gContext);
  gState = nullptr;
  gKeymap = nullptr;
  gContext = nullptr;
  gDevice = -1;
  gXkbEvent = 0;
}

uint8_t keyboardEventType() { return gContext ? gXkbEvent : 0; }

void keyboardEvent(const xcb_generic_event_t& event) {
  // Every XKB event carries its kind in the second byte.
  const uint8_t kind = reinterpret_cast<const uint8_t*>(&event)[1];
  if (kind == XCB_XKB_NEW_KEYBOARD_NOTIFY || kind == XCB_XKB_MAP_NOTIFY) {
    loadKeymap();
  } else if (kind == XCB_XKB_STATE_NOTIFY && gState) {
    auto* e = reinterpret_cast<const xcb_xkb_state_notify_event_t*>(&event);
    xkb_state_update_mask(gState, e->baseMods, e->latchedMods, e->lockedMods, xkb_layout_index_t(e->baseGroup),
                          xkb_layout_index_t(e->latchedGroup), xkb_layout_index_t(e->lockedGroup));
  }
}

uint32_t baseKeysym(xcb_keycode_t keycode) {
  if (!gKeymap) return 0;
  const xkb_keysym_t* syms = nullptr;
  const int n = xkb_keymap_key_get_syms_by_level(gKeymap, keycode, 0, 0, &syms);
  return n > 0 ? syms[0] : 0;
}

ULONG shiftFlags(uint16_t state) {
  ULONG flags = 0;
  if (state & XCB_MOD_MASK_SHIFT) flags |= KC_SHIFT;
  if (state & XCB_MOD_MASK_CONTROL) flags |= KC_CTRL;
  if (state & XCB_MOD_MASK_1) flags |= KC_ALT;
  return flags;
}

KeyMessage translateKey(xcb_keycode_t keycode, bool release, KeyTracker& tracker) {
  return translateKeyWith(gState, keycode, release, tracker);
}

}  // namespace pmx::x11
