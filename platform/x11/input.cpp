// Pointer and keys of the core's windows, and the global input feed: the keys the hooks need
// (XInput2 raw key events of the whole screen, or the hot key held by a grab, hot_key_grab.h, or
// none), and the pointer reaching or leaving the corners they watch (corners.h). The feed
// follows the pointer nowhere else, so that its motion does not wake the program.
#include "input.h"

#include <xcb/xinput.h>

#include <algorithm>

#include "connection.h"
#include "corners.h"
#include "hot_key_grab.h"
#include "keyboard.h"
#include "own_windows.h"
#include "x11_driver.h"

namespace pmx::x11 {
namespace {

KeyTracker gWindowKeys, gFeedKeys;
bool gFeedOn = false;
bool gChordGrabbed = false;  // the hooks' chord is held by a grab
bool gGrabbing = false;      // the pointer is grabbed for one of our windows
bool gXiReady = false;
uint8_t gXiOpcode = 0;
GlobalInputInterest gInterest;  // what the hooks need; the whole feed until they say
uint32_t gXiMask = 0;           // the raw events selected on the root

// X buttons 1, 2, 3 are left, middle, right; the platform's 1, 2, 3 are left, right, middle.
int platformButton(xcb_button_t button) {
  switch (button) {
    case 1: return 1;
    case 2: return 3;
    case 3: return 2;
    default: return 0;  // the wheel (see below) and extra buttons
  }
}

// A point inside the X window to the top-level window's platform coordinates: the outer frame,
// origin bottom-left, y up.
void toPlatform(const OwnWindow& w, int x, int y, LONG* px, LONG* py) {
  const LONG outerCy = w.clientH + w.top + w.bottom;
  *px = x + w.left;
  *py = outerCy - 1 - (y + w.top);
}

void feed(ULONG msg, MPARAM mp1, MPARAM mp2, POINTL at) {
  QMSG q{};
  q.hwnd = ownFocusedWindow();  // 0 while another program has the keyboard
  q.msg = msg;
  q.mp1 = mp1;
  q.mp2 = mp2;
  q.time = ULONG(monotonicMs());
  q.ptl = at;
  pmx::deliverGlobalInput(q);
}

bool ensureXi() {
  if (gXiReady) return true;
  Display& d = display();
  const xcb_query_extension_reply_t* ext = xcb_get_extension_data(d.c, &xcb_input_id);
  if (!ext || !ext->present) return false;
  xcb_input_xi_query_version_reply_t* version = xcb_input_xi_query_version_reply(
      d.c, request(xcb_input_xi_query_version, d.c, uint16_t(2), uint16_t(2)), nullptr);
  const bool ok =
      version && (version->major_version > 2 || (version->major_version == 2 && version->minor_version >= 1));
  free(version);
  if (!ok) return false;
  gXiOpcode = ext->major_opcode;
  gXiReady = true;
  return true;
}

// The raw events the feed needs now: keys unless a grab holds the one chord that matters (or
// no key matters), pointer motion while a corner window stands aside.
void selectRawEvents() {
  if (!gXiReady && !ensureXi()) return;
  const bool keys = gFeedOn && (gInterest.allKeys || (gInterest.chordLength > 0 && !gChordGrabbed));
  const uint32_t bits =
      (keys ? uint32_t(XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_KEY_RELEASE) : 0u) |
      (gFeedOn && cornersNeedMotion() ? uint32_t(XCB_INPUT_XI_EVENT_MASK_RAW_MOTION) : 0u);
  if (bits == gXiMask) return;
  Display& d = display();
  struct {
    xcb_input_event_mask_t head;
    uint32_t bits;
  } mask{};
  mask.head.deviceid = XCB_INPUT_DEVICE_ALL_MASTER;
  mask.head.mask_len = 1;
  mask.bits = bits;
  request(xcb_input_xi_select_events, d.c, d.root, uint16_t(1), &mask.head);
  xcb_flush(d.c);
  gXiMask = bits;
}

void applyInterest() {
  gChordGrabbed = gFeedOn && hotKeyGrab(gInterest.chord, gInterest.chordLength);
  if (!gFeedOn) hotKeyGrab(nullptr, 0);
  cornersWatch(gFeedOn ? gInterest.corner : 0);
  selectRawEvents();
}

void feedChordKey(xcb_keycode_t keycode, bool down) {
  const KeyMessage m = translateKey(keycode, !down, gFeedKeys);
  feed(WM_CHAR, MPFROMSH2CH(m.flags, 1, m.scanCode), MPFROM2SHORT(m.character, m.virtualKey), POINTL{0, 0});
}

}  // namespace

void inputButton(OwnWindow& w, const xcb_button_press_event_t& e) {
  const bool down = (e.response_type & 0x7f) == XCB_BUTTON_PRESS;
  if (down) display().lastUserTime = e.time;
  LONG x, y;
  toPlatform(w, e.event_x, e.event_y, &x, &y);
  // The wheel comes as presses (and releases) of buttons 4 and 5, 6 and 7 sideways: one press a
  // notch.
  if (e.detail >= 4 && e.detail <= 7) {
    if (down) pmx::deliverWheel(w.hwnd, x, y, e.detail % 2 ? 1 : -1, e.detail >= 6);
    return;
  }
  const int button = platformButton(e.detail);
  if (!button) return;
  // Double clicks are told apart by the core, by time and distance.
  pmx::deliverMouse(w.hwnd, down ? pmx::MouseAction::Down : pmx::MouseAction::Up, button, x, y, shiftFlags(e.state));
}

void inputMotion(OwnWindow& w, const xcb_motion_notify_event_t& e) {
  LONG x, y;
  toPlatform(w, e.event_x, e.event_y, &x, &y);
  pmx::deliverMouse(w.hwnd, pmx::MouseAction::Move, 1, x, y, shiftFlags(e.state));
}

void inputKey(OwnWindow&, const xcb_key_press_event_t& e) {
  const bool release = (e.response_type & 0x7f) == XCB_KEY_RELEASE;
  if (!release) display().lastUserTime = e.time;
  const KeyMessage m = translateKey(e.detail, release, gWindowKeys);
  pmx::deliverKey(m.flags, m.scanCode, m.character, m.virtualKey, 1);
}

bool grabPointer(HWND topLevel) {
  if (!connected()) return false;
  Display& d = display();
  if (!topLevel) {
    if (gGrabbing) request(xcb_ungrab_pointer, d.c, xcb_timestamp_t(XCB_CURRENT_TIME));
    gGrabbing = false;
    xcb_flush(d.c);
    return true;
  }
  const OwnWindow* w = ownByHwnd(topLevel);
  if (!w || w->gone) return false;
  // Only presses and releases are asked for: motion elsewhere on the screen need not wake us.
  const uint16_t events = XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE;
  xcb_grab_pointer_reply_t* reply =
      xcb_grab_pointer_reply(d.c,
                             request(xcb_grab_pointer, d.c, uint8_t(1), w->window, events, uint8_t(XCB_GRAB_MODE_ASYNC),
                                     uint8_t(XCB_GRAB_MODE_ASYNC), xcb_window_t(XCB_WINDOW_NONE),
                                     xcb_cursor_t(XCB_CURSOR_NONE), xcb_timestamp_t(XCB_CURRENT_TIME)),
                             nullptr);
  const bool grabbed = reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
  free(reply);
  // A grab that moved to a window the server refused (not viewable) must not keep the old one.
  if (!grabbed && gGrabbing) {
    request(xcb_ungrab_pointer, d.c, xcb_timestamp_t(XCB_CURRENT_TIME));
    xcb_flush(d.c);
  }
  gGrabbing = grabbed;
  return grabbed;
}

void setGlobalInputFeed(bool on) {
  if (!connected() || on == gFeedOn) return;
  gFeedOn = on;
  gFeedKeys = KeyTracker{};
  applyInterest();
}

void setGlobalInputInterest(const GlobalInputInterest& interest) {
  if (interest == gInterest) return;
  gInterest = interest;
  if (connected()) applyInterest();
}

void globalInputCrossing(const xcb_enter_notify_event_t& e) {
  POINTL at{};
  bool report = false;
  if (!cornersCrossing(e, &report, &at)) return;
  if (gFeedOn && report) feed(WM_MOUSEMOVE, MPFROM2SHORT(at.x, at.y), MPFROM2SHORT(0, 0), at);
  selectRawEvents();
}

void globalInputRootKey(const xcb_key_press_event_t& e) { hotKeyGrabEvent(e, feedChordKey); }

void globalInputRawEvent(const xcb_ge_generic_event_t& ge) {
  if (!gXiReady || ge.extension != gXiOpcode || !gFeedOn) return;
  switch (ge.event_type) {
    case XCB_INPUT_RAW_KEY_PRESS:
    case XCB_INPUT_RAW_KEY_RELEASE: {
      if (!(gXiMask & XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS)) return;  // selected before the grab
      auto& e = reinterpret_cast<const xcb_input_raw_key_press_event_t&>(ge);
      const bool release = ge.event_type == XCB_INPUT_RAW_KEY_RELEASE;
      if (!release) display().lastUserTime = e.time;  // the user's latest action, for activation
      const KeyMessage m = translateKey(xcb_keycode_t(e.detail), release, gFeedKeys);
      // A key carries no position of its own: the core gives it the pointer's last known one.
      feed(WM_CHAR, MPFROMSH2CH(m.flags, 1, m.scanCode), MPFROM2SHORT(m.character, m.virtualKey), POINTL{0, 0});
      return;
    }
    case XCB_INPUT_RAW_MOTION: {
      POINTL at{};
      if (cornersPointerMoved(&at)) {
        feed(WM_MOUSEMOVE, MPFROM2SHORT(at.x, at.y), MPFROM2SHORT(0, 0), at);
        selectRawEvents();
      }
      return;
    }
    default: return;
  }
}

bool globalInputPolling() { return gFeedOn && cornersAside(); }

void globalInputPoll() {
  POINTL at{};
  if (!gFeedOn) return;
  if (cornersPointerMoved(&at)) feed(WM_MOUSEMOVE, MPFROM2SHORT(at.x, at.y), MPFROM2SHORT(0, 0), at);
  selectRawEvents();  // raw motion once the pointer rests there; none once it has left
}

void globalInputClose() {
  cornersForget();
  hotKeyGrabForget();
  gInterest = GlobalInputInterest{};
  gChordGrabbed = false;
  gXiMask = 0;
  gGrabbing = false;
  gFeedOn = false;
  gXiReady = false;
  gXiOpcode = 0;
  gWindowKeys = KeyTracker{};
  gFeedKeys = KeyTracker{};
}

}  // namespace pmx::x11
