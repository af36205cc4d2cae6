// The core's internal state: window records, classes, the handle table, the queue and timers.
//
// Everything here is used by the one program thread only. Window records are found through
// their handles on every use: any message sent may destroy a window, so code that has sent a
// message looks its record up again instead of keeping a pointer across the call.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "driver.h"

namespace pmx::core {

struct WindowClass {
  std::string name;
  PFNWP proc = nullptr;
  ULONG style = 0;
  ULONG cbWindowData = 0;
};

// Window words always hold at least a pointer at QWL_USER, whatever the class asked for.
inline constexpr ULONG kMinWindowWords = sizeof(void*);

struct Window {
  HWND hwnd = NULLHANDLE;
  const WindowClass* cls = nullptr;
  PFNWP proc = nullptr;
  ULONG style = 0;  // WS_* in the high word, class-specific bits in the low word
  ULONG id = 0;
  HWND parent = NULLHANDLE;  // HWND_DESKTOP, HWND_OBJECT or an own window
  HWND owner = NULLHANDLE;
  std::vector<HWND> children;         // z-order, topmost first
  LONG x = 0, y = 0, cx = 0, cy = 0;  // relative to the parent's bottom-left corner
  std::string text;
  std::vector<unsigned char> words;
  std::map<ULONG, std::vector<unsigned char>> presParams;  // PP_* id -> its bytes
  bool created = false;                                    // WM_CREATE has succeeded
  bool destroying = false;                                 // WinDestroyWindow is under way
  bool noPointerFocus = false;                             // a click does not give it the focus (setFocusOnClick)

  // Top-level windows (parent HWND_DESKTOP): what the driver shows.
  bool topLevel = false;
  TopLevelInfo info;
  ShowState state = ShowState::Normal;  // Normal, Minimized or Maximized; visibility is WS_VISIBLE
  bool maximizedBeforeMinimize = false;
  LONG restoreX = 0, restoreY = 0, restoreCx = 0, restoreCy = 0;  // the normal rectangle
  HPOINTER icon = NULLHANDLE;                                     // answer to WM_QUERYICON of a frame
  bool ownsIcon = false;                                          // loaded for FCF_ICON: destroyed with the window
  HWND lastFocus = NULLHANDLE;  // focus to give back when the window is activated again
  bool dirty = false;
  RECTL dirtyRect{};  // in the top-level's coordinates (bottom-left origin)

  // Frames: the frame procedure's loop guard for keys it hands to its client.
  bool isFrame = false;

  // Dialogs loaded by WinLoadDlg.
  bool isDialog = false;
  bool dismissed = false;
  ULONG dialogResult = 0;
};

struct Timer {
  HWND hwnd = NULLHANDLE;
  ULONG id = 0;
  int64_t period = 0;
  int64_t due = 0;
};

struct Hook {
  LONG type = 0;
  PFN proc = nullptr;
  HMQ hmq = NULLHANDLE;
  HMODULE hmod = NULLHANDLE;
};

// Own HWNDs: bit 31 set, an 11-bit generation in bits 20..30 and a 20-bit slot index, so that
// a handle whose window is gone (its slot reused or free) is recognised as stale.
class HandleTable {
 public:
  HWND add(std::unique_ptr<Window> window);
  Window* find(HWND hwnd) const;
  void remove(HWND hwnd);
  template <typename F> void forEach(F&& f) const {
    for (const auto& slot : slots_)
      if (slot.window) f(slot.window.get());
  }
  void clear();

 private:
  struct Slot {
    std::unique_ptr<Window> window;
    uint32_t generation = 0;
  };
  std::vector<Slot> slots_{1};  // slot 0 is never used
  std::deque<uint32_t> free_;   // reused oldest first, so a stale handle stays stale long
};

struct Core {
  bool initialized = false;
  HAB hab = NULLHANDLE;
  HMQ hmq = NULLHANDLE;
  std::map<std::string, std::unique_ptr<WindowClass>> classes;
  HandleTable windows;
  std::vector<HWND> topLevels;      // own children of HWND_DESKTOP, topmost first
  std::vector<HWND> objectWindows;  // own children of HWND_OBJECT
  std::deque<QMSG> queue;
  std::vector<Timer> timers;
  ULONG nextAnonymousTimer = 0x7000;
  HWND focus = NULLHANDLE;
  HWND active = NULLHANDLE;
  bool displayLost = false;
  std::vector<Hook> hooks;  // in the order installed
  // What the hooks said they need of the input (WinSetHookInterest); the whole feed until then.
  bool hookInterestStated = false;
  HOOKINTEREST hookInterest{};

