// The driver in use, and the null driver's behaviour for every entry a driver leaves empty.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "dos/clock.h"
#include "dos/display_name.h"
#include "dos/program_name.h"
#include "driver.h"

namespace pmx {
namespace {

bool nullOpen() { return true; }
void nullClose() {}

// Without a display nothing ever arrives, so waiting only lets time pass; capped so that a
// caller that polls with no deadline does not spin.
void nullWait(int64_t deadlineMs) {
  constexpr int64_t kLongest = 50;
  int64_t delay = kLongest;
  if (deadlineMs >= 0) delay = std::min(kLongest, std::max<int64_t>(0, deadlineMs - monotonicMs()));
  std::this_thread::sleep_for(std::chrono::milliseconds(delay));
}

SIZEL nullScreenSize() { return SIZEL{1024, 768}; }
POINTL nullPointerPos() { return POINTL{0, 0}; }
RECTL wholeScreen() {
  const SIZEL screen = driver().screenSize();
  return RECTL{0, 0, screen.cx, screen.cy};
}
bool nullCreateTopLevel(HWND, const TopLevelInfo&) { return true; }
void nullDestroyTopLevel(HWND) {}
void nullPlaceTopLevel(HWND, const Placement&) {}
void nullSetTitle(HWND, std::string_view) {}
void nullSetIcon(HWND, HPOINTER) {}
void nullActivateTopLevel(HWND) {}
bool nullGrabPointer(HWND) { return false; }
void nullFrameExtents(HWND, LONG* l, LONG* r, LONG* t, LONG* b) {
  if (l) *l = 0;
  if (r) *r = 0;
  if (t) *t = 0;
  if (b) *b = 0;
}
cairo_t* nullBeginPaint(HWND, int, int, int, int) { return nullptr; }
void nullEndPaint(HWND, cairo_t*) {}

// Fixed metrics: 7 pels per code point, 16-pel lines, whatever the font.
TextExtent nullMeasureText(const FontRequest&, std::string_view utf8) {
  int codePoints = 0;
  for (unsigned char c : utf8)
    if ((c & 0xC0) != 0x80) ++codePoints;
  return TextExtent{7 * codePoints, 16, 12};
}
void nullDrawText(cairo_t*, const FontRequest&, double, double, std::string_view) {}
ULONG nullQuerySwitchList(SWENTRY*, ULONG) { return 0; }
BOOL nullSwitchToProgram(HSWITCH) { return FALSE; }
bool nullIsForeignWindow(HWND) { return false; }
BOOL nullSetForeignWindowPos(HWND, const Placement&) { return FALSE; }
BOOL nullFocusForeignWindow(HWND, ULONG) { return FALSE; }
BOOL nullCloseForeignWindow(HWND) { return FALSE; }
HPOINTER nullForeignWindowIcon(HWND) { return NULLHANDLE; }
APIRET nullKillProcess(PID) { return ERROR_INVALID_PROCID; }
void nullSetGlobalInputFeed(bool) {}
ULONG nullActivationSerial() { return 0; }
ULONG nullActivationStamp(HWND) { return 0; }
ULONG unknownWindowDesktop(HWND) { return DESKTOP_UNKNOWN; }
ULONG unknownCurrentDesktop() { return DESKTOP_UNKNOWN; }
// One monitor: the whole screen.
ULONG screenAsMonitor(RECTL* out, ULONG max) {
  if (out && max > 0) {
    const SIZEL size = driver().screenSize();
    *out = RECTL{0, 0, size.cx, size.cy};
  }
  return 1;
}

// Copies a driver table and fills every empty entry with the null behaviour.
Driver resolve(const Driver* given) {
  Driver d = given ? *given : Driver{};
  if (!given) d.name = "null";
  if (!d.open) d.open = nullOpen;
  if (!d.close) d.close = nullClose;
  if (!d.nowMs) d.nowMs = monotonicMs;
  if (!d.wait) d.wait = nullWait;
  if (!d.screenSize) d.screenSize = nullScreenSize;
  if (!d.pointerPos) d.pointerPos = nullPointerPos;
  if (!d.workArea) d.workArea = wholeScreen;
  if (!d.createTopLevel) d.createTopLevel = nullCreateTopLevel;
  if (!d.destroyTopLevel) d.destroyTopLevel = nullDestroyTopLevel;
  if (!d.placeTopLevel) d.placeTopLevel = nullPlaceTopLevel;
  if (!d.setTitle) d.setTitle = nullSetTitle;
  if (!d.setIcon) d.setIcon = nullSetIcon;
  if (!d.activateTopLevel) d.activateTopLevel = nullActivateTopLevel;
  if (!d.grabPointer) d.grabPointer = nullGrabPointer;
  if (!d.frameExtents) d.frameExtents = nullFrameExtents;
  if (!d.beginPaint) d.beginPaint = nullBeginPaint;
  if (!d.endPaint) d.endPaint = nullEndPaint;
  if (!d.measureTextInFont) d.measureTextInFont = nullMeasureText;
  if (!d.drawTextInFont) d.drawTextInFont = nullDrawText;
  if (!d.querySwitchList) d.querySwitchList = nullQuerySwitchList;
  if (!d.switchToProgram) d.switchToProgram = nullSwitchToProgram;
  if (!d.isForeignWindow) d.isForeignWindow = nullIsForeignWindow;
  if (!d.setForeignWindowPos) d.setForeignWindowPos = nullSetForeignWindowPos;
  if (!d.focusForeignWindow) d.focusForeignWindow = nullFocusForeignWindow;
  if (!d.closeForeignWindow) d.closeForeignWindow = nullCloseForeignWindow;
  if (!d.windowDesktop) d.windowDesktop = unknownWindowDesktop;
  if (!d.currentDesktop) d.currentDesktop = unknownCurrentDesktop;
  if (!d.queryMonitors) d.queryMonitors = screenAsMonitor;
  if (!d.foreignWindowIcon) d.foreignWindowIcon = nullForeignWindowIcon;
  if (!d.killProcess) d.killProcess = nullKillProcess;
  if (!d.setGlobalInputFeed) d.setGlobalInputFeed = nullSetGlobalInputFeed;
  if (!d.activationSerial) d.activationSerial = nullActivationSerial;
  if (!d.activationStamp) d.activationStamp = nullActivationStamp;
  if (!d.setGlobalInputInterest) d.setGlobalInputInterest = [](const GlobalInputInterest&) {};
  return d;
}

Driver& current() {
  static Driver d = resolve(nullptr);
  return d;
}

}  // namespace

void setDriver(const Driver* driver) {
  if (driver && driver->version != kDriverVersion) {
    std::fprintf(stderr, "%s: driver \"%s\" has interface version %d, the core needs %d; not used\n",
                 pmx::programName().c_str(), driver->name ? driver->name : "?", driver->version, kDriverVersion);
    return;
  }
  current() = resolve(driver);
  setDisplayKind(current().display);
}

const Driver& driver() { return current(); }

}  // namespace pmx
