// The one seam between the windowing core and the drivers under it.
//
// The core knows nothing of X11 or of tests: it keeps windows, messages, timers and painting,
// and asks a driver for what only a display can do. A driver fills a `Driver` table; entries it
// leaves null fall back to the null behaviour noted beside each (see core/driver_defaults.cpp).
// The core acts first (its own state, the messages), then makes one driver call.
//
// Top-level windows are the core's frames and dialogs (and menus and message boxes) that the
// driver shows as windows of the display. Positions in this interface are the platform's:
// origin at the bottom-left of the screen, y upwards; a frame's size is its outer size.
//
// Drivers report what happened on the display through the `pmx::deliver*` functions at the end
// of this file; the core turns those into messages.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "pm/pm.h"
#include "text_extent.h"

typedef struct _cairo cairo_t;

namespace pmx {

inline constexpr int kDriverVersion = 3;

// How a top-level window wants to look and behave.
enum class TopLevelKind { Frame, Dialog, Menu, MessageBox };

struct TopLevelInfo {
  TopLevelKind kind = TopLevelKind::Frame;
  ULONG frameFlags = 0;  // FCF_* of a frame or dialog
  HWND owner = NULLHANDLE;
  bool inSwitchList = false;  // FCF_TASKLIST: the desktop lists it as an entry of its own
};

// Window states the driver can be asked for or report back.
enum class ShowState { Hidden, Normal, Minimized, Maximized };

// A change of a top-level window: what the core wants the display to do. Only the fields
// named in `fl` (SWP_*) apply.
struct Placement {
  ULONG fl = 0;
  LONG x = 0, y = 0, cx = 0, cy = 0;
  HWND insertBehind = HWND_TOP;  // HWND_TOP or HWND_BOTTOM with SWP_ZORDER
};

// A font a window asks for: a face name and a size in points. No points (0) is the driver's own
// font; the driver maps the face to one it has (a sans-serif face for an unknown one).
struct FontRequest {
  int points = 0;
  std::string face;
  bool operator==(const FontRequest&) const = default;
};

// The least a top-level window with decoration keeps inside its borders and title bar, so that
// the title bar can be seen and grabbed whatever size was asked for; drivers pass it on to the
// window manager as the minimum size.
inline constexpr LONG kMinTopLevelClientCx = 96;
inline constexpr LONG kMinTopLevelClientCy = 16;

// What the hooks need of the global input feed. The default is the whole feed.
struct GlobalInputInterest {
  bool allKeys = true;  // every key of the screen
  // A chord that a driver may hold for the hooks instead of following every key: when it can
  // (modifier keys and one other key) the chord's last key reaches no other program, and the
  // driver hands the chord's keys to deliverGlobalInput in this order when it is pressed; when
  // it cannot, it follows every key. Empty: no chord.
  UCHAR chordLength = 0;
  UCHAR chord[6] = {};
  int corner = -1;  // the one corner to watch (0 none, 1 top left ... 4 bottom left); -1 all four
  bool operator==(const GlobalInputInterest&) const = default;
};

// The kind of display a driver works on: it names the display (DISPLAY or WAYLAND_DISPLAY) in
// messages and keys this user's named objects, so that a program on one display never meets
// the objects of a program on another.
enum class DisplayKind { X11, Wayland };

struct Driver {
  int version = kDriverVersion;
  const char* name = "null";
  DisplayKind display = DisplayKind::X11;
  // The display brings a window forward only by activating it (SV_RAISEONLYBYACTIVATION): a raise
  // without activation (SWP_ZORDER) leaves the window where it is.
  bool raiseOnlyByActivation = false;

  // ---- Lifecycle: open returns false (with a message on stderr) when the display is unusable.
  bool (*open)() = nullptr;
  void (*close)() = nullptr;

  // ---- Time and waiting.
  int64_t (*nowMs)() = nullptr;  // monotonic milliseconds; default: pmx::monotonicMs (dos/clock.h)
  // Waits until input arrives (delivered through pmx::deliver* before returning) or until
  // `deadlineMs` on the nowMs clock (-1: no deadline). May return early; the core re-checks.
  void (*wait)(int64_t deadlineMs) = nullptr;

  // ---- Screen and pointer.
  SIZEL (*screenSize)() = nullptr;   // default 1024 x 768
  POINTL (*pointerPos)() = nullptr;  // desktop coordinates; default 0, 0
  // The part of the screen that panels and docks leave to windows, in desktop coordinates
  // (xRight and yTop exclusive); default: the whole screen.
  RECTL (*workArea)() = nullptr;

