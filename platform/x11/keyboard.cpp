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

bool active(xkb_state* state, const char* modifier) {
  return xkb_state_mod_name_is_active(state, modifier, XKB_STATE_MODS_EFFECTIVE) > 0;
}

}  // namespace

USHORT virtualKeyOf(uint32_t sym) {
  if (sym >= XKB_KEY_F1 && sym <= XKB_KEY_F12) return USHORT(VK_F1 + (sym - XKB_KEY_F1));
  switch (sym) {
    case XKB_KEY_BackSpace: return VK_BACKSPACE;
    case XKB_KEY_Tab: return VK_TAB;
    case XKB_KEY_ISO_Left_Tab: return VK_BACKTAB;
    case XKB_KEY_Return: return VK_NEWLINE;
    case XKB_KEY_KP_Enter: return VK_ENTER;
    case XKB_KEY_Shift_L: case XKB_KEY_Shift_R: return VK_SHIFT;
    case XKB_KEY_Control_L: case XKB_KEY_Control_R: return VK_CTRL;
    case XKB_KEY_Alt_L: case XKB_KEY_Meta_L: case XKB_KEY_Alt_R: case XKB_KEY_Meta_R: return VK_ALT;
    case XKB_KEY_ISO_Level3_Shift: case XKB_KEY_Mode_switch: return VK_ALTGRAF;
    case XKB_KEY_Pause: return VK_PAUSE;
    case XKB_KEY_Break: return VK_BREAK;
    case XKB_KEY_Caps_Lock: return VK_CAPSLOCK;
    case XKB_KEY_Escape: return VK_ESC;
    case XKB_KEY_space: return VK_SPACE;
    case XKB_KEY_Prior: case XKB_KEY_KP_Prior: return VK_PAGEUP;
    case XKB_KEY_Next: case XKB_KEY_KP_Next: return VK_PAGEDOWN;
    case XKB_KEY_End: case XKB_KEY_KP_End: return VK_END;
    case XKB_KEY_Home: case XKB_KEY_KP_Home: return VK_HOME;
    case XKB_KEY_Left: case XKB_KEY_KP_Left: return VK_LEFT;
    case XKB_KEY_Up: case XKB_KEY_KP_Up: return VK_UP;
    case XKB_KEY_Right: case XKB_KEY_KP_Right: return VK_RIGHT;
    case XKB_KEY_Down: case XKB_KEY_KP_Down: return VK_DOWN;
    case XKB_KEY_Print: return VK_PRINTSCRN;
    case XKB_KEY_Sys_Req: return VK_SYSRQ;
    case XKB_KEY_Insert: case XKB_KEY_KP_Insert: return VK_INSERT;
    case XKB_KEY_Delete: case XKB_KEY_KP_Delete: return VK_DELETE;
    case XKB_KEY_Scroll_Lock: return VK_SCRLLOCK;
    case XKB_KEY_Num_Lock: return VK_NUMLOCK;
    case XKB_KEY_Menu: return VK_MENU;
    default: return 0;
  }
}

bool keyboardOpen() {
  Display& d = display();
  uint8_t baseError = 0;
  uint16_t major = 0, minor = 0;
  if (!xkb_x11_setup_xkb_extension(d.c, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                   XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, &major, &minor, &gXkbEvent,
                                   &baseError))
    return false;
  gDevice = xkb_x11_get_core_keyboard_device_id(d.c);
  gContext = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  if (gDevice < 0 || !gContext || !loadKeymap()) {
    keyboardClose();
    return false;
  }
  const uint16_t events = XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY |
                          XCB_XKB_EVENT_TYPE_STATE_NOTIFY;
  const uint16_t mapParts = XCB_XKB_MAP_PART_KEY_TYPES | XCB_XKB_MAP_PART_KEY_SYMS |
                            XCB_XKB_MAP_PART_MODIFIER_MAP | XCB_XKB_MAP_PART_EXPLICIT_COMPONENTS |
                            XCB_XKB_MAP_PART_KEY_ACTIONS | XCB_XKB_MAP_PART_VIRTUAL_MODS |
                            XCB_XKB_MAP_PART_VIRTUAL_MOD_MAP;
  request(xcb_xkb_select_events, d.c, xcb_xkb_device_spec_t(gDevice), events, uint16_t(0), events,
          mapParts, mapParts, static_cast<const void*>(nullptr));
  // Held keys repeat as presses only, so a press of a key that is down is a repeat.
  const uint32_t repeatFlag = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
  free(xcb_xkb_per_client_flags_reply(
      d.c,
      request(xcb_xkb_per_client_flags, d.c, xcb_xkb_device_spec_t(gDevice), repeatFlag, repeatFlag,
              uint32_t(0), uint32_t(0), uint32_t(0)),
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

bool keyboardHandleEvent(const xcb_generic_event_t* event) {
  if (!gContext || (event->response_type & 0x7f) != gXkbEvent) return false;
  // Every XKB event carries its kind in the second byte.
  const uint8_t kind = reinterpret_cast<const uint8_t*>(event)[1];
  if (kind == XCB_XKB_NEW_KEYBOARD_NOTIFY || kind == XCB_XKB_MAP_NOTIFY) {
    loadKeymap();
  } else if (kind == XCB_XKB_STATE_NOTIFY && gState) {
    auto* e = reinterpret_cast<const xcb_xkb_state_notify_event_t*>(event);
    xkb_state_update_mask(gState, e->baseMods, e->latchedMods, e->lockedMods, xkb_layout_index_t(e->baseGroup),
                          xkb_layout_index_t(e->latchedGroup), xkb_layout_index_t(e->lockedGroup));
  }
  return true;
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

KeyMessage translateKeyWith(xkb_state* state, xcb_keycode_t keycode, bool release, KeyTracker& tracker) {
  KeyMessage m;
  m.flags = KC_SCANCODE;
  m.scanCode = UCHAR(keycode >= 8 ? keycode - 8 : 0);
  if (release) m.flags |= KC_KEYUP;
  if (release) {
    if (tracker.lastPressed == keycode) m.flags |= KC_LONEKEY;
    tracker.down.reset(keycode);
  } else {
    if (tracker.down.test(keycode)) m.flags |= KC_PREVDOWN;
    tracker.down.set(keycode);
    tracker.lastPressed = keycode;
  }
  if (!state) return m;
  if (active(state, XKB_MOD_NAME_SHIFT)) m.flags |= KC_SHIFT;
  if (active(state, XKB_MOD_NAME_CTRL)) m.flags |= KC_CTRL;
  if (active(state, XKB_MOD_NAME_ALT)) m.flags |= KC_ALT;
  const xkb_keysym_t sym = xkb_state_key_get_one_sym(state, keycode);
  m.virtualKey = virtualKeyOf(sym);
  // The character the key stands for; with Ctrl the letter itself, not a control code.
  uint32_t ch = (m.flags & KC_CTRL) ? xkb_keysym_to_utf32(sym) : xkb_state_key_get_utf32(state, keycode);
  if (ch == 0x7f || (ch < 0x20 && ch != '\r' && ch != '\t' && ch != '\b' && ch != 0x1b)) ch = 0;
  if (sym == XKB_KEY_Return || sym == XKB_KEY_KP_Enter) ch = '\r';
  m.character = ch;
  if (ch) m.flags |= KC_CHAR;
  if (m.virtualKey) m.flags |= KC_VIRTUALKEY;
  return m;
}

}  // namespace pmx::x11
