// Operations on windows of other programs, through the window manager where one runs.
#include "foreign.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "connection.h"
#include "desktop.h"
#include "focus_handover.h"
#include "icons.h"
#include "properties.h"
#include "stacking.h"

namespace pmx::x11 {
namespace {

constexpr uint32_t kSourcePager = 2;  // EWMH source indication: a pager or task list
constexpr uint32_t kIconicState = 3;  // ICCCM WM_CHANGE_STATE
constexpr uint32_t kStateRemove = 0, kStateAdd = 1;

bool isDesktopWindowHandle(HWND hwnd) {
  return hwnd != NULLHANDLE && !(hwnd & 0x80000000u) && hwnd > HWND_BOTTOM && xcb_window_t(hwnd) != display().root;
}

// The X window behind a foreign handle (none for a handle that is not a window of another
// program) and, in `client`, its entry when the desktop lists it. Windows the desktop does not
// list are looked up on the server.
xcb_window_t foreignTarget(HWND hwnd, Client** client) {
  *client = nullptr;
  if (!connected() || !isDesktopWindowHandle(hwnd)) return XCB_WINDOW_NONE;
  const auto window = xcb_window_t(hwnd);
  if (isOwnXWindow(window)) return XCB_WINDOW_NONE;
  // Act on the window's present state: read what changed since the last look.
  pumpEvents();
  desktopUpdate();
  if ((*client = clientByWindow(window))) return window;
  return isForeignWindow(hwnd) ? window : xcb_window_t(XCB_WINDOW_NONE);
}

void mapWindow(xcb_window_t window) {
  Display& d = display();
  requestOn(window, xcb_map_window, d.c, window);
  stackingWillChange();
}

void setMaximized(xcb_window_t window, uint32_t action) {
  const Atoms& a = display().atoms;
  sendToManager(window, a._NET_WM_STATE,
                {action, a._NET_WM_STATE_MAXIMIZED_VERT, a._NET_WM_STATE_MAXIMIZED_HORZ, kSourcePager, 0});
  stackingWillChange();
}

void restack(xcb_window_t window, bool top) {
  Display& d = display();
  if (ewmhManager() && managerSupports(d.atoms._NET_RESTACK_WINDOW)) {
    sendToManager(
        window, d.atoms._NET_RESTACK_WINDOW,
        {kSourcePager, XCB_WINDOW_NONE, top ? uint32_t(XCB_STACK_MODE_ABOVE) : uint32_t(XCB_STACK_MODE_BELOW), 0, 0});
  } else {
    // A manager redirects this to itself as a ConfigureRequest; without one it acts directly.
    const uint32_t mode = top ? XCB_STACK_MODE_ABOVE : XCB_STACK_MODE_BELOW;
    requestOn(window, xcb_configure_window, d.c, window, uint16_t(XCB_CONFIG_WINDOW_STACK_MODE),
              static_cast<const void*>(&mode));
  }
  if (top)
    stackingRaised(window);
  else
    stackingWillChange();
}

// The timestamp of a focus given to another program's window: after our own focused window was
// iconified, one newer than the manager's fallback (see focus_handover.h).
xcb_timestamp_t focusTime() {
  const xcb_timestamp_t time = focusHandOverSettle();
  return time != XCB_CURRENT_TIME ? time : serverTime();
}

}  // namespace

void activateWindow(xcb_window_t window) {
  Display& d = display();
  const xcb_timestamp_t time = focusTime();
  if (ewmhManager()) {
    if (Client* c = clientByWindow(window)) {
      const uint32_t current = currentDesktop();
      if (c->desktop != 0xFFFFFFFF && current != 0xFFFFFFFF && c->desktop != current)
        sendToManager(d.root, d.atoms._NET_CURRENT_DESKTOP, {c->desktop, time, 0, 0, 0});
    }
    sendToManager(window, d.atoms._NET_ACTIVE_WINDOW, {kSourcePager, time, 0, 0, 0});
  } else {
    mapWindow(window);
    restack(window, true);
    requestOn(window, xcb_set_input_focus, d.c, uint8_t(XCB_INPUT_FOCUS_POINTER_ROOT), window, time);
  }
  stackingWillChange();  // the manager raises it, later
  xcb_flush(d.c);
}

BOOL switchToProgram(HSWITCH hswitch) {
  if (!connected()) return FALSE;
  pumpEvents();
  desktopUpdate();
  Client* c = clientBySwitch(hswitch);
  if (!c) return FALSE;
  activateWindow(c->window);
  return TRUE;
}

bool isForeignWindow(HWND hwnd) {
  if (!connected() || !isDesktopWindowHandle(hwnd)) return false;
  const auto window = xcb_window_t(hwnd);
  if (isOwnXWindow(window)) return false;
  if (clientByWindow(window)) return true;
  // Not a client the desktop lists: ask the server whether the window is there.
  Display& d = display();
  xcb_generic_error_t* error = nullptr;
  xcb_get_window_attributes_reply_t* reply =
      xcb_get_window_attributes_reply(d.c, requestOn(window, xcb_get_window_attributes, d.c, window), &error);
  const bool exists = reply != nullptr;
  if (error) handleError(error, window);
  free(reply);
  free(error);
  return exists;
}

BOOL setForeignWindowPos(HWND hwnd, const Placement& p) {
  Client* c = nullptr;
  const xcb_window_t window = foreignTarget(hwnd, &c);
  if (window == XCB_WINDOW_NONE) return FALSE;
  Display& d = display();
  const bool iconic = c && c->iconic();
  const bool maximized = c && (c->maximizedVert || c->maximizedHorz);
  if (p.fl & SWP_MINIMIZE) {
    if (!iconic) {
      sendToManager(window, d.atoms.WM_CHANGE_STATE, {kIconicState, 0, 0, 0, 0});
      stackingWillChange();
    }
  } else if (p.fl & SWP_MAXIMIZE) {
    if (iconic) activateWindow(window);
    setMaximized(window, kStateAdd);
  } else if (p.fl & SWP_RESTORE) {
    // Only a window that is not in its normal state is touched, so that restoring a window
    // on every refresh tick (flagged entries) neither steals the focus nor floods the server.
    if (!c || maximized) setMaximized(window, kStateRemove);
    if (!c || iconic) {
      mapWindow(window);
      activateWindow(window);
    }
  }
  if ((p.fl & SWP_SHOW) && !(p.fl & (SWP_MINIMIZE | SWP_RESTORE)) && (!c || c->wmState != 1)) mapWindow(window);
  if ((p.fl & SWP_ZORDER) && (p.insertBehind == HWND_TOP || p.insertBehind == HWND_BOTTOM)) {
    // A shown window above every other is where a raise would put it: a flagged window raised
    // on every refresh tick costs nothing while it stays there.
    const bool onTop = p.insertBehind == HWND_TOP && c && c->wmState == 1 && !c->hidden &&
                       !(p.fl & (SWP_MINIMIZE | SWP_MAXIMIZE)) && stackingOnTop(window);
    if (!onTop) restack(window, p.insertBehind == HWND_TOP);
  }
  if (p.fl & SWP_ACTIVATE) activateWindow(window);
  xcb_flush(d.c);
  return TRUE;
}

BOOL focusForeignWindow(HWND hwnd, ULONG flFocusChange) {
  Client* c = nullptr;
  const xcb_window_t window = foreignTarget(hwnd, &c);
  if (window == XCB_WINDOW_NONE) return FALSE;
  Display& d = display();
  if (flFocusChange & FC_NOSETACTIVE) {
    // The keyboard focus alone: no activation, no change of the stacking order. A window that
    // is not shown cannot take the focus.
    if (c && c->iconic()) return FALSE;
    requestOn(window, xcb_set_input_focus, d.c, uint8_t(XCB_INPUT_FOCUS_POINTER_ROOT), window, focusTime());
    stackingWillChange();  // a manager may raise the window that gets the focus
  } else {
    activateWindow(window);
  }
  xcb_flush(d.c);
  return TRUE;
}

BOOL closeForeignWindow(HWND hwnd) {
  Client* c = nullptr;
  const xcb_window_t window = foreignTarget(hwnd, &c);
  if (window == XCB_WINDOW_NONE) return FALSE;
  Display& d = display();
  const xcb_timestamp_t time = serverTime();
  if (ewmhManager() && managerSupports(d.atoms._NET_CLOSE_WINDOW)) {
    sendToManager(window, d.atoms._NET_CLOSE_WINDOW, {time, kSourcePager, 0, 0, 0});
  } else {
    // No manager to ask: ask the program itself, if it takes WM_DELETE_WINDOW. Never forced.
    PropertyReply protocols = takeProperty(askProperty(window, d.atoms.WM_PROTOCOLS, 32), window);
    const std::vector<uint32_t> atoms = propertyLongs(protocols.get());
    if (std::find(atoms.begin(), atoms.end(), d.atoms.WM_DELETE_WINDOW) == atoms.end()) return FALSE;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = d.atoms.WM_PROTOCOLS;
    event.data.data32[0] = d.atoms.WM_DELETE_WINDOW;
    event.data.data32[1] = time;
    requestOn(window, xcb_send_event, d.c, uint8_t(0), window, uint32_t(XCB_EVENT_MASK_NO_EVENT),
              reinterpret_cast<const char*>(&event));
  }
  xcb_flush(d.c);
  return TRUE;
}

// The icon is read after the window's other properties, once the program waits (desktop.cpp);
// asked for before that, or after a change not read yet, it is read now, waiting for its reply.
HPOINTER foreignWindowIcon(HWND hwnd) {
  Client* c = nullptr;
  const xcb_window_t window = foreignTarget(hwnd, &c);
  if (!c) return NULLHANDLE;
  if (!c->iconRead) {
    c->stale |= kFieldIcon;
    desktopUpdate();
  }
  desktopReadIconNow(window);
  c = clientByWindow(window);  // it may have gone meanwhile
  return c ? c->icon : NULLHANDLE;
}

const uint32_t* foreignIconPixels(HWND hwnd) {
  const ULONG* argb = nullptr;
  const HPOINTER icon = foreignWindowIcon(hwnd);
  return icon != NULLHANDLE && pmx::iconPixels(icon, nullptr, nullptr, &argb) ? argb : nullptr;
}

}  // namespace pmx::x11
