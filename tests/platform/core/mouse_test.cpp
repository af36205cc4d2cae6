// The mouse: buttons to the deepest window, the window pressed keeps the mouse, disabled windows,
// double clicks, and the capture.
#include "interaction_fixture.h"

namespace pmtest {
namespace {

using W = Via;

TEST_F(Interaction, ButtonsGoToTheDeepestWindowInItsOwnCoordinatesAndGiveItTheFocus) {
  // Frame coordinates: client at (4, 4), child at (10, 20) in it.
  headless::click(frame, 4 + 10 + 5, 4 + 20 + 7);
  pump(hab);
  EXPECT_TRUE(sequenceIs({{"child", WM_BUTTON1DOWN, W::Posted}, {"child", WM_BUTTON1UP, W::Posted}},
                         {WM_BUTTON1DOWN, WM_BUTTON1UP}));
  auto down = log().recordsOf(WM_BUTTON1DOWN)[0];
  EXPECT_EQ(SHORT1FROMMP(down.mp1), 5);
  EXPECT_EQ(SHORT2FROMMP(down.mp1), 7);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), child);
}

TEST_F(Interaction, TheWindowPressedKeepsTheMouseUntilRelease) {
  headless::mouse(frame, pmx::MouseAction::Down, 1, 20, 30);
  headless::mouse(frame, pmx::MouseAction::Move, 1, 300, 200);  // far outside the child
  headless::mouse(frame, pmx::MouseAction::Up, 1, 300, 200);
  headless::mouse(frame, pmx::MouseAction::Move, 1, 300, 200);
  pump(hab);
  EXPECT_TRUE(sequenceIs({{"child", WM_BUTTON1DOWN, W::Posted},
                          {"child", WM_MOUSEMOVE, W::Posted},
                          {"child", WM_BUTTON1UP, W::Posted},
                          {"client", WM_MOUSEMOVE, W::Posted}},
                         {WM_BUTTON1DOWN, WM_BUTTON1UP, WM_MOUSEMOVE}));
  EXPECT_EQ(static_cast<SHORT>(SHORT1FROMMP(log().recordsOf(WM_MOUSEMOVE)[0].mp1)), 300 - 14);
}

TEST_F(Interaction, DisabledWindowsGetNoButtons) {
  WinEnableWindow(child, FALSE);
  headless::click(frame, 20, 30);
  pump(hab);
  EXPECT_TRUE(log().recordsOf(WM_BUTTON1DOWN).empty());
  EXPECT_NE(WinQueryFocus(HWND_DESKTOP), child);
}

TEST_F(Interaction, ASecondPressSoonAfterIsADoubleClick) {
  headless::click(frame, 20, 30);
  headless::jumpClock(200);
  headless::click(frame, 21, 30);
  headless::jumpClock(600);
  headless::click(frame, 21, 30);
  pump(hab);
  EXPECT_TRUE(sequenceIs({{"child", WM_BUTTON1DOWN, W::Posted},
                          {"child", WM_BUTTON1DBLCLK, W::Posted},
                          {"child", WM_BUTTON1DOWN, W::Posted}},
                         {WM_BUTTON1DOWN, WM_BUTTON1DBLCLK}));
}