  // Mouse: the window that got the button-down keeps the pointer until every button is up.
  HWND capture = NULLHANDLE;
  // WinSetCapture: this window gets every mouse message, wherever the pointer is, until it is
  // released or destroyed; the driver holds the display's pointer for its top-level window.
  HWND pointerCapture = NULLHANDLE;
  unsigned buttonsDown = 0;
  HWND lastClickWindow = NULLHANDLE;
  int lastClickButton = 0;
  int64_t lastClickTime = 0;
  LONG lastClickX = 0, lastClickY = 0;
  // Where the pointer was at the last input the driver reported (desktop coordinates): what a
  // queued message carries, so that posting one, or a timer tick, never asks the display.
  POINTL lastPointer{0, 0};

  // WM_CHAR on its way up the owner chain: the windows that already saw it.
  std::vector<HWND> charChain;
};

Core& state();

// Own window record for a handle, or null (stale, foreign, special or null handle).
Window* window(HWND hwnd);
bool isOwnHandle(HWND hwnd);  // bit 31 set (whether or not still valid)

// ---- Helpers shared by the core's files ------------------------------------------------------

// The top-level window (or object-tree root) a window belongs to; null for a stale handle.
Window* topLevelOf(Window* w);
// A window's position in its top-level window's coordinates (bottom-left origin).
POINTL positionInTopLevel(Window* w);
// Space the display adds around a top-level window (zero for other windows).
void extentsOf(Window* top, LONG* left, LONG* right, LONG* topExtent, LONG* bottom);
// True if the window and every ancestor are visible / enabled.
bool isShowing(Window* w);
bool isEnabledDeep(Window* w);
// Child of a window with the given id, or null.
Window* childWithId(Window* parent, ULONG id);

// Window creation with the top-level details given by the caller (message boxes, dialogs).
HWND createWindow(HWND parent, PCSZ className, PCSZ text, ULONG style, LONG x, LONG y, LONG cx, LONG cy, HWND owner,
                  HWND insertBehind, ULONG id, PVOID ctlData, PVOID presParams, const TopLevelInfo* topLevelInfo);

// Placement of own windows (WinSetWindowPos without the foreign-window branch).
BOOL setWindowPos(HWND hwnd, HWND insertBehind, LONG x, LONG y, LONG cx, LONG cy, ULONG fl);
// Places a frame's client in the frame's inner rectangle.
void layoutFrame(HWND frame);
MRESULT EXPENTRY frameProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Focus and activation of own windows. `callDriver` is false when the display reported it.
void setFocusWindow(HWND hwnd);
void activate(HWND top, bool callDriver);
void deactivate(HWND top);
// An own top-level window is going away or hidden: drops focus and activation it held.
void releaseActivation(HWND top);
// Where keyboard input goes now: the focus window, else the active window, else none.
HWND keyboardTarget();

// Painting.
void invalidateTopLevel(Window* top);
void invalidateWindow(Window* w);
bool paintPending();
void paintDirtyTopLevels();

// Posting to the queue (own windows or hwnd 0); false for a stale handle.
bool post(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// A queue message stamped with the time and the pointer's last position.
QMSG makeMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// The window of a queued key: its target is decided when the program takes it from the queue,
// so that keys typed ahead of one that moves the focus follow the focus. Never an own handle
// and never posted to (nothing is queued for the desktop); the fetch replaces it.
inline constexpr HWND kKeyboardTarget = HWND_DESKTOP;
// The user moved the keyboard elsewhere (a click, the display's focus): keys typed before it
// keep the window that has the keyboard now (dropped if none), as when they were typed.
void settleQueuedKeys();
// Drops everything queued for a window and its timers.
void forgetWindow(HWND hwnd);

// Default handling of WM_SETWINDOWPARAMS / WM_QUERYWINDOWPARAMS: the text the core keeps.
MRESULT defaultWindowParams(HWND hwnd, ULONG msg, MPARAM mp1);

// The next timer deadline on the driver's clock, or -1.
int64_t nextTimerDeadline();

void registerFrameClass();
void registerMessageBoxClass();

// The system asking the program to end (shutdown.cpp): SIGTERM, SIGHUP and SIGINT are caught
// from WinInitialize to WinTerminate; a caught one is taken from the loop, never in the handler.
void installShutdownSignals();
void removeShutdownSignals();
// Posts WM_CLOSE to the program's shown main frames, as a user's close, or WM_QUIT without one.
void closeProgramFrames();
// Acts on a caught signal once; false when none is pending.
bool takeShutdownRequest();
// Makes the driver's wait return (from any thread, not from a signal handler), and empties the
// pipe that does it.
void wakeLoop();
void drainWakePipe();

// Hooks (hooks.cpp): forgets what the hooks stated they need of the input.
void forgetHookInterest();

// Event semaphores that wake the loop (event_posts.cpp): posts the messages of the semaphores
// posted since the last call; stops the watches of a window, or all of them.
void takeEventPosts();
bool eventPostsPending();
void forgetEventWatches(HWND hwnd);
void stopEventWatches();

}  // namespace pmx::core
