// The seat's pointer and keyboard.
#include "seat.h"

#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-cursor.h>
#include <xkbcommon/xkbcommon.h>

#include <cmath>
#include <cstring>
#include <utility>

#include "connection.h"
#include "corners.h"
#include "display/keys.h"
#include "dos/call_up_trace.h"
#include "dos/clock.h"
#include "driver.h"
#include "own_surfaces.h"

namespace pmx::wl {
namespace {

struct Seat {
  wl_seat* seat = nullptr;
  wl_pointer* pointer = nullptr;
  wl_keyboard* keyboard = nullptr;
  OwnSurface* pointerIn = nullptr;
  OwnSurface* keyboardIn = nullptr;
  double px = 0, py = 0;  // the pointer, in the surface's coordinates (top-left origin)
  ULONG shift = 0;        // KC_SHIFT, KC_CTRL, KC_ALT now held
  xkb_context* context = nullptr;
  xkb_keymap* keymap = nullptr;
  xkb_state* state = nullptr;
  pmx::keys::KeyTracker keys;
  int32_t repeatRate = 25, repeatDelay = 600;  // keys a second; ms before the first repeat
  uint32_t repeatKey = 0;                      // the XKB code of the key that repeats, or 0
  int64_t repeatDue = -1;
  wl_cursor_theme* cursorTheme = nullptr;
  int32_t cursorScale = 1;  // the scale the theme was loaded for
  wl_surface* cursorSurface = nullptr;
  struct Scroll {
    double distance = 0;  // axis units not yet a whole notch
    int notches = 0;      // whole notches of the frame under way
    bool discreteInFrame = false;
  } scroll[2];  // vertical, horizontal
};

Seat gSeat;
bool gFeedOn = false;

// The platform's buttons: 1 left, 2 right, 3 middle.
int platformButton(uint32_t button) {
  switch (button) {
    case BTN_LEFT: return 1;
    case BTN_RIGHT: return 2;
    case BTN_MIDDLE: return 3;
    default: return 0;
  }
}

void deliverPointer(pmx::MouseAction action, int button) {
  if (!gSeat.pointerIn) return;
  const POINTL at = ownPointInWindow(*gSeat.pointerIn, gSeat.px, gSeat.py);
  pmx::deliverMouse(ownHwnd(*gSeat.pointerIn), action, button, at.x, at.y, gSeat.shift);
}

// The cursor over our surfaces: the theme's arrow at the scale the surface under it paints at
// (a theme of that many times the size, its buffer told so), crisp on a scaled output.
constexpr int kCursorSize = 24;
void showCursor(uint32_t serial) {
  const int32_t scale = gSeat.pointerIn ? ownScale(*gSeat.pointerIn) : 1;
  wl_cursor_theme* old = nullptr;  // the theme of the former scale, kept until another is shown
  const int32_t oldScale = gSeat.cursorScale;
  if (!gSeat.cursorTheme || gSeat.cursorScale != scale) {
    if (wl_cursor_theme* theme = wl_cursor_theme_load(nullptr, kCursorSize * scale, display().shm)) {
      old = gSeat.cursorTheme;
      gSeat.cursorTheme = theme;
      gSeat.cursorScale = scale;
    }
  }
  if (!gSeat.cursorTheme) return;
  if (!gSeat.cursorSurface) gSeat.cursorSurface = wl_compositor_create_surface(display().compositor);
  wl_cursor* cursor = wl_cursor_theme_get_cursor(gSeat.cursorTheme, "left_ptr");
  wl_cursor_image* image = cursor && cursor->image_count > 0 ? cursor->images[0] : nullptr;
  wl_buffer* buffer = image ? wl_cursor_image_get_buffer(image) : nullptr;
  if (buffer) {
    // A buffer scale has to divide the image's size; a theme without the size stays at scale 1.
    const bool canScale = wl_surface_get_version(gSeat.cursorSurface) >= WL_SURFACE_SET_BUFFER_SCALE_SINCE_VERSION;
    const auto themeScale = uint32_t(gSeat.cursorScale);
    const int32_t bufferScale =
        canScale && image->width % themeScale == 0 && image->height % themeScale == 0 ? gSeat.cursorScale : 1;
    wl_pointer_set_cursor(gSeat.pointer, serial, gSeat.cursorSurface, int32_t(image->hotspot_x) / bufferScale,
                          int32_t(image->hotspot_y) / bufferScale);
    if (canScale) wl_surface_set_buffer_scale(gSeat.cursorSurface, bufferScale);
    wl_surface_attach(gSeat.cursorSurface, buffer, 0, 0);
    wl_surface_damage_buffer(gSeat.cursorSurface, 0, 0, int32_t(image->width), int32_t(image->height));
    wl_surface_commit(gSeat.cursorSurface);
  } else if (old) {
    // The new theme has no arrow: the surface keeps showing the former one's.
    std::swap(old, gSeat.cursorTheme);
    gSeat.cursorScale = oldScale;
  }
  if (old) wl_cursor_theme_destroy(old);
}

// The pointer at a corner, for the system hooks, as the X11 driver hands it over.
void feedCorner(POINTL at) {
  if (!gFeedOn) return;
  QMSG q{};
  q.hwnd = gSeat.keyboardIn ? ownHwnd(*gSeat.keyboardIn) : NULLHANDLE;  // 0: another program has the keyboard
  q.msg = WM_MOUSEMOVE;
  q.mp1 = MPFROM2SHORT(at.x, at.y);
  q.time = ULONG(monotonicMs());
  q.ptl = at;
  pmx::deliverGlobalInput(q);
}

void onEnter(void*, wl_pointer*, uint32_t serial, wl_surface* surface, wl_fixed_t x, wl_fixed_t y) {
  if (POINTL at; cornersPointerEnter(surface, &at)) {
    pmx::traceCallUp("input read");
    gSeat.pointerIn = nullptr;
    feedCorner(at);
    return;
  }
  gSeat.pointerIn = surface ? ownBySurface(surface) : nullptr;
  gSeat.px = wl_fixed_to_double(x);
  gSeat.py = wl_fixed_to_double(y);
  showCursor(serial);
  deliverPointer(pmx::MouseAction::Move, 1);
}
void onLeave(void*, wl_pointer*, uint32_t, wl_surface* surface) {
  gSeat.pointerIn = nullptr;
  if (POINTL at; cornersPointerLeave(surface, &at)) feedCorner(at);
}
void onMotion(void*, wl_pointer*, uint32_t, wl_fixed_t x, wl_fixed_t y) {
  gSeat.px = wl_fixed_to_double(x);
  gSeat.py = wl_fixed_to_double(y);
  deliverPointer(pmx::MouseAction::Move, 1);
}
void onButton(void*, wl_pointer*, uint32_t serial, uint32_t, uint32_t button, uint32_t state) {
  const int b = platformButton(button);
  const bool down = state == WL_POINTER_BUTTON_STATE_PRESSED;
  if (down) display().lastSerial = serial;
  if (down) ownNoteInput(gSeat.pointerIn);
  // Double clicks are told apart by the core, by time and distance.
  if (b) deliverPointer(down ? pmx::MouseAction::Down : pmx::MouseAction::Up, b);
}
// Scrolling: a frame's axis events add up per axis; the frame hands over whole notches. A wheel
// says its notches (axis_discrete, sent before the axis event it belongs to); a touchpad only
// a distance, which counts as a notch every kAxisPerNotch units and carries the rest over.
constexpr double kAxisPerNotch = 10.0;
void onFrame(void*, wl_pointer*);
void onAxis(void*, wl_pointer* pointer, uint32_t, uint32_t axis, wl_fixed_t value) {
  if (axis > WL_POINTER_AXIS_HORIZONTAL_SCROLL) return;
  Seat::Scroll& a = gSeat.scroll[axis];
  if (!a.discreteInFrame) a.distance += wl_fixed_to_double(value);  // else counted in notches
  // Before frames (version 5) every axis event stands alone.
  if (wl_pointer_get_version(pointer) < WL_POINTER_FRAME_SINCE_VERSION) onFrame(nullptr, pointer);
}
void onAxisDiscrete(void*, wl_pointer*, uint32_t axis, int32_t discrete) {
  if (axis > WL_POINTER_AXIS_HORIZONTAL_SCROLL) return;
  Seat::Scroll& a = gSeat.scroll[axis];
  a.discreteInFrame = true;
  a.distance = 0;
  a.notches += discrete;
}
void onAxisStop(void*, wl_pointer*, uint32_t, uint32_t axis) {
  if (axis <= WL_POINTER_AXIS_HORIZONTAL_SCROLL) gSeat.scroll[axis].distance = 0;
}
void onFrame(void*, wl_pointer*) {
  for (uint32_t axis = 0; axis < 2; ++axis) {
    Seat::Scroll& a = gSeat.scroll[axis];
    if (!a.discreteInFrame) {
      const double whole = std::trunc(a.distance / kAxisPerNotch);
      a.notches += int(whole);
      a.distance -= whole * kAxisPerNotch;
    }
    const int notches = a.notches;
    a.notches = 0;
    a.discreteInFrame = false;
    if (notches == 0 || !gSeat.pointerIn) continue;
    const POINTL at = ownPointInWindow(*gSeat.pointerIn, gSeat.px, gSeat.py);
    pmx::deliverWheel(ownHwnd(*gSeat.pointerIn), at.x, at.y, notches, axis == WL_POINTER_AXIS_HORIZONTAL_SCROLL);
  }
}
void onAxisSource(void*, wl_pointer*, uint32_t) {}
// Named members: the listener grows with the protocol, and later versions' events never come.
const wl_pointer_listener pointerListener = {.enter = onEnter,
                                             .leave = onLeave,
                                             .motion = onMotion,
                                             .button = onButton,
                                             .axis = onAxis,
                                             .frame = onFrame,
                                             .axis_source = onAxisSource,
                                             .axis_stop = onAxisStop,
                                             .axis_discrete = onAxisDiscrete,
                                             .axis_value120 = nullptr};

void onKeymap(void*, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size) {
  if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1) {
    close(fd);
    return;
  }
  void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  close(fd);
  if (text == MAP_FAILED) return;
  if (!gSeat.context) gSeat.context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  xkb_keymap* keymap = gSeat.context
                           ? xkb_keymap_new_from_buffer(gSeat.context, static_cast<const char*>(text),
                                                        strnlen(static_cast<const char*>(text), size),
                                                        XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS)
                           : nullptr;
  munmap(text, size);
  if (!keymap) return;
  xkb_state* state = xkb_state_new(keymap);
  if (gSeat.state) xkb_state_unref(gSeat.state);
  if (gSeat.keymap) xkb_keymap_unref(gSeat.keymap);
  gSeat.keymap = keymap;
  gSeat.state = state;
}

void onKeyboardEnter(void*, wl_keyboard*, uint32_t serial, wl_surface* surface, wl_array*) {
  display().lastSerial = serial;
  gSeat.keyboardIn = surface ? ownBySurface(surface) : nullptr;
  if (gSeat.keyboardIn) {
    ownNoteInput(gSeat.keyboardIn);
    pmx::deliverFocus(ownHwnd(*gSeat.keyboardIn), true);
  }
}
void onKeyboardLeave(void*, wl_keyboard*, uint32_t, wl_surface* surface) {
  OwnSurface* s = surface ? ownBySurface(surface) : nullptr;
  if (s) pmx::deliverFocus(ownHwnd(*s), false);
  gSeat.keyboardIn = nullptr;
  gSeat.repeatKey = 0;
  gSeat.repeatDue = -1;
}

void deliverKey(uint32_t xkbCode, bool release, UCHAR repeat) {
  const pmx::keys::KeyMessage m = pmx::keys::translateKeyWith(gSeat.state, uint8_t(xkbCode), release, gSeat.keys);
  pmx::deliverKey(m.flags, m.scanCode, m.character, m.virtualKey, repeat);
}

void onKey(void*, wl_keyboard*, uint32_t serial, uint32_t, uint32_t key, uint32_t state) {
  const uint32_t code = key + 8;  // kernel codes to XKB's
  if (code > 255) return;
  const bool release = state == WL_KEYBOARD_KEY_STATE_RELEASED;
  if (!release) display().lastSerial = serial;
  deliverKey(code, release, 1);
  if (release) {
    if (gSeat.repeatKey == code) gSeat.repeatKey = 0, gSeat.repeatDue = -1;
  } else if (gSeat.keymap && xkb_keymap_key_repeats(gSeat.keymap, code) && gSeat.repeatRate > 0) {
    gSeat.repeatKey = code;
    gSeat.repeatDue = monotonicMs() + gSeat.repeatDelay;
  }
}

void onModifiers(void*, wl_keyboard*, uint32_t, uint32_t depressed, uint32_t latched, uint32_t locked, uint32_t group) {
  if (!gSeat.state) return;
  xkb_state_update_mask(gSeat.state, depressed, latched, locked, 0, 0, group);
  gSeat.shift = 0;
  if (xkb_state_mod_name_is_active(gSeat.state, XKB_MOD_NAME_SHIFT, XKB_STATE_MODS_EFFECTIVE) > 0)
    gSeat.shift |= KC_SHIFT;
  if (xkb_state_mod_name_is_active(gSeat.state, XKB_MOD_NAME_CTRL, XKB_STATE_MODS_EFFECTIVE) > 0)
    gSeat.shift |= KC_CTRL;
  if (xkb_state_mod_name_is_active(gSeat.state, XKB_MOD_NAME_ALT, XKB_STATE_MODS_EFFECTIVE) > 0) gSeat.shift |= KC_ALT;
}

void onRepeatInfo(void*, wl_keyboard*, int32_t rate, int32_t delay) {
  gSeat.repeatRate = rate;
  gSeat.repeatDelay = delay;
}

const wl_keyboard_listener keyboardListener = {onKeymap, onKeyboardEnter, onKeyboardLeave,
                                               onKey,    onModifiers,     onRepeatInfo};

// Release requests came with version 3 of the devices: destroying the proxy alone leaves the
// compositor's side of it in place for as long as the connection lasts.
void releasePointer(wl_pointer* pointer) {
  wl_pointer_get_version(pointer) >= 3 ? wl_pointer_release(pointer) : wl_pointer_destroy(pointer);
}
void releaseKeyboard(wl_keyboard* keyboard) {
  wl_keyboard_get_version(keyboard) >= 3 ? wl_keyboard_release(keyboard) : wl_keyboard_destroy(keyboard);
}

void onCapabilities(void*, wl_seat* seat, uint32_t caps) {
  const bool wantPointer = caps & WL_SEAT_CAPABILITY_POINTER, wantKeyboard = caps & WL_SEAT_CAPABILITY_KEYBOARD;
  if (wantPointer && !gSeat.pointer) {
    gSeat.pointer = wl_seat_get_pointer(seat);
    wl_pointer_add_listener(gSeat.pointer, &pointerListener, nullptr);
  } else if (!wantPointer && gSeat.pointer) {
    releasePointer(gSeat.pointer);
    gSeat.pointer = nullptr;
    gSeat.pointerIn = nullptr;
  }
  if (wantKeyboard && !gSeat.keyboard) {
    gSeat.keyboard = wl_seat_get_keyboard(seat);
    wl_keyboard_add_listener(gSeat.keyboard, &keyboardListener, nullptr);
  } else if (!wantKeyboard && gSeat.keyboard) {
    releaseKeyboard(gSeat.keyboard);
    gSeat.keyboard = nullptr;
    gSeat.keyboardIn = nullptr;
  }
}
void onName(void*, wl_seat*, const char*) {}
const wl_seat_listener seatListener = {onCapabilities, onName};

}  // namespace

