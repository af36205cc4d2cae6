// The X11 driver's table: lifecycle, time and waiting, screen and pointer, and the desktop.
#include "x11_driver.h"

#include <malloc.h>

#include <cstdio>

#include "active_window.h"
#include "connection.h"
#include "corners.h"
#include "desktop.h"
#include "display/text_render.h"
#include "dos/program_name.h"
#include "event_table.h"
#include "focus_handover.h"
#include "foreign.h"
#include "input.h"
#include "keyboard.h"
#include "monitors.h"
#include "own_windows.h"
#include "painting.h"
#include "properties.h"
#include "stacking.h"

namespace pmx {
namespace {

using namespace pmx::x11;

bool open() {
  // One malloc arena for the process: pango's font loading runs on a thread of its own, whose
  // arena would otherwise keep its pages resident for the rest of the run.
  mallopt(M_ARENA_MAX, 1);
  // Blocks of 128 KiB and more are mapped on their own and go back to the system when freed,
  // and so does free space of that size at the top of the heap. These are malloc's defaults,
  // but fixed: left to itself, malloc raises both to the largest mapped block freed so far, and
  // every paint frees the image it painted into, so the heap would keep an image's worth of
  // free pages for good.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  mallopt(M_TRIM_THRESHOLD, 128 * 1024);
  if (!openDisplay(eventTable())) return false;
  desktopOpen();
  activeWindowReset();
  stackingReset();
  if (!keyboardOpen())
    std::fprintf(stderr, "%s: the X server has no usable keyboard extension; keys carry no characters\n",
                 pmx::programName().c_str());
  return true;
}

void close() {
  setGlobalInputFeed(false);
  ownCloseAll();
  globalInputClose();
  keyboardClose();
  paintCloseDisplay();
  desktopClose();
  activeWindowReset();
  stackingReset();
  closeDisplay();
}

// How often the pointer is looked for while it rests on a watched corner pel (and only then).
constexpr int kCornerPollMs = 50;

void wait(int64_t deadlineMs) {
  if (!connected()) return;
  ownForgetFocusToReturn();
  desktopIdle();
  int timeout = -1;
  if (deadlineMs >= 0) {
    const int64_t remaining = deadlineMs - monotonicMs();
    timeout = remaining <= 0 ? 0 : remaining > 0x7fffffff ? 0x7fffffff : int(remaining);
  }
  const bool polling = globalInputPolling();
  if (polling && (timeout < 0 || timeout > kCornerPollMs)) timeout = kCornerPollMs;
  waitForEvents(timeout);
  if (polling) globalInputPoll();
}

SIZEL screenSize() {
  if (!display().c) return {1024, 768};
  return {display().screenWidth, display().screenHeight};
}

// The window manager's _NET_WORKAREA for the current desktop, asked of the server each time: the
// core asks only when it shows a frame at a place of its own. The values come from another
// client, so an area that is empty or leaves the screen counts as none: the whole screen.
RECTL workArea() {
  const RECTL whole{0, 0, display().screenWidth, display().screenHeight};
  if (!connected()) return RECTL{0, 0, 1024, 768};
  Display& d = display();
  auto desktopCookie = askProperty(d.root, d.atoms._NET_CURRENT_DESKTOP, 1);
  auto areaCookie = askProperty(d.root, d.atoms._NET_WORKAREA, 4 * 64);
  PropertyReply desktop = takeProperty(desktopCookie, d.root);
  PropertyReply area = takeProperty(areaCookie, d.root);
  uint32_t current = 0;
  if (desktop && !propertyLong(desktop.get(), &current)) current = 0;
  if (!area || area->type != XCB_ATOM_CARDINAL) return whole;
  const std::vector<uint32_t> values = propertyLongs(area.get());
  if (values.size() < 4) return whole;
  if (size_t(current) * 4 + 4 > values.size()) current = 0;
  const int64_t x = values[current * 4], y = values[current * 4 + 1];
  const int64_t cx = values[current * 4 + 2], cy = values[current * 4 + 3];
  if (cx <= 0 || cy <= 0 || x + cx > d.screenWidth || y + cy > d.screenHeight) return whole;
  // The platform counts y upwards from the bottom row.
  return RECTL{LONG(x), LONG(d.screenHeight - (y + cy)), LONG(x + cx), LONG(d.screenHeight - y)};
}

// Asked of the server each time: the program asks only when it needs it (a context menu at the
// pointer), and following the pointer's motion instead would wake us whenever it moves.
POINTL pointerPos() {
  if (!connected()) return {0, 0};
  Display& d = display();
  xcb_generic_error_t* error = nullptr;
  xcb_query_pointer_reply_t* reply = xcb_query_pointer_reply(d.c, request(xcb_query_pointer, d.c, d.root), &error);
  POINTL p{0, 0};
  if (reply) {
    // The platform counts y upwards from the bottom row.
    p.x = reply->root_x;
    p.y = d.screenHeight - 1 - reply->root_y;
  }
  if (error) handleError(error);
  free(reply);
  free(error);
  return p;
}

ULONG querySwitchList(SWENTRY* out, ULONG max) {
  if (!connected()) return 0;
  return desktopQuerySwitchList(out, max);
}

cairo_t* beginPaint(HWND hwnd, int x, int y, int cx, int cy) {
  OwnWindow* w = ownByHwnd(hwnd);
  return w && !w->gone ? paintBegin(*w, x, y, cx, cy) : nullptr;
}

void endPaint(HWND hwnd, cairo_t* cr) {
  if (OwnWindow* w = ownByHwnd(hwnd))
    paintEnd(*w, cr);
  else if (cr)
    cairo_destroy(cr);
}

// Entries left null take the core's default (driver_defaults.cpp).
const Driver kX11Driver = {
    .name = "x11",
    .display = DisplayKind::X11,
    .open = open,
    .close = close,
    .nowMs = monotonicMs,
    .wait = wait,
    .screenSize = screenSize,
    .pointerPos = pointerPos,
    .workArea = workArea,
    .createTopLevel = ownCreate,
    .destroyTopLevel = ownDestroy,
    .placeTopLevel = ownPlace,
    .setTitle = ownSetTitle,
    .setIcon = ownSetIcon,
    .activateTopLevel = ownActivate,
    .grabPointer = x11::grabPointer,
    .frameExtents = ownFrameExtents,
    .beginPaint = beginPaint,
    .endPaint = endPaint,
    .measureTextInFont = text::measureText,
    .drawTextInFont = text::drawText,
    .querySwitchList = querySwitchList,
    .switchToProgram = x11::switchToProgram,
    .isForeignWindow = x11::isForeignWindow,
    .setForeignWindowPos = x11::setForeignWindowPos,
    .focusForeignWindow = x11::focusForeignWindow,
    .closeForeignWindow = x11::closeForeignWindow,
    .foreignWindowIcon = x11::foreignWindowIcon,
    .windowDesktop = x11::windowDesktop,
    .currentDesktop = x11::currentDesktopShown,
    .queryMonitors = x11::queryMonitors,
    .killProcess = x11::killProcess,
    .activationSerial = x11::activationSerial,
    .activationStamp = x11::activationStamp,
    .setGlobalInputFeed = x11::setGlobalInputFeed,
    .setGlobalInputInterest = x11::setGlobalInputInterest,
};

}  // namespace

const Driver& x11Driver() { return kX11Driver; }

uint64_t x11RequestCount() { return x11::requestCount(); }
uint64_t x11EventCount() { return x11::eventsRead(); }
uint64_t x11ExpectedErrorCount() { return x11::expectedErrorCount(); }
uint64_t x11LoggedErrorCount() { return x11::loggedErrorCount(); }
const uint32_t* x11ForeignIconPixels(HWND hwnd) { return x11::foreignIconPixels(hwnd); }

uint32_t x11WindowOf(HWND hwnd) {
  const x11::OwnWindow* w = x11::ownByHwnd(hwnd);
  return w ? w->window : 0;
}

}  // namespace pmx
