// A key as the platform sees it, from an XKB key code and keyboard state.
#include "keys.h"

#include <xkbcommon/xkbcommon.h>

namespace pmx::keys {
namespace {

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
    case XKB_KEY_Shift_L:
    case XKB_KEY_Shift_R: return VK_SHIFT;
    case XKB_KEY_Control_L:
    case XKB_KEY_Control_R: return VK_CTRL;
    case XKB_KEY_Alt_L:
    case XKB_KEY_Meta_L:
    case XKB_KEY_Alt_R:
    case XKB_KEY_Meta_R: return VK_ALT;
    case XKB_KEY_ISO_Level3_Shift:
    case XKB_KEY_Mode_switch: return VK_ALTGRAF;
    case XKB_KEY_Pause: return VK_PAUSE;
    case XKB_KEY_Break: return VK_BREAK;
    case XKB_KEY_Caps_Lock: return VK_CAPSLOCK;
    case XKB_KEY_Escape: return VK_ESC;
    case XKB_KEY_space: return VK_SPACE;
    case XKB_KEY_Prior:
    case XKB_KEY_KP_Prior: return VK_PAGEUP;
    case XKB_KEY_Next:
    case XKB_KEY_KP_Next: return VK_PAGEDOWN;
    case XKB_KEY_End:
    case XKB_KEY_KP_End: return VK_END;
    case XKB_KEY_Home:
    case XKB_KEY_KP_Home: return VK_HOME;
    case XKB_KEY_Left:
    case XKB_KEY_KP_Left: return VK_LEFT;
    case XKB_KEY_Up:
    case XKB_KEY_KP_Up: return VK_UP;
    case XKB_KEY_Right:
    case XKB_KEY_KP_Right: return VK_RIGHT;
    case XKB_KEY_Down:
    case XKB_KEY_KP_Down: return VK_DOWN;
    case XKB_KEY_Print: return VK_PRINTSCRN;
    case XKB_KEY_Sys_Req: return VK_SYSRQ;
    case XKB_KEY_Insert:
    case XKB_KEY_KP_Insert: return VK_INSERT;
    case XKB_KEY_Delete:
    case XKB_KEY_KP_Delete: return VK_DELETE;
    case XKB_KEY_Scroll_Lock: return VK_SCRLLOCK;
    case XKB_KEY_Num_Lock: return VK_NUMLOCK;
    case XKB_KEY_Menu: return VK_MENU;
    default: return 0;
  }
}

KeyMessage translateKeyWith(xkb_state* state, uint8_t keycode, bool release, KeyTracker& tracker) {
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

}  // namespace pmx::keys
