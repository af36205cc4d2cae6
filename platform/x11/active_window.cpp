// Following _NET_ACTIVE_WINDOW. The property is read only after the root reported a change (once
// per batch of events, so activations a moment apart are told apart), so an idle tick asks the
// server nothing.
#include "active_window.h"

#include <algorithm>
#include <iterator>
#include <unordered_map>

#include "connection.h"
#include "desktop.h"
#include "own_registry.h"
#include "properties.h"

namespace pmx::x11 {
namespace {

struct ActiveWindowState {
  bool stale = true;  // read it at the first question
  xcb_window_t active = XCB_WINDOW_NONE;
  ULONG serial = 0;
  std::unordered_map<HWND, ULONG> stamps;
  size_t pruneAt = 64;
};

ActiveWindowState gActive;

HWND handleOf(xcb_window_t window) {
  const OwnWindow* own = ownByX(window);
  return own ? own->hwnd : HWND(window);
}

// Stamps of windows that have gone are dropped once the table has doubled since the last look,
// so it stays in proportion to the windows there are.
void pruneStamps() {
  ActiveWindowState& a = gActive;
  if (a.stamps.size() < a.pruneAt) return;
  for (auto it = a.stamps.begin(); it != a.stamps.end();) {
    const HWND hwnd = it->first;
    const bool lives = isOwnWindow(hwnd) || clientByWindow(xcb_window_t(hwnd)) != nullptr;
    it = lives ? std::next(it) : a.stamps.erase(it);
  }
  a.stamps.rehash(0);
  a.pruneAt = std::max<size_t>(64, a.stamps.size() * 2);
}

void readActiveWindow() {
  ActiveWindowState& a = gActive;
  a.stale = false;
  Display& d = display();
  PropertyReply reply = takeProperty(askProperty(d.root, d.atoms._NET_ACTIVE_WINDOW, 1), d.root);
  uint32_t value = XCB_WINDOW_NONE;
  // Anything but a window id (another type, a short value) reads as no active window.
  if (!reply || reply->type != XCB_ATOM_WINDOW || !propertyLong(reply.get(), &value)) value = XCB_WINDOW_NONE;
  if (a.serial == 0) a.serial = 1;  // the manager publishes it: counting starts
  if (value == a.active) return;
  a.active = value;
  if (value == XCB_WINDOW_NONE) return;
  a.stamps[handleOf(value)] = ++a.serial;
  pruneStamps();
}

bool published() { return connected() && ewmhManager() && managerSupports(display().atoms._NET_ACTIVE_WINDOW); }

}  // namespace

void activeWindowReset() { gActive = ActiveWindowState{}; }

void activeWindowChanged(const xcb_property_notify_event_t&) { gActive.stale = true; }

void activeWindowAfterEvents() {
  if (gActive.stale && published()) readActiveWindow();
}

ULONG activationSerial() {
  if (!published()) return 0;
  if (gActive.stale) readActiveWindow();
  return gActive.serial;
}

ULONG activationStamp(HWND hwnd) {
  auto it = gActive.stamps.find(hwnd);
  return it == gActive.stamps.end() ? 0 : it->second;
}

}  // namespace pmx::x11