  // ---- Top-level windows of the core.
  bool (*createTopLevel)(HWND hwnd, const TopLevelInfo& info) = nullptr;
  void (*destroyTopLevel)(HWND hwnd) = nullptr;
  // Applies a placement. The driver reports the result (which the window manager may change)
  // through deliverConfigure; until then the core keeps what it asked for.
  void (*placeTopLevel)(HWND hwnd, const Placement& p) = nullptr;
  void (*setTitle)(HWND hwnd, std::string_view utf8) = nullptr;
  void (*setIcon)(HWND hwnd, HPOINTER icon) = nullptr;
  void (*activateTopLevel)(HWND hwnd) = nullptr;  // give it the input focus and raise it
  // Holds the display's pointer for a top-level window (NULLHANDLE: lets it go): presses and
  // releases anywhere on the screen, over other programs' windows too, reach the program (as
  // input of that window where they are not over one of its own) instead of what lies beneath.
  // False when the display refuses (another client holds the pointer); default: false.
  bool (*grabPointer)(HWND topLevel) = nullptr;
  // Space the display adds around a frame: left, right, top (title bar included), bottom.
  void (*frameExtents)(HWND hwnd, LONG* left, LONG* right, LONG* top, LONG* bottom) = nullptr;

  // ---- Painting. The core repaints an area of a top-level window (x, y, cx, cy: origin
  // top-left of the window's client surface, in pels) into the context that beginPaint gives,
  // in the surface's coordinates, and calls endPaint to show it. The context comes back clipped
  // to that area: nothing outside it changed. The context's surface may hold the area alone.
  cairo_t* (*beginPaint)(HWND hwnd, int x, int y, int cx, int cy) = nullptr;
  void (*endPaint)(HWND hwnd, cairo_t* cr) = nullptr;

  // ---- Text (UTF-8). Painting and layout of every control go through these two. An empty
  // request (FontRequest{}) is the driver's own font. Draws text with its top-left corner at
  // (x, y) in the context's coordinates, in the context's current source colour. Default: fixed
  // metrics (7 pels a code point, 16-pel lines), nothing drawn.
  TextExtent (*measureTextInFont)(const FontRequest& font, std::string_view utf8) = nullptr;
  void (*drawTextInFont)(cairo_t* cr, const FontRequest& font, double x, double y, std::string_view utf8) = nullptr;

  // ---- The desktop: the system switch list and windows that are not the core's.
  // Copies up to `max` entries into `out` and returns how many entries the list has. The core's
  // own top-level windows with inSwitchList appear under their own HWNDs.
  ULONG (*querySwitchList)(SWENTRY* out, ULONG max) = nullptr;
  BOOL (*switchToProgram)(HSWITCH hswitch) = nullptr;
  bool (*isForeignWindow)(HWND hwnd) = nullptr;  // a desktop window that is not the core's
  BOOL (*setForeignWindowPos)(HWND hwnd, const Placement& p) = nullptr;
  BOOL (*focusForeignWindow)(HWND hwnd, ULONG flFocusChange) = nullptr;
  BOOL (*closeForeignWindow)(HWND hwnd) = nullptr;     // ask politely (WM_CLOSE)
  HPOINTER (*foreignWindowIcon)(HWND hwnd) = nullptr;  // an icon near 40 pels, or 0
  // The desktop a window of the switch list is on (DESKTOP_ALL: every one) and the desktop
  // shown now, from what the driver keeps current; DESKTOP_UNKNOWN where the display does not
  // say. Default: DESKTOP_UNKNOWN.
  ULONG (*windowDesktop)(HWND hwnd) = nullptr;
  ULONG (*currentDesktop)() = nullptr;
  // The monitors (desktop coordinates, xRight and yTop exclusive): copies up to `max`, returns
  // how many. Default: one, the whole screen.
  ULONG (*queryMonitors)(RECTL* out, ULONG max) = nullptr;
  // Ends a process. Refuses (ERROR_INVALID_PROCID) pids of 0 or below and processes that are
  // not this user's processes on this machine.
  APIRET (*killProcess)(PID pid) = nullptr;

