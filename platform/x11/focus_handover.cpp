// The focus hand-over after our focused window is iconified: see focus_handover.h.
#include "focus_handover.h"

#include <cstdint>

#include "connection.h"
#include "properties.h"

namespace pmx::x11 {
namespace {

struct HandOver {
  xcb_window_t window = XCB_WINDOW_NONE;  // none: no hand-over under way
  int64_t deadline = 0;
  bool iconified = false;                         // the manager changed the window's WM_STATE: it is at work
  bool activeChanged = false;                     // it changed _NET_ACTIVE_WINDOW since, unread
  xcb_timestamp_t lastChange = XCB_CURRENT_TIME;  // time of the manager's latest change seen
};
HandOver gHandOver;

bool isRootActiveWindowChange(const xcb_generic_event_t* event) {
  if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
  auto* e = reinterpret_cast<const xcb_property_notify_event_t*>(event);
  return e->window == display().root && e->atom == display().atoms._NET_ACTIVE_WINDOW;
}

bool isWindowStateChange(const xcb_generic_event_t* event, xcb_window_t window) {
  if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
  auto* e = reinterpret_cast<const xcb_property_notify_event_t*>(event);
  return e->window == window && e->atom == display().atoms.WM_STATE;
}

// The window the manager names active now, or none.
xcb_window_t activeWindow() {
  const xcb_window_t root = display().root;
  PropertyReply reply = takeProperty(askProperty(root, display().atoms._NET_ACTIVE_WINDOW, 1), root);
  uint32_t value = XCB_WINDOW_NONE;
  return propertyLong(reply.get(), &value) ? xcb_window_t(value) : xcb_window_t(XCB_WINDOW_NONE);
}

}  // namespace

void focusHandOverBegin(xcb_window_t window) {
  gHandOver = HandOver{};
  gHandOver.window = window;
  gHandOver.deadline = monotonicMs() + kFocusHandOverMs;
}

void focusHandOverStateChanged(const xcb_property_notify_event_t& e) {
  HandOver& h = gHandOver;
  if (h.window == XCB_WINDOW_NONE || e.window != h.window) return;
  h.iconified = true;
  h.lastChange = e.time;
}

void focusHandOverActiveChanged(const xcb_property_notify_event_t& e) {
  HandOver& h = gHandOver;
  if (h.window == XCB_WINDOW_NONE || !h.iconified) return;
  h.activeChanged = true;
  h.lastChange = e.time;
}

void focusHandOverWindowDestroyed(const xcb_destroy_notify_event_t& e) {
  if (gHandOver.window != XCB_WINDOW_NONE && e.window == gHandOver.window) gHandOver = HandOver{};
}

xcb_timestamp_t focusHandOverSettle() {
  HandOver& h = gHandOver;
  if (h.window == XCB_WINDOW_NONE || !connected()) return XCB_CURRENT_TIME;
  // Past the deadline nothing is awaited, but the fallback may still be newer than the user's
  // last input: the server's time now is newer than both.
  pumpEvents();
  bool settled = false;
  for (;;) {
    if (h.activeChanged) {
      // The manager first names no window active (ours lost the focus), then the one it chose.
      h.activeChanged = false;
      const xcb_window_t active = activeWindow();
      if (active != XCB_WINDOW_NONE && active != h.window) {
        settled = true;
        break;
      }
    }
    const int64_t remaining = h.deadline - monotonicMs();
    if (remaining <= 0) break;
    const xcb_window_t window = h.window;
    waitForEvent(
        [window](const xcb_generic_event_t* event) {
          return isWindowStateChange(event, window) || isRootActiveWindowChange(event);
        },
        int(remaining));
    if (h.window == XCB_WINDOW_NONE) return XCB_CURRENT_TIME;  // the window is gone
  }
  xcb_timestamp_t time = settled && h.lastChange != XCB_CURRENT_TIME ? h.lastChange : currentServerTime();
  // Never older than the user's last action (server time wraps around: compare the difference).
  const xcb_timestamp_t user = display().lastUserTime;
  if (user != XCB_CURRENT_TIME && int32_t(user - time) > 0) time = user;
  h = HandOver{};
  return time;
}

}  // namespace pmx::x11