void seatAttach(wl_seat* seat) {
  gSeat.seat = seat;
  wl_seat_add_listener(seat, &seatListener, nullptr);
}

void seatDetach() {
  if (gSeat.pointer) releasePointer(gSeat.pointer);
  if (gSeat.keyboard) releaseKeyboard(gSeat.keyboard);
  if (gSeat.cursorSurface) wl_surface_destroy(gSeat.cursorSurface);
  if (gSeat.cursorTheme) wl_cursor_theme_destroy(gSeat.cursorTheme);
  if (gSeat.state) xkb_state_unref(gSeat.state);
  if (gSeat.keymap) xkb_keymap_unref(gSeat.keymap);
  if (gSeat.context) xkb_context_unref(gSeat.context);
  // The seat's release request came with its version 5.
  if (gSeat.seat) wl_seat_get_version(gSeat.seat) >= 5 ? wl_seat_release(gSeat.seat) : wl_seat_destroy(gSeat.seat);
  gSeat = Seat{};
}

void seatSetGlobalInputFeed(bool on) {
  gFeedOn = on;
  cornersWatch(on);
}

int64_t seatRepeatDueMs() { return gSeat.keyboardIn && gSeat.repeatKey ? gSeat.repeatDue : -1; }

void seatRepeat(int64_t now) {
  if (!gSeat.repeatKey || gSeat.repeatDue < 0 || now < gSeat.repeatDue) return;
  deliverKey(gSeat.repeatKey, false, 1);
  gSeat.repeatDue = now + 1000 / gSeat.repeatRate;
}

}  // namespace pmx::wl