  // ---- Activation: the driver numbers the changes of the desktop's active window (own windows
  // and others). activationSerial gives the latest number, 0 when the desktop does not say which
  // window is active; activationStamp the number of a window's latest activation, 0 when it was
  // never seen active. Default: 0 for both.
  ULONG (*activationSerial)() = nullptr;
  ULONG (*activationStamp)(HWND hwnd) = nullptr;

  // ---- The global input feed for system hooks: while on, the driver hands every key, button
  // and pointer motion of the whole screen to deliverGlobalInput.
  void (*setGlobalInputFeed)(bool on) = nullptr;
  // Narrows the feed to what the hooks need (see GlobalInputInterest); applies while the feed is
  // on and is kept for the next time it goes on. Default: nothing (the feed stays whole).
  void (*setGlobalInputInterest)(const GlobalInputInterest& interest) = nullptr;
};

// The driver in use. Set before WinInitialize; the default is the null driver.
void setDriver(const Driver* driver);
const Driver& driver();

// ---- Reports from the driver to the core -----------------------------------------------------

// Mouse and keys: to the core's window under the pointer (x, y are in the top-level window's
// platform coordinates, origin bottom-left) or with the focus.
enum class MouseAction { Move, Down, Up, DoubleClick };
void deliverMouse(HWND topLevel, MouseAction action, int button, LONG x, LONG y, ULONG kcFlags);
// The pointer's wheel turned by `notches` (positive: down, or right when `horizontal`) over a
// top-level window at (x, y), as deliverMouse places it. The window under the pointer gets
// kWheelLines line scrolls (WM_VSCROLL or WM_HSCROLL) a notch.
inline constexpr int kWheelLines = 3;
void deliverWheel(HWND topLevel, LONG x, LONG y, int notches, bool horizontal);
// A WM_CHAR for the focus window: flags KC_*, scan code, character (UTF-32 code point or 0),
// virtual key (VK_* or 0).
void deliverKey(ULONG kcFlags, UCHAR scanCode, ULONG character, USHORT virtualKey, UCHAR repeat);
// The user asked to close a top-level window (the window manager's close button).
void deliverCloseRequest(HWND topLevel);
// The display changed a top-level window: its outer position and size and its state.
void deliverConfigure(HWND topLevel, LONG x, LONG y, LONG cx, LONG cy, ShowState state);
// A top-level window gained or lost the input focus.
void deliverFocus(HWND topLevel, bool focused);
// An area of a top-level window must be shown again (x, y, cx, cy: origin top-left of the
// window's client surface, in pels); the core repaints it.
void deliverExpose(HWND topLevel, int x, int y, int cx, int cy);
// The screen changed size: SV_CXSCREEN and SV_CYSCREEN (screenSize) give the new one.
void deliverScreenSizeChanged();
// One input event of the whole screen, for the system hooks (HK_INPUT, HK_PREACCEL).
void deliverGlobalInput(const QMSG& msg);
// The display is gone: the core asks the program to close its main frames, as a user's close
// does, so it keeps its settings; WinGetMsg returns FALSE once nothing is left to do.
void deliverDisplayLost(const char* why);

// ---- Work for the loop from outside it: the process asked to end (SIGTERM, SIGHUP, SIGINT), or
// an event semaphore that the program watches (WinPostMsgOnEventSem) posted ------------------
// A descriptor that becomes readable when such a signal or post arrives (-1 before
// WinInitialize); a driver whose wait blocks on descriptors watches it too and returns when it
// is readable. The core reads it.
int shutdownWakeFd();
// True from such a signal until the core has acted on it.
bool shutdownRequested();
// How long after the first such signal a later one is still taken by the close the first one
// started (2000 ms unless set); a later one ends the process at once. For tests.
void setShutdownGraceMs(int64_t ms);
// True from such a signal or post until the core has acted on it: a driver returns from its
// wait while this holds (the headless driver, which watches no descriptor, asks only this).
bool wakePending();

// ---- Icons for drivers: make an HPOINTER from premultiplied ARGB pixels (rows top first).
HPOINTER createIcon(ULONG cx, ULONG cy, const ULONG* argb);
// Looks up an icon's pixels; false for an unknown handle.
bool iconPixels(HPOINTER icon, ULONG* cx, ULONG* cy, const ULONG** argb);

// ---- Own windows as the core knows them (for drivers that map HWNDs to display windows).
bool isOwnWindow(HWND hwnd);
// Paints a top-level window now: used by drivers that render on demand (screenshots).
void paintTopLevel(HWND topLevel, cairo_t* cr);

}  // namespace pmx
