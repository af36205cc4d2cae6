// The headless driver: no screen, fixed text metrics, a virtual clock, and a simulated desktop.
//
// Tests run the program's real code on a thread of its own ("the program thread") and drive it
// from the test's thread. The two never run at once: the program runs until it waits for input
// with nothing left to do (it is "idle"), then control returns to the test, which may read any
// state, change the simulated desktop, advance the clock, or hand the program work to run on
// its own thread. Hand-overs go through one mutex, so every change on either side is seen by
// the other.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "driver.h"

namespace headless {

using pmx::MouseAction;
using pmx::Placement;
using pmx::ShowState;
using pmx::TopLevelInfo;

// ---- The simulated desktop -------------------------------------------------------------------

// One switch-list entry of the simulated desktop. Foreign windows get handles from
// kForeignWindowBase up, so they never meet the core's own handles.
inline constexpr HWND kForeignWindowBase = 0x00400000;

struct Entry {
  HSWITCH hswitch = 0;  // 0 is a legal value for tests of entries without a handle
  HWND hwnd = NULLHANDLE;
  HPOINTER icon = NULLHANDLE;  // hwndIcon of the entry
  PID pid = 0;
  ULONG session = 0;
  ULONG visibility = SWL_VISIBLE;
  ULONG progType = PROG_PM;
  std::string title;
};

// State of a foreign window as the simulated window manager keeps it.
struct ForeignWindow {
  HWND hwnd = NULLHANDLE;
  PID pid = 0;
  bool visible = true;
  bool minimized = false;
  bool maximized = false;
  bool focused = false;
  bool active = false;
  bool closeRequested = false;
  HPOINTER icon = NULLHANDLE;  // answer to WM_QUERYICON
  std::string host;            // empty: this machine
};

// What the program did to the desktop, in order.
enum class Op { SwitchTo, SetPos, Focus, Close, QueryIcon, Kill };
struct Call {
  Op op;
  HWND hwnd = NULLHANDLE;  // SetPos, Focus, Close, QueryIcon
  HSWITCH hswitch = 0;     // SwitchTo
  PID pid = 0;             // Kill
  ULONG flags = 0;         // SWP_* of SetPos, FC_* of Focus
  APIRET result = 0;       // what the call returned (Kill)
};

class Desktop {
 public:
  // Opens a foreign window with one switch entry at the end of the list; returns its handle.
  HWND openWindow(const std::string& title, PID pid = 1000, ULONG visibility = SWL_VISIBLE, ULONG progType = PROG_PM);
  // Adds a raw entry (any handle, any window, shared windows) at the end of the list.
  HSWITCH addEntry(Entry entry, bool assignHandle = true);
  void removeEntry(HSWITCH hswitch);
  // Closes a foreign window: its entries leave the list.
  void closeWindow(HWND hwnd);
  void setTitle(HWND hwnd, const std::string& title);  // every entry of the window
  Entry* entry(HSWITCH hswitch);
  std::vector<Entry>& entries();  // in switch-list order, the core's own frames included
  ForeignWindow* window(HWND hwnd);

  // Z-order of every top-level window, own and foreign, topmost first.
  const std::vector<HWND>& zOrder() const;
  HWND topWindow() const;

  const std::vector<Call>& calls() const;
  void clearCalls();
  // How often the core asked for the switch list (a count, not a call of its own in calls()).
  unsigned long switchListQueries() const;

  // Whether the simulated window manager says which window is active (it does by default).
  void setActiveWindowPublished(bool published);

  // A process that DosKillProcess may end; killing it closes its windows.
  void addProcess(PID pid, const std::string& host = "");