// WinSetCapture: one window gets every mouse message, from the program's other windows and from
// anywhere on the screen (the display's pointer is held for its top-level window), in its own
// coordinates, and no press moves the focus; until it is released or destroyed.
TEST_F(Interaction, ACaptureGetsEveryMouseMessageAndHoldsTheDisplaysPointerUntilReleased) {
  const HWND other = make(HWND_DESKTOP, "other", 7, 800, 500, 150, 100);
  ASSERT_TRUE(headless::topLevel(other));
  WinSetFocus(HWND_DESKTOP, client);
  log().clear();
  ASSERT_TRUE(WinSetCapture(HWND_DESKTOP, child));
  EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), child);
  EXPECT_EQ(headless::pointerGrab(), frame) << "the display's pointer is held for the top-level window";

  // The child's origin on the desktop: frame (100, 100), client (4, 4) in it, child (10, 20).
  const LONG ox = 114, oy = 124;
  headless::click(other, 10, 10);
  headless::jumpClock(600);
  headless::clickOutside(50, 60);  // another program's window, or the bare desktop
  pump(hab);
  EXPECT_TRUE(sequenceIs({{"child", WM_BUTTON1DOWN, W::Posted},
                          {"child", WM_BUTTON1UP, W::Posted},
                          {"child", WM_BUTTON1DOWN, W::Posted},
                          {"child", WM_BUTTON1UP, W::Posted}},
                         {WM_BUTTON1DOWN, WM_BUTTON1UP}));
  const auto downs = log().recordsOf(WM_BUTTON1DOWN);
  ASSERT_EQ(downs.size(), 2u);
  EXPECT_EQ(static_cast<SHORT>(SHORT1FROMMP(downs[0].mp1)), 810 - ox);
  EXPECT_EQ(static_cast<SHORT>(SHORT2FROMMP(downs[0].mp1)), 510 - oy);
  EXPECT_EQ(static_cast<SHORT>(SHORT1FROMMP(downs[1].mp1)), 50 - ox);
  EXPECT_EQ(static_cast<SHORT>(SHORT2FROMMP(downs[1].mp1)), 60 - oy);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), client) << "the capturing window decides what a press means";

  // A press that went to the capture keeps the mouse until release, captured or not.
  log().clear();
  headless::mouse(other, pmx::MouseAction::Down, 1, 20, 20);
  ASSERT_TRUE(WinSetCapture(HWND_DESKTOP, NULLHANDLE));
  EXPECT_EQ(headless::pointerGrab(), NULLHANDLE);
  headless::mouse(other, pmx::MouseAction::Up, 1, 20, 20);
  headless::jumpClock(600);
  // Released: each window has its own clicks again, and a click elsewhere is another program's.
  headless::clickOutside(50, 60);
  headless::click(other, 20, 20);
  pump(hab);
  EXPECT_TRUE(sequenceIs({{"child", WM_BUTTON1DOWN, W::Posted},
                          {"child", WM_BUTTON1UP, W::Posted},
                          {"other", WM_BUTTON1DOWN, W::Posted},
                          {"other", WM_BUTTON1UP, W::Posted}},
                         {WM_BUTTON1DOWN, WM_BUTTON1UP}));
  EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), NULLHANDLE);
}

TEST_F(Interaction, ACaptureEndsWithItsWindowAndStandsWhenTheDisplayRefusesThePointer) {
  EXPECT_FALSE(WinSetCapture(HWND_DESKTOP, 0x80001234)) << "no such window";
  EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), NULLHANDLE);
  ASSERT_TRUE(WinSetCapture(HWND_DESKTOP, child));
  WinDestroyWindow(child);
  EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), NULLHANDLE);
  EXPECT_EQ(headless::pointerGrab(), NULLHANDLE) << "the display's pointer goes with the window";

  // Another client holds the pointer: the program's own windows are captured all the same, and a
  // click elsewhere stays with the other program.
  const HWND other = make(HWND_DESKTOP, "other", 7, 800, 500, 150, 100);
  headless::holdPointerElsewhere(true);
  log().clear();
  ASSERT_TRUE(WinSetCapture(HWND_DESKTOP, client));
  EXPECT_EQ(headless::pointerGrab(), NULLHANDLE);
  headless::clickOutside(50, 60);
  headless::click(other, 10, 10);
  pump(hab);
  EXPECT_TRUE(sequenceIs({{"client", WM_BUTTON1DOWN, W::Posted}, {"client", WM_BUTTON1UP, W::Posted}},
                         {WM_BUTTON1DOWN, WM_BUTTON1UP}));
  WinSetCapture(HWND_DESKTOP, NULLHANDLE);
  headless::holdPointerElsewhere(false);
}

}  // namespace
}  // namespace pmtest
