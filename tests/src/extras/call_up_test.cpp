// The extras of the call-up and of the list: the keyboard taken when called up, the frame
// brought onto the pointer's monitor, and the windows of other desktops left out.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "activation/hook_objects.h"
#include "base/app_state.h"
#include "driver.h"
#include "extras/extras.h"
#include "porlen_harness.h"

using namespace porlen_test;

namespace {

class CallUp : public testing::Test {
 protected:
  void SetUp() override { porlen.start(); }

  // What the hook library does when the hot key is pressed; the next tick takes it.
  void callUp() {
    porlen.onProgram([]() { DosPostEventSem(hevShowWindow); });
    porlen.tick();
  }
  void minimiseFrame() {
    porlen.onProgram([]() { WinSetWindowPos(hwndFrame, HWND_BOTTOM, 0, 0, 0, 0, SWP_MINIMIZE); });
    porlen.tick();
  }
  HWND activeWindow() {
    HWND active = NULLHANDLE;
    porlen.onProgram([&]() { active = WinQueryActiveWindow(HWND_DESKTOP); });
    return active;
  }
  HWND focusWindow() {
    HWND focus = NULLHANDLE;
    porlen.onProgram([&]() { focus = WinQueryFocus(HWND_DESKTOP); });
    return focus;
  }

  ScratchDirectory scratch;
  Porlen porlen;
};

// A display that brings a window forward only by activating it (a Wayland compositor) gets the
// activation whatever the extra says: the frame would stay behind otherwise.
TEST_F(CallUp, TheKeyboardIsTakenWhenTheExtraSaysSoOrTheDisplayRaisesOnlyByActivating) {
  const struct {
    ULONG extra;
    bool raiseOnlyByActivation;
    bool activated;
  } cases[] = {{0, false, false}, {1, false, true}, {0, true, true}, {1, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.extra ? "activateOnCallUp on" : "activateOnCallUp off") +
                 (c.raiseOnlyByActivation ? ", raised only by activation" : ""));
    pmx::Driver display = pmx::driver();
    display.raiseOnlyByActivation = c.raiseOnlyByActivation;
    pmx::setDriver(&display);
    struct HeadlessAgain {
      ~HeadlessAgain() { headless::install(); }
    } again;
    porlen.onProgram([=]() { extras.activateOnCallUp = c.extra; });
    HWND editor = headless::desktop().openWindow("Editor", 2001);
    minimiseFrame();
    ASSERT_NE(activeWindow(), hwndFrame);
    callUp();
    EXPECT_EQ(headless::desktop().topWindow(), hwndFrame);
    EXPECT_EQ(headless::topLevel(hwndFrame)->state, pmx::ShowState::Normal);
    EXPECT_EQ(headless::topLevel(hwndFrame)->placements.back().fl & SWP_RESTORE, ULONG(SWP_RESTORE));
    EXPECT_EQ(activeWindow() == hwndFrame, c.activated);
    if (c.extra) {
      EXPECT_EQ(focusWindow(), hwndContainer);  // typing goes to the list
    }
    headless::desktop().closeWindow(editor);
  }
}

TEST_F(CallUp, TheFrameComesOntoThePointersMonitorAtItsSize) {
  headless::setScreenSize(2048, 768);
  headless::setMonitors({RECTL{0, 0, 1024, 768}, RECTL{1024, 0, 2048, 768}});
  struct Case {
    const char* name;
    ULONG follow;
    LONG frameX, frameY;  // before the call-up; 600 x 300
    LONG pointerX, pointerY;
    LONG x, y;  // after it
  } cases[] = {
      {"to the right monitor, as far from its corner", 1, 100, 120, 1500, 400, 1124, 120},
      {"back to the left one", 1, 1300, 50, 10, 10, 276, 50},
      {"kept inside the monitor it comes onto", 1, 600, 500, 1100, 100, 1448, 468},
      {"the pointer on the frame's monitor: it stays", 1, 100, 120, 900, 700, 100, 120},
      {"the pointer on no monitor: it stays", 1, 100, 120, 3000, 100, 100, 120},
      {"without the extra it stays", 0, 100, 120, 1500, 400, 100, 120},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    porlen.onProgram([&]() {
      extras.followPointer = c.follow;
      WinSetWindowPos(hwndFrame, HWND_TOP, c.frameX, c.frameY, 600, 300, SWP_MOVE | SWP_SIZE);
    });
    headless::setPointerPos(c.pointerX, c.pointerY);
    callUp();
    const headless::TopLevelState* frame = headless::topLevel(hwndFrame);
    EXPECT_EQ(frame->x, c.x);
    EXPECT_EQ(frame->y, c.y);
    EXPECT_EQ(frame->cx, 600);
    EXPECT_EQ(frame->cy, 300);
  }
}

class Desktops : public CallUp {
 protected:
  std::vector<std::string> titles() {
    porlen.tick();
    std::vector<std::string> seen;  // the other programs' windows: Porlen's own title changes
    for (const RecordSeen& r : porlen.records())
      if (r.title.rfind("Porlen", 0) != 0) seen.push_back(r.title);
    std::sort(seen.begin(), seen.end());
    return seen;
  }
};

TEST_F(Desktops, OnlyThisDesktopLeavesOutTheWindowsOfOthers) {
  const HWND first = headless::desktop().openWindow("first", 3001);
  const HWND second = headless::desktop().openWindow("second", 3002);
  const HWND sticky = headless::desktop().openWindow("sticky", 3003);
  headless::desktop().openWindow("unknown", 3004);  // the display says nothing of it
  headless::setWindowDesktop(first, 0);
  headless::setWindowDesktop(second, 1);
  headless::setWindowDesktop(sticky, DESKTOP_ALL);
  headless::setCurrentDesktop(0);

  const std::vector<std::string> everything = titles();
  EXPECT_EQ(everything, (std::vector<std::string>{"first", "second", "sticky", "unknown"}));
  porlen.onProgram([]() { extras.desktops = DESKTOPS_CURRENT; });
  std::vector<std::string> shown = titles();
  EXPECT_EQ(shown, (std::vector<std::string>{"first", "sticky", "unknown"}));
  headless::setCurrentDesktop(1);
  EXPECT_EQ(titles(), (std::vector<std::string>{"second", "sticky", "unknown"}));
  // Without knowing the desktop shown, nothing is left out.
  headless::setCurrentDesktop(DESKTOP_UNKNOWN);
  EXPECT_EQ(titles(), everything);
  headless::setCurrentDesktop(0);
  porlen.onProgram([]() { extras.desktops = DESKTOPS_ALL; });
  EXPECT_EQ(titles(), everything);
}

}  // namespace