 private:
  friend struct DesktopAccess;
  struct State;
  State* state();
};

Desktop& desktop();

// Empties the simulated desktop (entries, foreign windows, processes, the record of calls) and
// forgets the message boxes, scripted answers, screen size, pointer position and a pointer held
// by another client, as they were
// at install. Tests that start one program after another in one process call it between them.
// While a program runs it does nothing and returns false.
bool resetDesktop();

// ---- Screen, clock, message boxes -----------------------------------------------------------

void setScreenSize(LONG cx, LONG cy);
// The part of the screen that panels leave free (xRight, yTop exclusive); an empty one, as at
// the start, is the whole screen.
void setWorkArea(RECTL area);
void setPointerPos(LONG x, LONG y);
// The monitors (desktop coordinates, xRight and yTop exclusive); none: the whole screen.
void setMonitors(const std::vector<RECTL>& monitors);
// The virtual desktops: the one shown, and the one a window is on (DESKTOP_ALL: every one).
void setCurrentDesktop(ULONG desktop);
void setWindowDesktop(HWND hwnd, ULONG desktop);
int64_t now();  // the virtual clock, in milliseconds
// Moves the clock forward at once, as if the program had been busy for `ms`: timers that fell
// due meanwhile fire once each when the program next fetches (advance(0) lets it).
void jumpClock(int64_t ms);

struct MessageBoxShown {
  HWND hwnd = NULLHANDLE;
  HWND parent = NULLHANDLE;
  HWND owner = NULLHANDLE;
  std::string caption;
  std::string text;
  ULONG style = 0;
  ULONG idWindow = 0;
  bool answered = false;
  ULONG answer = 0;
};
// Every message box shown so far, in order.
const std::vector<MessageBoxShown>& messageBoxes();
// Queues the answer for the next message box; a box with no queued answer stays open and the
// program idles inside it until answerMessageBox is called. An answer that is not one of the
// box's buttons is reported on stderr and dropped.
void scriptMessageBoxAnswer(ULONG mbid);
// Answers the open (innermost) message box. Returns false if none is open.
bool answerMessageBox(ULONG mbid);
bool messageBoxOpen();

// ---- Top-level windows as the headless screen shows them ------------------------------------
// The simulated window manager does what it is asked, to the pel: a maximise or restore takes
// the rectangle the core computed. Frames, dialogs and message boxes get a 4-pel border and a
// 17-pel title bar (extents 4, 4, 21, 4); menus none.

struct TopLevelState {
  HWND hwnd = NULLHANDLE;
  TopLevelInfo info;
  std::string title;
  LONG x = 0, y = 0, cx = 0, cy = 0;
  ShowState state = ShowState::Hidden;
  HPOINTER icon = NULLHANDLE;
  std::vector<Placement> placements;  // every placement asked for, in order
  int paints = 0;                     // painting passes the core has finished
};
const TopLevelState* topLevel(HWND hwnd);
// Renders a top-level window as the screen would show it and writes it as a PNG file.
bool writePng(HWND topLevel, const std::string& path);

// ---- Running the program --------------------------------------------------------------------

// Installs the headless driver as the core's driver. Call once, before the program starts.
void install();

// Starts `main` on the program thread and returns when the program is idle or has ended. A new
// program may start once the last one has ended.
void startProgram(std::function<int()> main);
// Runs `work` on the program thread, then lets the program run until it is idle or has ended.
// With no program thread (none started, or it has ended) the work runs on the caller's thread.
//
// A test may also call the core from its own thread without starting a program: waiting then
// moves the clock to the next timer deadline, and waiting with nothing to wait for (or inside a
// message box with no scripted answer) fails loudly instead of hanging. So does a program that
// does not become idle within 20 s of wall time (HEADLESS_WATCHDOG_MS changes the limit).
void runOnProgram(std::function<void()> work);
// Advances the virtual clock by `ms`, letting the program handle every timer that falls due,
// and returns when it is idle at the new time (or has ended).
void advance(int64_t ms);
bool programEnded();
int exitStatus();
// Lets an ended program's thread go; safe to call when it is still running (it is left idle).
void joinProgram();

// Global input for system hooks, as if typed or clicked anywhere on the screen. Dropped while
// no hook is set (the driver's global feed is off).
void injectGlobalInput(const QMSG& msg);
// What the core last asked the driver to narrow the global feed to.
pmx::GlobalInputInterest globalInputInterest();

// ---- A user at the screen: each runs on the program thread and returns when it is idle ------
// Positions are in the top-level window's coordinates (origin bottom-left of its outer frame).

void mouse(HWND topLevel, MouseAction action, int button, LONG x, LONG y, ULONG kcFlags = 0);
// The wheel turned by `notches` at a spot (positive: towards the user, or right when
// `horizontal`), as the display reports it.
void wheel(HWND topLevel, LONG x, LONG y, int notches, bool horizontal = false);
// Button down and up at one spot.
void click(HWND topLevel, LONG x, LONG y, int button = 1, ULONG kcFlags = 0);
// Key down then key up, to the window with the focus. Flags KC_CHAR, KC_VIRTUALKEY and
// KC_SCANCODE are added for whatever is given.
void pressKey(USHORT virtualKey, ULONG character = 0, UCHAR scanCode = 0, ULONG kcFlags = 0);
// The window manager's close button.
void requestClose(HWND topLevel);
// The user (or the window manager) moved, resized, minimised, maximised or hid the window.
void userPlace(HWND topLevel, LONG x, LONG y, LONG cx, LONG cy, ShowState state);
// The window manager gave the input focus to an own top-level window or took it away.
void userFocus(HWND topLevel, bool focused);
// The user makes a foreign window the active one (a click on it, a switch in the window
// manager): it is raised and focused, own windows lose the focus, and it gets the next
// activation number.
void userActivate(HWND foreign);

// The pointer as the display shares it between programs. A click outside every own window (on
// another program's window or on the bare desktop; x, y in desktop coordinates) reaches the
// program only while one of its windows holds the pointer (Driver::grabPointer), as input of
// that window; otherwise the other program has it. The press is handed over first; the release
// follows, once the program is idle, only if the grab still holds.
void clickOutside(LONG x, LONG y, int button = 1);
// The own top-level window that holds the pointer, or NULLHANDLE.
HWND pointerGrab();
// Another client holds the pointer: the program's grabs fail until this is called with false.
void holdPointerElsewhere(bool held);

}  // namespace headless
