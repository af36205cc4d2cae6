// The headless driver's state, shared by its files: clock, desktop, screens, message boxes and
// the program-thread runner. The program thread and the test thread never use it at once.
#pragma once

#include <cairo.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

#include "headless/headless.h"

namespace headless::detail {

inline constexpr int64_t kClockStart = 1'000'000;

// A top-level window of the core as the simulated window manager keeps it.
struct Screen {
  TopLevelState state;
  bool visible = false;
  ShowState mode = ShowState::Normal;  // Normal, Minimized or Maximized while visible
  cairo_surface_t* lastPaint = nullptr;
};

enum class Turn { Test, Program };

struct State {
  // Hand-over between the test thread and the program thread: one mutex, one condition.
  std::mutex mutex;
  std::condition_variable turnChanged;
  Turn turn = Turn::Test;
  bool started = false;
  bool ended = false;
  int exitStatus = 0;
  std::thread program;
  std::thread::id programId;
  int64_t target = kClockStart;  // the time up to which the program may run
  std::deque<std::function<void()>> work;

  int64_t clock = kClockStart;
  LONG screenCx = 1024, screenCy = 768;
  RECTL workArea{0, 0, 0, 0};  // empty: the whole screen
  POINTL pointer{0, 0};
  std::vector<RECTL> monitors;  // none: the whole screen is one
  ULONG currentDesktop = DESKTOP_UNKNOWN;
  std::map<HWND, ULONG> windowDesktops;  // a window not here: DESKTOP_UNKNOWN

  // The simulated desktop.
  std::vector<Entry> entries;
  std::map<HWND, ForeignWindow> foreign;
  std::vector<HWND> zOrder;  // topmost first
  std::vector<Call> calls;
  unsigned long switchListQueries = 0;
  std::map<PID, std::string> processes;  // pid -> host ("" = this machine)
  HWND nextForeign = kForeignWindowBase;
  HSWITCH nextSwitch = 1;
  bool globalFeed = false;
  // Activations of windows, numbered as a window manager that publishes the active window would
  // let the driver number them; 0 while it publishes none.
  bool activeWindowPublished = true;
  ULONG activationSerial = 1;
  std::map<HWND, ULONG> activationStamps;
  pmx::GlobalInputInterest globalInterest;

  std::map<HWND, Screen> screens;
  HWND focusedTop = NULLHANDLE;       // the own top-level window with the display's focus
  HWND pointerGrab = NULLHANDLE;      // the own top-level window that holds the pointer
  bool pointerHeldElsewhere = false;  // another client holds the pointer: grabs fail

  std::vector<MessageBoxShown> boxes;
  std::deque<ULONG> scriptedAnswers;
};

State& state();

bool onProgramThread();
// Brings the records of shown message boxes up to date from the core.
void refreshMessageBoxes();
// The innermost message box that is still open and unanswered, or NULLHANDLE.
HWND openMessageBox();
// Gives the next scripted answer to the open message box; true if there was one to give.
bool applyScriptedAnswer();

void raise(HWND hwnd);
void lower(HWND hwnd);
// A foreign window becomes the active one: own windows lose the display's focus.
void takeFocusFromOwnWindows();
// A window (own or foreign) became the active one: it gets the next activation number.
void stampActivation(HWND hwnd);
// A foreign window becomes the active one, raised and focused, as a switch to it makes it.
void activateForeign(HWND hwnd);
void frameExtents(HWND hwnd, LONG* l, LONG* r, LONG* t, LONG* b);
void updateScreenState(Screen& s);

// The driver table's wait: hands control to the test when there is nothing to do.
void wait(int64_t deadlineMs);

}  // namespace headless::detail
